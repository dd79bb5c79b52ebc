// Pascal source read lexically: which bytes are code and which lie in a
// comment or a quoted string, so that keywords and separators are looked for
// in code only. Compiler directives ("{$...}", "(*$...*)") are comments to
// the lexer. Work on the whole text (lines joined with their line breaks), so
// that a comment over several lines is seen whole; a comment or string left
// open runs to the end of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

// True when `text` holds nothing but blanks and comments closed within it: no
// code, string or directive. What follows a statement or a clause on its line
// may stay behind a "//" or in an old clause only when it is so.
bool OnlyClosedComments(std::string_view text);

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


// ---- Tokens -------------------------------------------------------------

// Word: a name or keyword, "&name" included (an escaped name is no keyword).
// Number: 123, 1.5e3, $FF and the character codes #13, #$0D. Symbol: one
// byte, or one of := .. <= >= <>. String: a quoted string. Comment and
// Directive: as the scanner finds them. Blanks and line breaks are no token.
enum class TokenKind : std::uint8_t { Word, Number, Symbol, String, Comment, Directive };

struct Token {
  TokenKind kind = TokenKind::Symbol;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool closed = true;  // false for a comment, directive or string left open
};

// The tokens of a text, in order. Keeps a view of the text, which must
// outlive it.
class Tokens {
 public:
  explicit Tokens(std::string_view text);

  std::size_t size() const { return tokens_.size(); }
  const Token& operator[](std::size_t i) const { return tokens_[i]; }
  std::string_view text() const { return text_; }
  std::string_view Text(std::size_t i) const;

  // A word equal to `keyword` ignoring case (a-z) and not escaped with "&";
  // false past the end.
  bool IsWord(std::size_t i, std::string_view keyword) const;
  bool IsSymbol(std::size_t i, std::string_view symbol) const;
  // Code is every token but comments and directives.
  bool IsCode(std::size_t i) const;
  // The first code token after `i` (size() when none); the last before `i`
  // (npos when none).
  std::size_t NextCode(std::size_t i) const;
  std::size_t PrevCode(std::size_t i) const;
  // The first token that ends after `pos`; size() when none.
  std::size_t IndexAt(std::size_t pos) const;

 private:
  std::string_view text_;
  std::vector<Token> tokens_;
};

// ---- Conditional directives ---------------------------------------------

// IF, IFDEF, IFNDEF and IFOPT open a conditional; ELSEIF and ELSE start a
// branch; ENDIF and IFEND close it. Any other directive is Other. Takes the
// directive's text with its delimiters.
enum class DirectiveKind : std::uint8_t { If, ElseIf, Else, EndIf, Other };
DirectiveKind KindOfDirective(std::string_view directive);

// One conditional by the token indexes of its directives.
struct Conditional {
  std::size_t open = 0;
  std::vector<std::size_t> elses;            // ELSEIF and ELSE, in order
  std::size_t close = std::string_view::npos;   // npos when never closed
  std::size_t parent = std::string_view::npos;  // the one it stands in; npos at top level
};

// The conditionals of a text, paired as the compiler pairs them.
class Conditionals {
 public:
  explicit Conditionals(const Tokens& tokens);

  const std::vector<Conditional>& all() const { return all_; }  // in order of opening
  // ELSE, ELSEIF and ENDIF directives that close or continue nothing.
  const std::vector<std::size_t>& stray() const { return stray_; }

  // Where a token stands: the innermost conditional holding it (npos at top
  // level) and the branch (0 the first). A conditional's own directives stand
  // where the conditional stands.
  struct Place {
    std::size_t conditional = std::string_view::npos;
    std::size_t branch = 0;
  };
  Place PlaceOf(std::size_t token) const { return token < places_.size() ? places_[token] : Place{}; }
  std::size_t BranchCount(std::size_t conditional) const { return all_[conditional].elses.size() + 1; }
  // True when the token is a directive of a conditional (not a stray one).
  bool IsConditionalDirective(std::size_t token) const { return OwnerOf(token) != std::string_view::npos; }
  // The conditional whose directive (opening, ELSEIF, ELSE or closing) the
  // token is; npos for any other token.
  std::size_t OwnerOf(std::size_t token) const {
    return token < owner_.size() ? owner_[token] : std::string_view::npos;
  }

 private:
  std::vector<Conditional> all_;
  std::vector<std::size_t> stray_;
  std::vector<Place> places_;
  std::vector<std::size_t> owner_;  // per token: the conditional it is a directive of, or npos
};

// The tokens the compiler reads for one choice of the conditions, in order:
// `pick(c)` is the branch taken of conditional `c`, from 0 to
// BranchCount(c) - 1, or BranchCount(c) for none. The directives of the
// conditionals are left out.
std::vector<std::size_t> ActiveTokens(const Tokens& tokens, const Conditionals& conditionals,
                                      const std::function<std::size_t(std::size_t)>& pick);

// The conditional that token `token` opens; npos when it opens none.
std::size_t ConditionalOpenedAt(const Conditionals& conditionals, std::size_t token);

// Widens the token run [first, last] until it holds whole, from its opening
// directive to its ENDIF, every conditional it holds a directive of. False
// when one of them is never closed (the run is then left part-widened).
bool TakeConditionalsWhole(const Conditionals& conditionals, std::size_t& first, std::size_t& last);

// ---- Blocks -------------------------------------------------------------

// The blocks that "end" closes: begin, case (not a record's variant part),
// try, asm (its body is not read), record (not a generic constraint), and
// the bodies of types declared as class, object, interface or dispinterface
// after "=" (or "= packed"), a forward declaration ("= class;",
// "= class(TBase);") and "class of" excepted.
struct Block {
  std::size_t open = 0;                        // token index of the opening word
  std::size_t close = std::string_view::npos;  // of its "end"; npos when unclosed
};

struct Blocks {
  std::vector<Block> blocks;         // in order of opening
  std::vector<std::size_t> strayEnds;  // "end" with no block open
  // The "end" of the block opened at `open`; npos when none opens there or it
  // is not closed.
  std::size_t CloseOf(std::size_t open) const;
};

// Every token read in a row, all branches of every conditional.
Blocks MatchBlocks(const Tokens& tokens);
// Only the tokens listed, in ascending order (say, ActiveTokens).
Blocks MatchBlocks(const Tokens& tokens, const std::vector<std::size_t>& indexes);

// ---- Declarations -------------------------------------------------------

// A type named in code: "TEdit", or "Vcl.StdCtrls.TEdit" with its unit. The
// token indexes of its first word and of its last, the type's own name.
struct TypeName {
  std::size_t first = 0;
  std::size_t last = 0;
};
// The dotted name that starts at token `i`; nullopt when no word stands there.
std::optional<TypeName> ReadTypeName(const Tokens& tokens, std::size_t i);

// A class declared in code, "TForm1 = class(TForm)", with blanks, comments
// and line breaks anywhere between its tokens: a class whose body "end"
// closes (see MatchBlocks), so neither "= class;", "= class(TBase);" nor
// "class of".
struct ClassHeader {
  std::size_t name = 0;                        // token index of the class's name
  std::size_t open = 0;                        // of "class", which opens the body
  std::size_t last = 0;                        // of the header's last token: ")" of the parents, else "class" or its last word
  std::size_t close = std::string_view::npos;  // of the body's "end"; npos when unclosed
  std::vector<TypeName> parents;               // as written, the parent class first
};
// The classes of a text in order, their bodies as `blocks` matched them.
std::vector<ClassHeader> ClassHeaders(const Tokens& tokens, const Blocks& blocks);

// "A, B: Vcl.StdCtrls.TEdit;": names separated by ",", then ":", a type name
// and ";", comments free between them.
struct FieldDeclaration {
  std::vector<std::size_t> names;  // token indexes, in order
  TypeName type;
  std::size_t semicolon = 0;
};
// The declaration whose first name is token `i`; nullopt when the code there
// is none.
std::optional<FieldDeclaration> ReadFieldDeclaration(const Tokens& tokens, std::size_t i);
// Every such declaration in the code of the text, in order: fields,
// variables, parameters followed by ";" (and a case label of that shape).
std::vector<FieldDeclaration> FieldDeclarations(const Tokens& tokens);

// Where whole lines may go right after token `i`: the position of the first
// line break after it that lies outside every comment, when only blanks and
// closed comments stand between (the text's end counts as one); npos when
// code, or a comment or string left open, comes first.
std::size_t LineEndAfter(const Tokens& tokens, std::size_t i);

}  // namespace vexa::engine::pascal
