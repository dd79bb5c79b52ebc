// FastReport stand-in: the report model that report conversion builds (one
// report with pages, bands and views, and stand-alone data sets) and its
// save as .fr3 text.
//
// Names of the report's objects are unique ignoring case ("Duplicate name"
// otherwise); new objects get the next free name of their kind first
// (Page1, MasterData1, Memo1, ...), as the designer would give them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::reports {

// A date-time number: days since 30 December 1899, the fraction the time of day.
using DateTimeSource = std::function<double()>;
// The local time now as a date-time number.
double LocalDateTimeNow();

class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Fr3Attributes;
class FrxReport;

inline constexpr std::int32_t kFrxNoColor = 0x1FFFFFFF;

class FrxObject {
 public:
  virtual ~FrxObject() = default;
  virtual std::string_view ClassName() const = 0;
  // The attributes after Name, in the order the save writes them.
  virtual void WriteAttributes(Fr3Attributes& out) const = 0;
  virtual std::vector<const FrxObject*> Objects() const { return {}; }
  const std::string& Name() const { return name_; }

 private:
  friend class FrxReport;
  std::string name_;
};

class FrxDBDataset {
 public:
  std::string Name;
  std::string UserName;
};

struct FrxFont {
  int Charset = 1;
  std::int32_t Color = 0;
  int Height = -13;
  std::string Name = "Arial";
  int Orientation = 0;
  int Pitch = 0;    // fpDefault, fpVariable, fpFixed
  int Style = 0;    // bits: bold 1, italic 2, underline 4, strike-out 8
  int Quality = 0;  // fqDefault, ...
};

class FrxView : public FrxObject {
 public:
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;

 protected:
  // Name is written by the report; these follow it in every view.
  void WriteBounds(Fr3Attributes& out) const;
};

enum class FrxHAlign { haLeft, haRight, haCenter };

class FrxMemoView : public FrxView {
 public:
  std::string_view ClassName() const override { return "TfrxMemoView"; }
  void WriteAttributes(Fr3Attributes& out) const override;
  void AssignFont(const FrxFont& font) {
    Font = font;
    ParentFont = false;
  }
  bool AutoWidth = false;
  std::string DataField;
  const FrxDBDataset* DataSet = nullptr;
  std::int32_t FillBackColor = kFrxNoColor;
  FrxFont Font;
  bool ParentFont = true;
  FrxHAlign HAlign = FrxHAlign::haLeft;
  std::string Text;  // UTF-8; one trailing CR LF is not written
};

class FrxRichView : public FrxView {
 public:
  std::string_view ClassName() const override { return "TfrxRichView"; }
  void WriteAttributes(Fr3Attributes& out) const override;
  std::string DataField;
  const FrxDBDataset* DataSet = nullptr;
  std::int32_t FillBackColor = kFrxNoColor;
  std::string RichText;  // the rich text as its editor saves it (RTF)
};

// A line is drawn with its frame: colour, width, and the side that makes it
// horizontal (top, a view of height 0) or vertical (left, a view of width 0).
enum class FrxLineDirection { None, Horizontal, Vertical };

class FrxLineView : public FrxView {
 public:
  std::string_view ClassName() const override { return "TfrxLineView"; }
  void WriteAttributes(Fr3Attributes& out) const override;
  std::int32_t Color = kFrxNoColor;
  std::int32_t FrameColor = 0;  // black
  double FrameWidth = 1;
  FrxLineDirection Direction = FrxLineDirection::None;
};

enum class FrxShapeKind { skRectangle, skRoundRectangle, skEllipse };

class FrxShapeView : public FrxView {
 public:
  std::string_view ClassName() const override { return "TfrxShapeView"; }
  void WriteAttributes(Fr3Attributes& out) const override;
  std::int32_t FillBackColor = kFrxNoColor;
  FrxShapeKind Shape = FrxShapeKind::skRectangle;
};

class FrxPictureView : public FrxView {
 public:
  std::string_view ClassName() const override { return "TfrxPictureView"; }
  void WriteAttributes(Fr3Attributes& out) const override;
  std::string PictureData;  // the picture's own stream; empty: no picture
};

class FrxCheckBoxView : public FrxView {
 public:
  std::string_view ClassName() const override { return "TfrxCheckBoxView"; }
  void WriteAttributes(Fr3Attributes& out) const override;
  bool Checked = true;
};

class FrxBarCodeView : public FrxView {
 public:
  std::string_view ClassName() const override { return "TfrxBarCodeView"; }
  void WriteAttributes(Fr3Attributes& out) const override;
  std::string BarType = "bcCode39";  // the symbology, by FastReport's name
  std::string Text;
};

enum class FrxBandKind {
  ReportTitle,
  PageHeader,
  MasterData,
  DetailData,
  SubdetailData,
  PageFooter,
  ReportSummary,
  GroupHeader,
  GroupFooter,
  ColumnHeader,
  Child
};

class FrxBand : public FrxObject {
 public:
  explicit FrxBand(FrxBandKind kind) : Kind(kind) {}
  std::string_view ClassName() const override;
  void WriteAttributes(Fr3Attributes& out) const override;
  std::vector<const FrxObject*> Objects() const override;

  const FrxBandKind Kind;
  double Height = 0, Left = 0, Top = 0, Width = 0;
  // Master, detail and sub-detail data bands print once per record.
  bool IsDataBand() const;
  const FrxBand* Child = nullptr;         // not saved by page footers
  const FrxDBDataset* DataSet = nullptr;  // data bands only
  std::vector<std::unique_ptr<FrxView>> Views;
};

enum class FrxOrientation { poPortrait, poLandscape };

class FrxReportPage : public FrxObject {
 public:
  std::string_view ClassName() const override { return "TfrxReportPage"; }
  void WriteAttributes(Fr3Attributes& out) const override;
  std::vector<const FrxObject*> Objects() const override;

  // The defaults of a new page: A4 portrait, margins of 10 mm.
  void SetDefaults();
  // A change of orientation swaps width and height.
  void SetOrientation(FrxOrientation orientation);
  // Width and height make the paper size custom (256).
  void SetPaperWidth(double mm);
  void SetPaperHeight(double mm);
  // 9 (A4) takes 210 x 297 mm, swapped for landscape.
  void SetPaperSize(int size);
  // A band or view of this page by name, ignoring case; nullptr when none.
  FrxObject* FindObject(std::string_view name);

  FrxOrientation Orientation = FrxOrientation::poPortrait;
  double PaperWidth = 210, PaperHeight = 297;
  int PaperSize = 9;
  double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;
  std::vector<std::unique_ptr<FrxBand>> Bands;
};

class FrxReport {
 public:
  explicit FrxReport(DateTimeSource clock = LocalDateTimeNow) : clock_(std::move(clock)) { Clear(); }

  // No pages, no data sets; the creation and change dates read from the clock.
  void Clear();
  FrxReportPage& AddPage();
  FrxBand& AddBand(FrxReportPage& page, FrxBandKind kind);
  template <class View>
  View& AddView(FrxBand& band) {
    auto view = std::make_unique<View>();
    View& added = *view;
    band.Views.push_back(std::move(view));
    GiveUniqueName(added);
    return added;
  }
  // A data set outside the report's objects, kept as long as the report.
  const FrxDBDataset& AddDataSet(const std::string& name);
  // Renames an object; ReportError "Duplicate name: X" when another object
  // of the report has that name (ignoring case).
  void SetName(FrxObject& object, const std::string& name);

  const std::vector<std::unique_ptr<FrxReportPage>>& Pages() const { return pages_; }
  // Two passes, so that the page count is known while pages print.
  bool DoublePass = false;
  double CreateDate() const { return createDate_; }
  double LastChange() const { return lastChange_; }

  // The .fr3 text (UTF-8, CR LF after every line).
  std::string SaveToText() const;
  // Written through a temporary file, so a failed save leaves no partial file.
  void SaveToFile(const std::string& path) const;

 private:
  void GiveUniqueName(FrxObject& object);
  bool NameUsed(std::string_view name, const FrxObject* except) const;
  void WriteObject(const FrxObject& object, int depth, std::string& out) const;

  DateTimeSource clock_;
  double createDate_ = 0, lastChange_ = 0;
  std::vector<std::unique_ptr<FrxReportPage>> pages_;
  std::vector<std::unique_ptr<FrxDBDataset>> dataSets_;
};

}  // namespace vexa::reports
