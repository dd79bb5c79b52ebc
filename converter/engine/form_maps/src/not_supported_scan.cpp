// The scan that logs the events and components of a form FireMonkey has no counterpart for.
#include "vexa/engine/not_supported_scan.h"

#include "vexa/engine/form_editors.h"
#include "vexa/engine/run_services.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

namespace {

enum class When { Always, TargetXE2, BeforeXE8, Tablet };

bool Holds(const EngineServices& s, When when) {
  switch (when) {
    case When::Always:
      return true;
    case When::TargetXE2:
      return s.context.K_VEXA_IDE_OUTPUT == "XE2";
    case When::BeforeXE8:
      return !Ide_IsXE8OrLater(s.context.K_VEXA_IDE_OUTPUT);
    case When::Tablet:
      return s.context.K_VEXA_IDE_OUTPUT_IOS_IPAD;
  }
  return false;
}

enum class Source { Form, Unit };

// A probe hits when some line of the file holds its text (or its second
// text), with case; each probe logs at most once.
struct Probe {
  std::string_view text;
  std::string_view orText;
  Source file;
  When when;
  std::string_view log;
};

// clang-format off
constexpr Probe kProbes[] = {
    {"OnKeyDown = ", {}, Source::Form, When::Always, "Not supported on FireMonkey : OnKeyDown"},
    {"OnKeyPress = ", {}, Source::Form, When::Always, "Not supported on FireMonkey : OnKeyPress"},
    {"OnKeyUp = ", {}, Source::Form, When::Always, "Not supported on FireMonkey : OnKeyUp"},
    {"OnMouseDown = ", {}, Source::Form, When::Always, "Not supported on FireMonkey : OnMouseDown"},
    {"OnMouseMove = ", {}, Source::Form, When::Always, "Not supported on FireMonkey : OnMouseMove"},
    {"OnMouseUp = ", {}, Source::Form, When::Always, "Not supported on FireMonkey : OnMouseUp"},
    {"OnShow = ", {}, Source::Form, When::TargetXE2, "Not supported on FireMonkey : OnShow"},
    {"OnDrawColumnCell = ", {}, Source::Form, When::Always, "Not supported on FireMonkey : OnDrawColumnCell"},
    {"OnPopup = ", {}, Source::Form, When::Always, "Not supported on FireMonkey : OnPopup (Menu)"},
    {"OnEditButtonClick = ", {}, Source::Form, When::Always,
     "Not supported on FireMonkey : TdbGrid.OnEditButtonClick"},
    {": TRibbonGroup", ": TRibbonQuickAccessToolbar", Source::Form, When::Always,
     "Not supported on FireMonkey : TRibbon"},
    {": TActionManager", {}, Source::Form, When::Always, "Not supported on FireMonkey : TActionManager"},
    {" = class(TFrame)", " : public TFrame", Source::Unit, When::BeforeXE8, "Not supported on FireMonkey : TFrame"},
};
// clang-format on

// Classes whose last object is named, in this order.
struct UnsupportedClass {
  std::string_view cls;
  When when;
};

// clang-format off
constexpr UnsupportedClass kClasses[] = {
    {"TImageList", When::BeforeXE8},
    {"TcxImageList", When::Always},
    {"TdxBarManager", When::Always},
    {"TdxBarPopupMenu", When::Always},
    {"TRichEdit", When::Always},
    {"TActionList", When::TargetXE2},
    {"TAction", When::TargetXE2},
    {"TRadioGroup", When::Always},
    {"TListView", When::BeforeXE8},
    {"TFileOperation", When::Always},
    {"TTabSet", When::Always},
    {"TWebBrowser", When::BeforeXE8},
    {"TApplicationEvents", When::Always},
    {"TTrayIcon", When::Always},
    {"TDBRadioGroup", When::Always},
    {"TButtonGroup", When::Always},
    {"TMainMenu", When::Tablet},
    {"TPopupMenu", When::Tablet},
};
// clang-format on

}  // namespace

void NotSupportedScan(EngineServices& services, const std::string& form, const std::string& unit) {
  for (const Probe& p : kProbes) {
    if (!Holds(services, p.when)) continue;
    const std::string& file = p.file == Source::Form ? form : unit;
    if (File_Contains(file, p.text) || (!p.orText.empty() && File_Contains(file, p.orText)))
      services.log.Log_LineIndented(p.log);
  }
  // Every object is named with its form: each one is to be redone by hand.
  const std::string formName = rtl::PrintableName(rtl::ExtractFileName(form));
  for (const UnsupportedClass& c : kClasses) {
    if (!Holds(services, c.when)) continue;
    for (const std::string& objectLine : FM_FindClassObjects(form, c.cls))
      services.log.Log_LineIndented("Component not supported on FireMonkey : " + objectLine + " (" + formName + ")");
  }
  if (!FM_FindClassObject(form, "TMainMenu").empty())
    services.log.Log_LineIndented("To Activate manually TMainMenu Component");
}

}  // namespace vexa::engine
