// Form steps the class map calls whose own code is not part of the engine
// yet. Each leaves its files as they are until it is built.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Turns each image list of the class into a FireMonkey image list with its
// pictures as bitmap items.
void FM_ConvertImageList(EngineServices& services, const std::string& sNomefile, std::string_view className);

}  // namespace vexa::engine
