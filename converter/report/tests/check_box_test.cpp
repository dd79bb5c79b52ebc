// The check boxes: the drawing calls for every tick style, checked state and
// frame, on the screen and on a 300-dpi printer; the tick-style and Checked
// setters; the data-aware box bound to Boolean and other fields, and to a
// data set freed before printing.
#include <gtest/gtest.h>

#include "vexa/report/qrcb.h"

namespace vexa::report {
namespace {

using Lines = std::vector<std::string>;

Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CheckBox, DrawingCallsByStyleCheckedStateAndFrameSides) {
  const std::string pen = " pen 000000/1/psSolid";
  struct Frame {
    const char* what;
    bool top, right, bottom, left;
    Lines lines;
  };
  // clang-format off
  const Frame frames[] = {
      {"all sides", true, true, true, true,
       {"MoveTo 0,0", "LineTo 29,0" + pen, "LineTo 29,29" + pen, "LineTo 0,29" + pen, "LineTo 0,0" + pen}},
      {"top and left off", false, true, true, false,
       {"MoveTo 0,0", "MoveTo 29,0", "LineTo 29,29" + pen, "LineTo 0,29" + pen, "MoveTo 0,0"}},
      {"no side", false, false, false, false, {"MoveTo 0,0", "MoveTo 29,0", "MoveTo 29,29", "MoveTo 0,29", "MoveTo 0,0"}},
  };
  // clang-format on
  struct Tick {
    TcTickStyle style;
    Lines lines;
  };
  // clang-format off
  const Tick ticks[] = {
      {TcTickStyle::tsCross, {"MoveTo 0,0", "LineTo 30,29" + pen, "MoveTo 0,29", "LineTo 29,0" + pen}},
      {TcTickStyle::tsTick, {"Polyline 2,20 10,27 28,2 pen 000000/2/psSolid"}},
      {TcTickStyle::tsBloccoNero, {"Rectangle 0,0,30,30 pen 000000/2/psSolid brush 000000"}},
  };
  // clang-format on
  for (const Frame& f : frames) {
    for (const Tick& t : ticks) {
      for (const bool checked : {false, true}) {
        SCOPED_TRACE(std::string(f.what) + ", style " + std::to_string(static_cast<int>(t.style)) +
                     (checked ? ", checked" : ""));
        graphics::RecordingCanvas canvas;
        TQRCheckBox box;
        box.Width = box.Height = 30;
        box.Frame.DrawTop = f.top;
        box.Frame.DrawRight = f.right;
        box.Frame.DrawBottom = f.bottom;
        box.Frame.DrawLeft = f.left;
        box.SetTickStyle(t.style);
        box.SetChecked(checked);
        box.Canvas = &canvas;
        box.Paint();
        EXPECT_EQ(canvas.Lines(), checked ? Concat(f.lines, t.lines) : f.lines);
      }
    }
  }
}

TEST(CheckBox, PrintsOnTheInnerRectangleAtThePrintersResolution) {
  struct Case {
    TcTickStyle style;
    Lines tick;
  };
  // The box at (10, 20), 30 x 30, printed with offsets (5, 5) at 300 dpi:
  // (47, 78)-(141, 172), inner rectangle (48, 79)-(140, 171).
  const std::string pen = " pen 0000FF/1/psDot";
  const Lines frame{"MoveTo 48,79", "LineTo 140,79" + pen, "LineTo 140,171" + pen, "LineTo 48,171" + pen,
                    "LineTo 48,79" + pen};
  // clang-format off
  const Case cases[] = {
      {TcTickStyle::tsCross, {"MoveTo 48,79", "LineTo 140,171" + pen, "MoveTo 48,171", "LineTo 140,79" + pen}},
      {TcTickStyle::tsTick, {"Polyline 50,139 78,169 138,81 pen 0000FF/2/psDot"}},
      {TcTickStyle::tsBloccoNero, {"FillRect 48,79,140,171 brush 000000"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    graphics::RecordingCanvas printer(300, 300);
    reports::TQRPrinter qrPrinter(printer);
    TQRCheckBox box;
    box.Left = 10;
    box.Top = 20;
    box.Width = box.Height = 30;
    box.Frame.Color.value = 0x0000FF;
    box.Frame.Style = reports::TPenStyle::psDot;
    box.SetTickStyle(c.style);
    box.SetChecked(true);
    box.Print(qrPrinter, 5, 5);
    EXPECT_EQ(printer.Lines(), Concat(frame, c.tick)) << static_cast<int>(c.style);
  }
}

TEST(CheckBox, SettersAndRepaints) {
  TQRCheckBox box;
  EXPECT_TRUE(box.Frame.DrawTop && box.Frame.DrawBottom && box.Frame.DrawLeft && box.Frame.DrawRight);
  EXPECT_FALSE(box.Checked());
  box.SetChecked(false);
  EXPECT_EQ(box.Invalidations, 0);  // no change, no repaint
  box.SetChecked(true);
  EXPECT_EQ(box.Invalidations, 1);

  box.SetTickStyle(TcTickStyle::tsCross);  // its current style still repaints
  EXPECT_EQ(box.Invalidations, 2);
  box.SetTickStyle(static_cast<TcTickStyle>(3));  // not a style: kept, but repainted
  EXPECT_EQ(box.TickStyle(), TcTickStyle::tsCross);
  EXPECT_EQ(box.Invalidations, 3);
  box.SetTickStyle(TcTickStyle::tsBloccoNero);
  EXPECT_EQ(box.TickStyle(), TcTickStyle::tsBloccoNero);
}

// Printed with a recording printer: before-print, print, after-print.
bool PrintChecked(TQRDBCheckBox& box) {
  graphics::RecordingCanvas canvas;
  reports::TQRPrinter printer(canvas);
  box.BeforePrint();
  box.Print(printer, 0, 0);
  const bool checked = box.Checked();
  box.AfterPrint();
  return checked;
}

TEST(CheckBox, DataAwareBoxTakesABooleanFieldOnly) {
  struct Case {
    const char* field;
    reports::TFieldType type;
    const char* value;
    const char* dataField;
    bool checked;
  };
  // clang-format off
  const Case cases[] = {
      {"Paid", reports::TFieldType::ftBoolean, "True", "Paid", true},
      {"Paid", reports::TFieldType::ftBoolean, "False", "paid", false},  // names ignore case
      {"Paid", reports::TFieldType::ftString, "True", "Paid", false},    // not a Boolean field
      {"Paid", reports::TFieldType::ftBoolean, "True", "Missing", false},
      {"Paid", reports::TFieldType::ftBoolean, "True", "", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dataField) + " " + c.value);
    reports::TDataSet dataSet;
    dataSet.AddField("Id", reports::TFieldType::ftInteger);
    dataSet.AddField(c.field, c.type).AsString = c.value;
    TQRDBCheckBox box;
    box.Name = "PaidBox";
    box.SetDataSet(&dataSet);
    box.SetDataField(c.dataField);
    EXPECT_EQ(PrintChecked(box), c.checked);
    // After printing an empty DataField takes the control's name.
    EXPECT_EQ(box.DataField, *c.dataField ? c.dataField : "PaidBox");
    EXPECT_EQ(box.Field.get(), nullptr);
  }
}

TEST(CheckBox, DataSetFreedBeforePrintingLeavesNoReference) {
  TQRDBCheckBox box;
  {
    reports::TDataSet dataSet;
    dataSet.AddField("Paid", reports::TFieldType::ftBoolean).AsString = "True";
    box.SetDataSet(&dataSet);
    box.SetDataField("Paid");
    box.BindField();
    EXPECT_TRUE(box.FieldOK);
  }
  // Bound before the data set went away: printing reads nothing of it.
  EXPECT_EQ(box.GetDataSet(), nullptr);
  graphics::RecordingCanvas canvas;
  reports::TQRPrinter printer(canvas);
  box.Print(printer, 0, 0);
  EXPECT_FALSE(box.Checked());
  EXPECT_FALSE(PrintChecked(box));
}

}  // namespace
}  // namespace vexa::report
