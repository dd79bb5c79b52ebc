// Class renames in a unit or header: the declarations of fields follow the class a form step gave them.
#include "vexa/engine/class_renames.h"

#include "vexa/engine/form_text.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

namespace {

// Every occurrence of `oldText` (ignoring case, a-z) that starts a word
// becomes `newText`; a line that matched is dropped instead when `drop`.
void ReplaceAtWordStart(const std::string& path, std::string_view oldText, std::string_view newText, bool drop) {
  if (!MayContain(path, oldText)) return;
  auto lines = rtl::ReadLines(path);
  if (!lines) return;
  const std::string needle = rtl::UpperAscii(oldText);
  const std::string replacement(newText);
  rtl::StringList out;
  out.reserve(lines->size());
  bool matched = false;
  for (auto& line : *lines) {
    const std::string upper = rtl::UpperAscii(line);
    std::string result;
    std::size_t from = 0;
    bool hit = false;
    for (std::size_t p = upper.find(needle); p != std::string::npos; p = upper.find(needle, p + 1)) {
      if (p < from || (p > 0 && IsIdentifierChar(line[p - 1]))) continue;
      hit = true;
      result.append(line, from, p - from);
      result += replacement;
      from = p + needle.size();
    }
    if (!hit) {
      out.push_back(std::move(line));
      continue;
    }
    matched = true;
    if (drop) continue;
    result.append(line, from, std::string::npos);
    out.push_back(std::move(result));
  }
  if (matched) rtl::WriteLines(path, out);
}

// The header form: "<old> *" replaced where the class name starts a word.
void RenameInHeader(const std::string& path, std::string_view oldClass, std::string_view newClass) {
  const std::string replacement = std::string(newClass) + " *";
  ReplaceAtWordStart(path, std::string(oldClass) + " *", replacement,
                     rtl::StartsWith(rtl::Trim(replacement), "VEXA_DELETE_ROW"));
}

}  // namespace

void Src_RenameClass(const std::string& unit, std::string_view oldClass, std::string_view newClass) {
  if (oldClass.empty()) return;
  const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(unit));
  if (ext == ".PAS") {
    File_ReplaceText(unit, ": " + std::string(oldClass) + ";", ": " + std::string(newClass) + ";");
  } else if (ext == ".H") {
    RenameInHeader(unit, oldClass, newClass);
  }
}

void Src_RenameDeclaration(const std::string& unit, std::string_view name, std::string_view oldClass,
                           std::string_view newClass) {
  if (name.empty() || oldClass.empty()) return;
  const bool drop = rtl::StartsWith(rtl::Trim(newClass), "VEXA_DELETE_ROW");
  const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(unit));
  const std::string n(name), o(oldClass), c(newClass);
  if (ext == ".PAS") {
    ReplaceAtWordStart(unit, n + ": " + o + ";", n + ": " + c + ";", drop);
  } else if (ext == ".H") {
    ReplaceAtWordStart(unit, o + " *" + n + ";", c + " *" + n + ";", drop);
  }
}

}  // namespace vexa::engine
