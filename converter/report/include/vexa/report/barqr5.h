// TQRBarcode: a printable QuickReport control that draws one of fifteen
// barcode symbologies from its text or from a data-set field.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "vexa/reports/quickreport.h"
#include "vexa/reports/vcl_db.h"

namespace vexa::report {

namespace barqr5 {
enum class TBarCodeType {
  Code39,
  Interleaved2Of5,
  Code128,
  PostNet,
  PostnetZip,
  PostNetZipPlus4,
  Postnet11,
  EAN,
  EAN8,
  EAN13,
  ITF14,
  FIMA,
  FIMB,
  FIMC,
  EAN128
};
std::span<const std::string_view> EnumNames(TBarCodeType);
}  // namespace barqr5

class TQRBarcode : public reports::TQRPrintable {
 public:
  TQRBarcode();

  const std::string& Text() const { return text_; }
  // Keeps the first 280 characters.
  void SetText(std::string value);
  barqr5::TBarCodeType BarCodeType() const { return barCodeType_; }
  void SetBarCodeType(barqr5::TBarCodeType value);
  bool ClearZone = true;
  reports::TColor BarColor() const { return barColor_; }
  void SetBarColor(reports::TColor value);
  const std::string& DataField() const { return dataField_; }
  void SetDataField(std::string value);
  void SetDataSet(reports::TDataSet* dataSet);
  reports::WeakComponentRef<reports::TDataSet> DataSet;

  // Bounds in inches of the screen (96 pixels per inch), rounded to thousandths.
  double HeightInInches() const;
  double WidthInInches() const;
  // Reading the position repaints.
  double TopInInches();
  double LeftInInches();
  void SetHeightInInches(double inches);
  void SetWidthInInches(double inches);
  void SetTopInInches(double inches);
  void SetLeftInInches(double inches);

  // A field named DataField was found in the data set.
  bool DataOk() const { return dataOk_ && field_.get() != nullptr; }

  void Loaded() override;
  void Paint() override;
  void BeforePrint() override;
  // The field's value (zero-padded for EAN-13, ITF-14 and EAN-8) drawn at the
  // printer's resolution over the printed rectangle.
  void Print(reports::TQRPrinter& printer, int offsetX, int offsetY) override;
  // Draws on `target` at the control's position, or on its own canvas at
  // (0, 0) when `target` is null or that canvas. A resolution below 5 means
  // the screen's.
  void DrawBarCode(graphics::Canvas* target, int resolution);
  void WriteProperties(reports::StoredWriter& out) const override;

 private:
  void Bind();
  void Draw(graphics::Canvas& canvas, bool own, bool printer, int resolution);

  std::string text_;
  barqr5::TBarCodeType barCodeType_ = barqr5::TBarCodeType::Code39;
  reports::TColor barColor_;
  std::string dataField_;
  reports::Watched<reports::TField> field_;
  bool dataOk_ = false;
};

extern const streaming::ClassInfo kQRBarcodeClass;

}  // namespace vexa::report
