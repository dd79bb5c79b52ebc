// The barcode controls around their drawing: what fits and what is only
// outlined, texts no symbology can encode, controls too small to draw in,
// the printer's resolution, binding to a data field (also one freed before
// printing), and the EAN/UPC controls' type, auto-size and repaints.
#include <gtest/gtest.h>

#include <algorithm>

#include "vexa/graphics/qt_image_canvas.h"
#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"

namespace vexa::report {
namespace {

using barqr5::TBarCodeType;

int Count(const graphics::RecordingCanvas& canvas, graphics::CanvasOp::Kind kind) {
  return static_cast<int>(std::count_if(canvas.ops.begin(), canvas.ops.end(),
                                        [&](const graphics::CanvasOp& op) { return op.kind == kind; }));
}

// What the control drew on its own canvas and on another one.
struct Drawing {
  Drawing(TBarCodeType type, const std::string& text, int width, int height) {
    control.SetBarCodeType(type);
    control.SetText(text);
    control.Width = width;
    control.Height = height;
    control.Canvas = &own;
    control.Paint();
    control.DrawBarCode(&foreign, 0);
  }
  bool Outlined() const {
    return own.Lines() ==
           std::vector<std::string>{"Rectangle 0,0," + std::to_string(control.Width) + "," +
                                    std::to_string(control.Height) + " pen 000000/1/psSolid brush clear"};
  }
  TQRBarcode control;
  graphics::RecordingCanvas own, foreign;
};

TEST(Barcode, SymbolsThatDoNotFitOrCannotBeEncodedShowOnlyTheOutline) {
  struct Case {
    const char* what;
    TBarCodeType type;
    std::string text;
    int width;
    bool drawn;  // false: the outline on its own canvas and nothing on another
  };
  // clang-format off
  const Case cases[] = {
      {"Code 39 of 4 characters in 120 pixels",    TBarCodeType::Code39,          "12",               120, true},
      {"Code 39 of 22 characters in 120 pixels",   TBarCodeType::Code39,          "12345678901234567890", 120, false},
      {"Code 39, lower case",                      TBarCodeType::Code39,          "abc",              300, false},
      {"2 of 5 too narrow",                        TBarCodeType::Interleaved2Of5, "123456",            50, false},
      {"2 of 5, a letter",                         TBarCodeType::Interleaved2Of5, "12A4",             300, false},
      {"ITF-14 of 11 digits",                      TBarCodeType::ITF14,           "12345678901",      300, false},
      {"ITF-14, a letter",                         TBarCodeType::ITF14,           "12345678901X",     300, false},
      {"POSTNET, ZIP+4 with a hyphen",             TBarCodeType::PostNet,         "12345-6789",       300, false},
      {"EAN of 10 digits",                         TBarCodeType::EAN,             "1234567890",       300, false},
      {"EAN-13, a letter",                         TBarCodeType::EAN13,           "20012345678A3",    300, false},
      {"EAN-13 narrower than 113 pixels",          TBarCodeType::EAN13,           "2001234567893",    112, false},
      {"Code 128 beyond ASCII",                    TBarCodeType::Code128,         "caf\xE9",          300, false},
      {"EAN-128",                                  TBarCodeType::EAN128,          "0112345",          300, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Drawing d(c.type, c.text, c.width, 60);
    EXPECT_EQ(d.Outlined(), !c.drawn);
    EXPECT_EQ(Count(d.foreign, graphics::CanvasOp::FillRect) > 0, c.drawn);
    if (!c.drawn) {
      EXPECT_TRUE(d.foreign.ops.empty());
    }
  }
}

TEST(Barcode, EmptyTextAndTinyControlsDrawWithoutFault) {
  // Every symbology at sizes down to nothing: no division by zero, nothing
  // drawn outside the control.
  for (int type = 0; type <= static_cast<int>(TBarCodeType::EAN128); ++type) {
    for (const char* text : {"", "1", "123456789012"}) {
      for (const auto& [width, height] : {std::pair{0, 0}, {1, 1}, {2, 60}, {60, 0}, {13, 13}}) {
        SCOPED_TRACE(std::to_string(type) + " '" + text + "' " + std::to_string(width) + "x" + std::to_string(height));
        graphics::QtImageCanvas canvas(std::max(width, 1), std::max(height, 1));
        TQRBarcode control;
        control.SetBarCodeType(static_cast<TBarCodeType>(type));
        control.SetText(text);
        control.Width = width;
        control.Height = height;
        control.ClearZone = type % 2 == 0;
        control.Canvas = &canvas;
        control.Paint();
      }
    }
  }
  // Code 39 where the scaled module would be 0 (one character, no clear zone, 405 to 605 pixels).
  for (int width = 405; width <= 605; width += 50) {
    const Drawing d(TBarCodeType::Code39, "1", width, 60);
    EXPECT_GT(Count(d.own, graphics::CanvasOp::FillRect), 0) << width;
  }
}

TEST(Barcode, TextPropertiesAndDefaults) {
  TQRBarcode control;
  EXPECT_EQ(control.Text(), "12");
  EXPECT_EQ(control.Width, 120);
  EXPECT_EQ(control.Color.value, reports::clWhite);
  EXPECT_EQ(control.BarCodeType(), TBarCodeType::Code39);
  EXPECT_TRUE(control.ClearZone);
  control.SetText(std::string(300, '7'));
  EXPECT_EQ(control.Text(), std::string(280, '7'));

  control.Height = 40;
  control.Left = 48;
  EXPECT_DOUBLE_EQ(control.HeightInInches(), 0.417);
  EXPECT_DOUBLE_EQ(control.LeftInInches(), 0.5);
  control.SetWidthInInches(2.5);
  EXPECT_EQ(control.Width, 240);
  const int before = control.Invalidations;
  control.SetTopInInches(1);  // the one setter that does not repaint
  EXPECT_EQ(control.Top, 96);
  EXPECT_EQ(control.Invalidations, before);
}

TEST(Barcode, PrintsAtThePrintersResolutionUnlessDesigned) {
  for (const bool designing : {false, true}) {
    graphics::RecordingCanvas canvas(300, 300);
    reports::TQRPrinter printer(canvas);
    TQRBarcode control;
    control.SetBarCodeType(TBarCodeType::PostnetZip);
    control.SetText("12345");
    control.Left = 10;
    control.Width = 300;
    control.Height = 50;
    control.Designing = designing;
    control.Print(printer, 0, 0);
    ASSERT_FALSE(canvas.ops.empty());
    // The first frame bar: at the printed left edge, 1/44 inch of the resolution wide.
    const graphics::CanvasOp& first = canvas.ops.front();
    EXPECT_EQ(first.args[0], 31);
    EXPECT_EQ(first.args[2] - first.args[0], designing ? 2 : 7) << designing;
    // The control's own bounds are back.
    EXPECT_EQ(control.Left, 10);
    EXPECT_EQ(control.Width, 300);
  }
}

TEST(Barcode, PrintedTextComesFromTheBoundField) {
  struct Case {
    TBarCodeType type;
    const char* value;
    const char* printed;
  };
  // clang-format off
  const Case cases[] = {
      {TBarCodeType::EAN13, "123", "000000000123"},
      {TBarCodeType::ITF14, "42", "000000000042"},
      {TBarCodeType::EAN8, "5", "0000005"},
      {TBarCodeType::Code39, "5", "5"},
      {TBarCodeType::EAN13, "1234567890123", "1234567890123"},
  };
  // clang-format on
  for (const Case& c : cases) {
    reports::TDataSet dataSet;
    dataSet.AddField("Code", reports::TFieldType::ftString).AsString = c.value;
    TQRBarcode control;
    control.SetBarCodeType(c.type);
    control.SetDataSet(&dataSet);
    control.SetDataField("Code");
    EXPECT_TRUE(control.DataOk());
    graphics::RecordingCanvas canvas;
    reports::TQRPrinter printer(canvas);
    control.BeforePrint();
    control.Print(printer, 0, 0);
    EXPECT_EQ(control.Text(), c.printed);
  }

  // A data set freed after binding: the printed text stays the control's own.
  TQRBarcode control;
  {
    reports::TDataSet dataSet;
    dataSet.AddField("Code", reports::TFieldType::ftString).AsString = "99";
    control.SetDataSet(&dataSet);
    control.SetDataField("Code");
  }
  EXPECT_FALSE(control.DataOk());
  graphics::RecordingCanvas canvas;
  reports::TQRPrinter printer(canvas);
  control.Print(printer, 0, 0);
  EXPECT_EQ(control.Text(), "12");
}

TEST(EanControls, TypeFromTheLengthOfTheText) {
  struct Case {
    const char* text;
    codebarre::TBarCodeType type;
    bool symbol;  // false: "Non valido" and no bar
  };
  // clang-format off
  const Case cases[] = {
      {"2001234567893", codebarre::TBarCodeType::bcEAN13, true},
      {"0012345678905", codebarre::TBarCodeType::bcUPC_A, true},
      {"96385074", codebarre::TBarCodeType::bcEAN8, true},
      {"200123456789", codebarre::TBarCodeType::bcUnknown, false},   // 12 characters: no check digit is added
      {"20012345678AB", codebarre::TBarCodeType::bcEAN13, false},    // not digits
      {"", codebarre::TBarCodeType::bcUnknown, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TBarCod control;
    control.SetBarCode(c.text);
    EXPECT_EQ(control.BarCodeType(), c.type);
    graphics::RecordingCanvas canvas;
    control.Canvas = &canvas;
    control.Paint();
    const bool invalid = std::any_of(canvas.ops.begin(), canvas.ops.end(),
                                     [](const graphics::CanvasOp& op) { return op.text == "Non valido"; });
    EXPECT_EQ(invalid, !c.symbol);
    EXPECT_EQ(Count(canvas, graphics::CanvasOp::FillRect) > 1, c.symbol);  // the background is one fill
  }
}

TEST(EanControls, AutoSizeSetsModuleAndWidth) {
  struct Case {
    const char* text;
    int width, margins;
    int module, newWidth;
  };
  // clang-format off
  const Case cases[] = {
      {"2001234567893", 210, 10, 2, 210},
      {"2001234567893", 200, 10, 1, 115},
      {"96385074", 200, 10, 2, 154},
      {"96385074", 10, 10, 1, 87},  // never below one pixel per module
      {"12345", 200, 10, 1, 200},   // other types keep their width
  };
  // clang-format on
  for (const Case& c : cases) {
    TQRBarCod control;
    control.SetBarCode(c.text);
    control.SetAutoSize(true);
    control.Width = c.width;
    control.SetMargins(c.margins);
    control.AdjustModuleWidth();
    EXPECT_EQ(control.BarWidth(), c.module) << c.text << " " << c.width;
    EXPECT_EQ(control.Width, c.newWidth) << c.text << " " << c.width;
  }
}

TEST(EanControls, RepaintOnlyOnChange) {
  TBarCod control;
  EXPECT_EQ(control.BarCode(), "2001234567893");
  EXPECT_EQ(control.Width, 120);
  EXPECT_EQ(control.Height, 50);
  control.SetBarCode("2001234567893");
  control.SetBarColor(reports::TColor{0});
  control.SetMargins(10);
  control.SetAutoSize(false);
  EXPECT_EQ(control.Invalidations, 0);
  control.SetBarCode("96385074");
  control.SetAutoSize(true);
  EXPECT_TRUE(control.BaseAutoSize());
  EXPECT_EQ(control.Invalidations, 2);
}

TEST(EanControls, PrintScalesTheScreenSymbolToThePrinter) {
  graphics::RecordingCanvas canvas(192, 192);
  reports::TQRPrinter printer(canvas);
  TQRBarCod control;
  control.Left = 5;
  control.Print(printer, 0, 0);
  // At twice the screen's resolution: margin 20 and modules of 2 pixels from x = 10.
  std::vector<int> bars;
  for (const graphics::CanvasOp& op : canvas.ops)
    if (op.kind == graphics::CanvasOp::FillRect && op.brush.Color == 0) bars.push_back(op.args[0]);
  ASSERT_GE(bars.size(), 2u);
  EXPECT_EQ(bars[0], 30);
  EXPECT_EQ(bars[1], 34);  // start guard 101

  TQRBarCod empty;
  empty.Width = 0;
  empty.Print(printer, 0, 0);  // nothing to scale by
}

TEST(EanControls, DataAwareControlsFollowTheirField) {
  reports::TDataSet dataSet;
  dataSet.AddField("Ean", reports::TFieldType::ftString).AsString = "96385074";
  auto source = std::make_unique<reports::TDataSource>();
  source->SetDataSet(&dataSet);
  TQRDBBarCod control;
  control.SetDataField("Ean");
  control.SetDataSource(source.get());
  EXPECT_EQ(control.BarCode(), "96385074");
  EXPECT_EQ(control.BarCodeType(), codebarre::TBarCodeType::bcEAN8);
  dataSet.SetValue("Ean", "0012345678905");
  EXPECT_EQ(control.BarCodeType(), codebarre::TBarCodeType::bcUPC_A);

  // The data source goes away first, then the data set changes again.
  source.reset();
  EXPECT_EQ(control.DataSource(), nullptr);
  dataSet.SetValue("Ean", "2001234567893");
  EXPECT_EQ(control.BarCode(), "0012345678905");

  // A control freed before its data source leaves the source with no link to call.
  auto second = std::make_unique<reports::TDataSource>();
  second->SetDataSet(&dataSet);
  {
    TDBBarCod form;
    form.SetDataField("Ean");
    form.SetDataSource(second.get());
    EXPECT_EQ(form.BarCode(), "2001234567893");
  }
  dataSet.SetValue("Ean", "96385074");
}

}  // namespace
}  // namespace vexa::report
