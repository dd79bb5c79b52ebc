// The units a Delphi program names with a path outside the top level of its folder, which the pass does not convert.
#include "vexa/app/dpr_units.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "vexa/engine/pascal_text.h"
#include "vexa/engine/utf16_text.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

namespace fs = std::filesystem;
namespace pascal = engine::pascal;

struct Token {
  enum class Kind { Word, String, Comma, Other } kind;
  std::string text;
};

bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || c == '_' || c == '.' || c == '&' || byte > 127;
}

// A quoted string as it stands in the source: its quotes taken off and each
// doubled quote made one.
std::string Unquoted(std::string_view quoted, bool closed) {
  if (!quoted.empty()) quoted.remove_prefix(1);
  if (closed && !quoted.empty()) quoted.remove_suffix(1);
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    out += quoted[i];
    if (quoted[i] == '\'' && i + 1 < quoted.size() && quoted[i + 1] == '\'') ++i;
  }
  return out;
}

// The tokens of the text between `begin` and `end`; comments are left out.
std::vector<Token> Tokens(const std::string& text, std::size_t begin, std::size_t end) {
  std::vector<Token> tokens;
  pascal::Scanner scanner(text);
  pascal::Span span;
  while (scanner.Next(span) && span.begin < end) {
    if (span.end <= begin || span.region == pascal::Region::Comment) continue;
    if (span.region == pascal::Region::String) {
      tokens.push_back({Token::Kind::String,
                        Unquoted(std::string_view(text).substr(span.begin, span.end - span.begin), span.closed)});
      continue;
    }
    const std::size_t last = std::min(span.end, end);
    for (std::size_t i = std::max(span.begin, begin); i < last;) {
      if (IsWordByte(text[i])) {
        std::size_t j = i;
        while (j < last && IsWordByte(text[j])) ++j;
        tokens.push_back({Token::Kind::Word, text.substr(i, j - i)});
        i = j;
      } else {
        if (text[i] == ',')
          tokens.push_back({Token::Kind::Comma, ","});
        else if (static_cast<unsigned char>(text[i]) > ' ')
          tokens.push_back({Token::Kind::Other, std::string(1, text[i])});
        ++i;
      }
    }
  }
  return tokens;
}

// Where the program's folder finds the unit: a path written for Windows, taken
// from that folder when relative.
fs::path Resolved(const std::string& written, const std::string& folder) {
  fs::path path(rtl::NormalizePath(written));
  if (!path.is_absolute()) path = fs::path(rtl::IncludeTrailingSeparator(folder)) / path;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

// The pass converts every unit at the top level of the folder, its name
// found ignoring case.
bool ConvertedByThePass(const fs::path& unit, const std::string& folder) {
  if (!rtl::SamePath(unit.parent_path().string(), folder)) return false;
  const std::optional<std::string> found =
      rtl::FindFileIgnoreCase(rtl::IncludeTrailingSeparator(folder) + unit.filename().string());
  std::error_code ec;
  return found && fs::is_regular_file(*found, ec);
}

}  // namespace

std::vector<DprUnit> UnitsOutsideTheFolder(const std::string& dprText, const std::string& folder) {
  const std::size_t uses = pascal::FindKeyword(dprText, "uses");
  if (uses == std::string::npos) return {};
  const std::size_t begin = uses + 4;
  const std::size_t end = std::min(pascal::FindCodeChar(dprText, ";", begin), dprText.size());
  const std::vector<Token> tokens = Tokens(dprText, begin, end);

  std::vector<DprUnit> outside;
  // Each item: Name [in 'path'].
  for (std::size_t i = 0; i < tokens.size();) {
    std::size_t next = i;
    while (next < tokens.size() && tokens[next].kind != Token::Kind::Comma) ++next;
    const bool withPath = next - i >= 3 && tokens[i].kind == Token::Kind::Word &&
                          tokens[i + 1].kind == Token::Kind::Word && rtl::EqualsIgnoreCase(tokens[i + 1].text, "in") &&
                          tokens[i + 2].kind == Token::Kind::String;
    if (withPath) {
      const fs::path unit = Resolved(tokens[i + 2].text, folder);
      if (!ConvertedByThePass(unit, folder)) {
        std::error_code ec;
        outside.push_back({tokens[i].text, tokens[i + 2].text, unit.string(), fs::exists(unit, ec)});
      }
    }
    i = next + 1;
  }
  return outside;
}

void Dpr_ReportUnitsNotConverted(engine::EngineServices& s, const std::string& sourceDpr, const std::string& copy) {
  std::optional<std::string> text;
  try {
    text = rtl::ReadFileBytes(copy);
  } catch (const rtl::FileError&) {
    return;  // its copy has reported it
  }
  if (!text || engine::IsUtf16Text(*text)) return;
  const std::vector<DprUnit> units = UnitsOutsideTheFolder(*text, rtl::ExtractFilePath(sourceDpr));
  if (units.empty()) return;
  const std::string program = rtl::PrintableName(sourceDpr);
  std::string listed;
  for (const DprUnit& u : units) {
    const std::string unit = rtl::PrintableName(u.name + " in '" + u.written + "' (" + u.resolved +
                                                (u.exists ? "" : ", no such file") + ")");
    s.log.Log_LineIndented("unit of the project neither converted nor copied : " + program + " : " + unit);
    listed += "\n  " + unit;
  }
  s.messages.Show("The project " + program +
                      " names units outside the top level of its folder, which is all a conversion reads: they "
                      "were neither converted nor copied, and the converted project still names them:" +
                      listed,
                  "Warning", ui::MessageIcon::Warning);
}

}  // namespace vexa::app
