// Pascal source read lexically: which bytes are code and which lie in a
// comment or a quoted string, so that keywords and separators are looked for
// in code only. Compiler directives ("{$...}", "(*$...*)") are comments to
// the lexer. Work on the whole text (lines joined with their line breaks), so
// that a comment over several lines is seen whole; a comment or string left
// open runs to the end of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::engine::pascal {

enum class Region : std::uint8_t { Code, Comment, String };

// A run of bytes [begin, end) of one region. A comment or string includes its
// delimiters; a "//" comment ends before the line break. `closed` is false
// for a comment or string that runs open to the end of the text; `directive`
// marks a comment that is a compiler directive.
struct Span {
  Region region = Region::Code;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool closed = true;
  bool directive = false;
};

// Walks a text from its start, span by span; consecutive code is one span.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  // The next span; false after the last one.
  bool Next(Span& span);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// True when the byte at `pos` is code: not in a comment or string (their
// delimiters included). False at or beyond the end of the text.
bool IsCode(std::string_view text, std::size_t pos);

// Position of the first occurrence at or after `from` of `keyword` as a whole
// word of code, ignoring case (a-z): no letter, digit, "_" or byte above 127
// right before or after it, and no "&" before it (that makes it a name).
// npos when there is none.
std::size_t FindKeyword(std::string_view text, std::string_view keyword, std::size_t from = 0);

// Position of the first byte at or after `from` that is code and one of
// `chars` (";", ",", ",;"); npos when there is none.
std::size_t FindCodeChar(std::string_view text, std::string_view chars, std::size_t from = 0);

// Lines joined with CR LF into one text, with the way back from a position of
// the text to its line and column.
class JoinedLines {
 public:
  explicit JoinedLines(const std::vector<std::string>& lines);
  const std::string& text() const { return text_; }
  struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
  };
  // A position on a line break gives that line and a column at or past its end.
  Place PlaceOf(std::size_t pos) const;

 private:
  std::string text_;
  std::vector<std::size_t> starts_;
};

}  // namespace vexa::engine::pascal
