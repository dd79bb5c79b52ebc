// The .fr3 save: value formats, the attributes of every element in the order
// FastReport writes them, and the document framing.
#include <cstdio>

#include "vexa/reports/fastreport.h"
#include "vexa/reports/fr3_format.h"
#include "vexa/reports/vcl_types.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::reports {

namespace {

// The characters XML 1.0 allows: tab, line feed, carriage return, and from
// the blank up, without the surrogates, U+FFFE and U+FFFF.
bool XmlCharacter(std::uint32_t cp) {
  if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
  return !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF && cp <= 0x10FFFF;
}

// Walks the text as UTF-8: `character` gets each character's bytes, or
// nothing for one XML cannot hold. A byte that starts no UTF-8 sequence is
// a Windows-1252 character, as 8-bit form text is.
template <class Character>
int ForEachXmlCharacter(std::string_view text, Character character) {
  int dropped = 0;
  std::string bytes;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    std::size_t n = rtl::DecodeUtf8(text, i, cp);
    // An encoded surrogate is one character, to be dropped.
    const bool surrogate = n == 3 && cp >= 0xD800 && cp <= 0xDFFF;
    if (n == 0 || (!rtl::IsValidUtf8Value(cp, n) && !surrogate)) {
      n = 1;
      cp = rtl::Windows1252CodePoint(static_cast<unsigned char>(text[i]));
      bytes.clear();
      rtl::AppendUtf8(bytes, cp);
    } else {
      bytes.assign(text.substr(i, n));
    }
    i += n;
    if (XmlCharacter(cp))
      character(cp, bytes);
    else
      ++dropped;
  }
  return dropped;
}

}  // namespace

int Fr3DroppedCharacters(std::string_view text) {
  return ForEachXmlCharacter(text, [](std::uint32_t, const std::string&) {});
}

std::string Fr3Escape(std::string_view text) {
  // "&quot;" is written as the quote it names.
  std::string plain;
  for (std::size_t at = 0; at < text.size();) {
    const bool entity = text.compare(at, 6, "&quot;") == 0;
    plain += entity ? '"' : text[at];
    at += entity ? 6 : 1;
  }
  std::string out;
  out.reserve(plain.size());
  ForEachXmlCharacter(plain, [&](std::uint32_t c, const std::string& bytes) {
    switch (c) {
      case '"':
        out += "&#34;";
        break;
      case '&':
        out += "&#38;";
        break;
      case '<':
        out += "&#60;";
        break;
      case '>':
        out += "&#62;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\n':
        out += "&#10;";
        break;
      default:
        out += bytes;
    }
  });
  return out;
}

std::string Fr3Float(double value) {
  if (value == 0) return "0";  // never "-0"
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::string Fr3PropData(std::string_view property, std::string_view bytes) {
  std::string stream;
  stream += static_cast<char>(property.size());
  stream += property;
  stream += '\x0A';
  const auto n = static_cast<std::uint32_t>(bytes.size());
  for (int shift = 0; shift < 32; shift += 8) stream += static_cast<char>((n >> shift) & 0xFF);
  stream += bytes;
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(stream.size() * 2);
  for (unsigned char c : stream) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

void Fr3Attributes::Text(std::string_view name, std::string_view value) {
  text_.append(" ").append(name).append("=\"").append(Fr3Escape(value)).append("\"");
}
void Fr3Attributes::String(std::string_view name, std::string_view value) {
  if (!value.empty()) Text(name, value);
}
void Fr3Attributes::Lines(std::string_view name, std::string_view text) {
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  Text(name, text);
}
void Fr3Attributes::Int(std::string_view name, std::int64_t value) { Text(name, std::to_string(value)); }
void Fr3Attributes::Float(std::string_view name, double value) { Text(name, Fr3Float(value)); }
void Fr3Attributes::Bool(std::string_view name, bool value) { Text(name, value ? "True" : "False"); }
void Fr3Attributes::Ident(std::string_view name, std::string_view value) { Text(name, value); }

namespace {

void WriteFrameTyp(Fr3Attributes& out) { out.Int("Frame.Typ", 0); }

void WriteDataBinding(Fr3Attributes& out, const std::string& field, const FrxDBDataset* dataSet) {
  out.String("DataField", field);
  if (dataSet) {
    out.String("DataSet", dataSet->Name);
    out.String("DataSetName", dataSet->UserName);
  }
}

void WriteFont(Fr3Attributes& out, const FrxFont& font) {
  const auto pitches = EnumNames(TFontPitch{});
  const auto qualities = EnumNames(TFontQuality{});
  out.Int("Font.Charset", font.Charset);
  out.Int("Font.Color", font.Color);
  out.Int("Font.Height", font.Height);
  out.String("Font.Name", font.Name);
  if (font.Orientation != 0) out.Int("Font.Orientation", font.Orientation);
  if (font.Pitch > 0 && font.Pitch < std::ssize(pitches)) out.Ident("Font.Pitch", pitches[font.Pitch]);
  out.Int("Font.Style", font.Style);
  if (font.Quality > 0 && font.Quality < std::ssize(qualities)) out.Ident("Font.Quality", qualities[font.Quality]);
}

}  // namespace

void FrxView::WriteBounds(Fr3Attributes& out) const {
  out.Bool("AllowVectorExport", true);
  out.Float("Left", Left);
  out.Float("Top", Top);
  out.Float("Width", Width);
  out.Float("Height", Height);
  if (!Visible) out.Bool("Visible", false);
}

void FrxMemoView::WriteAttributes(Fr3Attributes& out) const {
  WriteBounds(out);
  if (AutoWidth) out.Bool("AutoWidth", true);
  WriteDataBinding(out, DataField, DataSet);
  if (FillBackColor != kFrxNoColor) out.Int("Fill.BackColor", FillBackColor);
  if (!ParentFont) WriteFont(out, Font);
  WriteFrameTyp(out);
  if (HAlign == FrxHAlign::haRight) out.Ident("HAlign", "haRight");
  if (HAlign == FrxHAlign::haCenter) out.Ident("HAlign", "haCenter");
  if (!ParentFont) out.Bool("ParentFont", false);
  out.Lines("Text", Text);
}

void FrxRichView::WriteAttributes(Fr3Attributes& out) const {
  WriteBounds(out);
  WriteDataBinding(out, DataField, DataSet);
  if (FillBackColor != kFrxNoColor) out.Int("Fill.BackColor", FillBackColor);
  WriteFrameTyp(out);
  out.Int("GapX", 2);
  out.Int("GapY", 1);
  out.Text("PropData", Fr3PropData("RichEdit", RichText));
}

void FrxLineView::WriteAttributes(Fr3Attributes& out) const {
  WriteBounds(out);
  if (Color != kFrxNoColor) out.Int("Color", Color);
  if (FrameColor != 0) out.Int("Frame.Color", FrameColor);
  // The frame's sides as a set: left 1, top 4.
  out.Int("Frame.Typ", Direction == FrxLineDirection::Horizontal ? 4 : Direction == FrxLineDirection::Vertical ? 1 : 0);
  if (FrameWidth != 1) out.Float("Frame.Width", FrameWidth);
}

void FrxShapeView::WriteAttributes(Fr3Attributes& out) const {
  WriteBounds(out);
  if (FillBackColor != kFrxNoColor) out.Int("Fill.BackColor", FillBackColor);
  WriteFrameTyp(out);
  if (Shape == FrxShapeKind::skEllipse) out.Ident("Shape", "skEllipse");
  if (Shape == FrxShapeKind::skRoundRectangle) out.Ident("Shape", "skRoundRectangle");
}

void FrxPictureView::WriteAttributes(Fr3Attributes& out) const {
  WriteBounds(out);
  WriteFrameTyp(out);
  if (!PictureData.empty()) out.Text("Picture.PropData", Fr3PropData("Data", PictureData));
  out.Bool("HightQuality", false);
  out.Bool("Transparent", false);
  out.Int("TransparentColor", 16777215);
}

void FrxCheckBoxView::WriteAttributes(Fr3Attributes& out) const {
  WriteBounds(out);
  out.Int("CheckColor", 0);
  if (!Checked) out.Bool("Checked", false);
  out.Ident("CheckStyle", "csCross");
  WriteFrameTyp(out);
}

void FrxBarCodeView::WriteAttributes(Fr3Attributes& out) const {
  WriteBounds(out);
  out.Ident("BarType", BarType);
  WriteFrameTyp(out);
  out.Int("Rotation", 0);
  out.Bool("TestLine", false);
  out.String("Text", Text);
  out.Int("WideBarRatio", 2);
  out.Int("Zoom", 1);
  // Set by the view's constructor: Arial, 9 points at 96 pixels per inch.
  WriteFont(out, FrxFont{1, 0, -12, "Arial"});
  out.Int("ColorBar", 0);
}

void FrxBand::WriteAttributes(Fr3Attributes& out) const {
  out.Ident("FillType", "ftBrush");
  out.Int("FillGap.Top", 0);
  out.Int("FillGap.Left", 0);
  out.Int("FillGap.Bottom", 0);
  out.Int("FillGap.Right", 0);
  WriteFrameTyp(out);
  out.Float("Height", Height);
  out.Float("Left", Left);
  out.Float("Top", Top);
  out.Float("Width", Width);
  // The page footer class has no Child property.
  if (Child && Kind != FrxBandKind::PageFooter) out.String("Child", Child->Name());
  if (IsDataBand()) {
    out.Int("ColumnWidth", 0);
    out.Int("ColumnGap", 0);
    if (DataSet) {
      out.String("DataSet", DataSet->Name);
      out.String("DataSetName", DataSet->UserName);
    }
    out.Int("RowCount", 0);
  } else if (Kind == FrxBandKind::Child) {
    out.Int("ToNRows", 0);
    out.Ident("ToNRowsMode", "rmCount");
  }
}

void FrxReportPage::WriteAttributes(Fr3Attributes& out) const {
  if (Orientation == FrxOrientation::poLandscape) out.Ident("Orientation", "poLandscape");
  out.Float("PaperWidth", PaperWidth);
  out.Float("PaperHeight", PaperHeight);
  out.Int("PaperSize", PaperSize);
  out.Float("LeftMargin", LeftMargin);
  out.Float("RightMargin", RightMargin);
  out.Float("TopMargin", TopMargin);
  out.Float("BottomMargin", BottomMargin);
  out.Int("ColumnWidth", 0);
  out.Lines("ColumnPositions.Text", "");
  WriteFrameTyp(out);
  out.Int("MirrorMode", 0);
  out.Lines("HGuides.Text", "");
  out.Lines("VGuides.Text", "");
}

void FrxReport::WriteObject(const FrxObject& object, int depth, std::string& out) const {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  Fr3Attributes attributes;
  attributes.Text("Name", object.Name());
  object.WriteAttributes(attributes);
  const std::vector<const FrxObject*> children = object.Objects();
  out.append(indent).append("<").append(object.ClassName()).append(attributes.text());
  if (children.empty()) {
    out.append("/>\r\n");
    return;
  }
  out.append(">\r\n");
  for (const FrxObject* child : children) WriteObject(*child, depth + 1, out);
  out.append(indent).append("</").append(object.ClassName()).append(">\r\n");
}

std::string FrxReport::SaveToText() const {
  Fr3Attributes root;
  root.Text("Version", "6.7");
  root.Bool("DotMatrixReport", false);
  if (DoublePass) root.Bool("EngineOptions.DoublePass", true);
  root.Text("IniFile", "\\Software\\Fast Reports");
  root.Int("PreviewOptions.Buttons", 0x28FFF);
  root.Int("PreviewOptions.Zoom", 1);
  root.Text("PrintOptions.Printer", "Default");
  root.Int("PrintOptions.PrintOnSheet", 0);
  root.Float("ReportOptions.CreateDate", createDate_);
  root.Lines("ReportOptions.Description.Text", "");
  root.Float("ReportOptions.LastChange", lastChange_);
  root.Text("ScriptLanguage", "PascalScript");
  root.Lines("ScriptText.Text", "begin\r\n\r\nend.\r\n");

  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n";
  out.append("<TfrxReport").append(root.text());
  if (pages_.empty()) return out.append("/>\r\n");
  out.append(">\r\n");
  for (const auto& page : pages_) WriteObject(*page, 1, out);
  return out.append("</TfrxReport>\r\n");
}

void FrxReport::SaveToFile(const std::string& path) const { rtl::WriteFileBytes(path, SaveToText()); }

}  // namespace vexa::reports
