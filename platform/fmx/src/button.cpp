// Buttons and speed buttons.
#include "vexa/fmx/button.h"

#include <array>

#include "vexa/fmx/classes.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

constexpr std::array<std::string_view, 5> kStyledSettingNames{"ssFamily", "ssSize", "ssStyle", "ssFontColor",
                                                              "ssOther"};

// clang-format off
constexpr st::PropertyInfo kCustomButtonProps[] = {
    st::Accessor<&TCustomButton::Text, &TCustomButton::SetText>("Text", "''"),
    st::Nested<&TCustomButton::Font>("Font", kFontClass),
    st::Prop<&TCustomButton::FontColor>("FontColor", "xFF000000"),
    st::Prop<&TCustomButton::StyledSettings>("StyledSettings", "[ssFamily, ssSize, ssStyle, ssFontColor, ssOther]"),
    st::Prop<&TCustomButton::WordWrap>("WordWrap", "False"),
    st::Prop<&TCustomButton::Default>("Default", "False"),
    st::Prop<&TCustomButton::Cancel>("Cancel", "False"),
    st::Prop<&TCustomButton::ModalResult>("ModalResult", "0"),
    st::Prop<&TCustomButton::StaysPressed>("StaysPressed", "False"),
    st::Prop<&TCustomButton::IsPressed>("IsPressed", "False"),
};
constexpr st::PropertyInfo kSpeedButtonProps[] = {
    st::Prop<&TSpeedButton::GroupName>("GroupName", "''"),
};
// clang-format on

}  // namespace

constexpr st::ClassInfo kCustomButtonClass{"TCustomButton", &kStyledControlClass, nullptr, kCustomButtonProps};
constexpr st::ClassInfo kButtonClass{"TButton", &kCustomButtonClass, &st::MakeObject<TButton>, {}};
constexpr st::ClassInfo kSpeedButtonClass{"TSpeedButton", &kCustomButtonClass, &st::MakeObject<TSpeedButton>,
                                          kSpeedButtonProps};

std::span<const std::string_view> EnumNames(TStyledSetting) { return kStyledSettingNames; }

void TCustomButton::SetText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  ShowText();
  Repaint();
}

void TCustomButton::ApplyStyle() { ShowText(); }

void TCustomButton::ShowText() {
  auto* text = dynamic_cast<TText*>(FindStyleResource("text"));
  if (!text) return;
  text->SetText(text_);
  if (!StyledSettings.Has(TStyledSetting::Family)) text->Font.Family = Font.Family;
  if (!StyledSettings.Has(TStyledSetting::Size)) text->Font.Size = Font.Size;
  if (!StyledSettings.Has(TStyledSetting::Style)) text->Font.Style = Font.Style;
  if (!StyledSettings.Has(TStyledSetting::FontColor)) text->Color = FontColor;
  text->WordWrap = WordWrap;
}

TButton::TButton() {
  SetWidth(80);
  SetHeight(22);
}

TSpeedButton::TSpeedButton() {
  SetWidth(23);
  SetHeight(22);
}

}  // namespace vexa::fmx
