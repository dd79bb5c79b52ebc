// The Pascal text scanner: code, comment and string spans, keywords and separators found in code only.
#include "vexa/engine/pascal_text.h"

#include "pascal_bytes.h"

#include <algorithm>

namespace vexa::engine::pascal {
namespace {

using detail::IsWordByte;
using detail::SameWord;

// Calls `visit` with each span that may hold a match at or after `from`, in
// order, until it returns true.
template <typename Visit>
void ForEachSpanFrom(std::string_view text, std::size_t from, Visit visit) {
  // Each call rescans from the start of the text, because a span depends on everything before it.
  // A span that straddles `from` is still visited.
  Scanner scanner(text);
  Span span;
  while (scanner.Next(span)) {
    if (span.end <= from) continue;
    if (visit(span)) return;
  }
}

}  // namespace

// Yields the next span from pos_: a comment ("{ }", "(* *)", "//"), a string or code. An unclosed
// comment or string runs to the end with closed false. A "//" comment stops before its line break,
// which goes to the next code span.
bool Scanner::Next(Span& span) {
  const std::size_t n = text_.size();
  if (pos_ >= n) return false;
  const std::size_t start = pos_;
  auto at = [&](std::size_t k) { return k < n ? text_[k] : '\0'; };
  auto closeAt = [&](std::string_view closer, std::size_t searchFrom) {
    // The min keeps the search start within the text.
    const std::size_t close = text_.find(closer, std::min(searchFrom, n));
    span.closed = close != std::string_view::npos;
    pos_ = span.closed ? close + closer.size() : n;
  };
  span = Span{.begin = start};
  const char c = text_[start];
  if (c == '{') {
    span.region = Region::Comment;
    span.directive = at(start + 1) == '$';
    closeAt("}", start + 1);
  } else if (c == '(' && at(start + 1) == '*') {
    span.region = Region::Comment;
    span.directive = at(start + 2) == '$';
    // The search starts after "(*", so "(*)" does not close itself.
    closeAt("*)", start + 2);
  } else if (c == '/' && at(start + 1) == '/') {
    span.region = Region::Comment;
    pos_ = std::min(text_.find_first_of("\r\n", start), n);
  } else if (c == '\'') {
    // A doubled quote inside stands for one.
    span.region = Region::String;
    span.closed = false;
    std::size_t k = start + 1;
    while (k < n) {
      if (text_[k] != '\'') {
        ++k;
      } else if (at(k + 1) == '\'') {
        k += 2;
      } else {
        span.closed = true;
        ++k;
        break;
      }
    }
    pos_ = std::min(k, n);
  } else {
    // Code runs to the next byte that may open a comment or a string.
    std::size_t k = start;
    // A lone "(" or "/" stays in code; only "(*" and "//" end the span.
    while ((k = text_.find_first_of("{'(/", k)) != std::string_view::npos) {
      const char d = text_[k];
      if (d == '{' || d == '\'' || (d == '(' && at(k + 1) == '*') || (d == '/' && at(k + 1) == '/')) break;
      ++k;
    }
    pos_ = std::min(k, n);
  }
  span.end = pos_;
  return true;
}

// Spans cover the text without gaps, so the first span ending after pos is the one holding pos.
bool IsCode(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return false;
  bool code = false;
  ForEachSpanFrom(text, pos, [&](const Span& span) {
    code = span.region == Region::Code;
    return true;
  });
  return code;
}

// Finds the first whole word at or after `from`, in code only, that matches the keyword ignoring
// ASCII case. A word prefixed with "&", as in "&begin", is an escaped name and never matches.
std::size_t FindKeyword(std::string_view text, std::string_view keyword, std::size_t from) {
  std::size_t found = std::string_view::npos;
  if (keyword.empty()) return found;
  ForEachSpanFrom(text, from, [&](const Span& span) {
    if (span.region != Region::Code) return false;
    // A code span begins and ends next to a non-word byte (a delimiter or a
    // line break), so words are whole within it.
    std::size_t k = span.begin;
    while (k < span.end) {
      if (!IsWordByte(text[k])) {
        ++k;
        continue;
      }
      const std::size_t word = k;
      while (k < span.end && IsWordByte(text[k])) ++k;
      // A word that starts before `from` is skipped, even if it runs past it.
      if (word >= from && SameWord(text.substr(word, k - word), keyword) && (word == 0 || text[word - 1] != '&')) {
        found = word;
        return true;
      }
    }
    return false;
  });
  return found;
}

std::size_t FindCodeChar(std::string_view text, std::string_view chars, std::size_t from) {
  std::size_t found = std::string_view::npos;
  ForEachSpanFrom(text, from, [&](const Span& span) {
    if (span.region != Region::Code) return false;
    const std::size_t begin = std::max(span.begin, from);
    // Cutting the text at span.end keeps the match inside this code span.
    const std::size_t at = text.substr(0, span.end).find_first_of(chars, begin);
    if (at == std::string_view::npos) return false;
    found = at;
    return true;
  });
  return found;
}

// True for text holding only bytes up to 32 and closed comments that are not directives; empty
// text gives true.
bool OnlyClosedComments(std::string_view text) {
  Scanner scanner(text);
  Span span;
  while (scanner.Next(span)) {
    switch (span.region) {
      case Region::Comment:
        if (!span.closed || span.directive) return false;
        break;
      case Region::String:
        return false;
      case Region::Code:
        for (std::size_t k = span.begin; k < span.end; ++k)
          if (static_cast<unsigned char>(text[k]) > 32) return false;
        break;
    }
  }
  return true;
}

// Lines are joined with CRLF, and starts_ holds each line's offset; no lines give an empty text.
JoinedLines::JoinedLines(const std::vector<std::string>& lines) {
  starts_.reserve(lines.size());
  for (const auto& line : lines) {
    if (!starts_.empty()) text_ += "\r\n";
    starts_.push_back(text_.size());
    text_ += line;
  }
}

JoinedLines::Place JoinedLines::PlaceOf(std::size_t pos) const {
  if (starts_.empty()) return {};
  const auto next = std::upper_bound(starts_.begin(), starts_.end(), pos);
  const auto line = static_cast<std::size_t>(next - starts_.begin()) - 1;
  return {line, pos - starts_[line]};
}

}  // namespace vexa::engine::pascal
