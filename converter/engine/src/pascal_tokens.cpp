// Pascal tokens: names, numbers, symbols, strings, comments and directives, cut from the scanner's spans.
#include "vexa/engine/pascal_text.h"

#include "pascal_bytes.h"

#include <algorithm>
#include <array>

namespace vexa::engine::pascal {
namespace {

using detail::IsDigit;
using detail::IsHexDigit;
using detail::IsWordByte;
using detail::SameWord;

// Every control byte counts as blank, as well as space.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Digits can't start a word, so "1a" cuts into the number 1 and the word a.
bool StartsWord(char c) { return IsWordByte(c) && !IsDigit(c); }

// The only two-byte symbols; every other symbol byte is a token of its own.
constexpr std::array<std::string_view, 5> kPairs = {":=", "..", "<=", ">=", "<>"};

// Cuts one code span into words, numbers and symbols.
void CutCode(std::string_view text, std::size_t begin, std::size_t end, std::vector<Token>& out) {
  // Past the span end, at() gives '\0', so no lookahead leaves the span.
  auto at = [&](std::size_t k) { return k < end ? text[k] : '\0'; };
  std::size_t k = begin;
  while (k < end) {
    const char c = text[k];
    if (IsBlank(c)) {
      ++k;
      continue;
    }
    Token token{.begin = k};
    // "&begin" becomes one Word token, "&" included.
    if (StartsWord(c) || (c == '&' && StartsWord(at(k + 1)))) {
      token.kind = TokenKind::Word;
      ++k;
      while (k < end && IsWordByte(text[k])) ++k;
    } else if (IsDigit(c)) {
      token.kind = TokenKind::Number;
      while (IsDigit(at(k))) ++k;
      // A fraction needs a digit after the point: "1..2" is a range.
      if (at(k) == '.' && IsDigit(at(k + 1))) {
        ++k;
        while (IsDigit(at(k))) ++k;
      }
      // Takes "1e5", "1E-3" and "2.5e+3". In "1e", the e is left to start a word.
      if ((at(k) == 'e' || at(k) == 'E') &&
          (IsDigit(at(k + 1)) || ((at(k + 1) == '+' || at(k + 1) == '-') && IsDigit(at(k + 2))))) {
        k += 2;
        while (IsDigit(at(k))) ++k;
      }
    } else if (c == '$' && IsHexDigit(at(k + 1))) {
      token.kind = TokenKind::Number;
      ++k;
      while (IsHexDigit(at(k))) ++k;
    } else if (c == '#' && (IsDigit(at(k + 1)) || (at(k + 1) == '$' && IsHexDigit(at(k + 2))))) {
      token.kind = TokenKind::Number;
      k += at(k + 1) == '$' ? 2 : 1;
      while (IsHexDigit(at(k))) ++k;
    } else {
      token.kind = TokenKind::Symbol;
      // Clipped to the span end, so a symbol on the last byte compares one byte.
      const std::string_view two = text.substr(k, std::min<std::size_t>(2, end - k));
      k += std::find(kPairs.begin(), kPairs.end(), two) != kPairs.end() ? 2 : 1;
    }
    token.end = k;
    out.push_back(token);
  }
}

}  // namespace

// Code spans are cut into tokens; each comment or string span becomes one token, with its closed
// flag kept. Tokens rise by begin and don't overlap, which IndexAt's search needs. Only a view of
// the text is kept.
Tokens::Tokens(std::string_view text) : text_(text) {
  Scanner scanner(text);
  Span span;
  while (scanner.Next(span)) {
    if (span.region == Region::Code) {
      CutCode(text, span.begin, span.end, tokens_);
      continue;
    }
    Token token{.begin = span.begin, .end = span.end, .closed = span.closed};
    token.kind = span.region == Region::String ? TokenKind::String
                 : span.directive              ? TokenKind::Directive
                                               : TokenKind::Comment;
    tokens_.push_back(token);
  }
}

// An index out of range gives an empty view.
std::string_view Tokens::Text(std::size_t i) const {
  if (i >= tokens_.size()) return {};
  return text_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin);
}

bool Tokens::IsWord(std::size_t i, std::string_view keyword) const {
  return i < tokens_.size() && tokens_[i].kind == TokenKind::Word && SameWord(Text(i), keyword);
}

bool Tokens::IsSymbol(std::size_t i, std::string_view symbol) const {
  // Compared exactly, case included.
  return i < tokens_.size() && tokens_[i].kind == TokenKind::Symbol && Text(i) == symbol;
}

// Strings count as code; only comments and directives don't.
bool Tokens::IsCode(std::size_t i) const {
  return i < tokens_.size() && tokens_[i].kind != TokenKind::Comment && tokens_[i].kind != TokenKind::Directive;
}

// Returns size() when none is left, whereas PrevCode returns npos. Both fail a "< size()" test.
std::size_t Tokens::NextCode(std::size_t i) const {
  std::size_t k = i + 1;
  while (k < tokens_.size() && !IsCode(k)) ++k;
  return std::min(k, tokens_.size());
}

std::size_t Tokens::PrevCode(std::size_t i) const {
  std::size_t k = std::min(i, tokens_.size());
  while (k > 0) {
    --k;
    if (IsCode(k)) return k;
  }
  return std::string_view::npos;
}

// Returns the first token ending after pos: the token holding pos, or the next one after a blank.
// With tokens [0,3) and [4,5), pos 3 gives 1; past every token it gives size().
std::size_t Tokens::IndexAt(std::size_t pos) const {
  const auto it = std::upper_bound(tokens_.begin(), tokens_.end(), pos,
                                   [](std::size_t p, const Token& t) { return p < t.end; });
  return static_cast<std::size_t>(it - tokens_.begin());
}

}  // namespace vexa::engine::pascal
