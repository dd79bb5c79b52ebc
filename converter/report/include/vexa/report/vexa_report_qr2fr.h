// The converter of one live QuickReport report into a FastReport report:
// one page, one band per supported band, one view per supported control.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"
#include "vexa/reports/fastreport.h"
#include "vexa/reports/quickreport.h"

namespace vexa::report {

class TVexa_Report_QR2FR {
 public:
  // The services stand for the main window: its option "Modify PaperSize to A4".
  explicit TVexa_Report_QR2FR(engine::EngineServices& services) : services_(services) {}

  reports::FrxReport* Destination = nullptr;
  const reports::TQuickRep* Original = nullptr;
  // The .qr text the report was read from; data bindings are read from it.
  std::string FileTestoOrigine;

  // Rebuilds `Destination` from `Original`. Throws std::runtime_error for a
  // missing input and reports::ReportError for a duplicate name.
  void Convert();

 private:
  struct ControlRule;

  void ConvertPage();
  void ConvertBand(const reports::TQRCustomBand& band);
  void ConvertControls(const reports::TQRCustomBand& band, reports::FrxBand& frBand);

  void ConvertMemo(const reports::TQRPrintable& control, reports::FrxBand& band);
  void ConvertRich(const reports::TQRPrintable& control, reports::FrxBand& band);
  void ConvertShape(const reports::TQRPrintable& control, reports::FrxBand& band);
  void ConvertImage(const reports::TQRPrintable& control, reports::FrxBand& band);
  void ConvertCheckBox(const reports::TQRPrintable& control, reports::FrxBand& band);
  void ConvertBarcode(const reports::TQRPrintable& control, reports::FrxBand& band);
  void ConvertBarCod(const reports::TQRPrintable& control, reports::FrxBand& band);
  void ConvertShadowRect(const reports::TQRPrintable& control, reports::FrxBand& band);

  // Name and visibility of a new view, as every row begins.
  void Begin(reports::FrxView& view, const reports::TQRPrintable& control);
  // The bounds, as every row ends.
  static void End(reports::FrxView& view, const reports::TQRPrintable& control);
  // A data set named after the value of "DataSet" of the object in the .qr
  // text; nullptr when the value is empty.
  const reports::FrxDBDataset* DataSetOf(std::string_view objectName, std::string_view className);
  std::string ReadProperty(std::string_view objectName, std::string_view className, std::string_view property) const;

  engine::EngineServices& services_;
  reports::FrxReportPage* page_ = nullptr;
};

}  // namespace vexa::report
