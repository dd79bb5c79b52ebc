// The built-in class map: the fixed vocabulary that turns the classes of a
// VCL form and of the component packs it may use into FireMonkey classes
// (or, with VCL output, into standard VCL classes), in the form file and, for
// class changes, in the declarations of its unit.
//
// The map is a fixed, ordered list of rows (gates, operation, class,
// arguments); a row runs when all its gates hold at that moment (output
// flags, the pack and package boxes, the target). Rows run strictly in order:
// a class's renames, positions and added lines come before the row that gives
// it a new class. The unit is the Delphi unit (".pas") or C++ header (".h")
// of the form; other units are left alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/random_source.h"
#include "vexa/engine/services.h"

namespace vexa::engine {

// The property renames (Caption to Text, Checked to IsChecked, ...), run
// before positions are converted. None runs with VCL output.
void ClassMap_PropertyRenames(EngineServices& services, const std::string& form, const std::string& unit);

// Stage 1, 2 or 3 of the class rows (any other number runs nothing).
// `gridClass` is the FireMonkey grid the user chose; notebook pages get
// names drawn from `random`, unique in the form.
void ClassMap_Stage(EngineServices& services, int stage, const std::string& form, const std::string& unit,
                    const std::string& gridClass, RandomSource& random = ProcessRandom());

// The rows of the map as data, in the order they run: for the table's own
// checks. `stage` is 0 for the property renames; `op` names the operation.
struct ClassMapEntry {
  int stage;
  std::uint32_t gates;  // detail::Gate bits (map_gates.h)
  std::string_view op;
  std::string_view cls, a, b, c;
};
std::vector<ClassMapEntry> ClassMapEntries();
// What stands for the grid class the user chose in a row's result.
inline constexpr std::string_view kChosenGridClass = "\x01grid";

}  // namespace vexa::engine
