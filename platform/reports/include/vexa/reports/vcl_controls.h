// The graphic-control stand-in: a control of a form without a window of its
// own, with bounds, a colour, auto-sizing and a canvas while it is shown.
#pragma once

#include "vexa/graphics/canvas.h"
#include "vexa/reports/stored_properties.h"
#include "vexa/reports/vcl_types.h"
#include "vexa/streaming/object_model.h"

namespace vexa::reports {

class TGraphicControl : public streaming::Component, public StoredComponent {
 public:
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TColor Color;
  graphics::Canvas* Canvas = nullptr;  // nullptr while not shown
  int Invalidations = 0;               // repaints asked for
  void Invalidate() { ++Invalidations; }
  virtual void Paint() {}
  // The base control's auto-size switch.
  void SetBaseAutoSize(bool value) { baseAutoSize_ = value; }
  bool BaseAutoSize() const { return baseAutoSize_; }
  // The bounds.
  void WriteProperties(StoredWriter& out) const override;

 private:
  bool baseAutoSize_ = false;
};
extern const streaming::ClassInfo kGraphicControlClass;

}  // namespace vexa::reports
