#include "vexa/engine/class_renames.h"

#include "vexa/engine/form_text.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

namespace {

// The header form: "<old> *" replaced where the class name starts a word.
void RenameInHeader(const std::string& path, std::string_view oldClass, std::string_view newClass) {
  auto lines = rtl::ReadLines(path);
  if (!lines) return;
  const std::string needle = rtl::UpperAscii(std::string(oldClass) + " *");
  const std::string replacement = std::string(newClass) + " *";
  const bool drop = rtl::StartsWith(rtl::Trim(replacement), "VEXA_DELETE_ROW");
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

}  // namespace vexa::engine
