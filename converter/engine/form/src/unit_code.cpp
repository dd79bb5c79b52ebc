// A unit's lines with their comments and strings blanked, read as Pascal or as C++.
#include "vexa/engine/unit_code.h"

#include <algorithm>

#include "vexa/engine/pascal_text.h"

namespace vexa::engine {

namespace {

void Blank(std::string& code, std::size_t from, std::size_t to) {
  std::fill(code.begin() + static_cast<std::ptrdiff_t>(from), code.begin() + static_cast<std::ptrdiff_t>(to), ' ');
}

}  // namespace

std::string UnitCodeLines::Next(std::string_view line) { return delphi_ ? NextPascal(line) : NextCpp(line); }

std::string UnitCodeLines::NextPascal(std::string_view line) {
  // The line read after the opener of what the last line left open scans as
  // it would in the whole text.
  const std::string text = open_ + std::string(line);
  const std::size_t skip = open_.size();
  open_.clear();
  std::string code(line);
  pascal::Scanner scanner(text);
  pascal::Span span;
  while (scanner.Next(span)) {
    if (span.region == pascal::Region::Code) continue;
    Blank(code, std::max(span.begin, skip) - skip, span.end - skip);
    if (!span.closed) {
      const char first = text[span.begin];
      open_ = first == '{' ? "{" : first == '(' ? "(*" : "'";
    }
  }
  return code;
}

std::string UnitCodeLines::NextCpp(std::string_view line) {
  std::string code(line);
  const std::size_t n = line.size();
  std::size_t k = 0;
  if (!open_.empty()) {
    const std::size_t close = line.find("*/");
    if (close == std::string_view::npos) {
      Blank(code, 0, n);
      return code;
    }
    open_.clear();
    k = close + 2;
    Blank(code, 0, k);
  }
  while (k < n) {
    const char c = line[k];
    const char next = k + 1 < n ? line[k + 1] : '\0';
    std::size_t end = k + 1;
    if (c == '/' && next == '/') {
      end = n;
    } else if (c == '/' && next == '*') {
      const std::size_t close = line.find("*/", k + 2);
      if (close == std::string_view::npos) open_ = "/*";
      end = close == std::string_view::npos ? n : close + 2;
    } else if (c == '"' || c == '\'') {
      // A backslash escapes the byte after it.
      while (end < n && line[end] != c) end += line[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, n);
    } else {
      ++k;
      continue;
    }
    Blank(code, k, end);
    k = end;
  }
  return code;
}

}  // namespace vexa::engine
