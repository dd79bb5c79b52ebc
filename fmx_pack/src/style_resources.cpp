// The package's style resources, one per class, found by name ignoring case.
#include <array>

#include "vexa/fmx_pack/image_button_base.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx_pack {

namespace {

constexpr std::array<std::string_view, 5> kBitmapAlignNames{"baTop", "baLeft", "baRight", "baBottom", "baCenter"};

// The spacing of the caption and of the inner frame is written as Margins:
// the outer spacing of a control in the layer. Each picture layout has the
// size of its image, the size a centred picture keeps; the image, centred in
// the layout, is stretched to the size the button's properties give it. The
// picture comes before the caption, so that a centred picture lies behind it.
constexpr std::string_view kImageButtonStyle = R"(object TLayout
  StyleName = 'imagebuttonstyle'
  DesignVisible = False
  object TRectangle
    StyleName = 'background'
    Align = alContents
    HitTest = False
    Fill.Color = xFFEFEFEF
    Stroke.Kind = bkNone
    XRadius = 3.000000000000000000
    YRadius = 3.000000000000000000
    object TRectangle
      Align = alContents
      HitTest = False
      Fill.Kind = bkGradient
      Fill.Gradient.Points = <
        item
          Color = x24F4F4F4
        end
        item
          Color = x24EAEAEA
          Offset = 0.499000012874603300
        end
        item
          Color = x4E868686
          Offset = 0.500000000000000000
        end>
      Stroke.Color = xC84F4F4F
      XRadius = 3.000000000000000000
      YRadius = 3.000000000000000000
    end
    object TColorAnimation
      Duration = 0.200000002980232200
      Trigger = 'IsMouseOver=true'
      StartValue = xFFEFEFEF
      StopValue = xFFA5D9FF
      PropertyName = 'Fill.Color'
    end
    object TColorAnimation
      Duration = 0.200000002980232200
      Trigger = 'IsMouseOver=false'
      StartValue = xFFA5D9FF
      StopValue = xFFEFEFEF
      PropertyName = 'Fill.Color'
    end
    object TInnerGlowEffect
      Trigger = 'IsPressed=true'
      Enabled = False
      Softness = 0.400000005960464500
      GlowColor = xFF4F4848
      Opacity = 0.899999976158142100
    end
    object TRectangle
      Align = alClient
      Margins.Left = 1.000000000000000000
      Margins.Top = 1.000000000000000000
      Margins.Right = 1.000000000000000000
      Margins.Bottom = 1.000000000000000000
      Locked = True
      HitTest = False
      Fill.Kind = bkNone
      Stroke.Color = x96FCFCFC
      XRadius = 2.000000000000000000
      YRadius = 2.000000000000000000
    end
  end
  object TLayout
    StyleName = 'Vexa_TImagebutton_imagelayout'
    Width = 50.000000000000000000
    Height = 27.000000000000000000
    HitTest = False
    object ButtonImage: TImage
      StyleName = 'Vexa_TImagebutton_image'
      Align = alCenter
      HitTest = False
      WrapMode = iwStretch
      Width = 50.000000000000000000
      Height = 27.000000000000000000
    end
  end
  object TText
    StyleName = 'text'
    Align = alClient
    Margins.Left = 5.000000000000000000
    Margins.Top = 3.000000000000000000
    Margins.Right = 5.000000000000000000
    Margins.Bottom = 3.000000000000000000
    Locked = True
    HitTest = False
    Text = 'button'
  end
  object TGlowEffect
    Trigger = 'IsFocused=true'
    Enabled = False
    Softness = 0.200000002980232200
    GlowColor = x82005ACC
    Opacity = 0.899999976158142100
  end
end
)";

constexpr std::string_view kImageSpeedButtonStyle = R"(object TLayout
  StyleName = 'Imagespeedbuttonstyle'
  DesignVisible = False
  object TRectangle
    StyleName = 'background'
    Align = alContents
    Opacity = 0.000099999997473788
    HitTest = False
    Fill.Color = xFFEFEFEF
    Stroke.Kind = bkNone
    XRadius = 2.000000000000000000
    YRadius = 2.000000000000000000
    object TRectangle
      Align = alContents
      Fill.Kind = bkGradient
      Fill.Gradient.Points = <
        item
          Color = x24F4F4F4
        end
        item
          Color = x24EAEAEA
          Offset = 0.499000012874603300
        end
        item
          Color = x4E868686
          Offset = 0.500000000000000000
        end>
      Stroke.Color = x484F4F4F
      XRadius = 2.000000000000000000
      YRadius = 2.000000000000000000
    end
    object TFloatAnimation
      Duration = 0.200000002980232200
      Trigger = 'IsMouseOver=true'
      TriggerInverse = 'IsMouseOver=false'
      StopValue = 1.000000000000000000
      PropertyName = 'Opacity'
    end
    object TColorAnimation
      Duration = 0.200000002980232200
      Trigger = 'IsMouseOver=true;IsPressed=false'
      StartValue = xFFEFEFEF
      StopValue = xFFFFD541
      PropertyName = 'Fill.Color'
    end
    object TColorAnimation
      Duration = 0.200000002980232200
      Trigger = 'IsMouseOver=false;IsPressed=false'
      StartValue = xFFFFD541
      StopValue = xFFEFEFEF
      PropertyName = 'Fill.Color'
    end
    object TColorAnimation
      Duration = 0.200000002980232200
      Trigger = 'IsMouseOver=false;IsPressed=true'
      Inverse = True
      StartValue = xFFDCAE0D
      StopValue = xFFFFD541
      PropertyName = 'Fill.Color'
    end
    object TColorAnimation
      Duration = 0.200000002980232200
      Trigger = 'IsMouseOver=true;IsPressed=true'
      StartValue = xFFDCAE0D
      StopValue = xFFFFD541
      PropertyName = 'Fill.Color'
    end
    object TRectangle
      Align = alClient
      Margins.Left = 1.000000000000000000
      Margins.Top = 1.000000000000000000
      Margins.Right = 1.000000000000000000
      Margins.Bottom = 1.000000000000000000
      Locked = True
      HitTest = False
      Fill.Kind = bkNone
      Stroke.Color = x96FCFCFC
      XRadius = 2.000000000000000000
      YRadius = 2.000000000000000000
    end
  end
  object TLayout
    StyleName = 'Vexa_TImageSpeedbutton_imagelayout'
    Width = 24.000000000000000000
    Height = 24.000000000000000000
    HitTest = False
    object TImage
      StyleName = 'Vexa_TImageSpeedbutton_image'
      Align = alCenter
      HitTest = False
      WrapMode = iwStretch
      Width = 24.000000000000000000
      Height = 24.000000000000000000
    end
  end
  object TText
    StyleName = 'text'
    Align = alClient
    Margins.Left = 6.000000000000000000
    Margins.Top = 2.000000000000000000
    Margins.Right = 6.000000000000000000
    Margins.Bottom = 2.000000000000000000
    Locked = True
    HitTest = False
    Text = 'button'
  end
end
)";

struct StyleResource {
  std::string_view name;
  std::string_view text;
};
constexpr std::array<StyleResource, 2> kStyleResources{{
    {"IMAGEBUTTONSTYLE", kImageButtonStyle},
    {"IMAGESPEEDBUTTONSTYLE", kImageSpeedButtonStyle},
}};

}  // namespace

std::span<const std::string_view> EnumNames(TBitmapAlign) { return kBitmapAlignNames; }

std::string_view FindStyleResourceText(std::string_view name) {
  for (const StyleResource& r : kStyleResources)
    if (streaming::EqualsNoCase(r.name, name)) return r.text;
  return {};
}

}  // namespace vexa::fmx_pack
