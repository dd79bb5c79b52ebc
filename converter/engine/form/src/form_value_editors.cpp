// Form editors of values VCL and FireMonkey write differently: positions, texts, hints, word wrap and auto size.
#include "vexa/engine/form_value_editors.h"

#include <charconv>
#include <optional>

#include "form_edit.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/run_services.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {

using detail::FormEdit;
using detail::ForOwnProperties;
using detail::WalkObjects;
using rtl::Trim;

namespace {

// A decimal integer with an optional sign, nothing else.
std::optional<long long> ParseInteger(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Drops every property whose line `drop` accepts, with its value lines; any
// level of the form, collection items included.
template <typename Drop>
void DropProperties(const std::string& path, Drop drop) {
  FormEdit e(path);
  const std::size_t n = e.lines.size();
  // Nothing is copied before the first property to drop: most calls find none.
  std::size_t first = 0;
  while (first < n && !(e.scan.IsProperty(first) && drop(e.lines[first]))) ++first;
  if (first == n) return;
  if (first > 0) e.Copy(0, first - 1);
  for (std::size_t i = first; i < n;) {
    if (e.scan.IsProperty(i) && drop(e.lines[i])) {
      e.matched = true;
      i = e.scan.ValueLast(i) + 1;
    } else {
      e.out.push_back(e.lines[i]);
      ++i;
    }
  }
  e.Save();
}

}  // namespace

std::vector<std::string> PositionLines(long long x, long long y, bool separateLines) {
  if (separateLines)
    return {"Position.X = " + std::to_string(x) + ".000000000000000000",
            "Position.Y = " + std::to_string(y) + ".000000000000000000"};
  return {"Position.Point = '(" + std::to_string(x) + "," + std::to_string(y) + ")'"};
}

namespace {

enum class PositionObjects { All, Controls };

// Whether the object on line `i` is a control: see FM_ConvertControlPosition.
bool IsControl(const FormEdit& e, std::size_t i, std::size_t stop) {
  // The form itself keeps its place on the screen.
  if (i == e.scan.Root() || rtl::PosUpper("IMAGELIST", e.lines[i]) != 0) return false;
  bool width = false, height = false;
  for (std::size_t j = i + 1; j < stop; ++j) {
    if (!e.scan.IsProperty(j) || e.scan.InItem(j)) continue;
    const std::string name = PropertyNameOf(e.lines[j]);
    width = width || name == "Width";
    height = height || name == "Height";
  }
  return width && height;
}

void ConvertPositions(EngineServices& services, const std::string& sNomefile, const std::vector<std::string>& classes,
                      PositionObjects objects);

}  // namespace

void FM_ConvertPosition(EngineServices& services, const std::string& sNomefile, std::string_view className) {
  FM_ConvertPositionOfClasses(services, sNomefile, {std::string(className)});
}

void FM_ConvertControlPosition(EngineServices& services, const std::string& sNomefile, std::string_view className) {
  ConvertPositions(services, sNomefile, {std::string(className)}, PositionObjects::Controls);
}

void FM_ConvertPositionOfClasses(EngineServices& services, const std::string& sNomefile,
                                 const std::vector<std::string>& classes) {
  ConvertPositions(services, sNomefile, classes, PositionObjects::All);
}

namespace {

void ConvertPositions(EngineServices& services, const std::string& sNomefile, const std::vector<std::string>& classes,
                      PositionObjects objects) {
  const bool separateLines = Ide_IsXE8OrLater(services.context.K_VEXA_IDE_OUTPUT);
  FormEdit e(sNomefile);
  std::vector<std::string_view> present;
  for (const std::string& cls : classes)
    if (e.MayHaveClass(cls)) present.push_back(cls);
  if (present.empty()) return;
  auto matches = [&](const std::string& line) {
    for (std::string_view cls : present)
      if (ColonClassMatch(line, cls, FindCase::IgnoreCase)) return true;
    return false;
  };
  auto emitPosition = [&](long long left, long long top) {
    for (std::string& line : PositionLines(left, top, separateLines)) e.Emit(std::move(line));
  };
  WalkObjects(e, matches, [&](std::size_t i, std::size_t stop) {
    if (objects == PositionObjects::Controls && !IsControl(e, i, stop)) {
      e.Copy(i, stop - 1);
      return;
    }
    e.Copy(i, i);
    bool leftFound = false, topFound = false, positioned = false, finished = false;
    long long left = 0, top = 0;
    // Each own line, a property with its value lines as one: "Left" and
    // "Top" are taken out; the position goes before the first line after
    // both were seen.
    auto step = [&](std::size_t first, std::size_t last, bool property) {
      if (!finished && property) {
        const std::string& line = e.lines[first];
        std::string name = PropertyNameOf(line);
        if (PropertyNameEndsWith(line, "Position.Point") || PropertyNameEndsWith(line, "Position.X")) {
          positioned = true;
        } else if (name == "Left" || name == "Top") {
          if (auto value = ParseInteger(PropertyValueOf(line))) {
            (name == "Left" ? left : top) = *value;
            (name == "Left" ? leftFound : topFound) = true;
            return;
          }
        }
      }
      if (!finished && leftFound && topFound) {
        if (!positioned) emitPosition(left, top);
        finished = true;
      }
      e.Copy(first, last);
    };
    for (std::size_t j = i + 1; j < stop;) {
      bool property = e.scan.IsProperty(j);
      std::size_t last = property ? e.scan.ValueLast(j) : j;
      step(j, last, property);
      j = last + 1;
    }
    // The own lines end (first child, end line or end of file).
    if (!finished && !positioned && ((leftFound && topFound) || left != 0 || top != 0)) emitPosition(left, top);
  });
  e.Save();
}

}  // namespace

void FM_ConvertTextToStrings(const std::string& sNomefile, std::string_view classText) {
  FormEdit e(sNomefile);
  if (!e.MayHaveClass(classText)) return;
  WalkObjects(
      e, [&](const std::string& line) { return ClassSuffixMatch(line, classText, FindCase::Exact); },
      [&](std::size_t i, std::size_t stop) {
        e.Copy(i, i);
        ForOwnProperties(e, i + 1, stop, [&](std::size_t first, std::size_t last) {
          const std::string& line = e.lines[first];
          std::string value = PropertyValueOf(line);
          if (PropertyNameOf(line) != "Text" || !e.scan.ValueClosed(first) || (first == last && value.empty())) {
            e.Copy(first, last);
            return;
          }
          if (first == last) {
            // An empty text gives an empty list.
            e.Emit(value == "''" ? "  Text.Strings = ()" : "  Text.Strings = (");
            if (value != "''") e.Emit("    " + value + ")");
            return;
          }
          // A value over several lines stays one item: its pieces, unchanged.
          e.Emit("  Text.Strings = (");
          if (!value.empty()) e.Emit("    " + value);
          e.Copy(first + 1, last - 1);
          e.Emit(e.lines[last] + ")");
        });
      });
  e.Save();
}

void FM_RemoveListProperty(const std::string& sNomefile, std::string_view openingLine) {
  const std::string want = Trim(openingLine);
  DropProperties(sNomefile, [&](const std::string& line) { return Trim(line) == want; });
}

void FM_RemoveMultilineHint(const std::string& sNomefile) {
  DropProperties(sNomefile, [](const std::string& line) { return Trim(line) == "Hint ="; });
}

void FM_RemoveHintsStrings(const std::string& sNomefile) {
  DropProperties(sNomefile, [](const std::string& line) { return Trim(line) == "Hints.Strings = ("; });
}

void FM_ConvertWordWrapAutoSize(const std::string& sNomefile, std::string_view classText,
                                std::string_view wordWrapDefault, std::string_view autoSizeDefault) {
  FormEdit e(sNomefile);
  WalkObjects(
      e, [&](const std::string& line) { return rtl::Contains(line, classText); },
      [&](std::size_t i, std::size_t stop) {
        e.Copy(i, i);
        std::optional<std::string> wordWrap, autoSize;
        ForOwnProperties(e, i + 1, stop, [&](std::size_t first, std::size_t last) {
          std::string name = PropertyNameOf(e.lines[first]);
          if (name == "WordWrap")
            wordWrap = PropertyValueOf(e.lines[first]);
          else if (name == "AutoSize")
            autoSize = PropertyValueOf(e.lines[first]);
          else
            e.Copy(first, last);
        });
        std::string wrap(wordWrap ? *wordWrap : wordWrapDefault);
        if (wrap != "True") e.Emit("WordWrap = " + wrap);
        e.Emit("AutoSize = " + std::string(autoSize ? *autoSize : autoSizeDefault));
      });
  e.Save();
}

}  // namespace vexa::engine
