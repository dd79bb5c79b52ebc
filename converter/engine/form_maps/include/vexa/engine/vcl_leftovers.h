// VCL-only properties that the class map leaves on objects whose FireMonkey
// class cannot read them: the items of a radio group made a panel, the VCL
// options and column widths of a grid, the panels of a status bar. The IDE
// refuses a form that holds one, so each goes, value and all, and the log
// names the form, the object and the property for the user to redo by hand.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Removes the leftovers from the form (FireMonkey output) and logs one
// indented line per property removed:
// "VCL property removed, redo by hand : <form file name> : <object line> : <property>".
// Returns how many went. The form must exist.
int FM_RemoveVclLeftovers(EngineServices& services, const std::string& sNomefile);

}  // namespace vexa::engine
