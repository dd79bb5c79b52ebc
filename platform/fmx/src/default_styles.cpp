// The layer's own styles for buttons and speed buttons.
#include <stdexcept>

#include "vexa/fmx/styles.h"

namespace vexa::fmx {

namespace {

// A light, rounded button with a centred caption; the speed button shows
// only its caption until something draws its background.
constexpr std::string_view kDefaultStyles = R"(object TLayout
  object TLayout
    StyleName = 'buttonstyle'
    DesignVisible = False
    object TRectangle
      StyleName = 'background'
      Align = alContents
      HitTest = False
      Fill.Color = xFFE1E1E1
      Stroke.Color = xFFADADAD
      XRadius = 3
      YRadius = 3
    end
    object TText
      StyleName = 'text'
      Align = alClient
      Margins.Left = 5
      Margins.Top = 3
      Margins.Right = 5
      Margins.Bottom = 3
      HitTest = False
    end
  end
  object TLayout
    StyleName = 'speedbuttonstyle'
    DesignVisible = False
    object TRectangle
      StyleName = 'background'
      Align = alContents
      HitTest = False
      Fill.Kind = bkNone
      Stroke.Kind = bkNone
    end
    object TText
      StyleName = 'text'
      Align = alClient
      Margins.Left = 6
      Margins.Top = 2
      Margins.Right = 6
      Margins.Bottom = 2
      HitTest = False
    end
  end
end
)";

}  // namespace

const StyleSource& DefaultStyles() {
  static const StyleSource styles = [] {
    StyleSource source;
    std::string error;
    if (!source.Load(kDefaultStyles, error)) throw std::logic_error("the default styles do not load: " + error);
    return source;
  }();
  return styles;
}

}  // namespace vexa::fmx
