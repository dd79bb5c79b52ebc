// The canvas state shared by every canvas, colours, and the recording canvas.
#include "vexa/graphics/canvas.h"

#include <cstdio>
#include <cstdlib>

#include "vexa/graphics/vcl_colors.h"

namespace vexa::graphics {
namespace {

// clang-format off
constexpr std::string_view kPenStyleNames[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                              "psClear", "psInsideFrame"};
// clang-format on

// $00BBGGRR as 0xRRGGBB.
std::uint32_t SwapRedBlue(std::uint32_t v) { return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu); }

std::string Hex(CanvasColor color) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(color));
  return buffer;
}

std::string Join(const std::vector<int>& args, bool pairs) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += pairs && i % 2 == 0 ? " " : ",";
    out += std::to_string(args[i]);
  }
  return out;
}

}  // namespace

std::uint32_t ColorToRgb(CanvasColor color) {
  const auto v = static_cast<std::uint32_t>(color);
  if ((v & 0xFF000000u) == 0xFF000000u) {
    const std::uint32_t index = v & 0xFFu;
    return index < std::size(kVclSystemColorDefaults) ? SwapRedBlue(kVclSystemColorDefaults[index]) : 0x000000;
  }
  if (v == 0x1FFFFFFFu) return 0xFFFFFF;
  return SwapRedBlue(v);
}

std::string_view PenStyleName(PenStyle style) { return kPenStyleNames[static_cast<int>(style)]; }
std::span<const std::string_view> EnumNames(PenStyle) { return kPenStyleNames; }

void CanvasFont::SetSize(int points, int dpi) { Height = -((points * dpi + 36) / 72); }

std::string CanvasOp::ToString() const {
  static constexpr std::string_view kNames[] = {"MoveTo", "LineTo", "Polyline", "Rectangle", "FillRect", "TextOut"};
  std::string out(kNames[kind]);
  out += " " + Join(args, kind == Polyline);
  const std::string penText =
      " pen " + Hex(pen.Color) + "/" + std::to_string(pen.Width) + "/" + std::string(PenStyleName(pen.Style));
  const std::string brushText =
      " brush " + (brush.Style == BrushStyle::bsClear ? std::string("clear") : Hex(brush.Color));
  switch (kind) {
    case MoveTo:
      break;
    case LineTo:
    case Polyline:
      out += penText;
      break;
    case Rectangle:
      out += penText + brushText;
      break;
    case FillRect:
      out += brushText;
      break;
    case TextOut:
      out += " '" + text + "' font " + font.Name + "/" + std::to_string(font.Height) + (font.Bold ? "/bold/" : "/") +
             Hex(font.Color) + (transparentText ? " transparent" : brushText);
      break;
  }
  return out;
}

CanvasOp& RecordingCanvas::Record(CanvasOp::Kind kind, std::vector<int> args) {
  CanvasOp& op = ops.emplace_back();
  op.kind = kind;
  op.args = std::move(args);
  op.pen = Pen;
  op.brush = Brush;
  op.font = Font;
  op.transparentText = TransparentText;
  return op;
}

void RecordingCanvas::MoveTo(int x, int y) {
  Canvas::MoveTo(x, y);
  Record(CanvasOp::MoveTo, {x, y});
}

void RecordingCanvas::LineTo(int x, int y) {
  Record(CanvasOp::LineTo, {x, y});
  SetPenPos(x, y);
}

void RecordingCanvas::Polyline(std::span<const CanvasPoint> points) {
  std::vector<int> args;
  for (const CanvasPoint& p : points) {
    args.push_back(p.x);
    args.push_back(p.y);
  }
  Record(CanvasOp::Polyline, std::move(args));
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
  Record(CanvasOp::Rectangle, {left, top, right, bottom});
}

void RecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  Record(CanvasOp::FillRect, {left, top, right, bottom});
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
  Record(CanvasOp::TextOut, {x, y}).text = std::string(text);
}

TextSize Canvas::FixedTextExtent(std::string_view text) const {
  const int height = std::abs(Font.Height);
  return {static_cast<int>(text.size()) * (height / 2), height};
}

TextSize RecordingCanvas::TextExtent(std::string_view text) { return FixedTextExtent(text); }

std::vector<std::string> RecordingCanvas::Lines() const {
  std::vector<std::string> lines;
  for (const CanvasOp& op : ops) lines.push_back(op.ToString());
  return lines;
}

}  // namespace vexa::graphics
