// The graphic-control stand-in's property table.
#include "vexa/reports/vcl_controls.h"

#include "vexa/streaming/property_binding.h"

namespace vexa::reports {
namespace {

using streaming::Prop;
using streaming::PropertyInfo;

// clang-format off
constexpr PropertyInfo kGraphicControlProps[] = {
    Prop<&TGraphicControl::Left>("Left"),
    Prop<&TGraphicControl::Top>("Top"),
    Prop<&TGraphicControl::Width>("Width"),
    Prop<&TGraphicControl::Height>("Height"),
};
// clang-format on

}  // namespace

const streaming::ClassInfo kGraphicControlClass{"TGraphicControl", nullptr, nullptr, kGraphicControlProps};

void TGraphicControl::WriteProperties(StoredWriter& out) const {
  out.Int("Left", Left);
  out.Int("Top", Top);
  out.Int("Width", Width);
  out.Int("Height", Height);
}

}  // namespace vexa::reports
