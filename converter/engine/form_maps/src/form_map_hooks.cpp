#include "vexa/engine/form_map_hooks.h"

namespace vexa::engine {

void FM_ConvertImageList(EngineServices&, const std::string&, std::string_view) {}

}  // namespace vexa::engine
