// Animations and effects of styles: read and written with their triggers,
// never run or drawn (nothing here moves a pointer or takes the focus).
#pragma once

#include <string>

#include "vexa/fmx/alpha_color.h"
#include "vexa/fmx/fmx_object.h"

namespace vexa::fmx {

class TAnimation : public TFmxObject {
 public:
  bool Enabled = false;
  double Duration = 0.2;
  double Delay = 0;
  std::string Trigger;
  std::string TriggerInverse;
  std::string PropertyName;
  bool Inverse = false;
  bool AutoReverse = false;
  bool Loop = false;
};

class TColorAnimation : public TAnimation {
 public:
  TAlphaColor StartValue;
  TAlphaColor StopValue;
};

class TFloatAnimation : public TAnimation {
 public:
  double StartValue = 0;
  double StopValue = 0;
  bool StartFromCurrent = false;
};

class TEffect : public TFmxObject {
 public:
  bool Enabled = true;
  std::string Trigger;
};

class TGlowEffect : public TEffect {
 public:
  double Softness = 0.4;
  TAlphaColor GlowColor;
  double Opacity = 0.9;
};

class TInnerGlowEffect : public TGlowEffect {};

}  // namespace vexa::fmx
