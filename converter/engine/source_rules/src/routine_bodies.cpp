// Routine bodies of a unit's implementation found as Pascal reads them, in every branch of its conditionals.
#include "routine_bodies.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "vexa/engine/pascal_text.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {
namespace {

using pascal::DirectiveKind;
using pascal::TokenKind;

constexpr std::size_t kNone = std::string_view::npos;

// More choices than this are not read: a unit needs them only when its
// conditionals nest many levels deep.
constexpr std::size_t kMaxChoices = 32;

constexpr std::array<std::string_view, 4> kRoutineWords = {"procedure", "function", "constructor", "destructor"};

// Words that may follow a routine heading, each up to its ";".
constexpr std::array<std::string_view, 31> kHeadingDirectives = {
    "abstract",    "assembler", "cdecl",    "delayed",  "deprecated", "dispid",  "dynamic",  "experimental",
    "export",      "external",  "far",      "final",    "forward",    "inline",  "library",  "local",
    "message",     "near",      "noreturn", "overload", "override",   "pascal",  "platform", "register",
    "reintroduce", "safecall",  "static",   "stdcall",  "unsafe",     "varargs", "winapi"};

// What, after a routine body, ends the comment the line-based reading keeps
// open: another routine, a body or a declaration section.
constexpr std::array<std::string_view, 12> kDeclarationWords = {
    "procedure", "function", "constructor", "destructor",     "operator",  "begin",
    "asm",       "type",     "var",         "resourcestring", "threadvar", "const"};

bool IsWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The symbol "{$IFDEF X}" or "{$IFNDEF X}" tests, upper-cased, and whether
// its first branch is read when the symbol is defined; no symbol for any other
// conditional.
struct SymbolTest {
  std::string symbol;
  bool whenDefined = true;
};

SymbolTest SymbolTestOf(std::string_view directive) {
  std::size_t k = directive.starts_with("{$") ? 2 : 3;
  auto word = [&]() {
    while (k < directive.size() && directive[k] == ' ') ++k;
    const std::size_t start = k;
    while (k < directive.size() && IsWordByte(directive[k])) ++k;
    return rtl::UpperAscii(directive.substr(start, k - start));
  };
  const std::string name = word();
  if (name != "IFDEF" && name != "IFNDEF") return {};
  return {word(), name == "IFDEF"};
}

// The unit read as tokens, with the line each token starts on.
class UnitTokens {
 public:
  explicit UnitTokens(const std::vector<std::string>& lines)
      : joined_(lines), tokens_(joined_.text()), conditionals_(tokens_) {
    std::size_t pos = 0;
    for (const auto& line : lines) {
      starts_.push_back(pos);
      pos += line.size() + 2;
    }
  }
  UnitTokens(const UnitTokens&) = delete;
  UnitTokens& operator=(const UnitTokens&) = delete;

  const pascal::Tokens& tokens() const { return tokens_; }
  const pascal::Conditionals& conditionals() const { return conditionals_; }
  std::string_view text() const { return joined_.text(); }
  std::size_t LineOf(std::size_t token) const { return joined_.PlaceOf(tokens_[token].begin).line; }
  std::size_t StartOf(std::size_t line) const { return line < starts_.size() ? starts_[line] : text().size() + 2; }
  // The first token that starts on `line` or after it.
  std::size_t FirstTokenOf(std::size_t line) const {
    const std::size_t start = StartOf(line);
    const std::size_t i = start >= 2 ? tokens_.IndexAt(start - 2) : 0;
    return i < tokens_.size() && tokens_[i].begin < start ? i + 1 : i;
  }
  // True when a comment or string runs across the line break before `line`.
  bool Spans(std::size_t line) const {
    const std::size_t breakAt = StartOf(line) - 2;
    const std::size_t i = tokens_.IndexAt(breakAt);
    return i < tokens_.size() && tokens_[i].begin <= breakAt;
  }

 private:
  pascal::JoinedLines joined_;
  pascal::Tokens tokens_;
  pascal::Conditionals conditionals_;
  std::vector<std::size_t> starts_;
};

// The choices of conditions read to find the routines: together they read
// every branch of every conditional (as far as kMaxChoices allow). The first
// two read a conditional that tests whether a symbol is defined as that
// symbol says, defined in the first and not in the second, so that
// "{$IFDEF X}" and "{$IFNDEF X}" are not read together; the others read the
// branches still unread.
struct Choices {
  std::vector<std::vector<std::size_t>> picks;  // per choice, the branch of each conditional
  std::size_t bySymbol = 0;                     // how many of the first read the symbols consistently
};

Choices ChoicesToRead(const UnitTokens& unit) {
  const auto& conditionals = unit.conditionals();
  const auto& all = conditionals.all();
  const std::size_t n = all.size();
  std::vector<SymbolTest> tests(n);
  std::vector<std::vector<char>> covered(n);
  for (std::size_t c = 0; c < n; ++c) {
    tests[c] = SymbolTestOf(unit.tokens().Text(all[c].open));
    covered[c].assign(conditionals.BranchCount(c), 0);
  }
  Choices choices;
  for (std::size_t round = 0; round < kMaxChoices; ++round) {
    // The branches that still lead to one not read yet, from the inside out.
    std::vector<std::vector<char>> needed(n);
    for (std::size_t c = 0; c < n; ++c)
      for (const char done : covered[c]) needed[c].push_back(done ? 0 : 1);
    for (std::size_t c = n; c-- > 0;) {
      const auto place = conditionals.PlaceOf(all[c].open);
      if (place.conditional != kNone && std::ranges::find(needed[c], 1) != needed[c].end())
        needed[place.conditional][place.branch] = 1;
    }
    const bool defined = round != 1;
    std::vector<std::size_t> pick(n, 0);
    std::vector<char> reached(n, 0);
    bool fresh = false;
    for (std::size_t c = 0; c < n; ++c) {
      const auto place = conditionals.PlaceOf(all[c].open);
      reached[c] =
          place.conditional == kNone || (reached[place.conditional] && pick[place.conditional] == place.branch);
      if (!reached[c]) continue;
      const auto unread = std::ranges::find(needed[c], 1);
      if (!tests[c].symbol.empty() && (round < 2 || unread == needed[c].end())) {
        // The second branch, or none when there is only one.
        pick[c] = defined == tests[c].whenDefined ? 0 : 1;
      } else if (unread != needed[c].end()) {
        pick[c] = static_cast<std::size_t>(unread - needed[c].begin());
      }
      if (pick[c] < covered[c].size() && !covered[c][pick[c]]) {
        covered[c][pick[c]] = 1;
        fresh = true;
      }
    }
    if (round >= 2 && !fresh) break;
    if (choices.picks.empty() || pick != choices.picks.back()) choices.picks.push_back(std::move(pick));
    if (round < 2) choices.bySymbol = choices.picks.size();
  }
  return choices;
}

// A body as one choice of conditions reads it.
struct Found {
  std::size_t header;  // first token of the heading ("class" included)
  std::size_t begin;
  std::size_t end;
  bool assembler;
  bool commentable;
};

// Reads the routines of one choice of conditions from the token after
// `from` up to the token `limit`: headings, the local declarations and
// nested routines after them, and the body that closes each. Blocks met
// between routines (a class or record type) are skipped whole; a block left
// open ends the reading.
class RoutineWalk {
 public:
  RoutineWalk(const UnitTokens& unit, const std::vector<std::size_t>& active, std::size_t from, std::size_t limit)
      : tokens_(unit.tokens()), limit_(limit) {
    std::vector<std::size_t> read;
    for (const std::size_t i : active)
      if (i > from) read.push_back(i);
    for (const std::size_t i : read)
      if (tokens_.IsCode(i)) code_.push_back(i);
    closeOf_.assign(tokens_.size(), kNone);
    for (const auto& block : pascal::MatchBlocks(tokens_, read).blocks)
      closeOf_[block.open] = block.close == kNone ? kUnclosed : block.close;
  }

  void Run(std::vector<Found>& found, std::vector<std::size_t>& unitBegins) {
    std::vector<std::pair<std::size_t, bool>> pending;  // headings waiting for their body, innermost last
    std::pair<std::size_t, bool> last{kNone, false};    // the heading of the body read last
    for (std::size_t k = 0; k < code_.size() && code_[k] < limit_;) {
      const std::size_t t = code_[k];
      if (closeOf_[t] != kNone) {
        const std::size_t close = closeOf_[t];
        if (close == kUnclosed) return;
        const std::size_t after = PositionOf(close) + 1;
        const bool begin = tokens_.IsWord(t, "begin");
        if (begin && (close >= limit_ || (after < code_.size() && tokens_.IsSymbol(code_[after], ".")))) {
          unitBegins.push_back(t);
          return;
        }
        if (begin || tokens_.IsWord(t, "asm")) {
          // A body with no heading before it is another branch's body of
          // the routine before it ("{$IFDEF A} var ... begin ... end;
          // {$ENDIF} {$IFDEF B} var ... begin ... end; {$ENDIF}").
          if (!pending.empty()) {
            last = pending.back();
            pending.pop_back();
          }
          if (last.first != kNone) found.push_back({last.first, t, close, !begin, last.second});
        }
        k = after;
        continue;
      }
      if (tokens_.IsWord(t, "initialization") || tokens_.IsWord(t, "finalization") || tokens_.IsWord(t, "end")) return;
      if (OpensHeading(k)) {
        k = ReadHeading(k, pending);
        continue;
      }
      ++k;
    }
  }

 private:
  static constexpr std::size_t kUnclosed = kNone - 1;

  bool Word(std::size_t k, std::string_view w) const { return k < code_.size() && tokens_.IsWord(code_[k], w); }
  bool Symbol(std::size_t k, std::string_view s) const { return k < code_.size() && tokens_.IsSymbol(code_[k], s); }
  template <std::size_t N>
  bool AnyWord(std::size_t k, const std::array<std::string_view, N>& words) const {
    return std::ranges::any_of(words, [&](std::string_view w) { return Word(k, w); });
  }
  std::size_t PositionOf(std::size_t token) const {
    return static_cast<std::size_t>(std::ranges::lower_bound(code_, token) - code_.begin());
  }

  // A routine heading starts a declaration: after ";", after an attribute's
  // "]", or first after "implementation". A procedural type ("= procedure",
  // ": function", "reference to procedure") follows something else.
  bool OpensHeading(std::size_t k) const {
    const bool declarationStart = k == 0 || Symbol(k - 1, ";") || Symbol(k - 1, "]");
    if (!declarationStart) return false;
    if (Word(k, "class")) return AnyWord(k + 1, kRoutineWords) || Word(k + 1, "operator");
    return AnyWord(k, kRoutineWords) || Word(k, "operator");
  }

  // Reads a heading with its directives; a routine declared "forward" or
  // "external" has no body here. Returns the position after the heading.
  std::size_t ReadHeading(std::size_t k, std::vector<std::pair<std::size_t, bool>>& pending) const {
    const bool classMethod = Word(k, "class");
    const std::size_t word = classMethod ? k + 1 : k;
    const bool commentable =
        !classMethod && (Word(word, "procedure") || Word(word, "function") || Word(word, "constructor"));
    std::size_t j = SkipToSemicolon(word + 1);
    bool body = true;
    while (Symbol(j, ";") && AnyWord(j + 1, kHeadingDirectives)) {
      if (Word(j + 1, "forward") || Word(j + 1, "external")) body = false;
      j = SkipToSemicolon(j + 1);
    }
    if (body) pending.emplace_back(code_[k], commentable);
    return Symbol(j, ";") ? j + 1 : j;
  }

  // The position of the next ";" outside brackets, or of a "begin" that comes
  // first (a heading cut short).
  std::size_t SkipToSemicolon(std::size_t j) const {
    int depth = 0;
    for (; j < code_.size(); ++j) {
      if (Symbol(j, "(") || Symbol(j, "[")) ++depth;
      if (Symbol(j, ")") || Symbol(j, "]")) --depth;
      if (depth <= 0 && (Symbol(j, ";") || Word(j, "begin"))) break;
    }
    return j;
  }

  const pascal::Tokens& tokens_;
  std::size_t limit_;
  std::vector<std::size_t> code_;     // code tokens read after `from`
  std::vector<std::size_t> closeOf_;  // per token: the end of the block it opens, kUnclosed, or npos
};

struct Candidate {
  Found found;
  bool split = false;  // another choice read as the symbols say ends it elsewhere
};

// Why one block comment from the line after the begin line to the line
// before the end line cannot stand in for the body; empty when it can.
std::string ProblemOf(const UnitTokens& unit, const Candidate& candidate, RoutineBody& body) {
  const auto& tokens = unit.tokens();
  const auto& conditionals = unit.conditionals();
  const std::size_t begin = candidate.found.begin;
  const std::size_t end = candidate.found.end;
  const auto beginPlace = conditionals.PlaceOf(begin);
  const auto endPlace = conditionals.PlaceOf(end);
  if (candidate.split || beginPlace.conditional != endPlace.conditional || beginPlace.branch != endPlace.branch)
    return "its begin and its end lie in different conditional branches";
  bool code = false;
  for (std::size_t t = begin + 1; t < end && !code; ++t) code = tokens[t].kind != TokenKind::Comment;
  if (body.beginLine == body.endLine) return code ? "its last end shares a line with code" : "";
  for (std::size_t t = begin + 1; t < end && unit.LineOf(t) == body.beginLine; ++t)
    if (tokens[t].kind != TokenKind::Comment) return "its begin shares a line with code";
  for (std::size_t t = end; t-- > begin + 1 && unit.LineOf(t) == body.endLine;)
    if (tokens[t].kind != TokenKind::Comment) return "its last end shares a line with code";
  if (unit.Spans(body.beginLine + 1) || unit.Spans(body.endLine))
    return "a comment runs across the line of its begin or of its end";
  const std::size_t from = unit.StartOf(body.beginLine + 1);
  if (unit.text().substr(from, unit.StartOf(body.endLine) - from).find("*)") != std::string_view::npos)
    return code ? "its body holds \"*)\"" : "";  // one written by hand, or the markers of an earlier pass
  for (std::size_t t = begin + 1; t < end; ++t) {
    if (tokens[t].kind != TokenKind::Directive) continue;
    const std::size_t c = conditionals.OwnerOf(t);
    if (c == kNone) {
      if (pascal::KindOfDirective(tokens.Text(t)) != DirectiveKind::Other)
        return "a conditional directive in its body pairs with none";
      continue;
    }
    const auto& conditional = conditionals.all()[c];
    if (conditional.open < begin || conditional.close == kNone || conditional.close > end)
      return "a conditional directive in its body pairs with one outside it";
  }
  body.enclosable = true;
  return "";
}

// The heading's words up to its parameters: "procedure TFoo.Bar".
std::string RoutineName(const pascal::Tokens& tokens, std::size_t header) {
  std::string name(tokens.Text(header));
  std::size_t t = header;
  if (tokens.IsWord(t, "class")) {
    t = tokens.NextCode(t);
    name += ' ';
    name += tokens.Text(t);
  }
  name += ' ';
  for (t = tokens.NextCode(t); t < tokens.size(); t = tokens.NextCode(t)) {
    if (tokens.IsSymbol(t, "(") || tokens.IsSymbol(t, ";") || tokens.IsSymbol(t, ":") || tokens.IsWord(t, "begin"))
      break;
    name += tokens.Text(t);
  }
  return name;
}

// Whether the line opens with one of the tokens.
bool OpensWith(const UnitTokens& unit, std::size_t line, const std::set<std::size_t>& begins) {
  const std::size_t first = unit.FirstTokenOf(line);
  return first < unit.tokens().size() && unit.LineOf(first) == line && begins.contains(first);
}

}  // namespace

std::vector<RoutineBody> FindRoutineBodies(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  const UnitTokens unit(lines);
  const auto& tokens = unit.tokens();
  const std::size_t first = unit.FirstTokenOf(from);
  const std::size_t limit = std::min(unit.FirstTokenOf(to), tokens.size());

  std::map<std::size_t, Candidate> candidates;  // by begin
  std::vector<std::size_t> unitBegins;
  const Choices choices = ChoicesToRead(unit);
  for (std::size_t round = 0; round < choices.picks.size(); ++round) {
    const auto& pick = choices.picks[round];
    const auto active = pascal::ActiveTokens(tokens, unit.conditionals(), [&](std::size_t c) { return pick[c]; });
    std::vector<Found> found;
    RoutineWalk(unit, active, first, limit).Run(found, unitBegins);
    // The later choices read some symbols both defined and not: they only
    // add the bodies of branches the first two left unread.
    for (const Found& f : found) {
      const auto [it, fresh] = candidates.emplace(f.begin, Candidate{f});
      if (!fresh && round < choices.bySymbol && it->second.found.end != f.end) it->second.split = true;
    }
  }

  std::set<std::size_t> begins(unitBegins.begin(), unitBegins.end());
  for (const auto& [begin, candidate] : candidates) begins.insert(begin);

  std::vector<RoutineBody> bodies;
  std::size_t lastEnd = 0;  // token of the last end of a body that holds no other
  for (const auto& [begin, candidate] : candidates) {
    const Found& f = candidate.found;
    RoutineBody body;
    body.headerLine = unit.LineOf(f.header);
    body.beginLine = unit.LineOf(begin);
    body.endLine = unit.LineOf(f.end);
    body.routine = RoutineName(tokens, f.header);
    body.commentable = f.commentable;
    body.assembler = f.assembler;
    body.problem = ProblemOf(unit, candidate, body);
    // Branches read apart may find one body inside another: the outer one's
    // comment holds the inner one whole.
    if (begin < lastEnd) {
      body.enclosable = false;
      body.problem.clear();
    }
    if (body.enclosable) lastEnd = f.end;
    std::size_t next = body.endLine + 1;
    if (next < to && rtl::TrimView(lines[next]).empty()) ++next;
    body.bodyFollows = next < to && OpensWith(unit, next, begins);
    for (std::size_t t = f.end + 1; t < limit && !body.declarationsFollow; ++t)
      body.declarationsFollow = tokens.IsCode(t) && std::ranges::any_of(kDeclarationWords, [&](std::string_view w) {
                                  return tokens.IsWord(t, w);
                                });
    bodies.push_back(std::move(body));
  }
  return bodies;
}

}  // namespace vexa::engine
