// The user's source-line rules (table Vexa_Custom_UserSource): the first
// source step of every converted unit, run on the unit as it was copied.
#pragma once

#include <string>
#include <vector>

#include "vexa/engine/rule_tables.h"
#include "vexa/engine/services.h"

namespace vexa::engine {

// Passes every line of the unit file through the rules when the box
// "cbCustomConversion_Attiva" is checked and the table holds a row. The file
// is rewritten, and the count of changed lines logged, only when a line
// changed. A missing file is left alone.
void UpdateUserSource(EngineServices& services, const std::string& unitPath);

// The line as the first matching active rule leaves it, or the line itself.
// `rules` are tried in their order (ascending ID).
std::string UpdateUserSourceLine(const std::vector<UserSourceRow>& rules, const std::string& line);

}  // namespace vexa::engine
