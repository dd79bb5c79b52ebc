// The tables of animations and effects.
#include "vexa/fmx/effects.h"

#include "vexa/fmx/classes.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

// clang-format off
constexpr st::PropertyInfo kAnimationProps[] = {
    st::Prop<&TAnimation::Enabled>("Enabled", "False"),
    st::Prop<&TAnimation::Duration>("Duration", "0.2"),
    st::Prop<&TAnimation::Delay>("Delay", "0"),
    st::Prop<&TAnimation::Trigger>("Trigger", "''"),
    st::Prop<&TAnimation::TriggerInverse>("TriggerInverse", "''"),
    st::Prop<&TAnimation::PropertyName>("PropertyName", "''"),
    st::Prop<&TAnimation::Inverse>("Inverse", "False"),
    st::Prop<&TAnimation::AutoReverse>("AutoReverse", "False"),
    st::Prop<&TAnimation::Loop>("Loop", "False"),
};
constexpr st::ClassInfo kAnimationClass{"TAnimation", &kFmxObjectClass, nullptr, kAnimationProps};

constexpr st::PropertyInfo kColorAnimationProps[] = {
    st::Prop<&TColorAnimation::StartValue>("StartValue", "xFF000000"),
    st::Prop<&TColorAnimation::StopValue>("StopValue", "xFF000000"),
};
constexpr st::PropertyInfo kFloatAnimationProps[] = {
    st::Prop<&TFloatAnimation::StartValue>("StartValue", "0"),
    st::Prop<&TFloatAnimation::StopValue>("StopValue", "0"),
    st::Prop<&TFloatAnimation::StartFromCurrent>("StartFromCurrent", "False"),
};

constexpr st::PropertyInfo kEffectProps[] = {
    st::Prop<&TEffect::Enabled>("Enabled", "True"),
    st::Prop<&TEffect::Trigger>("Trigger", "''"),
};
constexpr st::ClassInfo kEffectClass{"TEffect", &kFmxObjectClass, nullptr, kEffectProps};

constexpr st::PropertyInfo kGlowEffectProps[] = {
    st::Prop<&TGlowEffect::Softness>("Softness", "0.4"),
    st::Prop<&TGlowEffect::GlowColor>("GlowColor", "xFFFFD700"),
    st::Prop<&TGlowEffect::Opacity>("Opacity", "0.9"),
};
// clang-format on

}  // namespace

constexpr st::ClassInfo kColorAnimationClass{"TColorAnimation", &kAnimationClass, &st::MakeObject<TColorAnimation>,
                                             kColorAnimationProps};
constexpr st::ClassInfo kFloatAnimationClass{"TFloatAnimation", &kAnimationClass, &st::MakeObject<TFloatAnimation>,
                                             kFloatAnimationProps};
constexpr st::ClassInfo kGlowEffectClass{"TGlowEffect", &kEffectClass, &st::MakeObject<TGlowEffect>, kGlowEffectProps};
constexpr st::ClassInfo kInnerGlowEffectClass{
    "TInnerGlowEffect", &kGlowEffectClass, &st::MakeObject<TInnerGlowEffect>, {}};

}  // namespace vexa::fmx
