// Checks of a Delphi unit read as Pascal, for the tests of steps that edit
// units: whether it is well formed for every choice of its conditional
// directives, and which routine bodies still hold code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/pascal_text.h"

namespace vexa::engine::testing {

namespace unit_structure_detail {

using namespace vexa::engine::pascal;
constexpr std::size_t kNone = std::string_view::npos;

// Every choice of the conditions, each a branch per conditional or none
// (which only a conditional without ELSE allows); when they are more than
// `most`, only the choices that take branch k of every conditional.
inline std::vector<std::vector<std::size_t>> Choices(const Tokens& tokens, const Conditionals& conditionals,
                                                     std::size_t most) {
  const auto& all = conditionals.all();
  std::vector<std::size_t> options(all.size());
  std::size_t product = 1;
  for (std::size_t c = 0; c < all.size(); ++c) {
    const bool hasElse =
        !all[c].elses.empty() && KindOfDirective(tokens.Text(all[c].elses.back())) == DirectiveKind::Else;
    options[c] = conditionals.BranchCount(c) + (hasElse ? 0 : 1);
    product = std::min(product * options[c], most + 1);
  }
  std::vector<std::vector<std::size_t>> choices;
  if (product <= most) {
    std::vector<std::size_t> pick(all.size(), 0);
    do {
      choices.push_back(pick);
      std::size_t c = 0;
      while (c < pick.size() && ++pick[c] == options[c]) pick[c++] = 0;
      if (c == pick.size()) break;
    } while (true);
    return choices;
  }
  const std::size_t widest = *std::ranges::max_element(options);
  for (std::size_t k = 0; k < widest; ++k) {
    std::vector<std::size_t> pick(all.size());
    for (std::size_t c = 0; c < all.size(); ++c) pick[c] = std::min(k, options[c] - 1);
    choices.push_back(pick);
  }
  return choices;
}

inline std::string LineOf(const Tokens& tokens, std::size_t token) {
  const std::string_view before = tokens.text().substr(0, tokens[token].begin);
  return "line " + std::to_string(std::ranges::count(before, '\n') + 1);
}

inline std::string ChoiceText(const std::vector<std::size_t>& pick) {
  if (pick.empty()) return "";
  std::string text;
  for (const std::size_t p : pick) text += (text.empty() ? "" : ",") + std::to_string(p);
  return " (branches " + text + ")";
}

}  // namespace unit_structure_detail

// Empty when the unit is well formed as the compiler reads it for every
// choice of its conditions: no comment or string left open, every
// conditional directive paired, no block left open and no end that closes
// nothing but the unit's final "end.". Otherwise what is wrong, where and
// for which choice. Units whose choices are more than `most` are read for a
// sample of them (see Choices).
inline std::string WellFormedUnit(const std::vector<std::string>& lines, std::size_t most = 4096) {
  using namespace unit_structure_detail;
  const JoinedLines joined(lines);
  const Tokens tokens(joined.text());
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (!tokens[i].closed) return "comment or string left open at " + LineOf(tokens, i);
  const Conditionals conditionals(tokens);
  if (!conditionals.stray().empty())
    return "conditional directive that pairs with none at " + LineOf(tokens, conditionals.stray().front());
  for (const Conditional& c : conditionals.all())
    if (c.close == kNone) return "conditional never closed at " + LineOf(tokens, c.open);
  for (const auto& pick : Choices(tokens, conditionals, most)) {
    const auto active = ActiveTokens(tokens, conditionals, [&](std::size_t c) { return pick[c]; });
    const Blocks blocks = MatchBlocks(tokens, active);
    for (const Block& b : blocks.blocks)
      if (b.close == kNone) return "block left open at " + LineOf(tokens, b.open) + ChoiceText(pick);
    std::vector<std::size_t> code;
    for (const std::size_t i : active)
      if (tokens.IsCode(i)) code.push_back(i);
    for (const std::size_t end : blocks.strayEnds) {
      const auto at = std::ranges::find(code, end);
      const bool final = at + 2 == code.end() && tokens.IsSymbol(*(at + 1), ".");
      if (!final) return "end that closes nothing at " + LineOf(tokens, end) + ChoiceText(pick);
    }
  }
  return "";
}

// The routines (as "procedure Name", "function TFoo.Name") whose bodies
// still hold code for some choice of the conditions: every begin block that
// no other block holds, after the implementation line and before the unit's
// initialization or final end, belongs to the heading read last whose body
// has not come yet. Class methods, destructors and operators are left out.
inline std::set<std::string> RoutinesWithCode(const std::vector<std::string>& lines, std::size_t most = 4096) {
  using namespace unit_structure_detail;
  const JoinedLines joined(lines);
  const Tokens tokens(joined.text());
  const Conditionals conditionals(tokens);
  std::set<std::string> found;
  for (const auto& pick : Choices(tokens, conditionals, most)) {
    std::vector<std::size_t> code;
    for (const std::size_t i : ActiveTokens(tokens, conditionals, [&](std::size_t c) { return pick[c]; }))
      if (tokens.IsCode(i)) code.push_back(i);
    const Blocks blocks = MatchBlocks(tokens, code);
    std::vector<std::string> headings;  // waiting for their body; empty for one left out
    std::size_t k = 0;
    while (k < code.size() && !tokens.IsWord(code[k], "implementation")) ++k;
    for (++k; k < code.size(); ++k) {
      const std::size_t t = code[k];
      if (tokens.IsWord(t, "initialization") || tokens.IsWord(t, "finalization") || tokens.IsWord(t, "end")) break;
      const bool heading = tokens.IsSymbol(code[k - 1], ";") || tokens.IsWord(code[k - 1], "implementation");
      if (heading && (tokens.IsWord(t, "procedure") || tokens.IsWord(t, "function") ||
                      tokens.IsWord(t, "constructor") || tokens.IsWord(t, "destructor") || tokens.IsWord(t, "class"))) {
        std::string name;
        if (!tokens.IsWord(t, "class") && !tokens.IsWord(t, "destructor")) {
          name = std::string(tokens.Text(t)) + " ";
          for (std::size_t n = k + 1; n < code.size() && !tokens.IsSymbol(code[n], "(") &&
                                      !tokens.IsSymbol(code[n], ";") && !tokens.IsSymbol(code[n], ":");
               ++n)
            name += tokens.Text(code[n]);
        }
        headings.push_back(name);
        continue;
      }
      const std::size_t close = blocks.CloseOf(t);
      if (close == kNone) continue;
      if (tokens.IsWord(t, "begin") || tokens.IsWord(t, "asm")) {
        if (headings.empty()) break;  // the unit's own block
        const auto body = std::ranges::find(code, close) - code.begin();
        if (tokens.IsWord(t, "begin") && !headings.back().empty() && body > static_cast<std::ptrdiff_t>(k + 1))
          found.insert(headings.back());
        headings.pop_back();
      }
      k = static_cast<std::size_t>(std::ranges::find(code, close) - code.begin());
    }
  }
  return found;
}

}  // namespace vexa::engine::testing
