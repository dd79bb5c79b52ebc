// TQRBarcode: its properties, data binding, and the choice of symbology and
// resolution when it paints and prints.
#include "vexa/report/barqr5.h"

#include <array>
#include <cmath>

#include "vexa/report/barcode_drawing.h"

namespace vexa::report {
namespace {

using barqr5::TBarCodeType;
using streaming::PropertyInfo;

constexpr std::array<std::string_view, 15> kTypeNames{
    "Code39", "Interleaved2Of5", "Code128", "PostNet", "PostnetZip", "PostNetZipPlus4", "Postnet11", "EAN", "EAN8",
    "EAN13",  "ITF14",           "FIMA",    "FIMB",    "FIMC",       "EAN128"};

constexpr std::size_t kMaxText = 280;

double ToInches(int pixels) {
  return std::nearbyint(static_cast<double>(pixels) / reports::kScreenPixelsPerInch * 1000.0) / 1000.0;
}
int FromInches(double inches) { return static_cast<int>(std::nearbyint(inches * reports::kScreenPixelsPerInch)); }

// clang-format off
constexpr PropertyInfo kBarcodeProps[] = {
    streaming::Setter<&TQRBarcode::SetText>("Text"),
    streaming::Setter<&TQRBarcode::SetBarCodeType>("BarCodeType"),
    streaming::Prop<&TQRBarcode::ClearZone>("ClearZone"),
    streaming::Setter<&TQRBarcode::SetHeightInInches>("HeightInInches"),
    streaming::Setter<&TQRBarcode::SetWidthInInches>("WidthInInches"),
    streaming::Setter<&TQRBarcode::SetTopInInches>("TopInInches"),
    streaming::Setter<&TQRBarcode::SetLeftInInches>("LeftInInches"),
    streaming::Setter<&TQRBarcode::SetBarColor>("BarColor"),
    streaming::Setter<&TQRBarcode::SetDataField>("DataField"),
    streaming::Prop<&TQRBarcode::DataSet>("DataSet"),
};
// clang-format on

}  // namespace

const streaming::ClassInfo kQRBarcodeClass{"TQRBarcode", &reports::kPrintableClass, &streaming::MakeObject<TQRBarcode>,
                                           kBarcodeProps};

std::span<const std::string_view> barqr5::EnumNames(TBarCodeType) { return kTypeNames; }

TQRBarcode::TQRBarcode() {
  Color.value = reports::clWhite;
  text_ = "12";
  if (Width < 120) Width = 120;
}

void TQRBarcode::SetText(std::string value) {
  if (value.size() > kMaxText) value.resize(kMaxText);
  text_ = std::move(value);
  Invalidate();
}

void TQRBarcode::SetBarCodeType(TBarCodeType value) {
  barCodeType_ = value;
  Invalidate();
}

void TQRBarcode::SetBarColor(reports::TColor value) {
  barColor_ = value;
  Invalidate();
}

void TQRBarcode::SetDataField(std::string value) {
  dataField_ = std::move(value);
  Bind();
}

void TQRBarcode::SetDataSet(reports::TDataSet* dataSet) { DataSet.Set(dataSet); }

double TQRBarcode::HeightInInches() const { return ToInches(Height); }
double TQRBarcode::WidthInInches() const { return ToInches(Width); }
double TQRBarcode::TopInInches() {
  Invalidate();
  return ToInches(Top);
}
double TQRBarcode::LeftInInches() {
  Invalidate();
  return ToInches(Left);
}

void TQRBarcode::SetHeightInInches(double inches) {
  Height = FromInches(inches);
  Invalidate();
}
void TQRBarcode::SetWidthInInches(double inches) {
  Width = FromInches(inches);
  Invalidate();
}
void TQRBarcode::SetTopInInches(double inches) { Top = FromInches(inches); }
void TQRBarcode::SetLeftInInches(double inches) {
  Left = FromInches(inches);
  Invalidate();
}

void TQRBarcode::Bind() {
  const reports::TDataSet* dataSet = DataSet.target.get();
  field_ = dataSet ? dataSet->FindField(dataField_) : nullptr;
  dataOk_ = field_.get() != nullptr;
}

void TQRBarcode::Loaded() {
  TQRPrintable::Loaded();
  Bind();
}

void TQRBarcode::BeforePrint() {
  TQRPrintable::BeforePrint();
  Bind();
}

void TQRBarcode::Paint() { DrawBarCode(nullptr, 0); }

void TQRBarcode::Print(reports::TQRPrinter& printer, int offsetX, int offsetY) {
  // A data set freed since binding leaves the text as it is (the field reads null).
  if (const reports::TField* field = dataOk_ ? field_.get() : nullptr) {
    std::string value = field->AsString;
    const std::size_t padTo = barCodeType_ == TBarCodeType::EAN13 || barCodeType_ == TBarCodeType::ITF14 ? 12
                              : barCodeType_ == TBarCodeType::EAN8                                       ? 7
                                                                                                         : 0;
    if (value.size() < padTo) value.insert(0, padTo - value.size(), '0');
    SetText(value);
  }
  const int left = Left, top = Top, width = Width, height = Height;
  Left = printer.XPos(left + offsetX);
  Top = printer.YPos(top + offsetY);
  Width = printer.XPos(left + offsetX + width) - Left;
  Height = printer.YPos(top + offsetY + height) - Top;
  Draw(printer.Canvas, false, true, 0);
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

void TQRBarcode::DrawBarCode(graphics::Canvas* target, int resolution) {
  if (!target || target == Canvas) {
    if (Canvas) Draw(*Canvas, true, false, resolution);
    return;
  }
  Draw(*target, false, false, resolution);
}

void TQRBarcode::Draw(graphics::Canvas& canvas, bool own, bool printer, int resolution) {
  int resX = resolution >= 5 ? resolution : reports::kScreenPixelsPerInch;
  int resY = resX;
  if (printer && !Designing) {
    resX = canvas.DpiX();
    resY = canvas.DpiY();
  }
  barcodes::DrawArea area{canvas, own,  own ? 0 : Left,  own ? 0 : Top, Width,    Height,
                          resX,   resY, barColor_.value, Color.value,   ClearZone};
  const graphics::CanvasColor penColor = canvas.Pen.Color, brushColor = canvas.Brush.Color;
  const graphics::CanvasFont font = canvas.Font;
  switch (barCodeType_) {
    case TBarCodeType::Code39:
      barcodes::DrawCode39(area, text_);
      break;
    case TBarCodeType::Interleaved2Of5:
      barcodes::DrawInterleaved2Of5(area, text_);
      break;
    case TBarCodeType::Code128:
      barcodes::DrawCode128(area, text_, false);
      break;
    case TBarCodeType::PostNet:
      barcodes::DrawPostnet(area, text_, text_.size() < 6 ? 5 : text_.size() < 10 ? 9 : 11);
      break;
    case TBarCodeType::PostnetZip:
      barcodes::DrawPostnet(area, text_, 5);
      break;
    case TBarCodeType::PostNetZipPlus4:
      barcodes::DrawPostnet(area, text_, 9);
      break;
    case TBarCodeType::Postnet11:
      barcodes::DrawPostnet(area, text_, 11);
      break;
    case TBarCodeType::EAN:
    case TBarCodeType::EAN8:
    case TBarCodeType::EAN13:
      barcodes::DrawEan(area, text_);
      break;
    case TBarCodeType::ITF14:
      barcodes::DrawItf14(area, text_);
      break;
    case TBarCodeType::FIMA:
      barcodes::DrawFim(area, 0);
      break;
    case TBarCodeType::FIMB:
      barcodes::DrawFim(area, 1);
      break;
    case TBarCodeType::FIMC:
      barcodes::DrawFim(area, 2);
      break;
    case TBarCodeType::EAN128:
      barcodes::DrawCode128(area, text_, true);
      break;
  }
  canvas.Pen.Color = penColor;
  canvas.Brush.Color = brushColor;
  canvas.Font = font;
}

void TQRBarcode::WriteProperties(reports::StoredWriter& out) const {
  TQRPrintable::WriteProperties(out);
  out.String("Text", text_);
  out.Ident("BarCodeType", kTypeNames[static_cast<int>(barCodeType_)], "Code39");
  out.Bool("ClearZone", ClearZone, "True");
  out.Float("HeightInInches", ToInches(Height), "0");
  out.Float("WidthInInches", ToInches(Width), "0");
  out.Float("TopInInches", ToInches(Top), "0");
  out.Float("LeftInInches", ToInches(Left), "0");
  out.Color("BarColor", barColor_, "clBlack");
  out.String("DataField", dataField_);
  out.Reference("DataSet", DataSet.name);
}

}  // namespace vexa::report
