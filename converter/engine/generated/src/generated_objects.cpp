// Names, places and declarations of the objects the generating steps add.
#include "generated_objects.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "vexa/engine/delphi_unit.h"
#include "vexa/engine/run_services.h"
#include "vexa/engine/unit_classes.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine::detail {

using rtl::StringList;
using rtl::Trim;
using rtl::UpperAscii;

std::optional<long long> ParseInteger(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::size_t RootEndIndex(const StringList& lines, const FormScan& scan) {
  const std::size_t n = lines.size();
  if (scan.Root() < n && scan.IsObject(scan.Root()) && scan.ObjectEnd(scan.Root()) < n)
    return scan.ObjectEnd(scan.Root());
  for (std::size_t i = n; i-- > 0;)
    if (!Trim(lines[i]).empty()) return i;
  return 0;
}

std::string Quoted(std::string_view text) {
  std::string r;
  bool open = false;
  for (unsigned char c : text) {
    const bool printable = c >= 32 && c < 127;
    if (printable != open) {
      r += '\'';
      open = printable;
    }
    if (printable) {
      if (c == '\'') r += '\'';
      r += static_cast<char>(c);
    } else {
      r += '#' + std::to_string(c);
    }
  }
  if (open) r += '\'';
  return r.empty() ? "''" : r;
}

std::optional<FormString> ParseFormString(std::string_view value) {
  FormString r;
  std::size_t i = 0;
  if (value.empty()) return std::nullopt;
  while (i < value.size()) {
    if (value[i] == '\'') {
      for (++i;; ++i) {
        if (i >= value.size()) return std::nullopt;
        if (value[i] != '\'') {
          r.text += value[i];
        } else if (i + 1 < value.size() && value[i + 1] == '\'') {
          r.text += '\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else if (value[i] == '#') {
      ++i;
      const bool hex = i < value.size() && value[i] == '$';
      if (hex) ++i;
      std::size_t start = i;
      unsigned code = 0;
      for (; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        int digit = std::isdigit(c) ? c - '0' : (hex && std::isxdigit(c)) ? std::toupper(c) - 'A' + 10 : -1;
        if (digit < 0) break;
        if (code <= 0x10FFFF) code = code * (hex ? 16 : 10) + static_cast<unsigned>(digit);
      }
      if (i == start) return std::nullopt;
      r.wide = r.wide || code > 255;
      r.text += code > 255 ? '?' : static_cast<char>(code);
    } else {
      return std::nullopt;
    }
  }
  return r;
}

Layout LayoutOf(std::string_view target) {
  if (target == "XE2") return Layout::XE2;
  if (Ide_IsXE3OrLater(target)) return Layout::XE3;
  return Layout::Other;
}

std::string ClassTokenOf(std::string_view line) {
  std::size_t colon = line.rfind(':');
  if (colon == std::string_view::npos) return {};
  std::string rest = rtl::TrimLeft(line.substr(colon + 1));
  std::size_t end = 0;
  while (end < rest.size() && IsIdentifierChar(rest[end])) ++end;
  return rest.substr(0, end);
}

std::string WithObjectClass(std::string_view line, std::string_view newClass) {
  std::size_t colon = line.rfind(':');
  if (colon == std::string_view::npos) return std::string(line);
  std::size_t start = colon + 1;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  std::size_t end = start;
  while (end < line.size() && IsIdentifierChar(line[end])) ++end;
  return std::string(line.substr(0, start)) + std::string(newClass) + std::string(line.substr(end));
}

namespace {

// The "__published:" line of the form's class in a C++ header; without that
// class, the first IDE-managed section of the header's code.
std::optional<std::size_t> HeaderAnchor(const StringList& lines, std::string_view formClass) {
  if (!formClass.empty()) {
    FormClassWalk walk(formClass);
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (walk.Next(lines[i]) == FormClassWalk::Place::Anchor) return i;
  }
  UnitCodeLines code;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool published = rtl::Contains(UpperAscii(code.Next(lines[i])), "__PUBLISHED:");
    if (published && rtl::Contains(UpperAscii(Trim(lines[i])), "__PUBLISHED:\t// IDE-MANAGED COMPONENTS")) return i;
  }
  return std::nullopt;
}

// The name a declaration line declares: "Name: TClass;", "TClass *Name;".
std::string DeclaredName(const std::string& line, bool delphi) {
  if (delphi) return Trim(std::string_view(line).substr(0, line.find(':')));
  const std::size_t star = line.find('*');
  const std::string rest = star == std::string::npos ? line : line.substr(star + 1);
  return Trim(std::string_view(rest).substr(0, rest.find(';')));
}

}  // namespace

void DeclareInFormClass(EngineServices& services, const std::string& form, const std::string& unit,
                        std::string_view language, const StringList& delphiLines, const StringList& cppLines) {
  if (language != "D" && language != "C") return;
  const bool delphi = language == "D";
  auto lines = rtl::ReadLines(unit);
  if (!lines) return;
  const std::string formClass = RootClassOf(form);
  StringList block = delphi ? delphiLines : cppLines;
  block.emplace_back();
  if (delphi) {
    DelphiUnitText text(*lines);
    const pascal::ClassHeader* header = formClass.empty() ? nullptr : text.FindClass(formClass);
    if (header == nullptr) header = text.FirstClassDerivedFrom({"TForm", "TDataModule"});
    if (header != nullptr) {
      text.InsertLinesAfter(header->last, block);
      rtl::WriteLines(unit, text.Lines());
      return;
    }
  } else if (auto anchor = HeaderAnchor(*lines, formClass)) {
    lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(*anchor + 1), block.begin(), block.end());
    rtl::WriteLines(unit, *lines);
    return;
  }
  // No class in code to hold them: the unit stays as it is, and says so.
  std::string names;
  for (const std::string& line : delphi ? delphiLines : cppLines)
    names += (names.empty() ? "" : ", ") + DeclaredName(line, delphi);
  const std::string what = (formClass.empty() ? std::string("The class") : "The class " + formClass) +
                           " of the form " + rtl::PrintableName(form) + " is not declared in the code of " +
                           rtl::PrintableName(unit);
  services.log.Log_LineIndented(what + " : objects added to the form and not declared : " + names);
  services.messages.Show(what + ", so the objects the conversion added to the form are not declared in it: " + names,
                         "Warning", ui::MessageIcon::Warning);
}

}  // namespace vexa::engine::detail
