// The rule data of the Vexa rule-data service and the reply made from it.
//
// The data lives in a text file written for review (service/data/
// vexa_rules.txt): rows are listed without numbers, so no gap can cut a table
// short, and property sets shared by many classes are written once. Loading
// checks every row; the reply numbers the rows 1, 2, 3 ... as the client
// reads them.
//
// File form (UTF-8; blank lines and lines starting with "#" are ignored, and
// "#" starts a comment on a row line):
//
//   [Update]                       status and notices of the reply
//   Value = A                      "A": rule data follows (the default)
//   Link =                         with "U": a download page exists
//   Msg =                          not blank: the client shows it and stops
//
//   [Twitter]                      news lines of the Convert page
//   RowTitle = ...
//   Row1 = ...
//   Row2 = ...
//
//   [Sets]                         named property sets, used as "@name"
//   @name: Property Property @other ...
//
//   [Conversion-Clear]             properties to clear, per class
//   TClass: Property @set ...      all targets
//   TClass 100: Property ...       flags XE2, XE3, XE4 and later (0 or 1 each)
//
//   [Conversion-Position]          classes whose Left/Top become positions
//   TClass                         all targets
//   TClass 011                     flags as above
//
// A property ending in "*" clears every property that starts with the text
// before it.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::service {

inline constexpr std::string_view kRuleDataFileName = "vexa_rules.txt";
inline constexpr std::string_view kUpdatePage = "vexa_update104.asp";
inline constexpr std::string_view kLocatorPage = "vexa3.txt";

// The client keeps 50 characters of a class or property name.
inline constexpr std::size_t kMaxNameLength = 50;
// Bounds of one reply: rows per table and characters of a text.
inline constexpr std::size_t kMaxRows = 20000;
inline constexpr std::size_t kMaxTextLength = 500;

// The three target columns of a row: XE2, XE3, and XE4 with every later target.
struct TargetFlags {
  bool xe2 = true;
  bool xe3 = true;
  bool xe4 = true;
  bool operator==(const TargetFlags&) const = default;
};

struct ClearRule {
  std::string className;
  std::string propertyName;
  TargetFlags flags;
  int line = 0;  // line of the data file that gave the row
};

struct PositionRule {
  std::string className;
  TargetFlags flags;
  int line = 0;
};

struct RuleData {
  std::string status = "A";  // [Update] Value
  std::string link;          // [Update] Link
  std::string message;       // [Update] Msg
  std::string newsTitle;     // [Twitter] RowTitle
  std::string news1;         // [Twitter] Row1
  std::string news2;         // [Twitter] Row2
  std::vector<ClearRule> clear;
  std::vector<PositionRule> positions;
};

// Raised by the loaders with every problem found, each as "line N: ...".
class RuleDataError : public std::runtime_error {
 public:
  explicit RuleDataError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// Parses and checks the data: names are identifiers (a property may hold dots
// and end in "*") of at most 50 characters, flags are three digits 0/1 with
// at least one 1, no (class, property) pair or position class comes twice
// (ignoring case), the position list names no non-visual class, both tables
// have rows and stay under kMaxRows, texts are single-line UTF-8 without
// markup and at most kMaxTextLength long. Throws RuleDataError.
RuleData ParseRuleData(std::string_view text);
// Reads and parses a data file. Throws RuleDataError (a missing or unreadable
// file included).
RuleData LoadRuleDataFile(const std::string& path);

bool IsValidClassName(std::string_view name);
// A property name ("Font.Color") or a prefix entry ("Constraints.*").
bool IsValidPropertyEntry(std::string_view name);
// A text that may travel in a reply: valid UTF-8, no control characters, no
// "<" or ">" (the reply sits inside "<BODY>" tags), within kMaxTextLength.
bool IsValidReplyText(std::string_view text);
// Components that are never drawn on a form (timers, data access, menus,
// dialogs, image and action lists, stylers): their Left/Top are design-time
// places only, and a position would break the converted form.
bool IsNonVisualClass(std::string_view className);

// What a server may answer in place of the data file's [Update] values.
struct ReplyOverrides {
  std::optional<std::string> status;
  std::optional<std::string> message;
  std::optional<std::string> link;
};

// The INI text of the reply: [Update], [Twitter], [Conversion-Clear] and
// [Conversion-Position] with the rows numbered from 1, lines ending CR LF.
std::string RenderReplyIni(const RuleData& data, const ReplyOverrides& overrides = {});
// The whole reply: "<HTML><BODY>", CR LF, the INI text, "</BODY></HTML>".
std::string RenderReply(const RuleData& data, const ReplyOverrides& overrides = {});
// The locator page's reply: the service's base address between the body tags.
std::string RenderLocatorReply(std::string_view serviceAddress);

}  // namespace vexa::service
