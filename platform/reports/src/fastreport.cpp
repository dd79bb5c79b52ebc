// The report model: pages, bands, views and data sets, their names and the
// page's paper settings.
#include "vexa/reports/fastreport.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "vexa/rtl/text.h"

namespace vexa::reports {
namespace {

// clang-format off
struct BandClass {
  FrxBandKind kind;
  std::string_view className;
};
constexpr BandClass kBandClasses[] = {
    {FrxBandKind::ReportTitle, "TfrxReportTitle"},     {FrxBandKind::PageHeader, "TfrxPageHeader"},
    {FrxBandKind::MasterData, "TfrxMasterData"},       {FrxBandKind::DetailData, "TfrxDetailData"},
    {FrxBandKind::SubdetailData, "TfrxSubdetailData"}, {FrxBandKind::PageFooter, "TfrxPageFooter"},
    {FrxBandKind::ReportSummary, "TfrxReportSummary"}, {FrxBandKind::GroupHeader, "TfrxGroupHeader"},
    {FrxBandKind::GroupFooter, "TfrxGroupFooter"},     {FrxBandKind::ColumnHeader, "TfrxColumnHeader"},
    {FrxBandKind::Child, "TfrxChild"},
};
// clang-format on

constexpr double kA4Width = 210, kA4Height = 297;
constexpr int kPaperA4 = 9, kPaperCustom = 256;

// "TfrxMemoView" gives "Memo", "TfrxReportPage" gives "Page".
std::string NameBase(std::string_view className) {
  std::string_view base = className.substr(4);
  if (base.ends_with("View")) base.remove_suffix(4);
  if (base == "ReportPage") base = "Page";
  return std::string(base);
}

}  // namespace

double LocalDateTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const std::chrono::year_month_day day{std::chrono::year(local.tm_year + 1900),
                                        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  const std::chrono::year_month_day epoch{std::chrono::year(1899), std::chrono::December, std::chrono::day(30)};
  const auto days = (std::chrono::sys_days(day) - std::chrono::sys_days(epoch)).count();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + millis / 1000.0;
  return static_cast<double>(days) + seconds / 86400.0;
}

std::string_view FrxBand::ClassName() const {
  for (const BandClass& b : kBandClasses)
    if (b.kind == Kind) return b.className;
  return "TfrxBand";
}

bool FrxBand::IsDataBand() const {
  return Kind == FrxBandKind::MasterData || Kind == FrxBandKind::DetailData || Kind == FrxBandKind::SubdetailData;
}

std::vector<const FrxObject*> FrxBand::Objects() const {
  std::vector<const FrxObject*> objects;
  for (const auto& view : Views) objects.push_back(view.get());
  return objects;
}

std::vector<const FrxObject*> FrxReportPage::Objects() const {
  std::vector<const FrxObject*> objects;
  for (const auto& band : Bands) objects.push_back(band.get());
  return objects;
}

void FrxReportPage::SetDefaults() {
  Orientation = FrxOrientation::poPortrait;
  PaperWidth = kA4Width;
  PaperHeight = kA4Height;
  PaperSize = kPaperA4;
  LeftMargin = RightMargin = TopMargin = BottomMargin = 10;
}

void FrxReportPage::SetOrientation(FrxOrientation orientation) {
  if (orientation == Orientation) return;
  Orientation = orientation;
  std::swap(PaperWidth, PaperHeight);
}

void FrxReportPage::SetPaperWidth(double mm) {
  PaperWidth = mm;
  PaperSize = kPaperCustom;
}

void FrxReportPage::SetPaperHeight(double mm) {
  PaperHeight = mm;
  PaperSize = kPaperCustom;
}

void FrxReportPage::SetPaperSize(int size) {
  PaperSize = size;
  if (size != kPaperA4) return;
  const bool landscape = Orientation == FrxOrientation::poLandscape;
  PaperWidth = landscape ? kA4Height : kA4Width;
  PaperHeight = landscape ? kA4Width : kA4Height;
}

FrxObject* FrxReportPage::FindObject(std::string_view name) {
  for (const auto& band : Bands) {
    if (rtl::EqualsIgnoreCase(band->Name(), name)) return band.get();
    for (const auto& view : band->Views)
      if (rtl::EqualsIgnoreCase(view->Name(), name)) return view.get();
  }
  return nullptr;
}

void FrxReport::Clear() {
  pages_.clear();
  DoublePass = false;
  dataSets_.clear();
  createDate_ = clock_();
  lastChange_ = clock_();
}

FrxReportPage& FrxReport::AddPage() {
  pages_.push_back(std::make_unique<FrxReportPage>());
  FrxReportPage& page = *pages_.back();
  GiveUniqueName(page);
  page.SetDefaults();
  return page;
}

FrxBand& FrxReport::AddBand(FrxReportPage& page, FrxBandKind kind) {
  page.Bands.push_back(std::make_unique<FrxBand>(kind));
  FrxBand& band = *page.Bands.back();
  GiveUniqueName(band);
  return band;
}

const FrxDBDataset& FrxReport::AddDataSet(const std::string& name) {
  dataSets_.push_back(std::make_unique<FrxDBDataset>(FrxDBDataset{name, name}));
  return *dataSets_.back();
}

void FrxReport::SetName(FrxObject& object, const std::string& name) {
  if (NameUsed(name, &object)) throw ReportError("Duplicate name: " + name);
  object.name_ = name;
}

bool FrxReport::NameUsed(std::string_view name, const FrxObject* except) const {
  const auto same = [&](const FrxObject& o) { return &o != except && rtl::EqualsIgnoreCase(o.Name(), name); };
  for (const auto& page : pages_) {
    if (same(*page)) return true;
    for (const auto& band : page->Bands) {
      if (same(*band)) return true;
      for (const auto& view : band->Views)
        if (same(*view)) return true;
    }
  }
  return false;
}

void FrxReport::GiveUniqueName(FrxObject& object) {
  const std::string base = NameBase(object.ClassName());
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!NameUsed(name, &object)) {
      object.name_ = std::move(name);
      return;
    }
  }
}

}  // namespace vexa::reports
