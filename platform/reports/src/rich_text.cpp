// Plain lines to RTF, for the rich text a rich view carries.
#include "vexa/reports/rich_text.h"

#include <cmath>

#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::reports {
namespace {

void AppendUnicode(std::string& out, std::uint32_t cp) {
  const auto unit = [&](std::uint32_t u) {
    out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(u))) + "?";
  };
  if (cp > 0xFFFF) {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  } else {
    unit(cp);
  }
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\t') {
      out += "\\tab ";
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      std::uint32_t cp = 0;
      const std::size_t n = rtl::DecodeUtf8(text, i, cp);
      AppendUnicode(out, n ? cp : c);
      i += n ? n : 1;
    }
  }
}

}  // namespace

std::string RichTextFromLines(const std::vector<std::string>& lines, const TFont& font) {
  if (!lines.empty() && lines.front().starts_with("{\\rtf")) return rtl::JoinLines(lines);
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset" + std::to_string(font.Charset.value) + " ";
  AppendEscaped(out, font.Name);
  out += ";}}\r\n";
  const std::int32_t color = font.Color.value;
  const bool rgb = color >= 0 && color <= 0xFFFFFF;
  if (rgb)
    out += "{\\colortbl ;\\red" + std::to_string(color & 0xFF) + "\\green" + std::to_string((color >> 8) & 0xFF) +
           "\\blue" + std::to_string((color >> 16) & 0xFF) + ";}\r\n";
  const double points = std::abs(static_cast<double>(font.Height)) * 72.0 / 96.0;
  out += "\\pard\\f0\\fs" + std::to_string(std::lround(points * 2));
  if (font.Style.Has(TFontStyle::fsBold)) out += "\\b";
  if (font.Style.Has(TFontStyle::fsItalic)) out += "\\i";
  if (font.Style.Has(TFontStyle::fsUnderline)) out += "\\ul";
  if (font.Style.Has(TFontStyle::fsStrikeOut)) out += "\\strike";
  if (rgb) out += "\\cf1";
  out += " ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    AppendEscaped(out, lines[i]);
    out += i + 1 < lines.size() ? "\\par\r\n" : "";
  }
  out += "\\par\r\n}\r\n";
  return out;
}

}  // namespace vexa::reports
