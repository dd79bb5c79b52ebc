// A C++ unit's lines with their comments and literals blanked.
#include "vexa/engine/unit_code.h"

#include <algorithm>

namespace vexa::engine {

namespace {

void Blank(std::string& code, std::size_t from, std::size_t to) {
  std::fill(code.begin() + static_cast<std::ptrdiff_t>(from), code.begin() + static_cast<std::ptrdiff_t>(to), ' ');
}

}  // namespace

std::string UnitCodeLines::Next(std::string_view line) {
  std::string code(line);
  const std::size_t n = line.size();
  std::size_t k = 0;
  if (inComment_) {
    const std::size_t close = line.find("*/");
    if (close == std::string_view::npos) {
      Blank(code, 0, n);
      return code;
    }
    inComment_ = false;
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
      if (close == std::string_view::npos) inComment_ = true;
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
