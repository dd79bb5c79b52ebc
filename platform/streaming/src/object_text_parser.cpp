// Parser of object text. A small lexer feeds a recursive-descent parser that
// follows the notation token by token, so line breaks and indentation carry no
// meaning, as for the class library's own reader; only the layout kept for
// the writer looks at lines.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "lexical.h"
#include "string_codes.h"
#include "vexa/streaming/object_text.h"

namespace vexa::streaming {
namespace {

constexpr std::uint32_t kMaxCharCode = 0x10FFFF;

struct Failure {
  int line;
  std::string message;
};

bool IsBlank(unsigned char c) { return c != 0 && c <= 32; }

// A name with its bytes above 127 written as hexadecimal codes, for messages.
std::string PrintableName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 128) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}
bool IsHexDigit(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::string DescribeChar(unsigned char c) {
  if (c > 32 && c < 127) return std::string("'") + static_cast<char>(c) + "'";
  return "#" + std::to_string(c);
}

enum class Tok { End, Ident, Integer, Float, String, Symbol };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // the literal; a symbol's single character
  std::size_t start = 0, end = 0;
  int line = 1;
  int indent = 0;  // leading blanks of the line the token starts on
  std::int64_t integer = 0;
  double number = 0;
  std::vector<std::uint32_t> units;  // String
};

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {
    for (char c : s_)
      if (c == '\n') ++eofLine_;
    if (!s_.empty() && s_.back() != '\n') ++eofLine_;
    if (eofLine_ == 0) eofLine_ = 1;
  }

  ParseResult Run() {
    ParseResult result;
    try {
      CheckNotBinary();
      if (s_.substr(0, 3) == "\xEF\xBB\xBF") {
        pos_ = 3;
        result.byteOrderMark = true;
      }
      Advance();
      if (tok_.kind == Tok::End) throw Failure{eofLine_, "no object in the text"};
      if (!IsObjectKeyword()) throw Failure{tok_.line, "expected object, inherited or inline, found " + Describe(tok_)};
      ParseObject(result.root, 1);
      if (tok_.kind != Tok::End) throw Failure{tok_.line, "text after the end of the root object: " + Describe(tok_)};
    } catch (const Failure& f) {
      result.root = ObjectNode{};
      result.error = ParseError{f.line, f.message};
    }
    return result;
  }

 private:
  void CheckNotBinary() {
    if (s_.size() >= 2 && ((s_[0] == '\xFF' && s_[1] == '\xFE') || (s_[0] == '\xFE' && s_[1] == '\xFF')))
      throw Failure{1, "UTF-16 text, not 8-bit object text"};
    if (!s_.empty() && s_[0] == '\xFF') throw Failure{1, "a binary form stream (resource header), not object text"};
    if (s_.substr(0, 4) == "TPF0") throw Failure{1, "a binary form stream (TPF0), not object text"};
  }

  // ---- lexer ----

  void NewLineAt(std::size_t newline) {
    ++line_;
    lineStart_ = newline + 1;
    lineIndent_ = -1;
  }

  void SkipBlanks() {
    while (pos_ < s_.size() && IsBlank(static_cast<unsigned char>(s_[pos_]))) {
      if (s_[pos_] == '\n') NewLineAt(pos_);
      ++pos_;
    }
  }

  // Counted once per line, so that long lines cost no more than short ones.
  int LineIndent() {
    if (lineIndent_ < 0) {
      std::size_t p = lineStart_;
      while (p < s_.size() && s_[p] == ' ') ++p;
      lineIndent_ = static_cast<int>(p - lineStart_);
    }
    return lineIndent_;
  }

  unsigned char At(std::size_t p) const { return p < s_.size() ? static_cast<unsigned char>(s_[p]) : 0; }

  void Advance() {
    SkipBlanks();
    tok_ = Token{};
    tok_.start = pos_;
    tok_.line = line_;
    tok_.indent = LineIndent();
    if (pos_ >= s_.size()) {
      tok_.line = eofLine_;
      tok_.end = pos_;
      return;
    }
    unsigned char c = At(pos_);
    if (IsIdentStart(c)) {
      LexIdent();
    } else if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(At(pos_ + 1)) || At(pos_ + 1) == '$'))) {
      LexNumber();
    } else if (c == '\'' || c == '#') {
      LexString();
    } else if (std::string_view("=:[](){}<>,+").find(static_cast<char>(c)) != std::string_view::npos) {
      tok_.kind = Tok::Symbol;
      tok_.text = std::string(1, static_cast<char>(c));
      ++pos_;
    } else {
      throw Failure{line_, "unexpected character " + DescribeChar(c)};
    }
    tok_.end = pos_;
  }

  void LexIdent() {
    tok_.kind = Tok::Ident;
    std::size_t b = pos_;
    while (IsIdentChar(At(pos_))) ++pos_;
    // Dotted names ("Font.Name", "DataModule1.Source1") are one token.
    while (At(pos_) == '.' && IsIdentStart(At(pos_ + 1))) {
      ++pos_;
      while (IsIdentChar(At(pos_))) ++pos_;
    }
    tok_.text = std::string(s_.substr(b, pos_ - b));
    if (!IsNameEncoding(tok_.text))
      throw Failure{line_, "the name '" + PrintableName(tok_.text) +
                               "' holds bytes that are neither UTF-8 nor Windows-1252 text"};
  }

  void LexNumber() {
    std::size_t b = pos_;
    bool negative = At(pos_) == '-';
    if (negative) ++pos_;
    if (At(pos_) == '$') {
      ++pos_;
      std::size_t digits = pos_;
      std::uint64_t v = 0;
      while (IsHexDigit(At(pos_))) {
        if (pos_ - digits >= 16)
          throw Failure{line_, "integer out of range: " + std::string(s_.substr(b, pos_ + 1 - b))};
        v = (v << 4) | static_cast<std::uint64_t>(HexValue(At(pos_)));
        ++pos_;
      }
      if (pos_ == digits) throw Failure{line_, "expected hex digits after '$'"};
      if (IsIdentChar(At(pos_))) throw Failure{line_, "bad number " + Word(b)};
      tok_.kind = Tok::Integer;
      // Hex literals wrap as the class library's do: $FFFFFFFFFFFFFFFF is -1.
      tok_.integer = static_cast<std::int64_t>(negative ? 0 - v : v);
      tok_.number = static_cast<double>(tok_.integer);
      tok_.text = std::string(s_.substr(b, pos_ - b));
      return;
    }
    const std::optional<DecimalNumber> number = ScanDecimalNumber(s_, pos_);
    if (!number) throw Failure{line_, "bad number " + Word(b)};
    const bool isFloat = number->isFloat;
    const std::size_t numberEnd = number->digits;
    pos_ = number->end;
    tok_.text = std::string(s_.substr(b, pos_ - b));
    const char* first = s_.data() + b;
    const char* last = s_.data() + numberEnd;
    if (isFloat) {
      tok_.kind = Tok::Float;
      auto [p, ec] = std::from_chars(first, last, tok_.number);
      if (ec != std::errc() || p != last) throw Failure{line_, "bad number " + Word(b)};
    } else {
      tok_.kind = Tok::Integer;
      auto [p, ec] = std::from_chars(first, last, tok_.integer);
      if (ec != std::errc() || p != last) throw Failure{line_, "integer out of range: " + tok_.text};
      tok_.number = static_cast<double>(tok_.integer);
    }
  }

  // The run of identifier-like characters at b, for messages.
  std::string Word(std::size_t b) const {
    std::size_t e = b;
    while (e < s_.size() && e - b < 40 && (IsIdentChar(At(e)) || At(e) == '.' || At(e) == '-' || At(e) == '$')) ++e;
    return "'" + std::string(s_.substr(b, e - b)) + "'";
  }

  // Quoted pieces and #n codes written without blanks between them.
  void LexString() {
    tok_.kind = Tok::String;
    for (;;) {
      unsigned char c = At(pos_);
      if (pos_ < s_.size() && c == '\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= s_.size() || At(pos_) == '\n' || At(pos_) == '\r') throw Failure{line_, "unclosed string"};
          if (At(pos_) == '\'') {
            if (At(pos_ + 1) == '\'' && pos_ + 1 < s_.size()) {
              tok_.units.push_back('\'' | kQuotedCode);
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          tok_.units.push_back(At(pos_) | kQuotedCode);
          ++pos_;
        }
      } else if (pos_ < s_.size() && c == '#') {
        ++pos_;
        std::uint32_t code = 0;
        std::size_t digits;
        if (At(pos_) == '$') {
          ++pos_;
          digits = pos_;
          while (IsHexDigit(At(pos_))) {
            code = code * 16 + static_cast<std::uint32_t>(HexValue(At(pos_)));
            if (code > kMaxCharCode) throw Failure{line_, "character code out of range"};
            ++pos_;
          }
        } else {
          digits = pos_;
          while (IsDigit(At(pos_))) {
            code = code * 10 + static_cast<std::uint32_t>(At(pos_) - '0');
            if (code > kMaxCharCode) throw Failure{line_, "character code out of range"};
            ++pos_;
          }
        }
        if (pos_ == digits) throw Failure{line_, "expected a character code after '#'"};
        tok_.units.push_back(code);
      } else {
        break;
      }
    }
  }

  // ---- parser ----

  void Consume() {
    lastEnd_ = tok_.end;
    Advance();
  }

  bool IsSymbol(char c) const { return tok_.kind == Tok::Symbol && tok_.text[0] == c; }

  // Keywords are keywords wherever they stand, as for the class library's
  // reader: a property named "Object" or "End" cannot be read back there.
  bool IsWord(std::string_view word) const { return tok_.kind == Tok::Ident && EqualsAsciiNoCase(tok_.text, word); }
  bool IsObjectKeyword() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }
  bool IsReserved() const { return IsWord("end") || IsObjectKeyword(); }

  std::string Describe(const Token& t) const {
    switch (t.kind) {
      case Tok::End:
        return "the end of the text";
      case Tok::String:
        return "a string";
      default:
        return "'" + t.text + "'";
    }
  }

  static std::string Title(const ObjectNode& n) { return n.name.empty() ? n.className : n.name + ": " + n.className; }

  std::string ExpectIdent(const char* what) {
    if (tok_.kind != Tok::Ident || IsReserved())
      throw Failure{tok_.line, std::string("expected ") + what + ", found " + Describe(tok_)};
    std::string text = tok_.text;
    Consume();
    return text;
  }

  void CheckDepth(int depth) const {
    if (depth > kMaxNesting)
      throw Failure{tok_.line,
                    "objects, lists and collections nested deeper than " + std::to_string(kMaxNesting) + " levels"};
  }

  std::int64_t ParseIndex(const char* owner) {
    int open = tok_.line;
    Consume();  // '['
    if (tok_.kind != Tok::Integer)
      throw Failure{tok_.line, std::string("expected the index of ") + owner + " in [ ], found " + Describe(tok_)};
    std::int64_t index = tok_.integer;
    Consume();
    if (!IsSymbol(']'))
      throw Failure{tok_.kind == Tok::End ? eofLine_ : tok_.line,
                    std::string("the index of ") + owner + " at line " + std::to_string(open) + " lacks ']'"};
    Consume();
    return index;
  }

  void ParseObject(ObjectNode& node, int depth) {
    CheckDepth(depth);
    if (EqualsAsciiNoCase(tok_.text, "inherited"))
      node.keyword = ObjectKeyword::Inherited;
    else if (EqualsAsciiNoCase(tok_.text, "inline"))
      node.keyword = ObjectKeyword::Inline;
    node.line = tok_.line;
    Consume();
    if (IsSymbol(':')) {  // a nameless object written with its colon
      Consume();
      node.className = ExpectIdent("a class name after ':'");
    } else {
      std::string first = ExpectIdent("an object name or a class name");
      if (IsSymbol(':')) {
        Consume();
        node.name = std::move(first);
        node.className = ExpectIdent("a class name after ':'");
      } else {
        node.className = std::move(first);  // "object TClass": no name
      }
    }
    if (IsSymbol('[')) node.index = ParseIndex("the object");

    bool sawChild = false;
    for (;;) {
      if (tok_.kind == Tok::End)
        throw Failure{eofLine_, "the text ends inside object '" + Title(node) + "' of line " +
                                    std::to_string(node.line) + " (no end)"};
      if (tok_.kind == Tok::Ident) {
        if (IsWord("end")) {
          node.endLine = tok_.line;
          Consume();
          return;
        }
        if (IsObjectKeyword()) {
          node.children.emplace_back();
          ParseObject(node.children.back(), depth + 1);
          sawChild = true;
          continue;
        }
        if (sawChild)
          throw Failure{tok_.line, "property '" + tok_.text + "' after a child object of '" + Title(node) +
                                       "' (properties come first)"};
        node.properties.push_back(ParseProperty(depth));
        continue;
      }
      throw Failure{tok_.line,
                    "expected a property, an object or end in object '" + Title(node) + "', found " + Describe(tok_)};
    }
  }

  Property ParseProperty(int depth) {
    Property p;
    p.name = tok_.text;
    p.line = tok_.line;
    int nameIndent = tok_.indent;
    Consume();
    if (!IsSymbol('='))
      throw Failure{tok_.line, "expected '=' after property name '" + p.name + "', found " + Describe(tok_)};
    std::size_t valueFrom = tok_.end;
    Consume();
    ParseValue(p.value, depth, "property '" + p.name + "'");
    // Collections are written from their items, as objects are from their
    // properties; every other value keeps its source layout.
    if (p.value.kind != ValueKind::Collection) p.value.raw = Capture(valueFrom, lastEnd_, nameIndent, true);
    return p;
  }

  bool CanStartValue() const {
    switch (tok_.kind) {
      case Tok::Integer:
      case Tok::Float:
      case Tok::String:
        return true;
      case Tok::Ident:
        return !IsReserved();
      case Tok::Symbol:
        return std::string_view("[(<{").find(tok_.text[0]) != std::string_view::npos;
      case Tok::End:
        return false;
    }
    return false;
  }

  void ParseValue(Value& v, int depth, const std::string& owner) {
    v.line = tok_.line;
    if (!CanStartValue()) throw Failure{tok_.line, "expected a value of " + owner + ", found " + Describe(tok_)};
    switch (tok_.kind) {
      case Tok::Integer:
      case Tok::Float:
        v.kind = tok_.kind == Tok::Integer ? ValueKind::Integer : ValueKind::Float;
        v.text = tok_.text;
        v.integer = tok_.integer;
        v.number = tok_.number;
        Consume();
        return;
      case Tok::String: {
        v.kind = ValueKind::String;
        std::vector<std::uint32_t> units = std::move(tok_.units);
        Consume();
        while (IsSymbol('+')) {
          Consume();
          if (tok_.kind != Tok::String)
            throw Failure{tok_.line, "expected a string after '+' in " + owner + ", found " + Describe(tok_)};
          units.insert(units.end(), tok_.units.begin(), tok_.units.end());
          Consume();
        }
        SetStringFromCodes(units, v);
        return;
      }
      case Tok::Ident:
        v.kind = ValueKind::Identifier;
        v.text = tok_.text;
        Consume();
        return;
      default:
        break;
    }
    switch (tok_.text[0]) {
      case '[':
        ParseSet(v, owner);
        return;
      case '(':
        ParseList(v, depth + 1);
        return;
      case '<':
        ParseCollection(v, depth + 1);
        return;
      default:
        ParseBinary(v);
        return;
    }
  }

  void ParseSet(Value& v, const std::string& owner) {
    v.kind = ValueKind::Set;
    int open = tok_.line;
    Consume();
    if (IsSymbol(']')) {
      Consume();
      return;
    }
    for (;;) {
      if (tok_.kind == Tok::Ident && !IsReserved()) {
        v.elements.push_back(tok_.text);
        Consume();
      } else {
        throw Failure{tok_.line, "expected an element of the set of " + owner + " opened at line " +
                                     std::to_string(open) + ", found " + Describe(tok_)};
      }
      if (IsSymbol(',')) {
        Consume();
      } else if (IsSymbol(']')) {
        Consume();
        return;
      } else {
        throw Failure{tok_.line, "the set of " + owner + " opened at line " + std::to_string(open) +
                                     " is not closed, found " + Describe(tok_)};
      }
    }
  }

  void ParseList(Value& v, int depth) {
    CheckDepth(depth);
    v.kind = ValueKind::List;
    int open = tok_.line;
    Consume();
    while (!IsSymbol(')')) {
      if (tok_.kind == Tok::End)
        throw Failure{eofLine_, "the text ends inside the list opened at line " + std::to_string(open)};
      if (!CanStartValue())
        throw Failure{tok_.line,
                      "the list opened at line " + std::to_string(open) + " is not closed, found " + Describe(tok_)};
      Value item;
      std::size_t from = tok_.start;
      int indent = tok_.indent;
      ParseValue(item, depth, "a list item");
      if (item.kind != ValueKind::Collection) item.raw = Capture(from, lastEnd_, indent, false);
      v.items.push_back(std::move(item));
    }
    Consume();
  }

  void ParseCollection(Value& v, int depth) {
    CheckDepth(depth);
    v.kind = ValueKind::Collection;
    int open = tok_.line;
    Consume();
    if (IsSymbol('>')) {
      Consume();
      return;
    }
    for (;;) {
      if (!IsWord("item")) {
        if (tok_.kind == Tok::End)
          throw Failure{eofLine_, "the text ends inside the collection opened at line " + std::to_string(open)};
        throw Failure{tok_.line, "the collection opened at line " + std::to_string(open) +
                                     " is not closed: expected item or end>, found " + Describe(tok_)};
      }
      CollectionItem item;
      item.line = tok_.line;
      Consume();
      if (IsSymbol('[')) item.index = ParseIndex("the collection item");
      for (;;) {
        if (tok_.kind == Tok::End)
          throw Failure{eofLine_, "the text ends inside the collection item of line " + std::to_string(item.line)};
        if (IsWord("end")) {
          item.endLine = tok_.line;
          Consume();
          break;
        }
        if (tok_.kind != Tok::Ident || IsObjectKeyword())
          throw Failure{tok_.line, "expected a property or end in the collection item of line " +
                                       std::to_string(item.line) + ", found " + Describe(tok_)};
        item.properties.push_back(ParseProperty(depth));
      }
      v.collection.push_back(std::move(item));
      if (IsSymbol('>')) {
        Consume();
        return;
      }
    }
  }

  // Hex digits up to '}', blanks and line breaks between them ignored.
  void ParseBinary(Value& v) {
    v.kind = ValueKind::Binary;
    int open = tok_.line;
    std::size_t p = tok_.end;
    int high = -1;
    for (;;) {
      if (p >= s_.size())
        throw Failure{eofLine_, "the text ends inside the binary data opened at line " + std::to_string(open)};
      unsigned char c = At(p);
      if (c == '}') {
        ++p;
        break;
      }
      if (IsHexDigit(c)) {
        if (high < 0) {
          high = HexValue(c);
        } else {
          v.text += static_cast<char>((high << 4) | HexValue(c));
          high = -1;
        }
      } else if (IsBlank(c)) {
        if (c == '\n') NewLineAt(p);
      } else {
        throw Failure{
            line_, "bad character " + DescribeChar(c) + " in the binary data opened at line " + std::to_string(open)};
      }
      ++p;
    }
    if (high >= 0)
      throw Failure{line_, "odd number of hex digits in the binary data opened at line " + std::to_string(open)};
    lastEnd_ = p;
    pos_ = p;
    Advance();
  }

  // ---- layout ----

  // The source layout of the value in [from, to): the rest of its first
  // line, then each further line with its indent relative to `ownerIndent`.
  // Reads nothing outside the value.
  Layout Capture(std::size_t from, std::size_t to, int ownerIndent, bool skipBlanks) const {
    Layout layout;
    std::size_t p = from;
    if (skipBlanks)
      while (p < to && (s_[p] == ' ' || s_[p] == '\t')) ++p;
    int indent = 0;
    for (;;) {
      std::string_view rest = s_.substr(p, to - p);
      std::size_t newline = rest.find('\n');
      if (newline == std::string_view::npos) {
        layout.push_back({indent, std::string(rest)});
        return layout;
      }
      std::size_t end = newline;
      if (end > 0 && rest[end - 1] == '\r') --end;
      layout.push_back({indent, std::string(rest.substr(0, end))});
      p += newline + 1;
      std::size_t text = p;
      while (text < to && s_[text] == ' ') ++text;
      indent = static_cast<int>(text - p) - ownerIndent;
      p = text;
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int eofLine_ = 0;
  std::size_t lineStart_ = 0;
  int lineIndent_ = -1;
  Token tok_;
  std::size_t lastEnd_ = 0;
};

}  // namespace

ParseResult ParseObjectText(std::string_view text) { return Parser(text).Run(); }

ParseResult ParseObjectTextFile(const std::string& path) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    ParseResult r;
    r.error = ParseError{0, "cannot read the file " + path};
    return r;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    ParseResult r;
    r.error = ParseError{0, "cannot read the file " + path};
    return r;
  }
  return ParseObjectText(bytes);
}

bool IsWellFormedObjectText(std::string_view text, std::string* error) {
  ParseResult r = ParseObjectText(text);
  if (r.ok()) return true;
  if (error) *error = "line " + std::to_string(r.error->line) + ": " + r.error->message;
  return false;
}

}  // namespace vexa::streaming
