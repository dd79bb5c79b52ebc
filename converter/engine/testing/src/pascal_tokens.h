// The tokens of a Pascal unit as the structure check reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::pascal_check {

enum class TokenKind : std::uint8_t {
  Word,    // a name or a reserved word
  Symbol,  // one character, or ".." or ":="
  String,  // a quoted string or a character code
  Number,
  Directive,  // a compiler directive
  Broken,     // a comment or string left open; `text` says which
};

// What a compiler directive does to conditional compilation.
enum class Conditional : std::uint8_t { None, If, ElseIf, Else, End };

struct Token {
  TokenKind kind = TokenKind::Word;
  // A word upper-cased (a-z only), a symbol, a directive's name upper-cased,
  // the cause of a broken token; empty for strings and numbers.
  std::string text;
  std::string spelling;  // a word as written
  int line = 0;
  bool escaped = false;  // a word written with "&": never a reserved word
  // Directives: their part in conditional compilation, and for "If" and
  // "ElseIf" the key of the condition and whether it is tested negated.
  Conditional conditional = Conditional::None;
  std::string key;
  bool negated = false;
};

std::vector<Token> ReadTokens(std::string_view text);

}  // namespace vexa::pascal_check
