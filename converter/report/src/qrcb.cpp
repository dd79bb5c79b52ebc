// The QuickReport check boxes: tick styles, painting and printing, binding
// to a Boolean field, and the legacy properties of old forms.
#include "vexa/report/qrcb.h"

#include <array>

namespace vexa::report {
namespace {

using streaming::PropertyInfo;

constexpr std::array<std::string_view, 3> kTickStyleNames{"tsCross", "tsTick", "tsBloccoNero"};

void PenFromFrame(graphics::Canvas& canvas, const reports::TQRFrame& frame) {
  canvas.Pen.Color = frame.Color.value;
  canvas.Pen.Width = frame.Width;
  canvas.Pen.Style = frame.Style;
}

bool ReadLegacyDataSource(streaming::Persistent& object, const streaming::Value& value, streaming::LoadContext&,
                          std::string& error) {
  if (value.kind != streaming::ValueKind::Identifier) {
    error = "expected an identifier";
    return false;
  }
  dynamic_cast<TQRDBCheckBox&>(object).ReadDataSourceProperty(value.text);
  return true;
}

// clang-format off
constexpr PropertyInfo kCustomCheckBoxProps[] = {
    streaming::Setter<&TQRCustomCheckBox::SetTickStyle>("TickStyle"),
};
constexpr PropertyInfo kCheckBoxProps[] = {
    streaming::Setter<&TQRCheckBox::SetChecked>("Checked"),
};
constexpr PropertyInfo kDBCheckBoxProps[] = {
    streaming::Prop<&TQRDBCheckBox::DataSet>("DataSet"),
    streaming::Prop<&TQRDBCheckBox::DataField>("DataField"),
    // Read from old forms, never written.
    {"DataSource", &ReadLegacyDataSource, nullptr, nullptr, {}},
    streaming::Setter<&TQRCustomCheckBox::ReadVisibleProperty>("Visible"),
};
// clang-format on

}  // namespace

const streaming::ClassInfo kQRCustomCheckBoxClass{"TQRCustomCheckBox", &reports::kPrintableClass, nullptr,
                                                  kCustomCheckBoxProps};
const streaming::ClassInfo kQRCheckBoxClass{"TQRCheckBox", &kQRCustomCheckBoxClass, &streaming::MakeObject<TQRCheckBox>,
                                            kCheckBoxProps};
const streaming::ClassInfo kQRDBCheckBoxClass{"TQRDBCheckBox", &kQRCustomCheckBoxClass,
                                              &streaming::MakeObject<TQRDBCheckBox>, kDBCheckBoxProps};

std::span<const std::string_view> EnumNames(TcTickStyle) { return kTickStyleNames; }

TQRCustomCheckBox::TQRCustomCheckBox() { Frame.DrawBottom = Frame.DrawLeft = Frame.DrawRight = Frame.DrawTop = true; }

void TQRCustomCheckBox::SetTickStyle(TcTickStyle value) {
  if (static_cast<int>(value) >= 0 && static_cast<int>(value) < 3 && value != FTickStyle) FTickStyle = value;
  Invalidate();
}

void TQRCustomCheckBox::ReadVisibleProperty(bool value) { Enabled = value; }

void TQRCustomCheckBox::DrawBox(graphics::Canvas& c, int left, int top, int right, int bottom, bool printing) {
  PenFromFrame(c, Frame);
  // Side by side from the top-left corner; a side that is off only moves the pen.
  const auto side = [&](bool draw, int x, int y) { draw ? c.LineTo(x, y) : c.MoveTo(x, y); };
  c.MoveTo(left, top);
  side(Frame.DrawTop, right, top);
  side(Frame.DrawRight, right, bottom);
  side(Frame.DrawBottom, left, bottom);
  side(Frame.DrawLeft, left, top);
  if (!FChecked) return;
  switch (FTickStyle) {
    case TcTickStyle::tsCross:
      // On the screen the first diagonal runs one pixel past the box's right edge.
      c.MoveTo(left, top);
      c.LineTo(printing ? right : right + 1, bottom);
      c.MoveTo(left, bottom);
      c.LineTo(right, top);
      break;
    case TcTickStyle::tsTick: {
      c.Pen.Width = Frame.Width + 1;
      const int w = right - left, h = bottom - top;
      const graphics::CanvasPoint screen[] = {{2, (bottom + 1) / 3 * 2}, {(right + 1) / 3, bottom - 2}, {right - 1, 2}};
      // clang-format off
      const graphics::CanvasPoint printed[] = {
          {left + 2, top + h / 3 * 2}, {left + w / 3, bottom - 2}, {right - 2, top + 2}};
      c.Polyline(printing ? std::span<const graphics::CanvasPoint>(printed) : std::span<const graphics::CanvasPoint>(screen));
      break;
    }
    case TcTickStyle::tsBloccoNero:
      c.Brush.Color = graphics::kCanvasBlack;
      c.Brush.Style = graphics::BrushStyle::bsSolid;
      if (printing) {
        c.FillRect(left, top, right, bottom);
      } else {
        // clang-format on
        c.Pen.Width = Frame.Width + 1;
        c.Rectangle(left, top, right + 1, bottom + 1);
      }
      break;
  }
}

void TQRCustomCheckBox::Paint() {
  if (Canvas) DrawBox(*Canvas, 0, 0, Width - 1, Height - 1, false);
}

void TQRCustomCheckBox::Print(reports::TQRPrinter& printer, int offsetX, int offsetY) {
  const int x0 = printer.XPos(Left + offsetX), y0 = printer.YPos(Top + offsetY);
  const int x1 = printer.XPos(offsetX + Left + Width), y1 = printer.YPos(offsetY + Top + Height);
  DrawBox(printer.Canvas, x0 + 1, y0 + 1, x1 - 1, y1 - 1, true);
}

void TQRCustomCheckBox::WriteProperties(reports::StoredWriter& out) const {
  TQRPrintable::WriteProperties(out);
  out.Ident("TickStyle", kTickStyleNames[static_cast<int>(FTickStyle)]);
}

void TQRCheckBox::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  Invalidate();
}

void TQRCheckBox::WriteProperties(reports::StoredWriter& out) const {
  TQRCustomCheckBox::WriteProperties(out);
  out.Bool("Checked", FChecked);
}

void TQRDBCheckBox::ReadDataSourceProperty(const std::string& identifier) { DataSourceName = identifier.substr(0, 30); }

void TQRDBCheckBox::BindField() {
  TQRPrintable::BeforePrint();
  Field = nullptr;
  FieldOK = false;
  const reports::TDataSet* dataSet = DataSet.target.get();
  reports::TField* field = dataSet ? dataSet->FindField(DataField) : nullptr;
  if (!field || field->DataType != reports::TFieldType::ftBoolean) return;
  for (std::size_t i = 0; i < dataSet->FieldCount(); ++i)
    if (dataSet->Field(i) == field) FieldNo = static_cast<int>(i);
  Field = field;
  FieldOK = true;
}

void TQRDBCheckBox::UnbindField() {
  Field = nullptr;
  TQRPrintable::AfterPrint();
  DataField = DataField.empty() ? Name : DataField;
}

void TQRDBCheckBox::Print(reports::TQRPrinter& printer, int offsetX, int offsetY) {
  if (!FieldOK) {
    Field = nullptr;
  } else if (const reports::TDataSet* dataSet = DataSet.target.get(); dataSet && dataSet->DefaultFields) {
    Field = dataSet->Field(static_cast<std::size_t>(FieldNo));
  }
  // A data set freed since binding leaves no field (the weak reference reads null).
  FChecked = false;
  if (const reports::TField* field = Field.get(); field && field->DataType == reports::TFieldType::ftBoolean)
    FChecked = field->AsBoolean();
  TQRCustomCheckBox::Print(printer, offsetX, offsetY);
}

void TQRDBCheckBox::WriteProperties(reports::StoredWriter& out) const {
  TQRCustomCheckBox::WriteProperties(out);
  out.Reference("DataSet", DataSet.name);
  out.String("DataField", DataField);
}

}  // namespace vexa::report
