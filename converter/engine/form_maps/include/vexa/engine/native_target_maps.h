// The native target maps: FireMonkey classes of a converted form turned into
// the controls of four native component sets (D.P.F for iOS and for Android,
// TMS iCL for iOS, TMS mCL for macOS), in the form and in its unit.
//
// Each set is one fixed block of data, walked in this order: a wrapper object
// that takes every child of the root (D.P.F only), the class rows, the
// property renames (and, for D.P.F Android, texts turned into string lists),
// and the property removals. The rows of one block do not feed one another;
// a class that an earlier block took is no longer there for a later one.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "vexa/engine/pipeline_steps.h"
#include "vexa/engine/services.h"

namespace vexa::engine {

// Runs the block of `target` on the form and its unit (Delphi ".pas" or C++
// ".h"; other units are left alone). The form must exist.
void NativeTargetMap(EngineServices& services, NativeTarget target, const std::string& form, const std::string& unit);

namespace native {

inline constexpr std::size_t kBlockCount = 4;

// A FireMonkey class and the native class the block makes of it.
struct ClassRow {
  NativeTarget block;
  std::string_view fmx;
  std::string_view native;
};

struct RenameRow {
  NativeTarget block;
  std::string_view cls;
  std::string_view oldName;
  std::string_view newName;
};

using PropertyList = std::array<std::string_view, 9>;  // unused places stay empty

struct RemovalRow {
  NativeTarget block;
  std::string_view cls;
  PropertyList properties;
};

// The tables, for the checks of their shape.
std::span<const ClassRow> ClassRows();
std::span<const RenameRow> RenameRows();
std::span<const RemovalRow> RemovalRows();
// The opening lines of the block's wrapper object (CR LF between lines);
// empty for a block without one.
std::string_view WrapperBlock(NativeTarget target);

}  // namespace native
}  // namespace vexa::engine
