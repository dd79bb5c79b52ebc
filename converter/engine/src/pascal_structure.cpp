// Pascal structure: conditional directives paired, the tokens of one choice of conditions, blocks matched to their end.
#include "vexa/engine/pascal_text.h"

#include "pascal_bytes.h"

#include <algorithm>

namespace vexa::engine::pascal {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

using detail::IsWordByte;
using detail::UpperByte;

}  // namespace

// Upper-cases the name after "{$" or "(*$", so "{$ifdef DEBUG}" reads IFDEF and gives If. Text
// opening with neither reads an empty name and gives Other. IFEND closes like ENDIF.
DirectiveKind KindOfDirective(std::string_view directive) {
  std::size_t k = directive.starts_with("{$") ? 2 : directive.starts_with("(*$") ? 3 : directive.size();
  std::string name;
  while (k < directive.size() && IsWordByte(directive[k])) name += UpperByte(directive[k++]);
  if (name == "IF" || name == "IFDEF" || name == "IFNDEF" || name == "IFOPT") return DirectiveKind::If;
  if (name == "ELSEIF") return DirectiveKind::ElseIf;
  if (name == "ELSE") return DirectiveKind::Else;
  if (name == "ENDIF" || name == "IFEND") return DirectiveKind::EndIf;
  return DirectiveKind::Other;
}

// A single pass with a stack of open conditionals. For each token, places_ records the innermost
// open conditional and its branch; owner_ maps each If, ElseIf, Else and EndIf directive to its
// conditional. all_ is in order of opening, and unmatched ElseIf, Else and EndIf directives go to
// stray_.
Conditionals::Conditionals(const Tokens& tokens) {
  places_.resize(tokens.size());
  owner_.assign(tokens.size(), kNone);
  std::vector<std::size_t> open;  // conditionals open, innermost last
  auto here = [&]() {
    // The branch is the number of elses seen so far. In "{$IFDEF X} A {$ELSE} B {$ENDIF}", A is in
    // branch 0 and B in branch 1.
    return open.empty() ? Place{} : Place{open.back(), all_[open.back()].elses.size()};
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Directive) {
      places_[i] = here();
      continue;
    }
    switch (KindOfDirective(tokens.Text(i))) {
      case DirectiveKind::If:
        // An opening directive is placed in the enclosing conditional; its elses and its endif
        // copy that place, so they sit outside their own conditional too.
        places_[i] = here();
        all_.push_back({.open = i, .parent = open.empty() ? kNone : open.back()});
        owner_[i] = all_.size() - 1;
        open.push_back(all_.size() - 1);
        break;
      case DirectiveKind::ElseIf:
      case DirectiveKind::Else:
        if (open.empty()) {
          stray_.push_back(i);
          places_[i] = here();
        } else {
          all_[open.back()].elses.push_back(i);
          owner_[i] = open.back();
          places_[i] = places_[all_[open.back()].open];
        }
        break;
      case DirectiveKind::EndIf:
        if (open.empty()) {
          stray_.push_back(i);
          places_[i] = here();
        } else {
          all_[open.back()].close = i;
          owner_[i] = open.back();
          places_[i] = places_[all_[open.back()].open];
          open.pop_back();
        }
        break;
      case DirectiveKind::Other:
        places_[i] = here();
        break;
    }
  }
}

// pick(c) names the branch taken in conditional c. In "{$IFDEF X} A {$ELSE} B {$ENDIF}", picking 1
// keeps B and drops A. A pick beyond the last else keeps no branch.
std::vector<std::size_t> ActiveTokens(const Tokens& tokens, const Conditionals& conditionals,
                                      const std::function<std::size_t(std::size_t)>& pick) {
  const auto& all = conditionals.all();
  // Whether the body of each conditional is read at all, from the outside in.
  std::vector<char> reached(all.size(), 0);
  std::vector<std::size_t> taken(all.size(), 0);
  for (std::size_t c = 0; c < all.size(); ++c) {
    const auto place = conditionals.PlaceOf(all[c].open);
    // A parent always opens before its child, so reached and taken of the parent are already
    // filled in.
    reached[c] = place.conditional == kNone ||
                 (reached[place.conditional] && taken[place.conditional] == place.branch);
    taken[c] = pick(c);
  }
  std::vector<std::size_t> out;
  out.reserve(tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (conditionals.IsConditionalDirective(i)) continue;
    const auto place = conditionals.PlaceOf(i);
    if (place.conditional == kNone ||
        (reached[place.conditional] && taken[place.conditional] == place.branch)) {
      out.push_back(i);
    }
  }
  return out;
}

// Gives kNone for else and endif directives and for any token that opens no conditional.
std::size_t ConditionalOpenedAt(const Conditionals& conditionals, std::size_t token) {
  const std::size_t c = conditionals.OwnerOf(token);
  return c != kNone && conditionals.all()[c].open == token ? c : kNone;
}

// Widens [first, last] until it wholly holds every conditional with a directive inside it. A run
// covering only the {$ELSE} of a conditional at 10..30 grows to 10..30. Each widening can touch
// more conditionals, so passes repeat until nothing grows. Returns false on touching an unclosed
// conditional; first and last may already have grown by then.
bool TakeConditionalsWhole(const Conditionals& conditionals, std::size_t& first, std::size_t& last) {
  auto inside = [&](std::size_t token) { return token != kNone && token >= first && token <= last; };
  for (bool grown = true; grown;) {
    grown = false;
    for (const Conditional& c : conditionals.all()) {
      // This break relies on all_ being in order of opening.
      if (c.open > last) break;  // in order of opening: none further can touch the run
      if (!inside(c.open) && !inside(c.close) && std::none_of(c.elses.begin(), c.elses.end(), inside)) continue;
      if (c.close == kNone) return false;
      if (c.open < first || c.close > last) grown = true;
      first = std::min(first, c.open);
      last = std::max(last, c.close);
    }
  }
  return true;
}

// The binary search needs blocks sorted by open. push appends in order of the code tokens, which
// rise. An open that starts no block gives kNone.
std::size_t Blocks::CloseOf(std::size_t open) const {
  const auto it = std::lower_bound(blocks.begin(), blocks.end(), open,
                                   [](const Block& b, std::size_t o) { return b.open < o; });
  return it != blocks.end() && it->open == open ? it->close : kNone;
}

// Matches over all tokens, so both sides of every conditional are read as one text.
Blocks MatchBlocks(const Tokens& tokens) {
  std::vector<std::size_t> all(tokens.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  return MatchBlocks(tokens, all);
}

// A stack matches openers to "end": the innermost open block takes each end. Ends with nothing
// open go to strayEnds; blocks still open at the end get no close.
Blocks MatchBlocks(const Tokens& tokens, const std::vector<std::size_t>& indexes) {
  // The code tokens read, in order; positions below index this list.
  std::vector<std::size_t> code;
  code.reserve(indexes.size());
  for (const std::size_t i : indexes) {
    if (tokens.IsCode(i)) code.push_back(i);
  }
  auto word = [&](std::size_t k, std::string_view w) { return k < code.size() && tokens.IsWord(code[k], w); };
  auto symbol = [&](std::size_t k, std::string_view s) { return k < code.size() && tokens.IsSymbol(code[k], s); };
  auto before = [&](std::size_t k, std::string_view s) { return k > 0 && symbol(k - 1, s); };

  // A type body opens after "=" (">=" after a generic's parameters, as in
  // "TList<T>=class") or "= packed" unless the declaration ends at
  // once: "class;", "class(TBase);", "class of T", "interface(IBase);".
  auto opensTypeBody = [&](std::size_t k) {
    // "TFoo = class(TBase);" is only a declaration, while "TFoo = class(TBase) ... end" has a
    // body. "class function" has no "=" before it, so it opens nothing.
    if (!before(k, "=") && !before(k, ">=") && !(k > 0 && word(k - 1, "packed"))) return false;
    std::size_t n = k + 1;
    if (word(k, "class")) {
      if (word(n, "of")) return false;
      while (word(n, "abstract") || word(n, "sealed") || word(n, "helper")) ++n;
    }
    if (symbol(n, "(")) {
      int depth = 0;
      for (; n < code.size(); ++n) {
        if (symbol(n, "(")) ++depth;
        if (symbol(n, ")") && --depth == 0) break;
      }
      // Steps past the closing ")". If it never closes, n runs past the end and no ";" is seen, so
      // a body is assumed.
      ++n;
    }
    return !symbol(n, ";");
  };

  enum class Kind : std::uint8_t { Plain, Record, Asm };
  struct Open {
    std::size_t block;
    Kind kind;
  };
  Blocks out;
  std::vector<Open> open;
  auto push = [&](std::size_t k, Kind kind) {
    // Only open is set here; close is filled in when the matching end is read.
    out.blocks.push_back({.open = code[k]});
    open.push_back({out.blocks.size() - 1, kind});
  };
  for (std::size_t k = 0; k < code.size(); ++k) {
    if (tokens[code[k]].kind != TokenKind::Word) continue;
    // Inside asm, only "end" is acted on, so its words open no blocks.
    const bool inAsm = !open.empty() && open.back().kind == Kind::Asm;
    if (word(k, "end")) {
      if (open.empty()) {
        out.strayEnds.push_back(code[k]);
      } else {
        out.blocks[open.back().block].close = code[k];
        open.pop_back();
      }
    } else if (inAsm) {
      continue;
    } else if (word(k, "begin") || word(k, "try")) {
      push(k, Kind::Plain);
    } else if (word(k, "case")) {
      // The variant part of a record ends with the record.
      if (open.empty() || open.back().kind != Kind::Record) push(k, Kind::Plain);
    } else if (word(k, "asm")) {
      push(k, Kind::Asm);
    } else if (word(k, "record")) {
      // "<T: record>" constrains a type parameter.
      if (!symbol(k + 1, ">") && !symbol(k + 1, ",") && !symbol(k + 1, ";")) push(k, Kind::Record);
    } else if (word(k, "class") || word(k, "object") || word(k, "interface") || word(k, "dispinterface")) {
      if (opensTypeBody(k)) push(k, Kind::Plain);
    }
  }
  return out;
}

}  // namespace vexa::engine::pascal
