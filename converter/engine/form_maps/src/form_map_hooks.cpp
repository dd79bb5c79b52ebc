#include "vexa/engine/form_map_hooks.h"

namespace vexa::engine {

void FM_ConvertDateTimePicker(const std::string&, std::string_view, std::string_view, std::string_view,
                              std::string_view, const std::string&) {}

}  // namespace vexa::engine
