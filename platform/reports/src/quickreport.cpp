// The QuickReport classes: property tables, defaults and the class catalogue.
#include "vexa/reports/quickreport.h"

#include <array>

#include "vexa/streaming/property_binding.h"

namespace vexa::reports {
namespace {

using streaming::ClassInfo;
using streaming::MakeObject;
using streaming::Nested;
using streaming::Prop;
using streaming::PropertyInfo;

constexpr std::array<std::string_view, 5> kUnitNames{"MM", "Inches", "Pixels", "Characters", "Native"};
constexpr std::array<std::string_view, 12> kBandTypeNames{
    "rbTitle",       "rbPageHeader", "rbDetail",       "rbPageFooter", "rbSummary", "rbGroupHeader",
    "rbGroupFooter", "rbSubDetail",  "rbColumnHeader", "rbOverlay",    "rbWild",    "rbChild"};
constexpr std::array<std::string_view, 7> kShapeNames{"qrsRectangle",    "qrsCircle",       "qrsVertLine", "qrsHorLine",
                                                      "qrsTopAndBottom", "qrsRightAndLeft", "qrsRoundRect"};
constexpr std::array<std::string_view, 2> kOrientationNames{"poPortrait", "poLandscape"};
constexpr std::array<std::string_view, 9> kSysDataNames{"qrsTime",       "qrsDate",        "qrsDateTime",
                                                        "qrsPageNumber", "qrsReportTitle", "qrsDetailCount",
                                                        "qrsDetailNo",   "qrsPageCount",   "qrsColumnNo"};

// clang-format off
constexpr PropertyInfo kSizeProps[] = {Prop<&TQRSize::Values>("Values")};
constexpr ClassInfo kSize{"TQRSize", nullptr, &MakeObject<TQRSize>, kSizeProps};
constexpr PropertyInfo kVisualProps[] = {
    Prop<&TQRVisual::Left>("Left"),
    Prop<&TQRVisual::Top>("Top"),
    Prop<&TQRVisual::Width>("Width"),
    Prop<&TQRVisual::Height>("Height"),
    Prop<&TQRVisual::Enabled>("Enabled", "True"),
    Nested<&TQRVisual::Font>("Font", kFontClass),
    Prop<&TQRVisual::ParentFont>("ParentFont", "True"),
    Prop<&TQRVisual::Color>("Color", "clWhite"),
    Nested<&TQRVisual::Size>("Size", kSize),
};
constexpr ClassInfo kVisual{"TQRVisual", nullptr, nullptr, kVisualProps};

// No declared defaults: a control's constructor may switch sides on.
constexpr PropertyInfo kFrameProps[] = {
    Prop<&TQRFrame::Color>("Color"),
    Prop<&TQRFrame::DrawBottom>("DrawBottom"),
    Prop<&TQRFrame::DrawLeft>("DrawLeft"),
    Prop<&TQRFrame::DrawRight>("DrawRight"),
    Prop<&TQRFrame::DrawTop>("DrawTop"),
    Prop<&TQRFrame::Style>("Style"),
    Prop<&TQRFrame::Width>("Width"),
};
constexpr ClassInfo kFrame{"TQRFrame", nullptr, &MakeObject<TQRFrame>, kFrameProps};
constexpr PropertyInfo kPrintableProps[] = {Nested<&TQRPrintable::Frame>("Frame", kFrame)};
constexpr const ClassInfo& kPrintable = kPrintableClass;

constexpr PropertyInfo kLabelProps[] = {
    Prop<&TQRCustomLabel::Alignment>("Alignment", "taLeftJustify"),
    Prop<&TQRCustomLabel::AutoSize>("AutoSize", "True"),
    Prop<&TQRCustomLabel::Caption>("Caption"),
    Nested<&TQRCustomLabel::Lines>("Lines", kStringsClass),
    Prop<&TQRCustomLabel::Transparent>("Transparent", "False"),
    Prop<&TQRCustomLabel::FontSize>("FontSize", "0"),
};
constexpr ClassInfo kCustomLabel{"TQRCustomLabel", &kPrintable, nullptr, kLabelProps};
constexpr PropertyInfo kExprProps[] = {Prop<&TQRExpr::Expression>("Expression")};
constexpr PropertyInfo kSysDataProps[] = {
    Prop<&TQRSysData::Data>("Data", "qrsTime"),
    Prop<&TQRSysData::Text>("Text"),
};
constexpr PropertyInfo kDBTextProps[] = {
    Prop<&TQRDBText::DataSet>("DataSet"),
    Prop<&TQRDBText::DataField>("DataField"),
};

constexpr PropertyInfo kRichTextProps[] = {Nested<&TQRCustomRichText::Lines>("Lines", kStringsClass)};
constexpr ClassInfo kCustomRichText{"TQRCustomRichText", &kPrintable, nullptr, kRichTextProps};
constexpr PropertyInfo kDBRichTextProps[] = {
    Prop<&TQRDBRichText::DataSet>("DataSet"),
    Prop<&TQRDBRichText::DataField>("DataField"),
};

constexpr PropertyInfo kPenProps[] = {
    Prop<&TPen::Color>("Color", "clBlack"),
    Prop<&TPen::Style>("Style", "psSolid"),
    Prop<&TPen::Width>("Width", "1"),
};
constexpr ClassInfo kPen{"TPen", nullptr, &MakeObject<TPen>, kPenProps};
constexpr PropertyInfo kShapeProps[] = {
    Prop<&TQRShape::Shape>("Shape", "qrsRectangle"),
    Nested<&TQRShape::Brush>("Brush", kBrushClass),
    Nested<&TQRShape::Pen>("Pen", kPen),
};
constexpr PropertyInfo kShadowRectProps[] = {Nested<&TQRShadowRect::Brush>("Brush", kBrushClass)};
constexpr PropertyInfo kPictureProps[] = {Prop<&TQRImage::TPicture::Data>("Data")};
constexpr ClassInfo kPicture{"TPicture", nullptr, &MakeObject<TQRImage::TPicture>, kPictureProps};
constexpr PropertyInfo kImageProps[] = {Nested<&TQRImage::Picture>("Picture", kPicture)};

constexpr PropertyInfo kBandProps[] = {Prop<&TQRCustomBand::BandType>("BandType", "rbTitle")};
constexpr ClassInfo kCustomBand{"TQRCustomBand", &kVisual, nullptr, kBandProps};
constexpr PropertyInfo kChildBandProps[] = {
    Prop<&TQRCustomBand::BandType>("BandType", "rbChild"),
    Prop<&TQRCustomBand::ParentBand>("ParentBand"),
};
constexpr PropertyInfo kGroupProps[] = {Prop<&TQRCustomBand::BandType>("BandType", "rbGroupHeader")};
// Sub-detail, loop and string-list bands print their own rows: none of them
// is the report's master band.
constexpr PropertyInfo kSubDetailProps[] = {Prop<&TQRCustomBand::BandType>("BandType", "rbSubDetail")};
constexpr PropertyInfo kSubDetailDataProps[] = {
    Prop<&TQRCustomBand::BandType>("BandType", "rbSubDetail"),
    Prop<&TQRSubDetail::DataSet>("DataSet"),
    Prop<&TQRSubDetail::Master>("Master"),
};
constexpr PropertyInfo kWildBandProps[] = {Prop<&TQRCustomBand::BandType>("BandType", "rbWild")};

constexpr PropertyInfo kPageProps[] = {
    Prop<&TQRPage::Orientation>("Orientation", "poPortrait"),
    Prop<&TQRPage::Values>("Values"),
};
constexpr ClassInfo kPage{"TQRPage", nullptr, &MakeObject<TQRPage>, kPageProps};
constexpr PropertyInfo kReportProps[] = {
    Prop<&TQuickAbstractRep::Units>("Units", "MM"),
    Nested<&TQuickAbstractRep::Page>("Page", kPage),
    Prop<&TQuickAbstractRep::DataSet>("DataSet"),
    Prop<&TQuickAbstractRep::ReportTitle>("ReportTitle"),
    Prop<&TQuickAbstractRep::Zoom>("Zoom", "100"),
};

// The classes that can be read by name.
constexpr ClassInfo kClasses[] = {
    {"TQRLabel",          &kCustomLabel,    &MakeObject<TQRCustomLabel>, {}},
    {"TQRDBText",         &kCustomLabel,    &MakeObject<TQRDBText>, kDBTextProps},
    {"TQRExpr",           &kCustomLabel,    &MakeObject<TQRExpr>, kExprProps},
    {"TQRExprMemo",       &kCustomLabel,    &MakeObject<TQRCustomLabel>, {}},
    {"TQRMemo",           &kCustomLabel,    &MakeObject<TQRCustomLabel>, {}},
    {"TQRSysData",        &kCustomLabel,    &MakeObject<TQRSysData>, kSysDataProps},
    {"TQRHTMLLabel",      &kCustomLabel,    &MakeObject<TQRCustomLabel>, {}},
    {"TQRPLabel",         &kCustomLabel,    &MakeObject<TQRCustomLabel>, {}},
    {"TQRPDBText",        &kCustomLabel,    &MakeObject<TQRDBText>, kDBTextProps},
    {"TQRPExpr",          &kCustomLabel,    &MakeObject<TQRCustomLabel>, {}},
    {"TQRPMemo",          &kCustomLabel,    &MakeObject<TQRCustomLabel>, {}},
    {"TQRRichText",       &kCustomRichText, &MakeObject<TQRRichText>, {}},
    {"TQRDBRichText",     &kCustomRichText, &MakeObject<TQRDBRichText>, kDBRichTextProps},
    {"TQRShape",          &kPrintable,      &MakeObject<TQRShape>, kShapeProps},
    {"TQRShadowRect",     &kPrintable,      &MakeObject<TQRShadowRect>, kShadowRectProps},
    {"TQRImage",          &kPrintable,      &MakeObject<TQRImage>, kImageProps},
    {"TQRPRichtext",      &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRAngledLabel",    &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRDBImage",        &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRMyImage",        &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRPDBImage",       &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRFrameline",      &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRHRule",          &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRPCheckBox",      &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRPExprCheckbox",  &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRPDFShape",       &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRPShape",         &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRPGrid",          &kPrintable,      &MakeObject<TQRPrintable>, {}},
    {"TQRBand",           &kCustomBand,     &MakeObject<TQRCustomBand>, {}},
    {"TQRPBand",          &kCustomBand,     &MakeObject<TQRCustomBand>, {}},
    {"TQRChildBand",      &kCustomBand,     &MakeObject<TQRCustomBand>, kChildBandProps},
    {"TQRPChildBand",     &kCustomBand,     &MakeObject<TQRCustomBand>, kChildBandProps},
    {"TQRGroup",          &kCustomBand,     &MakeObject<TQRCustomBand>, kGroupProps},
    {"TQRSubDetail",      &kCustomBand,     &MakeObject<TQRSubDetail>, kSubDetailDataProps},
    {"TQRLoopBand",       &kCustomBand,     &MakeObject<TQRCustomBand>, kSubDetailProps},
    {"TQRStringsBand",    &kCustomBand,     &MakeObject<TQRCustomBand>, kSubDetailProps},
    {"TQRWildBand",       &kCustomBand,     &MakeObject<TQRCustomBand>, kWildBandProps},
    {"TQuickAbstractRep", &kVisual,         &MakeObject<TQuickAbstractRep>, kReportProps},
    {"TQuickRep",         &kVisual,         &MakeObject<TQuickRep>, kReportProps},
    {"TQRPQuickrep",      &kVisual,         &MakeObject<TQuickRep>, kReportProps},
    {"TQRCompositeReport", nullptr,         &MakeObject<streaming::Component>, {}},
};
// clang-format on

constexpr auto kCatalogue = [] {
  std::array<const ClassInfo*, std::size(kClasses)> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = &kClasses[i];
  return all;
}();

}  // namespace

const ClassInfo kPrintableClass{"TQRPrintable", &kVisual, nullptr, kPrintableProps};

std::span<const std::string_view> EnumNames(TQRUnit) { return kUnitNames; }
std::span<const std::string_view> EnumNames(TQRBandType) { return kBandTypeNames; }
std::span<const std::string_view> EnumNames(TQRShapeType) { return kShapeNames; }
std::span<const std::string_view> EnumNames(TPrinterOrientation) { return kOrientationNames; }
std::span<const std::string_view> EnumNames(TQRSysDataType) { return kSysDataNames; }

bool FromValue(const streaming::Value& value, TEnumName& out, streaming::LoadContext&, std::string& error) {
  if (value.kind != streaming::ValueKind::Identifier) {
    error = "'" + value.text + "' is not a name";
    return false;
  }
  out.name = value.text;
  return true;
}

std::optional<TQRSysDataType> TQRSysData::DataType() const {
  const int index = streaming::FindName(kSysDataNames, Data.name);
  if (index < 0) return std::nullopt;
  return static_cast<TQRSysDataType>(index);
}

void TQRPrintable::WriteProperties(StoredWriter& out) const {
  out.Int("Left", Left);
  out.Int("Top", Top);
  out.Int("Width", Width);
  out.Int("Height", Height);
  out.Bool("Enabled", Enabled, "True");
  out.Color("Color", Color, ColorDefault());
  out.Color("Frame.Color", Frame.Color, "clBlack");
  out.Bool("Frame.DrawBottom", Frame.DrawBottom, FrameSideDefault());
  out.Bool("Frame.DrawLeft", Frame.DrawLeft, FrameSideDefault());
  out.Bool("Frame.DrawRight", Frame.DrawRight, FrameSideDefault());
  out.Bool("Frame.DrawTop", Frame.DrawTop, FrameSideDefault());
  out.Ident("Frame.Style", graphics::PenStyleName(Frame.Style), "psSolid");
  out.Int("Frame.Width", Frame.Width, "1");
}

const TFont& TQRVisual::EffectiveFont() const {
  if (ParentFont)
    if (const auto* owner = dynamic_cast<const TQRVisual*>(parent())) return owner->EffectiveFont();
  return Font;
}

std::vector<const TQRPrintable*> TQRCustomBand::Controls() const {
  std::vector<const TQRPrintable*> controls;
  for (const auto& child : children())
    if (const auto* control = dynamic_cast<const TQRPrintable*>(child.get())) controls.push_back(control);
  return controls;
}

double TQRPage::Native(Index index) const {
  return static_cast<std::size_t>(index) < Values.size() ? Values[index] : 0.0;
}

std::vector<const TQRCustomBand*> TQuickAbstractRep::BandList() const {
  std::vector<const TQRCustomBand*> bands;
  for (const auto& child : children())
    if (const auto* band = dynamic_cast<const TQRCustomBand*>(child.get())) bands.push_back(band);
  return bands;
}

std::span<const ClassInfo* const> QuickReportClasses() { return kCatalogue; }

bool IsQuickReportBandClass(std::string_view name) {
  const ClassInfo* cls = FindQuickReportClass(name);
  return cls && cls->InheritsFrom(kCustomBand);
}

const ClassInfo* FindQuickReportClass(std::string_view name) {
  for (const ClassInfo& c : kClasses)
    if (streaming::EqualsNoCase(c.name, name)) return &c;
  return nullptr;
}

}  // namespace vexa::reports
