// A VCL-like canvas: a pen, a brush and a font, and the drawing calls that
// report controls make (lines, polylines, rectangles, filled rectangles,
// text). Coordinates are device pixels; rectangles exclude their right and
// bottom edges and LineTo excludes its end point, as on the VCL canvas.
//
// Two canvases implement it: `QtImageCanvas` draws into a QImage, and
// `RecordingCanvas` keeps the calls as a list, for exact checks in tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::graphics {

// A colour as the VCL keeps it: $00BBGGRR, $FF0000nn for the system colours,
// $1FFFFFFF for "no colour".
using CanvasColor = std::int32_t;
inline constexpr CanvasColor kCanvasBlack = 0;
inline constexpr CanvasColor kCanvasWhite = 0xFFFFFF;
// The red, green and blue of a colour (0xRRGGBB); system colours take the
// usual Windows values; "no colour" gives white.
std::uint32_t ColorToRgb(CanvasColor color);

enum class PenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class BrushStyle { bsSolid, bsClear };
std::string_view PenStyleName(PenStyle style);
// The names of the pen styles in order, as object text writes them.
std::span<const std::string_view> EnumNames(PenStyle);

struct CanvasPen {
  CanvasColor Color = kCanvasBlack;
  int Width = 1;
  PenStyle Style = PenStyle::psSolid;
  bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
  CanvasColor Color = kCanvasWhite;
  BrushStyle Style = BrushStyle::bsSolid;
  bool operator==(const CanvasBrush&) const = default;
};

struct CanvasFont {
  std::string Name = "Arial";
  int Height = -13;  // negative: the character height in pixels; positive: the cell height
  bool Bold = false;
  CanvasColor Color = kCanvasBlack;
  bool operator==(const CanvasFont&) const = default;
  // The font of `points` points on a device of `dpi` pixels per inch.
  void SetSize(int points, int dpi);
};

struct CanvasPoint {
  int x = 0, y = 0;
  bool operator==(const CanvasPoint&) const = default;
};

struct TextSize {
  int cx = 0, cy = 0;
};

class Canvas {
 public:
  Canvas(int dpiX, int dpiY) : dpiX_(dpiX > 0 ? dpiX : 96), dpiY_(dpiY > 0 ? dpiY : 96) {}
  virtual ~Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CanvasPen Pen;
  CanvasBrush Brush;
  CanvasFont Font;
  // Text drawn without filling its box with the brush (the device's transparent mode).
  bool TransparentText = false;

  int DpiX() const { return dpiX_; }
  int DpiY() const { return dpiY_; }
  CanvasPoint PenPos() const { return penPos_; }

  virtual void MoveTo(int x, int y) { penPos_ = {x, y}; }
  // A line from the pen position to (x, y), the end point left out.
  virtual void LineTo(int x, int y) = 0;
  // Lines through the points, drawn as MoveTo and LineTo calls would.
  virtual void Polyline(std::span<const CanvasPoint> points) = 0;
  // Filled with the brush and outlined with the pen.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  // Filled with the brush, no outline.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // Text with its top-left corner at (x, y) in the font's colour.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  virtual TextSize TextExtent(std::string_view text) = 0;

 protected:
  void SetPenPos(int x, int y) { penPos_ = {x, y}; }
  // Half the font's height per character, the height high: an extent that
  // needs no installed fonts.
  TextSize FixedTextExtent(std::string_view text) const;

 private:
  int dpiX_, dpiY_;
  CanvasPoint penPos_;
};

// One recorded call with the pen, brush and font it was made with.
struct CanvasOp {
  enum Kind { MoveTo, LineTo, Polyline, Rectangle, FillRect, TextOut };
  Kind kind = MoveTo;
  std::vector<int> args;  // x, y pairs; for rectangles left, top, right, bottom
  std::string text;
  CanvasPen pen;
  CanvasBrush brush;
  CanvasFont font;
  bool transparentText = false;
  // One line: the call, its arguments and the state it draws with, e.g.
  // "LineTo 29,0 pen 000000/1/psSolid" or "FillRect 0,0,4,12 brush FFFFFF".
  std::string ToString() const;
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(int dpiX = 96, int dpiY = 96) : Canvas(dpiX, dpiY) {}

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(std::span<const CanvasPoint> points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, std::string_view text) override;
  // The fixed extent, so tests do not depend on installed fonts.
  TextSize TextExtent(std::string_view text) override;

  std::vector<CanvasOp> ops;
  // Every call as its ToString line.
  std::vector<std::string> Lines() const;

 private:
  CanvasOp& Record(CanvasOp::Kind kind, std::vector<int> args);
};

}  // namespace vexa::graphics
