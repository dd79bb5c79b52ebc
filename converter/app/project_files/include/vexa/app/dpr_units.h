// The units a Delphi program names with a path ("Base in '..\Base.pas'")
// that the folder pass does not convert: the pass reads the top level of the
// project folder only, so a unit elsewhere stays VCL and is not copied, and
// the converted project would still point at it; a unit whose file is
// missing is not there to convert.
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
  bool outside = false;  // not at the top level of the program's folder
  bool exists = false;   // a file is there
};

// The units of the uses clauses of the program text `dprText`, read as
// Pascal (comments and strings are no code), that the pass does not convert
// through their "in" path: those whose file lies outside the top level of
// `folder` (the program's folder), and those named at the top level whose
// file is not there. Every clause of the code counts (one in each branch of
// a directive), whatever its layout; a unit named twice is listed once.
// Units without a path are found by the compiler's search path and are not
// listed.
std::vector<DprUnit> UnitsNotConverted(const std::string& dprText, const std::string& folder);

// Names each such unit of the program `sourceDpr` in the log, with its path
// as written and as resolved from the source folder: a unit outside the top
// level as "neither converted nor copied", a unit whose file is missing as
// missing. When there is one, one warning lists them all. The clauses are
// read from `copy`, the converted program, which the converted project
// keeps. A program in UTF-16 is not read here (the .dpr step reports it).
void Dpr_ReportUnitsNotConverted(engine::EngineServices& services, const std::string& sourceDpr,
                                 const std::string& copy);

}  // namespace vexa::app
