// PNG image lists (whose items already hold PNG data) turned straight into
// FireMonkey image lists, without the FM module.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/random_source.h"
#include "vexa/engine/services.h"

namespace vexa::engine {

// Each object whose line ends with `className` (the class-suffix match,
// ignoring case) becomes a "TImageList" whose "Source" collection holds one
// item per item of the list that has picture data: that PNG data at scale 2,
// sized by the list's own "Width" and "Height" lines, named after the item
// with "_" and a number from `random` appended (an item without a name is
// named "Item" + its index first); every name is new in the form. Its
// "Destination" collection holds one layer per source item, referring to it
// by that name. The list's other lines (its position, its packed bitmap)
// go. An item without picture data, or whose picture cannot be read ("Error
// Importing Image"), is left out with a log line. A missing form does
// nothing; the form is written only when a list matched.
void FM_ConvertImageList(EngineServices& services, const std::string& sNomefile, std::string_view className,
                         RandomSource& random = ProcessRandom());

}  // namespace vexa::engine
