// The canvas on QImage keeps the VCL's pixel rules (right and bottom edges
// left out, LineTo without its end point, outlines inside the rectangle,
// $00BBGGRR colours), and the recording canvas lists every call with the
// state it drew with.
#include <gtest/gtest.h>

#include "vexa/graphics/qt_image_canvas.h"

namespace vexa::graphics {
namespace {

// The painted pixels of the image as rows of '#' (not white) and '.'.
std::vector<std::string> Pixels(const QImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) row += (image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

TEST(QtImageCanvas, PixelRulesOfTheDrawingCalls) {
  struct Case {
    const char* what;
    void (*draw)(Canvas&);
    std::vector<std::string> pixels;
  };
  // clang-format off
  const Case cases[] = {
      {"fill excludes right and bottom", [](Canvas& c) { c.Brush.Color = 0; c.FillRect(1, 1, 4, 3); },
       {"......", ".###..", ".###..", "......"}},
      {"fill with swapped corners", [](Canvas& c) { c.Brush.Color = 0; c.FillRect(4, 3, 1, 1); },
       {"......", ".###..", ".###..", "......"}},
      {"fill clipped at the edges", [](Canvas& c) { c.Brush.Color = 0; c.FillRect(-5, 2, 99, 99); },
       {"......", "......", "######", "######"}},
      {"clear brush fills nothing", [](Canvas& c) { c.Brush.Style = BrushStyle::bsClear; c.FillRect(0, 0, 6, 4); },
       {"......", "......", "......", "......"}},
      {"line leaves out its end point", [](Canvas& c) { c.MoveTo(0, 1); c.LineTo(5, 1); },
       {"......", "#####.", "......", "......"}},
      {"diagonal line", [](Canvas& c) { c.MoveTo(0, 0); c.LineTo(3, 3); },
       {"#.....", ".#....", "..#...", "......"}},
      {"polyline", [](Canvas& c) { const CanvasPoint p[] = {{0, 0}, {0, 3}, {4, 3}}; c.Polyline(p); },
       {"#.....", "#.....", "#.....", "####.."}},
      {"clear pen draws no line", [](Canvas& c) { c.Pen.Style = PenStyle::psClear; c.MoveTo(0, 0); c.LineTo(5, 0); },
       {"......", "......", "......", "......"}},
      {"rectangle outline inside", [](Canvas& c) { c.Brush.Style = BrushStyle::bsClear; c.Rectangle(0, 0, 5, 4); },
       {"#####.", "#...#.", "#...#.", "#####."}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QtImageCanvas canvas(6, 4);
    c.draw(canvas);
    EXPECT_EQ(Pixels(canvas.image()), c.pixels);
  }
}

TEST(QtImageCanvas, ColoursAreBlueGreenRedAndSystemColoursResolve) {
  struct Case {
    CanvasColor color;
    QRgb rgb;
  };
  // clang-format off
  const Case cases[] = {
      {0x0000FF, 0xFF0000},                                  // clRed
      {0xFF0000, 0x0000FF},                                  // clBlue
      {static_cast<CanvasColor>(0xFF000005), 0xFFFFFF},      // clWindow
      {static_cast<CanvasColor>(0xFF000008), 0x000000},      // clWindowText
      {static_cast<CanvasColor>(0xFF0000FF), 0x000000},      // an unknown system colour
  };
  // clang-format on
  for (const Case& c : cases) {
    QtImageCanvas canvas(2, 1);
    canvas.Brush.Color = c.color;
    canvas.FillRect(0, 0, 1, 1);
    EXPECT_EQ(canvas.image().pixel(0, 0) & 0xFFFFFFu, c.rgb) << std::hex << c.color;
  }
  QtImageCanvas printer(1, 1, 300, 600);
  EXPECT_EQ(printer.DpiX(), 300);
  EXPECT_EQ(printer.DpiY(), 600);
  EXPECT_EQ(printer.image().logicalDpiX(), 300);
}

TEST(RecordingCanvas, ListsEveryCallWithItsState) {
  RecordingCanvas canvas;
  canvas.MoveTo(1, 2);
  canvas.Pen.Width = 2;
  canvas.Pen.Color = 0x0000FF;
  canvas.LineTo(3, 4);
  const CanvasPoint points[] = {{2, 20}, {10, 27}, {28, 2}};
  canvas.Polyline(points);
  canvas.Brush.Color = 0;
  canvas.Rectangle(0, 0, 30, 30);
  canvas.Brush.Style = BrushStyle::bsClear;
  canvas.FillRect(0, 0, 1, 1);
  canvas.Font.Bold = true;
  canvas.Font.SetSize(10, 96);
  canvas.TransparentText = true;
  canvas.TextOut(5, 6, "12");
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{
                                "MoveTo 1,2",
                                "LineTo 3,4 pen 0000FF/2/psSolid",
                                "Polyline 2,20 10,27 28,2 pen 0000FF/2/psSolid",
                                "Rectangle 0,0,30,30 pen 0000FF/2/psSolid brush 000000",
                                "FillRect 0,0,1,1 brush clear",
                                "TextOut 5,6 '12' font Arial/-13/bold/000000 transparent",
                            }));
  EXPECT_EQ(canvas.PenPos(), (CanvasPoint{3, 4}));
  EXPECT_EQ(canvas.TextExtent("abc").cx, 18);
}

}  // namespace
}  // namespace vexa::graphics
