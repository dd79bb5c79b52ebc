// The scan that names, in the conversion log, the events and components of a
// form that FireMonkey has no counterpart for, so that the user knows what to
// finish by hand. It changes no file.
#pragma once

#include <string>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Reads the form (and, for frames, the unit) and writes one indented log
// line per event probe found, one per unsupported class naming its last
// object, and a note for a main menu.
void NotSupportedScan(EngineServices& services, const std::string& form, const std::string& unit);

}  // namespace vexa::engine
