// One QuickReport report to one FastReport report: the page, the band table
// and the control table.
#include "vexa/report/vexa_report_qr2fr.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "vexa/engine/form_editors.h"
#include "vexa/engine/text_utils.h"
#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"
#include "vexa/report/fr_barcode_types.h"
#include "vexa/report/qrcb.h"
#include "vexa/reports/fr3_format.h"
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
    {TQRBandType::rbSubDetail,    FrxBandKind::DetailData},  // by its level, below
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

// Tenths of a millimetre as pixels at 96 per inch, FastReport's unit.
double Pixels(double tenthsOfMm) { return tenthsOfMm * 96.0 / 254.0; }

// The FastReport data set made for a data-set name of the report.
std::string FrDataSetName(std::string_view name) { return "frxdb" + engine::Replace_All(name, ".", "_"); }

// How deep a sub-detail band sits under the report: 1 under the report, one
// more under each sub-detail band that is its master.
int SubDetailLevel(const TQRCustomBand& band) {
  int level = 1;
  const auto* sub = dynamic_cast<const TQRSubDetail*>(&band);
  // A chain of masters ends at the report; a loop in it ends the count.
  for (int guard = 0; sub && guard < 8; ++guard) {
    sub = dynamic_cast<const TQRSubDetail*>(sub->Master.target);
    if (sub) ++level;
  }
  return level;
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
  Survey();
  ConvertPage();
}

void TVexa_Report_QR2FR::Survey() {
  zoom_ = Original->Zoom > 0 ? Original->Zoom : 100;
  hasMasterBand_ = false;
  dataSetNames_.clear();
  expressions_ = {};
  expressions_.dataSetOf = [this](std::string_view name) { return ExpressionDataSet(name); };
  expressions_.reportTitle = Original->ReportTitle;
  const auto addDataSet = [&](const std::string& name) {
    if (!name.empty()) dataSetNames_.push_back(name);
  };
  addDataSet(Original->DataSet.name);
  std::string firstSubDetail;
  for (const TQRCustomBand* band : Original->BandList()) {
    if (band->BandType == TQRBandType::rbDetail && !hasMasterBand_) {
      hasMasterBand_ = true;
      expressions_.detailBand = band->Name;
    }
    if (band->BandType == TQRBandType::rbSubDetail && firstSubDetail.empty() && SubDetailLevel(*band) == 1)
      firstSubDetail = band->Name;
    if (const auto* sub = dynamic_cast<const TQRSubDetail*>(band)) addDataSet(sub->DataSet.name);
    for (const TQRPrintable* control : band->Controls()) {
      if (const auto* text = dynamic_cast<const TQRDBText*>(control)) addDataSet(text->DataSet.name);
      if (const auto* rich = dynamic_cast<const TQRDBRichText*>(control)) addDataSet(rich->DataSet.name);
    }
  }
  // Without a detail band the first sub-detail band is the master data band.
  if (!hasMasterBand_) expressions_.detailBand = firstSubDetail;
}

std::string TVexa_Report_QR2FR::ExpressionDataSet(std::string_view name) const {
  // "Table1" names the data set DataModule1.Table1 when the report has it.
  for (const std::string& known : dataSetNames_) {
    const std::size_t dot = known.rfind('.');
    if (rtl::EqualsIgnoreCase(known, name) ||
        (dot != std::string::npos && rtl::EqualsIgnoreCase(std::string_view(known).substr(dot + 1), name)))
      return FrDataSetName(known);
  }
  return FrDataSetName(name);
}

void TVexa_Report_QR2FR::Note(std::string_view what, std::string_view name, std::string_view detail) {
  services_.log.Logga(
      "", "", "Report - QR To FR - " + std::string(what) + " : " + std::string(name) + " : " + std::string(detail), 0);
}

void TVexa_Report_QR2FR::CheckText(const FrxView& view, const std::string& text) {
  if (const int dropped = Fr3DroppedCharacters(text))
    Note("CHARACTERS LEFT OUT", view.Name(),
         std::to_string(dropped) + (dropped == 1 ? " character" : " characters") + " that XML cannot hold");
}

double TVexa_Report_QR2FR::Unzoomed(int pixels) const { return zoom_ == 100 ? pixels : pixels * 100.0 / zoom_; }

TVexa_Report_QR2FR::Box TVexa_Report_QR2FR::BoundsOf(const TQRPrintable& control) const {
  // The size in tenths of a millimetre holds no zoom: height, left, top, width.
  const std::vector<double>& size = control.Size.Values;
  if (zoom_ != 100 && size.size() >= 4) return {Pixels(size[1]), Pixels(size[2]), Pixels(size[3]), Pixels(size[0])};
  return {Unzoomed(control.Left), Unzoomed(control.Top), Unzoomed(control.Width), Unzoomed(control.Height)};
}

std::optional<FrxBandKind> TVexa_Report_QR2FR::KindOf(const TQRCustomBand& band) const {
  std::optional<FrxBandKind> kind;
  for (const BandRule& rule : kBandRules)
    if (rule.type == band.BandType) kind = rule.kind;
  if (kind != FrxBandKind::DetailData) return kind;
  // Sub-detail bands: detail data under the report's master band, one level
  // deeper under another sub-detail band; master data when the report has no
  // detail band.
  static constexpr FrxBandKind kLevels[] = {FrxBandKind::MasterData, FrxBandKind::DetailData,
                                            FrxBandKind::SubdetailData};
  const int level = SubDetailLevel(band) - (hasMasterBand_ ? 0 : 1);
  return kLevels[std::min(level, 2)];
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
  const std::optional<FrxBandKind> kind = KindOf(band);
  if (!kind) return;
  FrxBand& fr = Destination->AddBand(*page_, *kind);
  if (band.BandType == TQRBandType::rbSubDetail)
    fr.DataSet = DataSetOf(band.Name, band.ClassName());
  else if (*kind == FrxBandKind::MasterData)
    fr.DataSet = DataSetOf(Original->Name, "TQuickRep");
  if (*kind == FrxBandKind::Child && band.ParentBand.target) {
    // A parent converted later, or skipped, is not there yet: the child stays unlinked.
    if (auto* parent = dynamic_cast<FrxBand*>(page_->FindObject(band.ParentBand.target->Name))) parent->Child = &fr;
  }
  if (!band.Name.empty()) Destination->SetName(fr, band.Name);
  fr.Top = Unzoomed(band.Top);
  // A band's size in tenths of a millimetre: height, width.
  fr.Height = zoom_ != 100 && !band.Size.Values.empty() ? Pixels(band.Size.Values[0]) : Unzoomed(band.Height);
  // Fields written without a data set are those of the band's records.
  expressions_.defaultDataSet = fr.DataSet                       ? fr.DataSet->UserName
                                : Original->DataSet.name.empty() ? std::string()
                                                                 : FrDataSetName(Original->DataSet.name);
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

void TVexa_Report_QR2FR::End(FrxView& view, const TQRPrintable& control) const {
  const Box box = BoundsOf(control);
  view.Left = box.left;
  view.Top = box.top;
  view.Width = box.width;
  view.Height = box.height;
}

void TVexa_Report_QR2FR::ConvertMemo(const TQRPrintable& control, FrxBand& band) {
  const auto& label = dynamic_cast<const TQRCustomLabel&>(control);
  auto& memo = Destination->AddView<FrxMemoView>(band);
  if (rtl::UpperAscii(label.ClassName()) == "TQRDBTEXT") {
    if ((memo.DataSet = DataSetOf(label.Name, "TQRDBText")))
      memo.DataField = ReadProperty(label.Name, "TQRDBText", "DataField");
  }
  Begin(memo, label);
  memo.AutoWidth = label.AutoSize;
  memo.HAlign = label.Alignment == TAlignment::taRightJustify ? FrxHAlign::haRight
                : label.Alignment == TAlignment::taCenter     ? FrxHAlign::haCenter
                                                              : FrxHAlign::haLeft;
  memo.Text = MemoText(label);
  CheckText(memo, memo.Text);
  // A label that is not transparent paints its background.
  if (!label.Transparent && label.Color.value != clNone) memo.FillBackColor = label.Color.value;
  FrxFont font = ToFrxFont(label.EffectiveFont());
  // Zoomed, the font is stored at the zoom too; its size in points is not.
  if (zoom_ != 100 && label.FontSize > 0) font.Height = -static_cast<int>(std::lround(label.FontSize * 96.0 / 72.0));
  memo.AssignFont(font);
  End(memo, label);
}

std::string TVexa_Report_QR2FR::MemoText(const TQRCustomLabel& label) {
  if (const auto* expr = dynamic_cast<const TQRExpr*>(&label)) {
    if (std::optional<std::string> text = TranslateExpression(expr->Expression, expressions_)) return *text;
    Note("EXPRESSION KEPT AS TEXT", label.Name, expr->Expression);
    return expr->Expression;
  }
  if (const auto* sys = dynamic_cast<const TQRSysData*>(&label)) {
    const std::optional<TQRSysDataType> data = sys->DataType();
    if (data == TQRSysDataType::qrsPageCount) Destination->DoublePass = true;
    if (std::optional<std::string> text = data ? SystemDataText(*data, expressions_) : std::nullopt)
      return sys->Text + *text;
    Note("SYSTEM DATA KEPT AS TEXT", label.Name, sys->Data.name);
    return sys->Text + sys->Data.name;
  }
  if (rtl::UpperAscii(label.ClassName()) == "TQRMEMO" || label.Caption.empty()) return label.Lines.Text();
  return NormalizeLineBreaks(label.Caption);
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
    // QuickReport draws a line with its pen across the middle of the shape.
    auto& line = Destination->AddView<FrxLineView>(band);
    Begin(line, shape);
    line.Color = line.FrameColor = shape.Pen.Color.value;
    line.FrameWidth = shape.Pen.Width;
    const Box box = BoundsOf(shape);
    line.Left = box.left;
    line.Top = box.top;
    if (shape.Shape == TQRShapeType::qrsHorLine) {
      line.Direction = FrxLineDirection::Horizontal;
      line.Top += std::floor(box.height / 2);
      line.Width = box.width;
    } else {
      line.Direction = FrxLineDirection::Vertical;
      line.Left += std::floor(box.width / 2);
      line.Height = box.height;
    }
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
  const FrBarType type = FastReportBarType(barcode.BarCodeType(), view.Text);
  view.BarType = type.name;
  if (!type.exact) {
    const std::string_view name =
        barqr5::EnumNames(barcode.BarCodeType())[static_cast<std::size_t>(barcode.BarCodeType())];
    Note("BARCODE KEPT AS CODE 39", barcode.Name, std::string(name) + " has no FastReport type");
  }
  CheckText(view, view.Text);
  End(view, barcode);
}

void TVexa_Report_QR2FR::ConvertBarCod(const TQRPrintable& control, FrxBand& band) {
  const auto& barcode = dynamic_cast<const TQRBarCod&>(control);
  auto& view = Destination->AddView<FrxBarCodeView>(band);
  Begin(view, barcode);
  view.Text = barcode.BarCode();
  view.BarType = FastReportBarType(barcode.BarCodeType()).name;
  // UPC-A is EAN-13 without its leading 0.
  if (barcode.BarCodeType() == codebarre::TBarCodeType::bcUPC_A) view.Text.erase(0, 1);
  CheckText(view, view.Text);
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
  return &Destination->AddDataSet(FrDataSetName(value));
}

std::string TVexa_Report_QR2FR::ReadProperty(std::string_view objectName, std::string_view className,
                                             std::string_view property) const {
  return engine::FM_Leggi_Valore_ad_Una_Proprieta_di_1_oggetto(FileTestoOrigine, objectName, className, property);
}

}  // namespace vexa::report
