// The symbologies of the barcode control drawn as rectangles: fitting the
// widths to the control, quiet zones, guards, check digits and texts.
#include "vexa/report/barcode_drawing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "vexa/report/barcode_tables.h"

namespace vexa::report::barcodes {
namespace {

struct WideNarrow {
  int wide = 2, narrow = 1;
};
// Tried in this order; the last is taken when none fits.
constexpr WideNarrow kPairs[] = {{24, 9}, {20, 8}, {16, 6}, {13, 5}, {10, 4}, {8, 3}, {6, 2}, {5, 2}, {3, 1}};
constexpr WideNarrow kFallback{2, 1};

void Element(const DrawArea& a, int x, int top, int width, int height, bool bar) {
  if (width <= 0 || height <= 0) return;
  graphics::Canvas& c = a.canvas;
  c.Pen.Color = c.Brush.Color = bar ? a.barColor : a.color;
  c.Brush.Style = graphics::BrushStyle::bsSolid;
  c.FillRect(x, top, x + width, top + height);
}

// The widths of the first pair that fits, the scaled (24, 9) pair replaced by
// modules of `scaleDivisor`; a scaled module of 0 takes the next pair that fits.
template <class Quiet, class SymbolWidth>
WideNarrow ChoosePair(int width, int scaleDivisor, Quiet quiet, SymbolWidth symbolWidth) {
  const auto fits = [&](WideNarrow p) { return quiet(p.wide) * p.narrow + symbolWidth(p) <= width; };
  for (std::size_t i = 0; i < std::size(kPairs); ++i) {
    if (!fits(kPairs[i])) continue;
    if (i > 0) return kPairs[i];
    const int module = width / scaleDivisor;
    if (module > 0) return {8 * module, 3 * module};
  }
  return kFallback;
}

void WideNarrowRun(const DrawArea& a, int& x, const std::vector<bool>& wide, WideNarrow pair) {
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const int w = wide[i] ? pair.wide : pair.narrow;
    Element(a, x, a.y, w, a.height, i % 2 == 0);
    x += w;
  }
}

void Spaces(const DrawArea& a, int& x, int count, int width) {
  if (count <= 0) return;
  Element(a, x, a.y, count * width, a.height, false);
  x += count * width;
}

// The rectangle of a symbol's area: the area's colour as pen, the canvas's brush.
void SymbolBackground(const DrawArea& a, int width, int height) {
  graphics::Canvas& c = a.canvas;
  c.Pen.Color = a.color;
  c.Rectangle(a.x, a.y, a.x + width, a.y + height);
  c.Brush.Color = a.color;
  c.Brush.Style = graphics::BrushStyle::bsSolid;
}

}  // namespace

void DrawOutline(const DrawArea& a) {
  if (!a.ownCanvas) return;
  graphics::Canvas& c = a.canvas;
  c.Pen.Color = a.barColor;
  c.Brush.Style = graphics::BrushStyle::bsClear;
  c.Rectangle(0, 0, a.width, a.height);
  c.Brush.Style = graphics::BrushStyle::bsSolid;
}

void DrawCode39(const DrawArea& a, std::string_view text) {
  if (text.empty()) return;
  const int chars = static_cast<int>(text.size()) + 2;
  const std::optional<std::vector<bool>> elements = Code39Elements(text);
  if (!elements || chars * 13 + 18 > a.width) return DrawOutline(a);
  const WideNarrow p = ChoosePair(
      a.width, chars * 145 + (a.clearZone ? 0 : 171), [&](int wide) { return a.clearZone ? (wide > 3 ? 20 : 16) : 0; },
      [&](WideNarrow q) { return (3 * q.wide + 7 * q.narrow) * chars; });
  const int sides = (a.width - (3 * p.wide + 7 * p.narrow) * chars + p.narrow) / (2 * p.narrow);
  int x = a.x;
  if (sides > 1) Spaces(a, x, sides, p.narrow);
  WideNarrowRun(a, x, *elements, p);
  if (sides > 1) Spaces(a, x, sides - 1, p.narrow);
}

void DrawInterleaved2Of5(const DrawArea& a, std::string_view text) {
  if (text.empty()) return;
  const std::string digits = text.size() % 2 ? "0" + std::string(text) : std::string(text);
  const int len = static_cast<int>(digits.size());
  const std::optional<std::vector<bool>> elements = Interleaved2Of5Elements(digits);
  if (!elements || 7 * len + 16 > a.width) return DrawOutline(a);
  const WideNarrow p = ChoosePair(
      a.width, (len + 2) * 75 + (a.clearZone ? 72 : 261),
      [&](int wide) {
        return a.clearZone ? (wide >= 4 ? 21 : wide == 3 ? 20 : 12) : 0;
      },
      [&](WideNarrow q) { return (2 * q.wide + 3 * q.narrow) * len + 8 * q.narrow; });
  const int sides = (a.width - (2 * p.wide + 3 * p.narrow) * len - 8 * p.narrow + p.narrow) / (2 * p.narrow);
  int x = a.x;
  Spaces(a, x, sides, p.narrow);
  const int start = x;
  WideNarrowRun(a, x, *elements, p);
  // Bearer bars over the symbol, start to stop.
  Element(a, start, a.y, x - start, p.narrow, true);
  Element(a, start, a.y + a.height - 2 * p.narrow, x - start, 2 * p.narrow, true);
  Spaces(a, x, sides - 1, p.narrow);
}

void DrawItf14(const DrawArea& a, std::string_view text) {
  std::string digits(text);
  if (digits.size() < 12 || !IsDigits(digits)) return DrawOutline(a);
  if (digits.size() == 12) digits += EanCheckDigit(digits);
  if (digits.size() == 13) digits.insert(0, "0");
  DrawInterleaved2Of5(a, digits);
}

void DrawPostnet(const DrawArea& a, std::string_view text, int count) {
  if (text.empty()) return;
  if (!IsDigits(text)) return DrawOutline(a);
  std::string digits(text);
  if (static_cast<int>(digits.size()) <= count) digits += PostnetCheckDigit(digits);
  const int pitch = (a.resX + 11) / 22;
  const int space = pitch / 2, bar = pitch - pitch / 2;
  const int full = (a.resY + 4) / 8, half = (a.resY + 10) / 20;
  int x = a.x;
  const auto draw = [&](bool fullBar) {
    if (!fullBar) Element(a, x, a.y, bar, full - half, false);
    Element(a, x, a.y + (fullBar ? 0 : full - half), bar, fullBar ? full : half, true);
    x += bar;
    Element(a, x, a.y, space, full, false);
    x += space;
  };
  draw(true);
  for (char d : digits)
    for (char b : PostnetTable()[d - '0']) draw(b == '1');
  Element(a, x, a.y, bar, full, true);
}

void DrawFim(const DrawArea& a, int mark) {
  if (mark < 0 || mark >= static_cast<int>(FimTable().size())) return;
  const int bar = (a.resX + 16) / 32, height = (5 * a.resY + 4) / 8;
  int x = a.x;
  for (char position : FimTable()[mark]) {
    Element(a, x, a.y, bar, height, position == '1');
    Element(a, x + bar, a.y, bar, height, false);
    x += 2 * bar;
  }
}

void DrawEan(const DrawArea& a, std::string_view text) {
  const bool ean13 = text.size() == 12 || text.size() == 13;
  const bool ean8 = text.size() == 7 || text.size() == 8;
  if ((!ean13 && !ean8) || !IsDigits(text)) return DrawOutline(a);
  if (a.width / (ean13 ? 113 : 81) == 0) return DrawOutline(a);
  // The bars keep at least half the height: a control wider than tall takes
  // the module its height allows, not the one its width would.
  const int m = std::min(a.width / (ean13 ? 113 : 81), std::max(1, a.height / 24));
  std::string digits(text);
  if (digits.size() == 12 || digits.size() == 7) digits += EanCheckDigit(digits);
  const std::optional<EanSymbol> symbol = EncodeEan(digits);

  graphics::Canvas& c = a.canvas;
  const int barHeight = std::max(a.height - 12 * m, a.height / 2);
  c.Font.Name = "Ariel";
  c.Font.Height = 14 * m;
  c.Font.Bold = true;
  c.Font.Color = a.barColor;
  SymbolBackground(a, (ean13 ? 113 : 81) * m, barHeight + 11 * m);
  if (a.ownCanvas) c.FillRect(0, 0, a.width, a.height);

  const int textTop = a.y + m + barHeight;
  if (ean13) c.TextOut(a.x + 5 * m, textTop, std::string(1, digits[0]));
  const int left = a.x + (ean13 ? 11 : 7) * m;
  for (std::size_t i = 0; i < symbol->modules.size(); ++i) {
    const bool guard = symbol->guards[i] == '1';
    Element(a, left + static_cast<int>(i) * m, a.y + m, m, barHeight + (guard ? 5 * m : 0), symbol->modules[i] == '1');
  }
  c.Brush.Color = a.color;
  for (std::size_t k = 0; k < symbol->digitStarts.size(); ++k)
    c.TextOut(left + symbol->digitStarts[k] * m, textTop, std::string(1, symbol->digitsUnderBars[k]));
}

void DrawCode128(const DrawArea& a, std::string_view text, bool ean128) {
  const std::optional<std::vector<int>> values = Code128Values(text, ean128);
  if (!values) return DrawOutline(a);
  const int modules = 11 * static_cast<int>(values->size()) + 13;
  const int m = a.width / modules;
  if (m < 1) return;
  // The pixels left over are shared as quiet space before and after, so the
  // symbol always ends inside the control.
  const int rest = a.width - m * modules;
  SymbolBackground(a, a.width, a.height);
  int x = a.x;
  Spaces(a, x, 1, rest / 2);
  const auto pattern = [&](std::string_view widths) {
    for (std::size_t i = 0; i < widths.size(); ++i) {
      const int w = (widths[i] - '0') * m;
      Element(a, x, a.y, w, a.height, i % 2 == 0);
      x += w;
    }
  };
  for (int v : *values) pattern(Code128Table()[v]);
  pattern(kCode128Stop);
  Spaces(a, x, 1, rest - rest / 2);
}

}  // namespace vexa::report::barcodes
