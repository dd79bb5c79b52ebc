// Test helper: whether a Pascal unit keeps its blocks and its compiler
// directives well formed, read by a lexer and block reader of its own (not
// the converter's Pascal reader), so that tests judge converted units
// independently of the code they test.
//
// A unit is read as tokens: comments ("{ }", "(* *)", "//"), strings with
// doubled quotes, character codes, numbers, "&"-escaped names and compiler
// directives ("{$...}", "(*$...*)"). Its conditional directives pair up when
// every "{$IF}", "{$IFDEF}", "{$IFNDEF}" and "{$IFOPT}" is closed by an
// "{$ENDIF}" or "{$IFEND}", with "{$ELSEIF}" and "{$ELSE}" only in between.
// Its blocks are judged under a choice of truth values for the conditions,
// as the compiler reads the code that the choice leaves: begin, case, try,
// asm, record and the bodies of class, interface, object and dispinterface
// types each close with an end; no named routine starts inside a statement
// block; the unit closes with "end.".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::pascal_check {

// A place in a unit that breaks its structure.
struct Fault {
  int line = 0;  // counted from 1
  std::string cause;
};

// A truth value for every condition of the conditional directives, keyed by
// the condition's text ("{$IFDEF X}" and "{$IFNDEF X}" test the same
// condition X): a base value for all, and at most one condition that takes
// the other value.
struct Choice {
  bool base = false;
  std::string flipped;  // a condition's key; empty for none
  std::string description;

  bool Value(const std::string& key) const { return key == flipped ? !base : base; }
};

// The choices a unit is judged under: all conditions false, all true, then
// each of the first `bound` conditions flipped alone against each base.
std::vector<Choice> Choices(const std::vector<std::string>& conditions, std::size_t bound = 32);

struct Token;

// A unit read as Pascal tokens.
class Unit {
 public:
  explicit Unit(std::string_view text);
  ~Unit();
  Unit(Unit&&) noexcept;
  Unit& operator=(Unit&&) noexcept;

  // The keys of the conditions that its directives test, in order of first use.
  const std::vector<std::string>& Conditions() const { return conditions_; }
  // The first fault of its text whatever the choice: a comment or string
  // left open, a conditional directive that does not pair up.
  std::optional<Fault> TextFault() const;
  // The first fault of its blocks in the code that the choice leaves.
  std::optional<Fault> BlockFault(const Choice& choice) const;

 private:
  std::vector<Token> tokens_;
  std::vector<std::string> conditions_;
};

// Empty when the converted unit keeps its structure wherever its source
// has it: its directives pair up when the source's do, and under every
// choice that leaves the source well formed its blocks are well formed too.
// Otherwise one line per fault: "<name> line <n>: <cause> under <choices>".
std::string ConvertedUnitFaults(const std::string& name, std::string_view source, std::string_view converted);

// The invariant over the Pascal units (".pas", ".dpr", ".dpk") of a source
// folder that the converted folder holds under the same name.
struct FolderReport {
  int units = 0;       // units judged
  std::string faults;  // the faults of the converted units, empty when all hold
  // Source units well formed under no choice, with their fault under all
  // conditions false: the invariant says nothing about them.
  std::string unread;
};
FolderReport CheckConvertedFolder(const std::string& sourceFolder, const std::string& convertedFolder);

}  // namespace vexa::pascal_check
