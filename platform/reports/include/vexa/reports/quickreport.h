// QuickReport stand-in: the report, its page, its bands and the band controls
// that report conversion reads, as classes of the object model so that a
// report's form text can be read into live objects.
//
// The class tree decides which conversion a control gets: the label classes
// descend from TQRCustomLabel, the rich-text classes from TQRCustomRichText;
// the other printables (data-aware images, rules, angled labels, ...) are
// plain TQRPrintable objects under their own class names. Everything not
// listed in a table is kept as read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/graphics/canvas.h"
#include "vexa/reports/qr_printer.h"
#include "vexa/reports/stored_properties.h"
#include "vexa/reports/vcl_types.h"
#include "vexa/streaming/object_model.h"

namespace vexa::reports {

enum class TQRUnit { MM, Inches, Pixels, Characters, Native };
enum class TQRBandType {
  rbTitle,
  rbPageHeader,
  rbDetail,
  rbPageFooter,
  rbSummary,
  rbGroupHeader,
  rbGroupFooter,
  rbSubDetail,
  rbColumnHeader,
  rbOverlay,
  rbWild,
  rbChild
};
enum class TQRShapeType {
  qrsRectangle,
  qrsCircle,
  qrsVertLine,
  qrsHorLine,
  qrsTopAndBottom,
  qrsRightAndLeft,
  qrsRoundRect
};
enum class TPrinterOrientation { poPortrait, poLandscape };
// What a system-data control prints.
enum class TQRSysDataType {
  qrsTime,
  qrsDate,
  qrsDateTime,
  qrsPageNumber,
  qrsReportTitle,
  qrsDetailCount,
  qrsDetailNo,
  qrsPageCount,
  qrsColumnNo
};
std::span<const std::string_view> EnumNames(TQRUnit);
std::span<const std::string_view> EnumNames(TQRBandType);
std::span<const std::string_view> EnumNames(TQRShapeType);
std::span<const std::string_view> EnumNames(TPrinterOrientation);
std::span<const std::string_view> EnumNames(TQRSysDataType);
// The pen styles of the VCL: the canvas's own, names and all.
using TPenStyle = graphics::PenStyle;

// The size of a band or control in tenths of a millimetre, which the zoom
// does not change: a control's height, left, top and width, a band's height
// and width.
struct TQRSize : streaming::Persistent {
  std::vector<double> Values;
};

// What reports, bands and controls share: bounds, the enabled state, the
// font (taken from the parent while ParentFont is on) and the colour.
class TQRVisual : public streaming::Component {
 public:
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Enabled = true;
  TFont Font;
  bool ParentFont = true;
  TColor Color;
  TQRSize Size;
  // The font the object shows: its own, or its parent's while ParentFont is on.
  const TFont& EffectiveFont() const;
};

// The frame of a printable: its sides are off until switched on.
struct TQRFrame : streaming::Persistent {
  TColor Color;  // black
  bool DrawTop = false, DrawBottom = false, DrawLeft = false, DrawRight = false;
  TPenStyle Style = TPenStyle::psSolid;
  int Width = 1;
};

// A control of a band. It paints on its own canvas while it is shown and
// prints on the report printer; the stand-in shows nothing by itself, so the
// canvas is given by whoever shows the control.
class TQRPrintable : public TQRVisual, public StoredComponent {
 public:
  TQRFrame Frame;
  graphics::Canvas* Canvas = nullptr;  // the control's own canvas; nullptr while not shown
  bool Designing = false;              // shown in the form designer
  int Invalidations = 0;               // repaints asked for
  void Invalidate() { ++Invalidations; }

  virtual void Paint() {}
  virtual void BeforePrint() {}
  virtual void Print(TQRPrinter& printer, int offsetX, int offsetY) {}
  virtual void AfterPrint() {}
  // Bounds, Enabled, Color and the frame.
  void WriteProperties(StoredWriter& out) const override;

 protected:
  // The colour's declared default, which a control may declare anew.
  virtual std::string_view ColorDefault() const { return "clWhite"; }
  // The frame sides as the control's constructor leaves them ("False" or
  // "True"), so a side switched the other way is written and read back.
  virtual std::string_view FrameSideDefault() const { return "False"; }
};
extern const streaming::ClassInfo kPrintableClass;

class TQRCustomLabel : public TQRPrintable {
 public:
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool AutoSize = true;
  std::string Caption;
  TStrings Lines;
  bool Transparent = false;  // false: the label paints its background in Color
  int FontSize = 0;          // the font's points at a zoom of 100; 0 when not stored
};
class TQRExpr : public TQRCustomLabel {
 public:
  std::string Expression;
};
// A value of an enumeration kept by its name, so that a value of a later
// QuickReport than this stand-in knows still reads.
struct TEnumName {
  std::string name;
};
bool FromValue(const streaming::Value& value, TEnumName& out, streaming::LoadContext& context, std::string& error);

class TQRSysData : public TQRCustomLabel {
 public:
  TEnumName Data;
  std::string Text;  // printed before the data
  // The data by its name; nullopt for a name this stand-in does not know.
  std::optional<TQRSysDataType> DataType() const;
};
class TQRDBText : public TQRCustomLabel {
 public:
  streaming::Ref<streaming::Component> DataSet;
  std::string DataField;
};

class TQRCustomRichText : public TQRPrintable {
 public:
  TStrings Lines;
};
class TQRRichText : public TQRCustomRichText {};
class TQRDBRichText : public TQRCustomRichText {
 public:
  streaming::Ref<streaming::Component> DataSet;
  std::string DataField;
};

struct TPen : streaming::Persistent {
  TColor Color;  // black
  TPenStyle Style = TPenStyle::psSolid;
  int Width = 1;
};
class TQRShape : public TQRPrintable {
 public:
  TQRShapeType Shape = TQRShapeType::qrsRectangle;
  TBrush Brush;
  TPen Pen;  // the outline, and the whole of a line shape
};
class TQRShadowRect : public TQRPrintable {
 public:
  TBrush Brush;
};
class TQRImage : public TQRPrintable {
 public:
  struct TPicture : streaming::Persistent {
    streaming::BinaryData Data;  // the picture's own stream, as the form holds it
  } Picture;
};

class TQRCustomBand : public TQRVisual {
 public:
  TQRBandType BandType = TQRBandType::rbTitle;
  streaming::Ref<TQRCustomBand> ParentBand;  // child bands
  // The band's controls, in text order.
  std::vector<const TQRPrintable*> Controls() const;
};
// A band that prints once per record of its own data set, under its master
// (the report or another sub-detail band).
class TQRSubDetail : public TQRCustomBand {
 public:
  streaming::Ref<streaming::Component> DataSet;
  streaming::Ref<streaming::Component> Master;
};

// The page: values kept in tenths of a millimetre whatever the report's unit,
// in the order top margin, length, bottom margin, width, left margin, right
// margin, column space.
class TQRPage : public streaming::Persistent {
 public:
  enum Index { TopMargin, Length, BottomMargin, Width, LeftMargin, RightMargin, ColumnSpace };
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  std::vector<double> Values{100, 2970, 100, 2100, 100, 100, 0};  // A4
  // A page value in tenths of a millimetre (0 when the list is short).
  double Native(Index index) const;
  double Millimetres(Index index) const { return Native(index) / 10.0; }
};

class TQuickAbstractRep : public TQRVisual {
 public:
  TQRUnit Units = TQRUnit::MM;
  TQRPage Page;
  streaming::Ref<streaming::Component> DataSet;
  std::string ReportTitle;
  // The designer's zoom in percent: bounds and fonts are stored at that size.
  int Zoom = 100;
  // The report's bands, in text order.
  std::vector<const TQRCustomBand*> BandList() const;
};
class TQuickRep : public TQuickAbstractRep {};

// Every QuickReport class of the stand-in, and one by name (ignoring case).
std::span<const streaming::ClassInfo* const> QuickReportClasses();
const streaming::ClassInfo* FindQuickReportClass(std::string_view name);
// Whether the class of that name is one of the band classes, which only a
// report holds.
bool IsQuickReportBandClass(std::string_view name);

}  // namespace vexa::reports
