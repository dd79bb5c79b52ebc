// Objects of button-like, speed-button-like and panel-like classes rewritten as TButton, TSpeedButton or TPanel.
#include "vexa/engine/button_panel_rewrites.h"

#include <optional>

#include "form_edit.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

using detail::FormEdit;
using detail::ForOwnProperties;
using detail::WalkObjects;

namespace {

void ConvertTo(EngineServices& services, const std::string& path, std::string_view className,
               std::string_view newClass, bool wordWrap) {
  FormEdit e(path);
  if (!e.MayHaveClass(className)) return;
  WalkObjects(
      e, [&](const std::string& line) { return ClassSuffixMatch(line, className, FindCase::Exact); },
      [&](std::size_t i, std::size_t stop) {
        e.Emit(StrTran(e.lines[i], className, newClass));
        // An inherited object lists only what differs from its ancestor:
        // its properties stay as they are.
        if (IsInheritedLineText(e.lines[i])) {
          e.Copy(i + 1, stop - 1);
          return;
        }
        std::optional<std::string> wrapValue;
        ForOwnProperties(e, i + 1, stop, [&](std::size_t first, std::size_t last) {
          const std::string& line = e.lines[first];
          if (wordWrap && PropertyNameOf(line) == "WordWrap") {
            wrapValue = PropertyValueOf(line);
          } else if (PropertyNameEndsWith(line, "NumGlyphs") || PropertyNameEndsWith(line, "ImageListDisabled") ||
                     PropertyNameEndsWith(line, "ImageIndexDisabled")) {
            // dropped
          } else if (PropertyNameEndsWith(line, "ImageList") &&
                     rtl::StartsWith(PropertyValueOf(line), "frmMain.ilStampe")) {
            e.Emit("ImageList = frmMain.ilBitmap_Toolbar24");
          } else if (PropertyNameEndsWith(line, "Glyph.Data") && rtl::StartsWith(PropertyValueOf(line), "{")) {
            // Dropped with its data lines, never in silence.
            services.log.Log_LineIndented("Picture dropped : " + rtl::PrintableName(path) + " : " +
                                          rtl::Trim(e.lines[i]) + " (its " + PropertyNameOf(line) + ": a " +
                                          std::string(newClass) + " holds no picture)");
          } else {
            e.Copy(first, last);
          }
        });
        if (wordWrap) e.Emit("WordWrap = " + wrapValue.value_or("True"));
      });
  e.Save();
}

}  // namespace

void FM_ConvertToButton(EngineServices& services, const std::string& sNomefile, std::string_view className) {
  ConvertTo(services, sNomefile, className, "TButton", true);
}

void FM_ConvertToSpeedButton(EngineServices& services, const std::string& sNomefile, std::string_view className) {
  ConvertTo(services, sNomefile, className, "TSpeedButton", true);
}

void FM_ConvertToPanel(EngineServices& services, const std::string& sNomefile, std::string_view className) {
  ConvertTo(services, sNomefile, className, "TPanel", false);
}

}  // namespace vexa::engine
