// The units a Delphi program names with a path ("Base in '..\Base.pas'")
// that the folder pass does not convert: the pass reads the top level of the
// project folder only, so a unit elsewhere stays VCL and is not copied, and
// the converted project would still point at it.
#pragma once

#include <string>
#include <vector>

#include "vexa/engine/services.h"

namespace vexa::app {

// One unit of the program's uses clause that has an "in" path.
struct DprUnit {
  std::string name;      // as written
  std::string written;   // the path between the quotes, as written
  std::string resolved;  // absolute, from the program's folder
  bool exists = false;   // a file is there
};

// The units of the uses clause of the program text `dprText`, read as Pascal
// (comments and strings are no code), whose "in" path does not name a file
// at the top level of `folder` (the program's folder). Units without a path
// are found by the compiler's search path and are not listed.
std::vector<DprUnit> UnitsOutsideTheFolder(const std::string& dprText, const std::string& folder);

// Names each such unit of the program `sourceDpr` in the log ("neither
// converted nor copied", with its path as written and as resolved from the
// source folder) and, when there is one, shows one warning listing them all.
// The clause is read from `copy`, the converted program, which the
// converted project keeps. A program in UTF-16 is not read here (the .dpr
// step reports it).
void Dpr_ReportUnitsNotConverted(engine::EngineServices& services, const std::string& sourceDpr,
                                 const std::string& copy);

}  // namespace vexa::app
