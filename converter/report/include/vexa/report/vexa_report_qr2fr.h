// The converter of one live QuickReport report into a FastReport report:
// one page, one band per supported band, one view per supported control.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/services.h"
#include "vexa/report/qr_expressions.h"
#include "vexa/reports/fastreport.h"
#include "vexa/reports/quickreport.h"

namespace vexa::report {

class TVexa_Report_QR2FR {
 public:
  // The services stand for the main window: its option "Modify PaperSize to
  // A4" and the conversion log.
  explicit TVexa_Report_QR2FR(engine::EngineServices& services) : services_(services) {}

  reports::FrxReport* Destination = nullptr;
  const reports::TQuickRep* Original = nullptr;
  // The .qr text the report was read from; data bindings are read from it.
  std::string FileTestoOrigine;

  // Rebuilds `Destination` from `Original`. Throws std::runtime_error for a
  // missing input and reports::ReportError for a duplicate name. What has no
  // FastReport form (an expression, system data, a barcode symbology,
  // characters XML cannot hold) is named in the log.
  void Convert();

 private:
  struct ControlRule;
  struct Box {
    double left, top, width, height;
  };

  // What every band and control needs of the whole report.
  void Survey();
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
  void End(reports::FrxView& view, const reports::TQRPrintable& control) const;
  // Bounds at a zoom of 100.
  Box BoundsOf(const reports::TQRPrintable& control) const;
  double Unzoomed(int pixels) const;
  std::optional<reports::FrxBandKind> KindOf(const reports::TQRCustomBand& band) const;
  std::string MemoText(const reports::TQRCustomLabel& label);
  // The log line of something converted only in part.
  void Note(std::string_view what, std::string_view name, std::string_view detail);
  // Logs characters the .fr3 cannot hold.
  void CheckText(const reports::FrxView& view, const std::string& text);
  // A data set named after the value of "DataSet" of the object in the .qr
  // text; nullptr when the value is empty.
  const reports::FrxDBDataset* DataSetOf(std::string_view objectName, std::string_view className);
  std::string ReadProperty(std::string_view objectName, std::string_view className, std::string_view property) const;
  // The FastReport data set of a data-set name that expressions use.
  std::string ExpressionDataSet(std::string_view name) const;

  engine::EngineServices& services_;
  reports::FrxReportPage* page_ = nullptr;
  int zoom_ = 100;
  bool hasMasterBand_ = false;
  std::vector<std::string> dataSetNames_;  // every data set the report names
  ExpressionContext expressions_;          // of the band being converted
};

}  // namespace vexa::report
