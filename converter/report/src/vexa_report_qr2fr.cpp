// One QuickReport report to one FastReport report: the page, the band table
// and the control table.
#include "vexa/report/vexa_report_qr2fr.h"

#include <optional>
#include <stdexcept>

#include "vexa/engine/form_editors.h"
#include "vexa/engine/text_utils.h"
#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"
#include "vexa/report/qrcb.h"
#include "vexa/reports/rich_text.h"
#include "vexa/rtl/text.h"

namespace vexa::report {

using namespace vexa::reports;

namespace {

struct BandRule {
  TQRBandType type;
  std::optional<FrxBandKind> kind;  // none: the band and its controls are skipped
};
// clang-format off
constexpr BandRule kBandRules[] = {
    {TQRBandType::rbTitle,        FrxBandKind::ReportTitle},
    {TQRBandType::rbPageHeader,   FrxBandKind::PageHeader},
    {TQRBandType::rbDetail,       FrxBandKind::MasterData},
    {TQRBandType::rbPageFooter,   FrxBandKind::PageFooter},
    {TQRBandType::rbSummary,      FrxBandKind::ReportSummary},
    {TQRBandType::rbGroupHeader,  FrxBandKind::GroupHeader},
    {TQRBandType::rbGroupFooter,  FrxBandKind::GroupFooter},
    {TQRBandType::rbSubDetail,    std::nullopt},
    {TQRBandType::rbColumnHeader, FrxBandKind::ColumnHeader},
    {TQRBandType::rbOverlay,      std::nullopt},
    {TQRBandType::rbWild,         std::nullopt},
    {TQRBandType::rbChild,        FrxBandKind::Child},
};
// clang-format on

template <class T>
bool Is(const TQRPrintable& control) {
  return dynamic_cast<const T*>(&control) != nullptr;
}

FrxFont ToFrxFont(const TFont& font) {
  return FrxFont{font.Charset.value,
                 font.Color.value,
                 font.Height,
                 font.Name,
                 font.Orientation,
                 static_cast<int>(font.Pitch),
                 static_cast<int>(font.Style.bits),
                 static_cast<int>(font.Quality)};
}

}  // namespace

struct TVexa_Report_QR2FR::ControlRule {
  bool (*matches)(const TQRPrintable&);
  void (TVexa_Report_QR2FR::*convert)(const TQRPrintable&, FrxBand&);
};

void TVexa_Report_QR2FR::Convert() {
  if (!Original) throw std::runtime_error("Original Report not assigned");
  if (!Destination) throw std::runtime_error("Destination Report not assigned");
  Destination->Clear();
  ConvertPage();
}

void TVexa_Report_QR2FR::ConvertPage() {
  FrxReportPage& page = Destination->AddPage();
  page_ = &page;
  const TQRPage& qr = Original->Page;
  page.SetOrientation(qr.Orientation == TPrinterOrientation::poLandscape ? FrxOrientation::poLandscape
                                                                         : FrxOrientation::poPortrait);
  if (Original->Units != TQRUnit::Native && services_.options.Checked("cbReport_Margin_A4")) {
    page.SetPaperSize(9);
  } else {
    // The page keeps its values in tenths of a millimetre whatever unit the
    // report shows, so every unit gives millimetres here (never inches or
    // pixels taken as millimetres).
    page.SetPaperWidth(qr.Millimetres(TQRPage::Width));
    page.SetPaperHeight(qr.Millimetres(TQRPage::Length));
    page.TopMargin = qr.Millimetres(TQRPage::TopMargin);
    page.BottomMargin = qr.Millimetres(TQRPage::BottomMargin);
    page.LeftMargin = qr.Millimetres(TQRPage::LeftMargin);
    page.RightMargin = qr.Millimetres(TQRPage::RightMargin);
  }
  for (const TQRCustomBand* band : Original->BandList()) ConvertBand(*band);
}

void TVexa_Report_QR2FR::ConvertBand(const TQRCustomBand& band) {
  std::optional<FrxBandKind> kind;
  for (const BandRule& rule : kBandRules)
    if (rule.type == band.BandType) kind = rule.kind;
  if (!kind) return;
  FrxBand& fr = Destination->AddBand(*page_, *kind);
  if (*kind == FrxBandKind::MasterData) fr.DataSet = DataSetOf(Original->Name, "TQuickRep");
  if (*kind == FrxBandKind::Child && band.ParentBand.target) {
    // A parent converted later, or skipped, is not there yet: the child stays unlinked.
    if (auto* parent = dynamic_cast<FrxBand*>(page_->FindObject(band.ParentBand.target->Name))) parent->Child = &fr;
  }
  if (!band.Name.empty()) Destination->SetName(fr, band.Name);
  fr.Top = band.Top;
  fr.Height = band.Height;
  ConvertControls(band, fr);
}

void TVexa_Report_QR2FR::ConvertControls(const TQRCustomBand& band, FrxBand& frBand) {
  // The first row whose class the control is, or descends from, decides.
  // clang-format off
  static constexpr ControlRule kControlRules[] = {
      {&Is<TQRDBRichText>,  &TVexa_Report_QR2FR::ConvertRich},
      {&Is<TQRCustomLabel>, &TVexa_Report_QR2FR::ConvertMemo},
      {&Is<TQRRichText>,    &TVexa_Report_QR2FR::ConvertRich},
      {&Is<TQRShape>,       &TVexa_Report_QR2FR::ConvertShape},
      {&Is<TQRImage>,       &TVexa_Report_QR2FR::ConvertImage},
      {&Is<TQRCheckBox>,    &TVexa_Report_QR2FR::ConvertCheckBox},
      {&Is<TQRBarcode>,     &TVexa_Report_QR2FR::ConvertBarcode},
      {&Is<TQRBarCod>,      &TVexa_Report_QR2FR::ConvertBarCod},
      {&Is<TQRShadowRect>,  &TVexa_Report_QR2FR::ConvertShadowRect},
  };
  // clang-format on
  for (const TQRPrintable* control : band.Controls()) {
    for (const ControlRule& rule : kControlRules) {
      if (!rule.matches(*control)) continue;
      (this->*rule.convert)(*control, frBand);
      break;
    }
  }
}

void TVexa_Report_QR2FR::Begin(FrxView& view, const TQRPrintable& control) {
  if (!control.Name.empty()) Destination->SetName(view, control.Name);
  view.Visible = control.Enabled;
}

void TVexa_Report_QR2FR::End(FrxView& view, const TQRPrintable& control) {
  view.Left = control.Left;
  view.Top = control.Top;
  view.Width = control.Width;
  view.Height = control.Height;
}

void TVexa_Report_QR2FR::ConvertMemo(const TQRPrintable& control, FrxBand& band) {
  const auto& label = dynamic_cast<const TQRCustomLabel&>(control);
  const std::string upper = rtl::UpperAscii(label.ClassName());
  auto& memo = Destination->AddView<FrxMemoView>(band);
  if (upper == "TQRDBTEXT") {
    if ((memo.DataSet = DataSetOf(label.Name, "TQRDBText")))
      memo.DataField = ReadProperty(label.Name, "TQRDBText", "DataField");
  }
  Begin(memo, label);
  memo.AutoWidth = label.AutoSize;
  memo.HAlign = label.Alignment == TAlignment::taRightJustify ? FrxHAlign::haRight
                : label.Alignment == TAlignment::taCenter     ? FrxHAlign::haCenter
                                                              : FrxHAlign::haLeft;
  if (upper == "TQRMEMO" || label.Caption.empty())
    memo.Text = label.Lines.Text();
  else
    memo.Text = NormalizeLineBreaks(label.Caption);
  memo.AssignFont(ToFrxFont(label.EffectiveFont()));
  End(memo, label);
}

void TVexa_Report_QR2FR::ConvertRich(const TQRPrintable& control, FrxBand& band) {
  const auto& rich = dynamic_cast<const TQRCustomRichText&>(control);
  auto& view = Destination->AddView<FrxRichView>(band);
  if (Is<TQRDBRichText>(rich)) {
    if ((view.DataSet = DataSetOf(rich.Name, "TQRDBRichText")))
      view.DataField = ReadProperty(rich.Name, "TQRDBRichText", "DataField");
  }
  Begin(view, rich);
  view.RichText = RichTextFromLines(rich.Lines.Strings, rich.EffectiveFont());
  view.FillBackColor = rich.Color.value;
  End(view, rich);
}

void TVexa_Report_QR2FR::ConvertShape(const TQRPrintable& control, FrxBand& band) {
  const auto& shape = dynamic_cast<const TQRShape&>(control);
  if (shape.Shape == TQRShapeType::qrsVertLine || shape.Shape == TQRShapeType::qrsHorLine) {
    auto& line = Destination->AddView<FrxLineView>(band);
    Begin(line, shape);
    line.Color = shape.Brush.Color.value;
    End(line, shape);
    return;
  }
  auto& view = Destination->AddView<FrxShapeView>(band);
  Begin(view, shape);
  view.FillBackColor = shape.Brush.Color.value;
  if (shape.Shape == TQRShapeType::qrsRectangle) view.Shape = FrxShapeKind::skRectangle;
  if (shape.Shape == TQRShapeType::qrsCircle) view.Shape = FrxShapeKind::skEllipse;
  if (shape.Shape == TQRShapeType::qrsRoundRect) view.Shape = FrxShapeKind::skRoundRectangle;
  End(view, shape);
}

void TVexa_Report_QR2FR::ConvertImage(const TQRPrintable& control, FrxBand& band) {
  const auto& image = dynamic_cast<const TQRImage&>(control);
  auto& view = Destination->AddView<FrxPictureView>(band);
  Begin(view, image);
  view.PictureData = image.Picture.Data.bytes;
  End(view, image);
}

void TVexa_Report_QR2FR::ConvertCheckBox(const TQRPrintable& control, FrxBand& band) {
  const auto& box = dynamic_cast<const TQRCheckBox&>(control);
  auto& view = Destination->AddView<FrxCheckBoxView>(band);
  Begin(view, box);
  view.Checked = box.Checked();
  End(view, box);
}

void TVexa_Report_QR2FR::ConvertBarcode(const TQRPrintable& control, FrxBand& band) {
  const auto& barcode = dynamic_cast<const TQRBarcode&>(control);
  auto& view = Destination->AddView<FrxBarCodeView>(band);
  Begin(view, barcode);
  view.Text = barcode.Text();
  End(view, barcode);
}

void TVexa_Report_QR2FR::ConvertBarCod(const TQRPrintable& control, FrxBand& band) {
  const auto& barcode = dynamic_cast<const TQRBarCod&>(control);
  auto& view = Destination->AddView<FrxBarCodeView>(band);
  Begin(view, barcode);
  view.Text = barcode.BarCode();
  End(view, barcode);
}

void TVexa_Report_QR2FR::ConvertShadowRect(const TQRPrintable& control, FrxBand& band) {
  const auto& rect = dynamic_cast<const TQRShadowRect&>(control);
  auto& view = Destination->AddView<FrxShapeView>(band);
  Begin(view, rect);
  view.FillBackColor = rect.Brush.Color.value;
  End(view, rect);
}

const FrxDBDataset* TVexa_Report_QR2FR::DataSetOf(std::string_view objectName, std::string_view className) {
  const std::string value = ReadProperty(objectName, className, "DataSet");
  if (value.empty()) return nullptr;
  return &Destination->AddDataSet("frxdb" + engine::Replace_All(value, ".", "_"));
}

std::string TVexa_Report_QR2FR::ReadProperty(std::string_view objectName, std::string_view className,
                                             std::string_view property) const {
  return engine::FM_Leggi_Valore_ad_Una_Proprieta_di_1_oggetto(FileTestoOrigine, objectName, className, property);
}

}  // namespace vexa::report
