// The library unit "_Vexa_FM_Lib": the routines that the rewritten source
// lines of an FMX conversion call (screen cursor, screen size, monitor count,
// program file name, message box). Its three texts are files of the program
// folder ("vexa_lib/"), written unchanged into the converted project.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::app {

// The folder of the program folder that holds the texts, and their names.
inline constexpr std::string_view kLibraryTextFolder = "vexa_lib/";
inline constexpr std::string_view kLibraryText_XE2 = "_Vexa_FM_Lib_XE2.pas";  // unit for XE2
inline constexpr std::string_view kLibraryText_XE3 = "_Vexa_FM_Lib.pas";      // unit for XE3 and later
inline constexpr std::string_view kLibraryText_XE3_HPP = "_Vexa_FM_Lib.hpp";  // its C++ header

// The names the texts get in the converted project.
inline constexpr std::string_view kLibraryUnitFile = "_Vexa_FM_Lib.pas";
inline constexpr std::string_view kLibraryHeaderFile = "_Vexa_FM_Lib.hpp";

// What one call wrote.
struct LibraryUnitFiles {
  bool unit = false;
  bool header = false;
};

// Writes the library unit for the target code of the context into
// `destFolder`, replacing files of the same names (ignoring case): target
// "XE2" the XE2 text as "_Vexa_FM_Lib.pas"; "XE3" and every later target the
// XE3-and-later text as "_Vexa_FM_Lib.pas" and, when the folder holds a plain
// ".h" file, the header as "_Vexa_FM_Lib.hpp"; no target code, nothing.
// It does not test whether the unit is wanted: see LibraryUnit_Phase.
// A text missing from the program folder is reported (box and log line) and
// not written; a failed write raises vexa::rtl::FileError.
LibraryUnitFiles WriteLibraryUnit(engine::EngineServices& services, const std::string& destFolder);

// The library-unit phase of the folder pass: WriteLibraryUnit when the unit
// is wanted (engine::LibraryUnitWritten: FMX output with VCL output off,
// source updating on, custom-only mode off), else nothing.
LibraryUnitFiles LibraryUnit_Phase(engine::EngineServices& services, const std::string& destFolder);

}  // namespace vexa::app
