// Rebuilds the first uses clause of a converted Delphi unit, or the first
// include block of a converted C++ header, so that it names the units of the
// target framework and of the components the conversion puts into the form.
// The old clause or block stays below the new one as comment lines.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// The line written above every rebuilt clause or block.
inline constexpr std::string_view kUsesBanner = "//** Converted with Vexa 650";
// The label above the old clause or block kept as comments.
inline constexpr std::string_view kOriginalUsesLabel = "//**   Original VCL Uses section : ";

// True when the folder pass writes the library unit "_Vexa_FM_Lib" (FMX
// output with VCL output off, "cbUpdateSourceCode" checked, custom-only mode
// off); converted units name it exactly then.
bool LibraryUnitWritten(const ConversionContext& context, const ui::OptionControls& options);

// `unitPath` is the destination ".pas" file. `dataModule`: the unit declares
// a data module; `fmxInput`: its form was FireMonkey text already (no probe
// rows then). The file is rewritten only when it has a uses line.
void UpdateUses_Delphi(EngineServices& services, const std::string& unitPath, bool dataModule, bool fmxInput);

// `unitPath` is the destination ".h" file; arguments as for the Delphi step.
void UpdateIncludes_Cpp(EngineServices& services, const std::string& unitPath, bool dataModule, bool fmxInput);

}  // namespace vexa::engine
