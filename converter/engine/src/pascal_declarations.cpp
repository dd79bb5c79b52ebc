// Pascal declarations read as tokens: class headers, field declarations and the line ends after a token.
#include "vexa/engine/pascal_text.h"

namespace vexa::engine::pascal {
namespace {

// The "no token" index: PrevCode returns it, and the Tokens predicates reject it because it is
// never below size().
constexpr std::size_t kNone = std::string_view::npos;

bool IsName(const Tokens& tokens, std::size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Word; }

}  // namespace

// Reads a dotted name such as "System.Classes.TList" from token i, giving its first and last name
// tokens. A dot not followed by a name ends the name before that dot, so "A.(" gives just A.
std::optional<TypeName> ReadTypeName(const Tokens& tokens, std::size_t i) {
  if (!IsName(tokens, i)) return std::nullopt;
  TypeName name{.first = i, .last = i};
  for (std::size_t dot = tokens.NextCode(i); tokens.IsSymbol(dot, ".");) {
    const std::size_t next = tokens.NextCode(dot);
    if (!IsName(tokens, next)) break;
    name.last = next;
    dot = tokens.NextCode(next);
  }
  return name;
}

// Keeps only blocks opened by "class" that stand as "Name = [packed] class". `last` ends as the
// last header token: the last modifier, or the ")" of the parent list when it closes.
std::vector<ClassHeader> ClassHeaders(const Tokens& tokens, const Blocks& blocks) {
  std::vector<ClassHeader> out;
  for (const Block& block : blocks.blocks) {
    if (!tokens.IsWord(block.open, "class")) continue;
    std::size_t equals = tokens.PrevCode(block.open);
    if (tokens.IsWord(equals, "packed")) equals = tokens.PrevCode(equals);
    if (equals == kNone || !tokens.IsSymbol(equals, "=")) continue;
    const std::size_t name = tokens.PrevCode(equals);
    if (name == kNone || !IsName(tokens, name)) continue;
    ClassHeader header{.name = name, .open = block.open, .last = block.open, .close = block.close};
    std::size_t n = tokens.NextCode(block.open);
    while (tokens.IsWord(n, "abstract") || tokens.IsWord(n, "sealed") || tokens.IsWord(n, "helper")) {
      header.last = n;
      n = tokens.NextCode(n);
    }
    // For "TFoo = class(TBase, IFoo)" the parents are TBase and IFoo. An item such as "TList<T>"
    // is followed by "<", not "," or ")", so it is skipped.
    if (tokens.IsSymbol(n, "(")) {
      // The parents are the names that stand alone between "(", "," and ")".
      int depth = 0;
      bool itemStart = false;
      for (; n < tokens.size(); n = tokens.NextCode(n)) {
        if (tokens.IsSymbol(n, "(")) ++depth;
        // Depth is raised before this check, so the loop stops on the ")" that brings depth back
        // to 0.
        if (tokens.IsSymbol(n, ")") && --depth == 0) break;
        if (depth == 1 && itemStart) {
          const auto parent = ReadTypeName(tokens, n);
          const std::size_t after = parent ? tokens.NextCode(parent->last) : kNone;
          if (parent && (tokens.IsSymbol(after, ",") || tokens.IsSymbol(after, ")"))) header.parents.push_back(*parent);
        }
        itemStart = depth == 1 && (tokens.IsSymbol(n, "(") || tokens.IsSymbol(n, ","));
      }
      // n is below size() only when that closing ")" was found.
      if (n < tokens.size()) header.last = n;
    }
    out.push_back(std::move(header));
  }
  return out;
}

// Reads "A, B: Type;" from token i. It fails when any part is missing, and also when anything
// other than ";" follows the type, as in "X: TList<T>;" or "X: Integer = 0;".
std::optional<FieldDeclaration> ReadFieldDeclaration(const Tokens& tokens, std::size_t i) {
  FieldDeclaration field;
  std::size_t k = i;
  while (true) {
    if (!IsName(tokens, k)) return std::nullopt;
    field.names.push_back(k);
    const std::size_t next = tokens.NextCode(k);
    if (tokens.IsSymbol(next, ":")) {
      k = next;
      break;
    }
    if (!tokens.IsSymbol(next, ",")) return std::nullopt;
    k = tokens.NextCode(next);
  }
  const auto type = ReadTypeName(tokens, tokens.NextCode(k));
  if (!type) return std::nullopt;
  field.type = *type;
  field.semicolon = tokens.NextCode(type->last);
  if (!tokens.IsSymbol(field.semicolon, ";")) return std::nullopt;
  return field;
}

// Scans every token, not only class bodies, so "var I: Integer;" also yields a declaration: the
// try at "var" fails, and the next try at "I" succeeds.
std::vector<FieldDeclaration> FieldDeclarations(const Tokens& tokens) {
  std::vector<FieldDeclaration> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsName(tokens, i)) continue;
    // A later name of a list, or the end of a dotted name, starts none.
    const std::size_t before = tokens.PrevCode(i);
    // Starting at B in "A, B: T;" would give a declaration of B alone.
    if (before != kNone && (tokens.IsSymbol(before, ",") || tokens.IsSymbol(before, "."))) continue;
    if (auto field = ReadFieldDeclaration(tokens, i)) {
      // The loop's ++i then resumes just past the semicolon.
      i = field->semicolon;
      out.push_back(std::move(*field));
    }
  }
  return out;
}

// Returns the offset of the first CR or LF after token i. The search may cross only closed comment
// or directive tokens; a code or string token, or an unclosed token, first gives kNone. The end of
// the text counts as a line end.
std::size_t LineEndAfter(const Tokens& tokens, std::size_t i) {
  if (i >= tokens.size() || !tokens[i].closed) return kNone;
  const std::string_view text = tokens.text();
  std::size_t pos = tokens[i].end;
  for (std::size_t j = i + 1;; ++j) {
    const std::size_t until = j < tokens.size() ? tokens[j].begin : text.size();
    // Only the gap before token j is searched, so breaks inside a multi-line comment don't count.
    // For "X; // note\r\n" after ";", the gap after the comment holds the CR.
    const std::size_t lineEnd = text.substr(0, until).find_first_of("\r\n", pos);
    if (lineEnd != kNone) return lineEnd;
    if (j >= tokens.size()) return text.size();
    if (tokens.IsCode(j) || !tokens[j].closed) return kNone;
    pos = tokens[j].end;
  }
}

}  // namespace vexa::engine::pascal
