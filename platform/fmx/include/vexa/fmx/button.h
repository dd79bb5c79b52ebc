// Buttons and speed buttons: a caption shown through the "text" part of
// their style, with the font settings the style leaves to the button.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "vexa/fmx/alpha_color.h"
#include "vexa/fmx/shapes.h"
#include "vexa/fmx/styles.h"

namespace vexa::fmx {

enum class TStyledSetting { Family, Size, Style, FontColor, Other };
std::span<const std::string_view> EnumNames(TStyledSetting);
constexpr std::string_view EnumPrefix(TStyledSetting) { return "ss"; }

class TCustomButton : public TStyledControl {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text);

  TFont Font;
  TAlphaColor FontColor;
  // The font settings taken from the style; the others come from the button.
  streaming::SetOf<TStyledSetting> StyledSettings;
  bool WordWrap = false;
  bool Default = false;
  bool Cancel = false;
  int ModalResult = 0;
  bool StaysPressed = false;
  bool IsPressed = false;

 protected:
  // Shows the caption in the style's "text" part.
  void ApplyStyle() override;

 private:
  void ShowText();
  std::string text_;
};

class TButton : public TCustomButton {
 public:
  TButton();
};

class TSpeedButton : public TCustomButton {
 public:
  TSpeedButton();
  std::string GroupName;
};

}  // namespace vexa::fmx
