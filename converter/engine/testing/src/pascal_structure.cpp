// The structure of a Pascal unit: its conditional directives pair up, and in
// the code that a choice of its conditions leaves its blocks close.
#include "vexa/engine/testing/pascal_structure.h"

#include <algorithm>
#include <array>

#include "pascal_tokens.h"

namespace vexa::pascal_check {
namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The tokens that the compiler reads under the choice: those outside the
// branches of conditional directives that the choice leaves out. Directives
// that do not pair are passed over here (the text check reports them).
std::vector<const Token*> ReadCode(const std::vector<Token>& tokens, const Choice& choice) {
  struct Branch {
    bool outerActive;
    bool taken;  // a branch of this conditional was read already
  };
  std::vector<Branch> branches;
  bool active = true;
  std::vector<const Token*> code;
  for (const Token& token : tokens) {
    if (token.kind == TokenKind::Broken) continue;
    if (token.kind != TokenKind::Directive) {
      if (active) code.push_back(&token);
      continue;
    }
    const bool value = choice.Value(token.key) != token.negated;
    switch (token.conditional) {
      case Conditional::If:
        branches.push_back({active, value});
        active = active && value;
        break;
      case Conditional::ElseIf:
        if (branches.empty()) break;
        active = branches.back().outerActive && !branches.back().taken && value;
        branches.back().taken = branches.back().taken || value;
        break;
      case Conditional::Else:
        if (branches.empty()) break;
        active = branches.back().outerActive && !branches.back().taken;
        branches.back().taken = true;
        break;
      case Conditional::End:
        if (branches.empty()) break;
        active = branches.back().outerActive;
        branches.pop_back();
        break;
      case Conditional::None:
        break;
    }
  }
  return code;
}

enum class BlockKind : std::uint8_t { Statements, Case, Asm, Record, TypeBody, Initialization };

struct Block {
  BlockKind kind;
  std::string word;  // the word that opened it, lower-case
  int line;
  std::string routine;  // the routine whose body it is, for a body; empty otherwise
};

// A routine whose heading was read and whose body is still to come.
struct RoutineHeading {
  std::string routine;  // "procedure TFoo.Bar"
  int line;
};

// Reads the blocks of the code: which open, which close, which routines
// have bodies, where the unit ends.
class BlockReader {
 public:
  explicit BlockReader(std::vector<const Token*> code) : code_(std::move(code)) {}

  std::optional<Fault> Read() {
    for (std::size_t i = 0; i < code_.size(); ++i) {
      const std::string_view word = Keyword(i);
      if (!blocks_.empty() && blocks_.back().kind == BlockKind::Asm && word != "END") continue;
      if (word.empty()) continue;
      std::optional<Fault> fault;
      if (word == "END") {
        fault = End(i);
        if (fault || unitEnded_) return fault;
      } else if (word == "BEGIN" || word == "TRY" || word == "ASM") {
        OpenStatements(i);
      } else if (word == "CASE") {
        // In a record, "case" starts the variant part, which the record's end closes.
        if (blocks_.empty() || blocks_.back().kind != BlockKind::Record) Open(BlockKind::Case, i);
      } else if (word == "RECORD") {
        // "<T: record>" is a constraint of a generic parameter.
        if (!IsSymbol(i + 1, ">") && !IsSymbol(i + 1, ",") && !IsSymbol(i + 1, ";")) Open(BlockKind::Record, i);
      } else if (word == "CLASS" || word == "OBJECT" || word == "INTERFACE" || word == "DISPINTERFACE") {
        if (TypeBodyFollows(i)) {
          Open(BlockKind::TypeBody, i);
        } else if (word == "INTERFACE" && blocks_.empty() && !IsSymbol(i - 1, "=")) {
          interfaceSection_ = true;  // its routine headings have no bodies here
        }
      } else if (word == "IMPLEMENTATION") {
        if (!blocks_.empty()) return Fault{code_[i]->line, "implementation inside " + Where(blocks_.back())};
        interfaceSection_ = false;
      } else if (word == "INITIALIZATION" || word == "FINALIZATION") {
        fault = Initialization(i);
      } else if (word == "PROCEDURE" || word == "FUNCTION" || word == "CONSTRUCTOR" || word == "DESTRUCTOR" ||
                 (word == "OPERATOR" && Keyword(i - 1) == "CLASS")) {
        fault = ReadHeading(i);
      } else if ((word == "FORWARD" || word == "EXTERNAL") && blocks_.empty() && !headings_.empty()) {
        headings_.pop_back();  // declared here, its body is elsewhere
      }
      if (fault) return fault;
    }
    if (!blocks_.empty()) return Fault{blocks_.back().line, blocks_.back().word + " not closed"};
    if (const auto fault = HeadingWithoutBody()) return fault;
    return Fault{code_.empty() ? 1 : code_.back()->line, "the unit does not end with end."};
  }

 private:
  // A begin, try or asm; at the unit's level the body of the routine headed
  // last, or the unit's own block when no heading waits for one.
  void OpenStatements(std::size_t i) {
    const bool body = blocks_.empty() && !headings_.empty();
    Open(Keyword(i) == "ASM" ? BlockKind::Asm : BlockKind::Statements, i);
    if (body) {
      blocks_.back().routine = headings_.back().routine;
      headings_.pop_back();
    }
  }

  std::optional<Fault> End(std::size_t i) {
    const int line = code_[i]->line;
    const bool unitEnds = IsSymbol(i + 1, ".");
    if (blocks_.empty()) {
      if (!unitEnds) return Fault{line, "end without a block"};
      unitEnded_ = true;
      return HeadingWithoutBody();
    }
    const Block closed = blocks_.back();
    blocks_.pop_back();
    const bool unitBlock = blocks_.empty() && closed.kind == BlockKind::Statements && closed.routine.empty();
    if (!unitEnds) {
      if (unitBlock && closed.word == "begin")
        return Fault{line, "end; closes " + Where(closed) + ", which no routine heading leads to"};
      return std::nullopt;
    }
    unitEnded_ = true;
    if (!blocks_.empty()) return Fault{line, "the unit ends inside " + Where(blocks_.back())};
    if (!closed.routine.empty())
      return Fault{line, "the unit's end. closes " + Where(closed) + ", the body of " + closed.routine};
    if (!unitBlock && closed.kind != BlockKind::Initialization)
      return Fault{line, "the unit's end. closes " + Where(closed)};
    return HeadingWithoutBody();
  }

  std::optional<Fault> Initialization(std::size_t i) {
    if (blocks_.empty()) {
      Open(BlockKind::Initialization, i);
    } else if (Keyword(i) == "INITIALIZATION" || blocks_.back().kind != BlockKind::Initialization) {
      return Fault{code_[i]->line, Lower(code_[i]->text) + " inside " + Where(blocks_.back())};
    }
    return std::nullopt;
  }

  // A routine's heading: none starts inside statements; at the unit's level,
  // outside its interface section, one waits for its body.
  std::optional<Fault> ReadHeading(std::size_t i) {
    if (!NameFollows(i)) return std::nullopt;
    const std::string routine = Lower(code_[i]->text) + " " + code_[i + 1]->spelling;
    if (const Block* block = StatementBlock())
      return Fault{code_[i]->line, routine + " starts inside " + Where(*block)};
    if (blocks_.empty() && !interfaceSection_) headings_.push_back({routine, code_[i]->line});
    return std::nullopt;
  }

  std::optional<Fault> HeadingWithoutBody() const {
    if (headings_.empty()) return std::nullopt;
    return Fault{headings_.back().line, headings_.back().routine + " has no body"};
  }

  bool IsSymbol(std::size_t i, std::string_view symbol) const {
    return i < code_.size() && code_[i]->kind == TokenKind::Symbol && code_[i]->text == symbol;
  }

  // The word at `i` as a possible reserved word, upper-cased; empty for
  // anything else, a word written with "&" and a member name after a ".".
  std::string_view Keyword(std::size_t i) const {
    if (i >= code_.size() || code_[i]->kind != TokenKind::Word || code_[i]->escaped) return {};
    if (i > 0 && IsSymbol(i - 1, ".")) return {};
    return code_[i]->text;
  }

  void Open(BlockKind kind, std::size_t i) { blocks_.push_back({kind, Lower(code_[i]->text), code_[i]->line}); }

  static std::string Where(const Block& block) {
    return "the " + block.word + " of line " + std::to_string(block.line);
  }

  // The innermost block of statements open, if any.
  const Block* StatementBlock() const {
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
      if (it->kind == BlockKind::Statements || it->kind == BlockKind::Case || it->kind == BlockKind::Asm ||
          it->kind == BlockKind::Initialization)
        return &*it;
    return nullptr;
  }

  // Whether the routine word at `i` heads a named routine: a name follows,
  // where an anonymous method or a procedural type has "(", ":", ";",
  // "of object", "begin" or a declaration section.
  bool NameFollows(std::size_t i) const {
    if (i + 1 >= code_.size() || code_[i + 1]->kind != TokenKind::Word) return false;
    static constexpr std::array<std::string_view, 7> kNotNames = {"OF",   "BEGIN", "VAR", "CONST",
                                                                  "TYPE", "LABEL", "ASM"};
    return std::find(kNotNames.begin(), kNotNames.end(), Keyword(i + 1)) == kNotNames.end();
  }

  // Whether the type word at `i` opens a body that an end closes: after "="
  // (or "packed" for classes and objects), and not a forward declaration
  // ("= class;", "= class(TBase);", "= interface;") nor "class of".
  bool TypeBodyFollows(std::size_t i) const {
    const bool packable = Keyword(i) == "CLASS" || Keyword(i) == "OBJECT";
    if (i == 0 || !(IsSymbol(i - 1, "=") || (packable && Keyword(i - 1) == "PACKED"))) return false;
    std::size_t j = i + 1;
    if (Keyword(j) == "OF") return false;
    while (j < code_.size()) {
      const std::string_view word = Keyword(j);
      if (IsSymbol(j, "(")) {
        for (int depth = 0; j < code_.size(); ++j) {
          depth += IsSymbol(j, "(") ? 1 : IsSymbol(j, ")") ? -1 : 0;
          if (depth == 0) break;
        }
        ++j;
      } else if (word == "ABSTRACT" || word == "SEALED" || word == "HELPER") {
        ++j;
      } else if (word == "FOR") {  // a helper's type, maybe qualified
        for (++j; j < code_.size() && code_[j]->kind == TokenKind::Word; j += 2)
          if (!IsSymbol(j + 1, ".")) {
            ++j;
            break;
          }
      } else {
        break;
      }
    }
    return !IsSymbol(j, ";");
  }

  std::vector<const Token*> code_;
  std::vector<Block> blocks_;
  std::vector<RoutineHeading> headings_;
  bool interfaceSection_ = false;
  bool unitEnded_ = false;
};

}  // namespace

Unit::Unit(std::string_view text) : tokens_(ReadTokens(text)) {
  for (const Token& token : tokens_)
    if ((token.conditional == Conditional::If || token.conditional == Conditional::ElseIf) &&
        std::find(conditions_.begin(), conditions_.end(), token.key) == conditions_.end())
      conditions_.push_back(token.key);
}

Unit::~Unit() = default;
Unit::Unit(Unit&&) noexcept = default;
Unit& Unit::operator=(Unit&&) noexcept = default;

std::optional<Fault> Unit::TextFault() const {
  struct Open {
    const Token* token;
    int elseLine;  // 0 before its "{$ELSE}"
  };
  std::vector<Open> open;
  for (const Token& token : tokens_) {
    if (token.kind == TokenKind::Broken) return Fault{token.line, token.text};
    if (token.kind != TokenKind::Directive || token.conditional == Conditional::None) continue;
    const std::string directive = "{$" + token.text + "}";
    if (token.conditional == Conditional::If) {
      open.push_back({&token, 0});
      continue;
    }
    if (open.empty()) return Fault{token.line, directive + " without an {$IF}"};
    if (token.conditional == Conditional::End) {
      open.pop_back();
      continue;
    }
    if (open.back().elseLine != 0)
      return Fault{token.line, directive + " after the {$ELSE} of line " + std::to_string(open.back().elseLine)};
    if (token.conditional == Conditional::Else) open.back().elseLine = token.line;
  }
  if (!open.empty()) return Fault{open.back().token->line, "{$" + open.back().token->text + "} not closed"};
  return std::nullopt;
}

std::optional<Fault> Unit::BlockFault(const Choice& choice) const {
  return BlockReader(ReadCode(tokens_, choice)).Read();
}

}  // namespace vexa::pascal_check
