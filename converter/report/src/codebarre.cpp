// The EAN/UPC controls: type from the text, auto-size, the symbol with its
// digits on the screen and on the printer, and the data-aware variants.
#include "vexa/report/codebarre.h"

#include "vexa/report/barcode_tables.h"

namespace vexa::report {
namespace {

using codebarre::TBarCodeType;
using reports::TGraphicControl;
using reports::TQRPrintable;
using streaming::PropertyInfo;

constexpr int kTextBand = 15;    // pixels under the bars for the digits
constexpr int kGuardLonger = 5;  // pixels the guard bars reach into the text band

int SymbolModules(TBarCodeType type) {
  return type == TBarCodeType::bcEAN13 || type == TBarCodeType::bcUPC_A ? 95 : type == TBarCodeType::bcEAN8 ? 67 : 0;
}

template <class Control>
// clang-format off
constexpr PropertyInfo kEanProps[] = {
    streaming::Setter<&Control::SetBarColor>("BarColor", "clBlack"),
    streaming::Prop<&Control::Color>("Color", "clWindow"),
    streaming::Setter<&Control::SetBarCode>("BarCode"),
    streaming::Setter<&Control::SetAutoSize>("AutoSize", "False"),
    streaming::Setter<&Control::SetMargins>("Margins", "10"),
};
// clang-format on
template <class Control>
// clang-format off
constexpr PropertyInfo kDBProps[] = {
    streaming::Setter<&Control::SetDataField>("DataField"),
    streaming::Prop<&Control::DataSourceRef>("DataSource"),
};
// clang-format on

}  // namespace

const streaming::ClassInfo kBarCodClass{"TBarCod", &reports::kGraphicControlClass, &streaming::MakeObject<TBarCod>,
                                        kEanProps<TEanBarcode<TGraphicControl>>};
const streaming::ClassInfo kQRBarCodClass{"TQRBarCod", &reports::kPrintableClass, &streaming::MakeObject<TQRBarCod>,
                                          kEanProps<TEanBarcode<TQRPrintable>>};
const streaming::ClassInfo kDBBarCodClass{"TDBBarCod", &kBarCodClass, &streaming::MakeObject<TDBBarCod>,
                                          kDBProps<TDBEanBarcode<TBarCod>>};
const streaming::ClassInfo kQRDBBarCodClass{"TQRDBBarCod", &kQRBarCodClass, &streaming::MakeObject<TQRDBBarCod>,
                                            kDBProps<TDBEanBarcode<TQRBarCod>>};

TBarCodeType codebarre::TypeFromText(std::string_view text) {
  if (text.size() == 8) return TBarCodeType::bcEAN8;
  if (text.size() == 13) return text[0] == '0' ? TBarCodeType::bcUPC_A : TBarCodeType::bcEAN13;
  return TBarCodeType::bcUnknown;
}

template <class Base>
TEanBarcode<Base>::TEanBarcode() : FBarCode("2001234567893") {
  this->Color.value = static_cast<std::int32_t>(0xFF000005);  // clWindow
}

template <class Base>
void TEanBarcode<Base>::SetBarCode(std::string value) {
  if (value == FBarCode) return;
  FBarCode = std::move(value);
  FBarCodeType = codebarre::TypeFromText(FBarCode);
  this->Invalidate();
}

template <class Base>
void TEanBarcode<Base>::SetBarColor(reports::TColor value) {
  if (value.value == FBarColor.value) return;
  FBarColor = value;
  this->Invalidate();
}

template <class Base>
void TEanBarcode<Base>::SetMargins(int value) {
  if (value == FMargins) return;
  FMargins = value;
  AdjustWidth();
  this->Invalidate();
}

template <class Base>
void TEanBarcode<Base>::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if constexpr (std::is_base_of_v<TGraphicControl, Base>) this->SetBaseAutoSize(value);
  if (value) this->Invalidate();
}

template <class Base>
void TEanBarcode<Base>::AdjustWidth() {
  if (!FAutoSize) return;
  if (const int modules = SymbolModules(FBarCodeType)) this->Width = FBarWidth * modules + 2 * FMargins;
}

template <class Base>
void TEanBarcode<Base>::AdjustModuleWidth() {
  if (!FAutoSize) return;
  const int modules = SymbolModules(FBarCodeType);
  FBarWidth = modules ? std::max(1, (this->Width - 2 * FMargins) / modules) : 1;
  AdjustWidth();
}

template <class Base>
void TEanBarcode<Base>::DrawSymbol(graphics::Canvas& c, int left, int top, int width, int height, int margin,
                                   int module, int plainWidth, int plainHeight) const {
  const int modules = SymbolModules(FBarCodeType);
  // Only digits index the tables; anything else is not a valid symbol.
  const std::optional<barcodes::EanSymbol> symbol =
      modules ? barcodes::EncodeEan(FBarCode) : std::optional<barcodes::EanSymbol>();
  if (!symbol) {
    static constexpr std::string_view kInvalid = "Non valido";
    const graphics::TextSize size = c.TextExtent(kInvalid);
    c.TextOut(left + (plainWidth - size.cx) / 2, top + (plainHeight - size.cy) / 2, kInvalid);
    return;
  }
  const int bottom = top + height - kTextBand;
  if (modules == 95) c.TextOut(left, bottom, std::string(1, FBarCode[0]));
  int x = left + margin;
  std::size_t digit = 0;
  for (std::size_t i = 0; i < symbol->modules.size(); ++i) {
    if (symbol->modules[i] == '1') {
      c.Brush.Color = FBarColor.value;
      c.FillRect(x, top, x + module, bottom + (symbol->guards[i] == '1' ? kGuardLonger : 0));
    }
    x += module;
    const bool digitEnds = digit < symbol->digitStarts.size() && static_cast<int>(i) == symbol->digitStarts[digit] + 6;
    if (!digitEnds) continue;
    const std::string character(1, symbol->digitsUnderBars[digit]);
    const graphics::TextSize size = c.TextExtent(character);
    c.Brush.Color = this->Color.value;
    c.TextOut(x - 7 * module + (7 * module - size.cx) / 2, bottom, character);
    ++digit;
  }
}

template <class Base>
void TEanBarcode<Base>::Paint() {
  AdjustModuleWidth();
  graphics::Canvas* c = this->Canvas;
  if (!c) return;
  c->Brush.Color = this->Color.value;
  c->Brush.Style = graphics::BrushStyle::bsSolid;
  c->FillRect(0, 0, this->Width, this->Height);
  c->Font.Color = FBarColor.value;
  SetScreenFont(*c);
  DrawSymbol(*c, 0, 0, this->Width, this->Height, FMargins, FBarWidth, this->Width, this->Height);
}

template <class Base>
void TEanBarcode<Base>::WriteProperties(reports::StoredWriter& out) const {
  Base::WriteProperties(out);
  out.Color("BarColor", FBarColor, "clBlack");
  if constexpr (std::is_base_of_v<TGraphicControl, Base>) out.Color("Color", this->Color, "clWindow");
  out.String("BarCode", FBarCode);
  out.Bool("AutoSize", FAutoSize, "False");
  out.Int("Margins", FMargins, "10");
}

template class TEanBarcode<TGraphicControl>;
template class TEanBarcode<TQRPrintable>;

TBarCod::TBarCod() {
  Width = 120;
  Height = 50;
}

TQRBarCod::TQRBarCod() {
  Width = 120;
  Height = 100;
}

void TQRBarCod::SetScreenFont(graphics::Canvas& canvas) const {
  canvas.Font.Name = "Arial";
  canvas.Font.SetSize(10, canvas.DpiY());
}

void TQRBarCod::Print(reports::TQRPrinter& printer, int offsetX, int offsetY) {
  AdjustModuleWidth();
  graphics::Canvas& c = printer.Canvas;
  const int x0 = printer.XPos(Left + offsetX), y0 = printer.YPos(Top + offsetY);
  const int x1 = printer.XPos(Left + offsetX + Width), y1 = printer.YPos(Top + offsetY + Height);
  c.Brush.Color = Color.value;
  c.Brush.Style = graphics::BrushStyle::bsSolid;
  c.FillRect(x0, y0, x1, y1);
  // A control without width has no scale to the printer and nothing to show.
  if (Width <= 0) return;
  const double scale = static_cast<double>(x1 - x0) / Width;
  c.Font.Name = "Arial";
  c.Font.SetSize(8, c.DpiY());
  c.Font.Color = FBarColor.value;
  c.TransparentText = true;
  DrawSymbol(c, x0, y0, x1 - x0, y1 - y0, static_cast<int>(scale * FMargins), static_cast<int>(scale * FBarWidth),
             Width, Height);
}

template <class Base>
TDBEanBarcode<Base>::TDBEanBarcode() : FDataLink(std::make_unique<reports::TFieldDataLink>()) {
  FDataLink->OnDataChange = [this] { DataChange(); };
}

template <class Base>
TDBEanBarcode<Base>::~TDBEanBarcode() {
  FDataLink->OnDataChange = nullptr;
  FDataLink.reset();
}

template <class Base>
void TDBEanBarcode<Base>::SetDataSource(reports::TDataSource* source) {
  DataSourceRef.Set(source);
  FDataLink->SetDataSource(source);
}

template <class Base>
void TDBEanBarcode<Base>::Loaded() {
  Base::Loaded();
  FDataLink->SetDataSource(DataSourceRef.target.get());
}

template <class Base>
void TDBEanBarcode<Base>::DataChange() {
  if (const reports::TField* field = FDataLink->Field()) this->SetBarCode(field->AsString);
}

template <class Base>
void TDBEanBarcode<Base>::WriteProperties(reports::StoredWriter& out) const {
  Base::WriteProperties(out);
  out.String("DataField", DataField());
  out.Reference("DataSource", DataSourceRef.name);
}

template class TDBEanBarcode<TBarCod>;
template class TDBEanBarcode<TQRBarCod>;

}  // namespace vexa::report
