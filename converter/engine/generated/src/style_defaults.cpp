// The default style texts of the two StyleBook memos.
#include "vexa/engine/style_defaults.h"

#include <span>

namespace vexa::engine {

namespace {

// Stored lines without their six leading blanks: each style line as quoted
// runs with its single quotes as #39 between them. The name placeholder
// stands between two #39 outside the quoted runs, so that the name put in
// its place (in single quotes) makes a run of its own.
// clang-format off
constexpr std::string_view kButtonStyle[] = {
    "'  object TLayout'",
    "'    StyleName = '#39**TBUTTON_NAME_STYLEBOOK**#39",
    "'    Position.Point = '#39'(376,375)'#39",
    "'    Width = 91.000000000000000000'",
    "'    Height = 24.000000000000000000'",
    "'    object TRectangle'",
    "'      StyleName = '#39'background'#39",
    "'      Align = alContents'",
    "'      Width = 91.000000000000000000'",
    "'      Height = 24.000000000000000000'",
    "'      HitTest = False'",
    "'      Fill.Color = xFFEFEFEF'",
    "'      Stroke.Kind = bkNone'",
    "'      XRadius = 3.000000000000000000'",
    "'      YRadius = 3.000000000000000000'",
    "'      object TRectangle'",
    "'        Align = alContents'",
    "'        Width = 91.000000000000000000'",
    "'        Height = 24.000000000000000000'",
    "'        HitTest = False'",
    "'        Fill.Kind = bkGradient'",
    "'        Fill.Gradient.Points = <'",
    "'          item'",
    "'            Color = x24F4F4F4'",
    "'          end'",
    "'          item'",
    "'            Color = x24EAEAEA'",
    "'            Offset = 0.499000012874603300'",
    "'          end'",
    "'          item'",
    "'            Color = x4E868686'",
    "'            Offset = 0.500000000000000000'",
    "'          end>'",
    "'        Stroke.Color = xC84F4F4F'",
    "'        XRadius = 3.000000000000000000'",
    "'        YRadius = 3.000000000000000000'",
    "'      end'",
    "'      object TColorAnimation'",
    "'        Duration = 0.200000002980232200'",
    "'        Trigger = '#39'IsMouseOver=true'#39",
    "'        StartValue = xFFEFEFEF'",
    "'        StopValue = xFFA5D9FF'",
    "'        PropertyName = '#39'Fill.Color'#39",
    "'      end'",
    "'      object TColorAnimation'",
    "'        Duration = 0.200000002980232200'",
    "'        Trigger = '#39'IsMouseOver=false'#39",
    "'        StartValue = xFFA5D9FF'",
    "'        StopValue = xFFEFEFEF'",
    "'        PropertyName = '#39'Fill.Color'#39",
    "'      end'",
    "'      object TInnerGlowEffect'",
    "'        Trigger = '#39'IsPressed=true'#39",
    "'        Enabled = False'",
    "'        Softness = 0.400000005960464500'",
    "'        GlowColor = xFF4F4848'",
    "'        Opacity = 0.899999976158142100'",
    "'      end'",
    "'      object TRectangle'",
    "'        Align = alClient'",
    "'        Position.Point = '#39'(1,1)'#39",
    "'        Locked = True'",
    "'        Width = 89.000000000000000000'",
    "'        Height = 22.000000000000000000'",
    "'        Padding.Rect = '#39'(1,1,1,1)'#39",
    "'        HitTest = False'",
    "'        Fill.Kind = bkNone'",
    "'        Stroke.Color = x96FCFCFC'",
    "'        XRadius = 2.000000000000000000'",
    "'        YRadius = 2.000000000000000000'",
    "'      end'",
    "'    end'",
    "'    object TText'",
    "'      StyleName = '#39'text'#39",
    "'      Align = alClient'",
    "'      Position.Point = '#39'(5,3)'#39",
    "'      Locked = True'",
    "'      Width = 81.000000000000000000'",
    "'      Height = 18.000000000000000000'",
    "'      Padding.Rect = '#39'(5,3,5,3)'#39",
    "'      HitTest = False'",
    "'      Fill.Color = **TBUTTON_FONT_COLOR**'",
    "'      Text = '#39'button'#39",
    "'    end'",
    "'    object TGlowEffect'",
    "'      Trigger = '#39'IsFocused=true'#39",
    "'      Enabled = False'",
    "'      Softness = 0.200000002980232200'",
    "'      GlowColor = x82005ACC'",
    "'      Opacity = 0.899999976158142100'",
    "'    end'",
    "'  end'",
};

// Flat surfaces in the Windows 8 colours: a dark background, blue buttons
// that lighten under the mouse and darken when pressed, white text.
constexpr std::string_view kMetroStyle[] = {
    "'object TLayout'",
    "'  StyleName = '#39'Windows8Style'#39",
    "'  Align = alClient'",
    "'  object TRectangle'",
    "'    StyleName = '#39'backgroundstyle'#39",
    "'    Align = alContents'",
    "'    HitTest = False'",
    "'    Fill.Color = xFF1D1D1D'",
    "'    Stroke.Kind = bkNone'",
    "'  end'",
    "'  object TLayout'",
    "'    StyleName = '#39'buttonstyle'#39",
    "'    Width = 91.000000000000000000'",
    "'    Height = 28.000000000000000000'",
    "'    object TRectangle'",
    "'      StyleName = '#39'background'#39",
    "'      Align = alContents'",
    "'      HitTest = False'",
    "'      Fill.Color = xFF2D89EF'",
    "'      Stroke.Kind = bkNone'",
    "'      object TColorAnimation'",
    "'        Duration = 0.100000001490116100'",
    "'        Trigger = '#39'IsMouseOver=true'#39",
    "'        StartValue = xFF2D89EF'",
    "'        StopValue = xFF4A9BF2'",
    "'        PropertyName = '#39'Fill.Color'#39",
    "'      end'",
    "'      object TColorAnimation'",
    "'        Duration = 0.100000001490116100'",
    "'        Trigger = '#39'IsMouseOver=false'#39",
    "'        StartValue = xFF4A9BF2'",
    "'        StopValue = xFF2D89EF'",
    "'        PropertyName = '#39'Fill.Color'#39",
    "'      end'",
    "'      object TColorAnimation'",
    "'        Duration = 0.100000001490116100'",
    "'        Trigger = '#39'IsPressed=true'#39",
    "'        StartValue = xFF4A9BF2'",
    "'        StopValue = xFF1E5AA0'",
    "'        PropertyName = '#39'Fill.Color'#39",
    "'      end'",
    "'    end'",
    "'    object TText'",
    "'      StyleName = '#39'text'#39",
    "'      Align = alClient'",
    "'      HitTest = False'",
    "'      Fill.Color = xFFFFFFFF'",
    "'      Text = '#39'button'#39",
    "'    end'",
    "'  end'",
    "'  object TLayout'",
    "'    StyleName = '#39'labelstyle'#39",
    "'    Width = 49.000000000000000000'",
    "'    Height = 20.000000000000000000'",
    "'    object TText'",
    "'      StyleName = '#39'text'#39",
    "'      Align = alClient'",
    "'      HitTest = False'",
    "'      Fill.Color = xFFFFFFFF'",
    "'      Text = '#39'label'#39",
    "'    end'",
    "'  end'",
    "'  object TRectangle'",
    "'    StyleName = '#39'panelstyle'#39",
    "'    Width = 50.000000000000000000'",
    "'    Height = 50.000000000000000000'",
    "'    HitTest = False'",
    "'    Fill.Color = xFF2B2B2B'",
    "'    Stroke.Kind = bkNone'",
    "'  end'",
    "'end'",
};
// clang-format on

std::string StoredText(std::span<const std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    if (!text.empty()) text += "\r\n";
    text += "      ";
    text += line;
  }
  return text;
}

}  // namespace

std::string DefaultButtonStyleText() { return StoredText(kButtonStyle); }

std::string DefaultMetroStyleText() { return StoredText(kMetroStyle); }

}  // namespace vexa::engine
