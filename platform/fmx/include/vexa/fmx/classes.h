// The class tables of the layer, for the registry and for classes that
// descend from them.
#pragma once

#include "vexa/streaming/object_model.h"

namespace vexa::fmx {

// clang-format off
extern const streaming::ClassInfo kFmxObjectClass;     // TFmxObject
extern const streaming::ClassInfo kControlClass;       // TControl
extern const streaming::ClassInfo kStyledControlClass; // TStyledControl
extern const streaming::ClassInfo kLayoutClass;        // TLayout
extern const streaming::ClassInfo kRectangleClass;     // TRectangle
extern const streaming::ClassInfo kTextClass;          // TText
extern const streaming::ClassInfo kImageClass;         // TImage
extern const streaming::ClassInfo kCustomButtonClass;  // TCustomButton
extern const streaming::ClassInfo kButtonClass;        // TButton
extern const streaming::ClassInfo kSpeedButtonClass;   // TSpeedButton
extern const streaming::ClassInfo kStyleBookClass;     // TStyleBook
extern const streaming::ClassInfo kColorAnimationClass;  // TColorAnimation
extern const streaming::ClassInfo kFloatAnimationClass;  // TFloatAnimation
extern const streaming::ClassInfo kGlowEffectClass;      // TGlowEffect
extern const streaming::ClassInfo kInnerGlowEffectClass; // TInnerGlowEffect
extern const streaming::ClassInfo kFormClass;          // TForm
// clang-format on

}  // namespace vexa::fmx
