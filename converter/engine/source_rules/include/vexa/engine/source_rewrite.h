// The fixed rewrite rules that carry VCL calls, properties and constants of
// a Delphi or C++ unit over to their FireMonkey forms, one line at a time.
//
// The rules are data: one ordered table, walked by a small interpreter. Each
// rule sees the line as the rules before it left it, so one line can be
// changed by many rules. The caller decides whether a unit is rewritten at all
// (FireMonkey output without VCL output, source updating on, no C++ header).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// The units a rule applies to: language code "D", "C", or both.
enum class RuleUnit { D, C, Both };

// How a rule tests the current line.
enum class RuleTest {
  Is,          // the trimmed line equals the probe ignoring case (locale)
  StartsWith,  // the trimmed line starts with the probe ignoring case (locale)
  Contains,    // the line upper-cased (a-z) contains the probe (written upper-case)
  Mark,        // as Contains; the line is disabled by "//*** " in front of it
  Word,        // the line upper-cased (a-z) holds the probe as a whole word with no
               // scope (".", "::", "->") in front; every such word is replaced
};

enum class RuleGate {
  None,
  NoDpf,  // only while neither DPF native output flag is set
};

struct SourceRule {
  int no;  // place in the table; a rule written once per language keeps one number
  RuleUnit unit;
  RuleGate gate;
  RuleTest test;
  std::string_view probe;
  // Is: unused (the whole line becomes the replacement, without indentation).
  // StartsWith, Contains: every occurrence of `replaced` (the probe when empty)
  // is replaced, found upper-cased. Word: unused (the word is replaced).
  // Mark: unused.
  std::string_view replaced;
  std::string_view replacement;
};

// The prefix that rules of kind Mark put in front of a line.
inline constexpr std::string_view kDisabledLinePrefix = "//*** ";

// The rule table, in order of application.
std::span<const SourceRule> SourceRewriteRules();

// Runs one line through the table for the language code ("D" or "C") and
// returns it rewritten. A changed line is logged as
// "Code updated : <before> > <after>".
std::string Src_UpdateSourceLine(EngineServices& services, std::string_view language, const std::string& line,
                                 const std::string& unitPath);

// Rewrites the unit in place: every non-empty line goes through
// Src_UpdateSourceLine, empty lines stay as they are. The unit is always
// written back (CR LF line ends), also when no line changed. A missing unit
// is left alone. Read and write errors raise rtl::FileError.
void Src_UpdateSourceFile(EngineServices& services, std::string_view language, const std::string& unitPath);

}  // namespace vexa::engine
