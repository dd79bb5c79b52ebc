// The numbers of a report's objects against the range each can have: the
// zoom, font sizes and heights, barcode margins, the bounds and sizes of the
// report, its bands and controls, the frames of the controls that draw
// themselves, shapes' pens, and the page's size and margins. A report at a
// zoom other than 100 has its bounds and its labels' points checked also as
// the FastReport file takes them: at 100 percent, and as font heights in
// pixels. A value outside its range would overflow the controls' integer
// arithmetic or give FastReport a page or view no report can have; it is
// taken out of the object tree before the tree is read, so the object keeps
// the property's default (for an element of a list, the list's: a page of
// A4, a control sized by its bounds).
#pragma once

#include <string>
#include <vector>

#include "vexa/streaming/object_model.h"
#include "vexa/streaming/object_text.h"

namespace vexa::report {

struct ValueOutOfRange {
  std::string object;  // the object's name (its class when it has none)
  // As written: "Margins", "Frame.Width"; "Page.Values (width)" for an
  // element; "Width (at Zoom = 1)" for a number past its range as the file takes it
  std::string property;
  std::string value;  // the literal as written
  std::string range;  // "0 to 65535"; in the stored unit ("0 to 655.35" at a zoom of 1)
};

// Removes every number outside its range from `tree` (objects of classes the
// registry does not know are left to the reader) and says which, in text order.
std::vector<ValueOutOfRange> RemoveValuesOutOfRange(streaming::ObjectNode& tree,
                                                    const streaming::ClassRegistry& registry);

}  // namespace vexa::report
