// Form steps the class map calls that are not built yet; each leaves its files as they are.
#include "vexa/engine/form_map_hooks.h"

namespace vexa::engine {

void FM_ConvertImageList(EngineServices&, const std::string&, std::string_view) {}

}  // namespace vexa::engine
