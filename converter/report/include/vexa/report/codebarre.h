// EAN-13, UPC-A and EAN-8 controls with their digits: TBarCod on forms,
// TQRBarCod in reports, and TDBBarCod and TQRDBBarCod that take the symbol
// from a data field. The symbology follows the length of BarCode.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "vexa/reports/quickreport.h"
#include "vexa/reports/vcl_controls.h"
#include "vexa/reports/vcl_db.h"

namespace vexa::report {

namespace codebarre {
enum class TBarCodeType { bcUnknown, bcUPC_A, bcEAN13, bcEAN8, bcJAN, bc3of9 };
// 8 characters: EAN-8; 13: UPC-A when the first is "0", else EAN-13; any other length: unknown.
TBarCodeType TypeFromText(std::string_view text);
}  // namespace codebarre

// What the form and report controls share. `Base` is the graphic control or
// the printable.
template <class Base>
class TEanBarcode : public Base {
 public:
  TEanBarcode();
  const std::string& BarCode() const { return FBarCode; }
  // A new value derives the type and repaints.
  void SetBarCode(std::string value);
  reports::TColor BarColor() const { return FBarColor; }
  void SetBarColor(reports::TColor value);
  int Margins() const { return FMargins; }
  void SetMargins(int value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  codebarre::TBarCodeType BarCodeType() const { return FBarCodeType; }
  int BarWidth() const { return FBarWidth; }  // the module width in pixels

  // With AutoSize: the width of the symbol's modules and margins.
  void AdjustWidth();
  // With AutoSize: as many pixels per module as the width gives (at least 1).
  void AdjustModuleWidth();
  // The symbol filling the control on its own canvas.
  void Paint() override;
  void WriteProperties(reports::StoredWriter& out) const override;

 protected:
  // The font of the digits on the screen; the form control keeps the canvas's.
  virtual void SetScreenFont(graphics::Canvas&) const {}
  // The symbol (or "Non valido") in the rectangle at (left, top); the digits
  // go in the last 15 pixels. "Non valido" is centred in `plainWidth` x `plainHeight`.
  void DrawSymbol(graphics::Canvas& canvas, int left, int top, int width, int height, int margin, int module,
                  int plainWidth, int plainHeight) const;

  std::string FBarCode;
  reports::TColor FBarColor;
  int FBarWidth = 1;
  codebarre::TBarCodeType FBarCodeType = codebarre::TBarCodeType::bcEAN13;
  int FMargins = 10;
  bool FAutoSize = false;
};

class TBarCod : public TEanBarcode<reports::TGraphicControl> {
 public:
  TBarCod();
};

class TQRBarCod : public TEanBarcode<reports::TQRPrintable> {
 public:
  TQRBarCod();
  // Scaled from the screen to the printer by the plain ratio of the widths.
  void Print(reports::TQRPrinter& printer, int offsetX, int offsetY) override;

 protected:
  std::string_view ColorDefault() const override { return "clWindow"; }
  void SetScreenFont(graphics::Canvas& canvas) const override;  // Arial, 10 points
};

// The data-aware variants: a field data link whose data change sets BarCode.
template <class Base>
class TDBEanBarcode : public Base {
 public:
  TDBEanBarcode();
  ~TDBEanBarcode() override;
  const std::string& DataField() const { return FDataLink->FieldName(); }
  void SetDataField(std::string value) { FDataLink->SetFieldName(value); }
  reports::TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(reports::TDataSource* source);
  void Loaded() override;
  void WriteProperties(reports::StoredWriter& out) const override;

  // As read: a name resolved after reading and handed to the link by Loaded.
  reports::WeakComponentRef<reports::TDataSource> DataSourceRef;

 private:
  void DataChange();
  std::unique_ptr<reports::TFieldDataLink> FDataLink;
};

class TDBBarCod : public TDBEanBarcode<TBarCod> {};
class TQRDBBarCod : public TDBEanBarcode<TQRBarCod> {};

extern const streaming::ClassInfo kBarCodClass;
extern const streaming::ClassInfo kDBBarCodClass;
extern const streaming::ClassInfo kQRBarCodClass;
extern const streaming::ClassInfo kQRDBBarCodClass;

}  // namespace vexa::report
