// Reads a Pascal unit into the tokens that the structure check judges.
#include "pascal_tokens.h"

namespace vexa::pascal_check {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Bytes of 128 and above belong to names written in UTF-8.
bool IsWordStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view FirstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return text.substr(0, end);
}

// The key of an "{$IF}" expression: upper-cased with its blanks made single;
// "Defined(X)" is the condition X itself, "not Defined(X)" that condition negated.
void ExpressionKey(std::string_view expression, Token& token) {
  std::string key;
  std::string compact;
  for (const char c : Upper(expression)) {
    if (IsBlank(c)) {
      if (!key.empty() && key.back() != ' ') key += ' ';
      continue;
    }
    key += c;
    compact += c;
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  for (const bool negated : {false, true}) {
    const std::string_view prefix = negated ? "NOTDEFINED(" : "DEFINED(";
    if (compact.size() > prefix.size() + 1 && compact.starts_with(prefix) && compact.back() == ')') {
      const std::string name = compact.substr(prefix.size(), compact.size() - prefix.size() - 1);
      bool plain = IsWordStart(name[0]);
      for (const char c : name) plain = plain && IsWordChar(c);
      if (plain) {
        token.key = name;
        token.negated = negated;
        return;
      }
    }
  }
  token.key = key;
}

// A directive's name and its part in conditional compilation; `body` is what
// follows the "$".
Token Directive(std::string_view body, int line) {
  Token token{.kind = TokenKind::Directive, .line = line};
  std::size_t end = 0;
  while (end < body.size() && IsWordChar(body[end])) ++end;
  token.text = Upper(body.substr(0, end));
  const std::string_view rest = Trimmed(body.substr(end));
  const std::string& name = token.text;
  if (name == "IF" || name == "ELSEIF") {
    token.conditional = name == "IF" ? Conditional::If : Conditional::ElseIf;
    ExpressionKey(rest, token);
  } else if (name == "IFDEF" || name == "IFNDEF") {
    token.conditional = Conditional::If;
    token.key = Upper(FirstWord(rest));
    token.negated = name == "IFNDEF";
  } else if (name == "IFOPT") {
    token.conditional = Conditional::If;
    token.key = "IFOPT " + Upper(FirstWord(rest));
  } else if (name == "ELSE") {
    token.conditional = Conditional::Else;
  } else if (name == "ENDIF" || name == "IFEND") {
    token.conditional = Conditional::End;
  }
  return token;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::vector<Token> Read() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (IsBlank(c)) {
        MoveTo(pos_ + 1);
      } else if (c == '{') {
        Comment(pos_ + 1, "}");
      } else if (c == '(' && At(pos_ + 1) == '*') {
        Comment(pos_ + 2, "*)");
      } else if (c == '}' || (c == '*' && At(pos_ + 1) == ')')) {
        // Only the end of a comment that is not there: never code.
        Add(TokenKind::Broken, std::string(c == '}' ? "}" : "*)") + " outside a comment", pos_ + (c == '}' ? 1 : 2));
      } else if (c == '/' && At(pos_ + 1) == '/') {
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
        MoveTo(end);
      } else if (c == '\'') {
        QuotedString();
      } else if (c == '#' && (IsDigit(At(pos_ + 1)) || (At(pos_ + 1) == '$' && IsHexDigit(At(pos_ + 2))))) {
        const bool hex = At(pos_ + 1) == '$';
        std::size_t end = pos_ + 2;
        while (hex ? IsHexDigit(At(end)) : IsDigit(At(end))) ++end;
        Add(TokenKind::String, "", end);
      } else if (IsWordStart(c) || (c == '&' && IsWordStart(At(pos_ + 1)))) {
        const bool escaped = c == '&';
        std::size_t end = pos_ + (escaped ? 1 : 0);
        const std::size_t begin = end;
        while (IsWordChar(At(end))) ++end;
        tokens_.push_back({.kind = TokenKind::Word,
                           .text = Upper(text_.substr(begin, end - begin)),
                           .spelling = std::string(text_.substr(begin, end - begin)),
                           .line = line_,
                           .escaped = escaped});
        MoveTo(end);
      } else if (IsDigit(c)) {
        Number();
      } else if ((c == '$' && IsHexDigit(At(pos_ + 1))) || ((c == '%' || c == '&') && IsDigit(At(pos_ + 1)))) {
        const bool hex = c == '$';
        std::size_t end = pos_ + 1;
        while (hex ? IsHexDigit(At(end)) : IsDigit(At(end))) ++end;
        Add(TokenKind::Number, "", end);
      } else if ((c == '.' && At(pos_ + 1) == '.') || (c == ':' && At(pos_ + 1) == '=')) {
        Add(TokenKind::Symbol, std::string(text_.substr(pos_, 2)), pos_ + 2);
      } else {
        Add(TokenKind::Symbol, std::string(1, c), pos_ + 1);
      }
    }
    return std::move(tokens_);
  }

 private:
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  // Moves on to `end`, counting the line breaks passed (CR LF, LF or a lone CR).
  void MoveTo(std::size_t end) {
    for (; pos_ < end; ++pos_)
      if (text_[pos_] == '\n' || (text_[pos_] == '\r' && At(pos_ + 1) != '\n')) ++line_;
  }

  void Add(TokenKind kind, std::string text, std::size_t end) {
    tokens_.push_back({.kind = kind, .text = std::move(text), .line = line_});
    MoveTo(end);
  }

  // A comment whose text starts at `body` and ends with `close`; a directive
  // when its text starts with "$".
  void Comment(std::size_t body, std::string_view close) {
    const std::size_t end = text_.find(close, body);
    if (end == std::string_view::npos) {
      Add(TokenKind::Broken, "comment not closed", text_.size());
      return;
    }
    if (At(body) == '$') tokens_.push_back(Directive(text_.substr(body + 1, end - body - 1), line_));
    MoveTo(end + close.size());
  }

  // A quoted string, its quotes doubled inside; it ends on its own line.
  void QuotedString() {
    for (std::size_t i = pos_ + 1; i < text_.size(); ++i) {
      if (text_[i] == '\r' || text_[i] == '\n') break;
      if (text_[i] != '\'') continue;
      if (At(i + 1) == '\'') {
        ++i;
        continue;
      }
      Add(TokenKind::String, "", i + 1);
      return;
    }
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    Add(TokenKind::Broken, "string not closed", end);
  }

  // Digits, a fraction only when a digit follows the point (so "1..9" is a
  // range), an exponent.
  void Number() {
    std::size_t end = pos_;
    while (IsDigit(At(end))) ++end;
    if (At(end) == '.' && IsDigit(At(end + 1))) {
      ++end;
      while (IsDigit(At(end))) ++end;
    }
    if ((At(end) == 'e' || At(end) == 'E') &&
        (IsDigit(At(end + 1)) || ((At(end + 1) == '+' || At(end + 1) == '-') && IsDigit(At(end + 2))))) {
      end += 2;
      while (IsDigit(At(end))) ++end;
    }
    Add(TokenKind::Number, "", end);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> ReadTokens(std::string_view text) { return Reader(text).Read(); }

}  // namespace vexa::pascal_check
