// The string operations of the steps: replace-all scans, the lenient item split, positions and padding.
#include "vexa/engine/string_ops.h"

#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {

using rtl::Trim;

namespace {

std::string ReplaceScan(std::string_view text, std::string_view search, std::string_view repl, bool ignoreCase) {
  std::string result(text);
  if (search.empty()) return result;
  std::size_t start = 0;
  while (start < result.size()) {
    std::size_t p = ignoreCase ? rtl::FindUpper(result, search, start) : result.find(search, start);
    if (p == std::string::npos) break;
    result.replace(p, search.size(), repl);
    start = p + repl.size();
  }
  return result;
}

}  // namespace

std::string StrTran(std::string_view s, std::string_view search, std::string_view repl) {
  return ReplaceScan(s, search, repl, false);
}

std::string StrTran_CASE_INSENS(std::string_view s, std::string_view search, std::string_view repl) {
  return ReplaceScan(s, search, repl, true);
}

std::string StrTran_Call(std::string_view s, std::string_view search, std::string_view repl) {
  return StrTran(s, search, repl);
}

std::string Replace_All(std::string_view s, std::string_view search, std::string_view repl) {
  return StrTran(s, search, repl);
}

std::vector<std::string> SplitDelimitedNonStrict(std::string_view text, char delimiter) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::vector<std::string> items;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && blank(text[i])) ++i;
  while (i < n) {
    std::string item;
    if (text[i] == '"') {
      for (++i; i < n; ++i) {
        if (text[i] != '"') {
          item += text[i];
        } else if (i + 1 < n && text[i + 1] == '"') {
          item += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      while (i < n && !blank(text[i]) && text[i] != delimiter) item += text[i++];
    }
    items.push_back(std::move(item));
    while (i < n && blank(text[i])) ++i;
    if (i < n && text[i] == delimiter) {
      if (i + 1 == n) items.emplace_back();
      for (++i; i < n && blank(text[i]);) ++i;
    }
  }
  return items;
}

std::size_t LastPos(std::string_view sub, std::string_view text) {
  if (sub.empty() || text.size() < sub.size()) return 0;
  for (std::size_t p = text.size() - sub.size() + 1; p >= 1; --p)
    if (text.substr(p - 1, sub.size()) == sub) return p;
  return 0;
}

std::string Add_Backslash(std::string_view path) { return rtl::IncludeTrailingSeparator(path); }

std::string Right_Str(std::string_view text, std::size_t n) {
  if (n >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - n));
}

std::string Pad_Left(std::string_view text, std::size_t width, char fill) {
  if (text.size() < width) return std::string(width - text.size(), fill) + std::string(text);
  return std::string(text.substr(0, width));
}

std::string Value_If_Not_Blank(std::string_view text) { return Trim(text).empty() ? std::string() : std::string(text); }

}  // namespace vexa::engine
