// The class analyser: how many objects of each class a form holds, written
// beside the form before and after its conversion.
#pragma once

#include <string>

#include "vexa/engine/services.h"

namespace vexa::engine {

// With the box "cbCreateClassBeforeAfter" checked, replaces `csvFile` by one
// line "<class>;<form path>;<count>" per class of the form's "object" lines
// (not "inherited" or "inline" ones), in the order the classes first appear,
// spelled as first met and counted ignoring case; an order index "[n]" after
// the class is not part of it. A form without objects leaves no file. Returns
// the number of classes written, 0 with the box unchecked (nothing is
// touched then). The form must exist (rtl::FileError otherwise).
int FM_WriteClassAnalysis(EngineServices& services, const std::string& form, const std::string& csvFile);

}  // namespace vexa::engine
