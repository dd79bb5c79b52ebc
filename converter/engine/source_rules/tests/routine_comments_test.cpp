// Commented routine bodies: marker pairs, a golden unit, units left alone, and the invariant over real units.
#include "vexa/engine/routine_comments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <span>

#include "vexa/engine/pascal_text.h"
#include "vexa/engine/rule_tables.h"
#include "vexa/engine/testing/fake_services.h"
#include "vexa/engine/testing/pascal_structure.h"
#include "vexa/engine/testing/unit_structure.h"
#include "vexa/rtl/clock.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/shared_data.h"
#include "vexa/testing/temp_dir.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"
#include "vexa/ui/option_controls.h"

namespace vexa::engine {
namespace {

using Lines = std::vector<std::string>;
using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

// Folder of fixture units, ending in a slash so that file names can be appended directly;
// CheckUnitsIn also reaches a sibling folder through "../update_source" from here.
const std::string kFixtures =
    std::string(VEXA_SOURCE_DIR) + "/converter/engine/source_rules/tests/fixtures/comment_routines/";
// Marker lines are matched by whole-line equality, so an indented or trailing-spaced copy of a
// marker would be read as ordinary code.
const std::string O(kRemarkBegin);
const std::string C(kRemarkEnd);
// In the expected outputs this closing appears where the next body after the closed one belongs to
// an enclosing routine or to the unit's own begin block; CheckMarkers accepts it exactly as it
// accepts C.
const std::string L(kRemarkEndLastSub);

using Harness = fakes::FakeServices;

// Whether the start of each line lies outside comments and strings (one
// may begin there), read as Pascal.
std::vector<bool> LineStartsInCode(const Lines& lines) {
  // Spans from the scanner are offsets into the joined text, so each line's start offset must be
  // rebuilt to map spans back to lines.
  const pascal::JoinedLines joined(lines);
  std::vector<std::size_t> starts;
  std::size_t pos = 0;
  for (const auto& line : lines) {
    starts.push_back(pos);
    // Each step adds the line's length plus two, the separator width these starts rely on in
    // joined.text(); for lines "ab" and "c" the starts are 0 and 4.
    pos += line.size() + 2;
  }
  // Lines start as code and only lose that status when a comment or string span covers their
  // start.
  std::vector<bool> inCode(lines.size(), true);
  pascal::Scanner scanner(joined.text());
  pascal::Span span;
  std::size_t i = 0;
  // The index i only moves forward, which relies on the scanner giving spans in ascending order;
  // each line is visited at most once over all spans.
  while (scanner.Next(span)) {
    // Code spans cannot exclude a line, so they are skipped without moving i.
    if (span.region == pascal::Region::Code) continue;
    while (i < starts.size() && starts[i] <= span.begin) ++i;
    for (; i < starts.size() && starts[i] < span.end; ++i) inCode[i] = false;
  }
  return inCode;
}

// The code words of one line read alone: its last and its first.
std::string LastCodeWord(const std::string& line) {
  // The line is tokenized alone, so a begin preceded by a comment opened on an earlier line is
  // still reported; CheckMarkers covers that case separately through LineStartsInCode.
  const pascal::Tokens tokens(line);
  // Searching back from the size finds the last code token, skipping any trailing remark such as
  // "begin // start".
  const std::size_t last = tokens.PrevCode(tokens.size());
  // Upper-casing lets "  Begin" match "BEGIN"; npos means the line has no code token, giving "".
  return last == std::string_view::npos ? "" : rtl::UpperAscii(tokens.Text(last));
}
std::string FirstCodeWord(const std::string& line) {
  const pascal::Tokens tokens(line);
  // Token 0 may already be code; otherwise the search starts from it, and an index at or past the
  // size means there is no code token at all.
  const std::size_t first = tokens.IsCode(0) ? 0 : tokens.NextCode(0);
  return first < tokens.size() ? rtl::UpperAscii(tokens.Text(first)) : "";
}

// What a commented unit must keep so that it still compiles as before:
// markers pair up, each opening follows a line that ends with a begin and
// each closing precedes a line that opens with an end, each stands where the
// unit read as Pascal is code (not inside a comment or string), nothing
// inside a comment ends it early, and without the marker lines the unit is
// what it was. Empty when all hold.
std::string CheckMarkers(const Lines& input, const Lines& output) {
  // Output without its marker lines; it must end up equal to the input line for line.
  Lines stripped;
  // Because a marker's second value is stripped.size() at that point, it is the index of the input
  // line the marker precedes. For example, an opening right after output "begin" at input index 2
  // records 3.
  std::vector<std::pair<std::size_t, std::size_t>> markers;  // output line, the input line it stands before
  bool open = false;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const std::string& line = output[i];
    // Messages count lines from one.
    const std::string at = " at output line " + std::to_string(i + 1);
    // An opening is accepted only when no comment is open and the previous output line, marker or
    // not, ends in code with begin.
    if (line == O) {
      if (open) return "opening inside a comment" + at;
      // The i == 0 test guards the read of output[i - 1].
      if (i == 0 || LastCodeWord(output[i - 1]) != "BEGIN") return "opening not after a begin line" + at;
      open = true;
      markers.emplace_back(i, stripped.size());
    } else if (line == C || line == L) {
      if (!open) return "closing without an opening" + at;
      // The i + 1 test guards the read of output[i + 1]; a marker on the last line can never be
      // followed by an end.
      if (i + 1 == output.size() || FirstCodeWord(output[i + 1]) != "END") return "closing not before an end line" + at;
      open = false;
      markers.emplace_back(i, stripped.size());
    } else {
      // A "*)" on any line between the markers would end the comment they open, leaving the rest
      // of the body as code; this check is textual and also catches "*)" inside strings.
      if (open && line.find("*)") != std::string::npos) return "comment ended early" + at;
      stripped.push_back(line);
    }
  }
  // Reaching the end with a comment open means the final opening has no closing.
  if (open) return "opening without a closing";
  // Whole-vector equality catches dropped, added, reordered or edited lines.
  if (stripped != input) return "a line other than a marker changed";
  // Marker positions are checked against the input read as Pascal, since a marker placed where a
  // comment or string is open would stop being a comment.
  const std::vector<bool> inCode = LineStartsInCode(input);
  // An input index equal to the input size means a marker after the last line; the bounds test
  // skips it.
  for (const auto& [outputLine, inputLine] : markers)
    if (inputLine < inCode.size() && !inCode[inputLine])
      return "marker inside a comment or string at output line " + std::to_string(outputLine + 1);
  return "";
}

// One case: the unit's lines, the exact expected lines, and the value the result's count must
// equal as given.
struct CommentCase {
  const char* name;
  Lines in;
  Lines out;
  int count;
};

// The routines a commented unit leaves as they were, by name.
std::set<std::string> LeftNames(const CommentedUnit& unit) {
  // A set collapses duplicate names, such as two routines named P in different conditional
  // branches.
  std::set<std::string> names;
  for (const LeftRoutine& left : unit.left) names.insert(left.routine);
  return names;
}

// What the step must give every unit it comments: well formed for every
// choice of its conditions, and each routine body that still holds code
// named among the routines left as they were (and none other).
void ExpectSound(const CommentedUnit& result) {
  // Empty means the commented unit is well formed under every choice of its conditions.
  EXPECT_EQ(testing::WellFormedUnit(result.lines), "");
  // Every body still holding code must be a routine reported as left, and every reported routine
  // must still hold code; all other bodies must be fully commented.
  EXPECT_EQ(testing::RoutinesWithCode(result.lines), LeftNames(result));
}

// Runs each case through CommentRoutines and checks the exact lines, the count, the marker rules
// and soundness.
void ExpectCommented(std::span<const CommentCase> cases) {
  for (const CommentCase& c : cases) {
    // Failure messages carry the case name, since all cases share one loop.
    SCOPED_TRACE(c.name);
    const auto result = CommentRoutines(c.in);
    // ASSERT returns from ExpectCommented, so the cases after a failed one are not run.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->lines, c.out);
    EXPECT_EQ(result->count, c.count);
    EXPECT_EQ(CheckMarkers(c.in, result->lines), "");
    ExpectSound(*result);
  }
}

// Expected outputs show two rules: an opening follows the begin line, and a closing precedes the
// body's final end line. Inner begin and end lines stay inside the comment, and nothing before the
// implementation line or after initialization is touched.
TEST(CommentRoutines, CommentsBodiesAndNeverStrandsAMarker) {
  // clang-format off
  const CommentCase cases[] = {
      {"three plain routines",
       {"implementation", "procedure A;", "begin", "  X;", "end;", "procedure B;", "begin", "  Y;", "end;",
        "function F: Integer;", "begin", "  Result := 0;", "end;"},
       {"implementation", "procedure A;", "begin", O, "  X;", C, "end;", "procedure B;", "begin", O, "  Y;", C,
        "end;", "function F: Integer;", "begin", O, "  Result := 0;", C, "end;"},
       7},
      {"inner end lines stay inside the comment",
       {"implementation", "procedure A;", "begin", "  if X then", "  begin", "    Y;", "  end;", "  try", "    Z;",
        "  finally", "    W;", "  end;", "end;"},
       {"implementation", "procedure A;", "begin", O, "  if X then", "  begin", "    Y;", "  end;", "  try", "    Z;",
        "  finally", "    W;", "  end;", C, "end;"},
       5},
      {"indented mixed-case begin opens, so does a begin with a remark",
       {"implementation", "procedure A;", "  Begin", "  X;", "end;", "procedure B;", "begin // start", "  Y;",
        "end;"},
       {"implementation", "procedure A;", "  Begin", O, "  X;", C, "end;", "procedure B;", "begin // start", O,
        "  Y;", C, "end;"},
       5},
      {"lines before the implementation line are never changed",
       {"procedure A;", "begin", "end;", "Implementation", "procedure B;", "begin", "  Y;", "end;"},
       {"procedure A;", "begin", "end;", "Implementation", "procedure B;", "begin", O, "  Y;", C, "end;"},
       3},
      {"nested routine closes with LAST SUB when the outer body opens",
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", "    Y;", "  end;", "begin", "  Z;",
        "end;", "end."},
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", O, "    Y;", L, "  end;", "begin", O,
        "  Z;", C, "end;", "end."},
       5},
      {"a class declared in the implementation section gets no closing",
       {"implementation", "type", "  TFoo = class", "    procedure Bar;", "  end;", "procedure TFoo.Bar;", "begin",
        "  X;", "end;"},
       {"implementation", "type", "  TFoo = class", "    procedure Bar;", "  end;", "procedure TFoo.Bar;", "begin",
        O, "  X;", C, "end;"},
       4},
      {"a local record type is no body",
       {"implementation", "procedure A;", "type", "  TR = record", "    X: Integer;", "  end;", "begin", "  Y;",
        "end;"},
       {"implementation", "procedure A;", "type", "  TR = record", "    X: Integer;", "  end;", "begin", O, "  Y;", C,
        "end;"},
       4},
      {"a body holding \"*)\" stays as it was",
       {"implementation", "procedure A;", "begin", "  (* old code *)", "  X;", "end;", "procedure B;", "begin",
        "  S := '(*)';", "end;", "procedure D;", "begin", "  Y;", "end;"},
       {"implementation", "procedure A;", "begin", "  (* old code *)", "  X;", "end;", "procedure B;", "begin",
        "  S := '(*)';", "end;", "procedure D;", "begin", O, "  Y;", C, "end;"},
       5},
      {"a body whose end line carries a remark closes before it",
       {"implementation", "procedure A;", "begin", "  X;", "end; // A", "procedure B;", "begin", "  Y;", "end;"},
       {"implementation", "procedure A;", "begin", O, "  X;", C, "end; // A", "procedure B;", "begin", O, "  Y;", C,
        "end;"},
       4},
      {"the unit's own begin block is not commented",
       {"implementation", "procedure A;", "begin", "  X;", "end;", "", "begin", "  Init;", "end."},
       {"implementation", "procedure A;", "begin", O, "  X;", L, "end;", "", "begin", "  Init;", "end."},
       2},
      {"the initialization section ends the scan",
       {"implementation", "procedure A;", "begin", "  X;", "end;", "", "initialization", "  if Y then", "  begin",
        "    Z;", "  end;", "end."},
       {"implementation", "procedure A;", "begin", O, "  X;", C, "end;", "", "initialization", "  if Y then",
        "  begin", "    Z;", "  end;", "end."},
       3},
      {"declarations after a nested routine close its comment, the outer body has its own",
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", "    Y;", "  end;", "var",
        "  I: Integer;", "begin", "  Z;", "end;"},
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", O, "    Y;", C, "  end;", "var",
        "  I: Integer;", "begin", O, "  Z;", C, "end;"},
       5},
  };
  // clang-format on
  ExpectCommented(cases);
}

// Valid units whose comments hold lines that look like routine code: old
// code commented out between or inside routines, a usage example in the
// unit's heading. Only code opens, closes or ends anything; the last case
// is an ordinary unit whose strings and one-line comments hold comment
// openers, commented as it always was.
TEST(CommentRoutines, ReadsTheUnitAsPascal) {
  // clang-format off
  const CommentCase cases[] = {
      {"old code with end lines in a brace comment after a routine",
       {"implementation", "procedure A;", "begin", "  X;", "end;", "{", "  if Old then", "  begin", "    Y;",
        "  end;", "}", "procedure B;", "begin", "  Z;", "end;", "end."},
       {"implementation", "procedure A;", "begin", O, "  X;", C, "end;", "{", "  if Old then", "  begin", "    Y;",
        "  end;", "}", "procedure B;", "begin", O, "  Z;", C, "end;", "end."},
       5},
      {"an old routine in a paren-star comment",
       {"implementation", "(*", "procedure Old;", "begin", "  X;", "end;", "*)", "procedure A;", "begin", "  Y;",
        "end;", "end."},
       {"implementation", "(*", "procedure Old;", "begin", "  X;", "end;", "*)", "procedure A;", "begin", O, "  Y;",
        C, "end;", "end."},
       3},
      {"an old body in a brace comment before the real one",
       {"implementation", "procedure A;", "{", "begin", "  OldBody;", "end;", "}", "begin", "  X;", "end;", "end."},
       {"implementation", "procedure A;", "{", "begin", "  OldBody;", "end;", "}", "begin", O, "  X;", C, "end;",
        "end."},
       3},
      {"a routine header in a comment inside a body",
       {"implementation", "procedure A;", "begin", "  X;", "  {", "  procedure Helper;", "  }", "  if Y then",
        "  begin", "    Z;", "  end;", "end;", "end."},
       {"implementation", "procedure A;", "begin", O, "  X;", "  {", "  procedure Helper;", "  }", "  if Y then",
        "  begin", "    Z;", "  end;", C, "end;", "end."},
       4},
      {"the unit's end in a comment does not end the scan",
       {"implementation", "{ The program that uses it:", "  begin", "    Run;", "  end.", "}", "procedure A;",
        "begin", "  X;", "end;", "", "end."},
       {"implementation", "{ The program that uses it:", "  begin", "    Run;", "  end.", "}", "procedure A;",
        "begin", O, "  X;", C, "end;", "", "end."},
       3},
      {"an initialization line in a comment does not end the scan",
       {"implementation", "procedure A;", "begin", "  X;", "end;", "(* moved to", "initialization", "*)",
        "procedure B;", "begin", "  Y;", "end;", "end."},
       {"implementation", "procedure A;", "begin", O, "  X;", C, "end;", "(* moved to", "initialization", "*)",
        "procedure B;", "begin", O, "  Y;", C, "end;", "end."},
       5},
      {"an example in the unit's heading holds an implementation line",
       {"unit U;", "(* Use:", "  implementation", "  procedure TForm1.FormCreate(Sender: TObject);", "  begin",
        "    Register(Self);", "  end;", "*)", "interface", "procedure P;", "implementation", "procedure P;", "begin",
        "  X;", "end;", "end."},
       {"unit U;", "(* Use:", "  implementation", "  procedure TForm1.FormCreate(Sender: TObject);", "  begin",
        "    Register(Self);", "  end;", "*)", "interface", "procedure P;", "implementation", "procedure P;", "begin",
        O, "  X;", C, "end;", "end."},
       3},
      {"strings and one-line comments holding comment openers",
       {"implementation", "procedure A;", "begin", "  S := '{ no comment';", "  Write('//'); // {", "  T := '(*';",
        "end;", "procedure B; { header }", "begin", "  Y;", "end;", "end."},
       {"implementation", "procedure A;", "begin", O, "  S := '{ no comment';", "  Write('//'); // {",
        "  T := '(*';", C, "end;", "procedure B; { header }", "begin", O, "  Y;", C, "end;", "end."},
       5},
  };
  // clang-format on
  ExpectCommented(cases);
}

// Bodies as real code writes them, each found as Pascal reads it: its begin
// and the end that matches it, whatever else stands on those lines. A body
// that one block comment cannot enclose soundly stays whole and is named
// with the reason.
TEST(CommentRoutines, FindsEachBodyAsPascalReadsIt) {
  // Unlike CommentCase, this case lists the routines left, each as "routine: reason" in the order
  // the step reports them, and carries no count.
  struct Case {
    const char* name;
    Lines in;
    Lines out;
    // Empty when every body in the case is commented.
    std::vector<std::string> left;  // "routine: reason"
  };
  // clang-format off
  const Case cases[] = {
      {"last ends with a line comment, a brace comment or a blank before the semicolon",
       {"implementation", "procedure A;", "begin", "  if X then", "  begin", "    Y;", "  end;", "end; // A",
        "procedure B;", "begin", "  try", "    Z;", "  finally", "    W;", "  end;", "end; {B}",
        "procedure C;", "begin", "  case K of", "    1: V;", "  end;", "end ;", "end."},
       {"implementation", "procedure A;", "begin", O, "  if X then", "  begin", "    Y;", "  end;", C, "end; // A",
        "procedure B;", "begin", O, "  try", "    Z;", "  finally", "    W;", "  end;", C, "end; {B}",
        "procedure C;", "begin", O, "  case K of", "    1: V;", "  end;", C, "end ;", "end."},
       {}},
      {"code on the line of the begin or of the last end, a comment running across the begin line",
       {"implementation", "function F: Boolean;", "begin", "  if X then", "  begin", "    Y;", "  end;",
        "  Result := True;end;", "procedure G;", "begin X;", "  Y;", "end;", "procedure H;", "begin { note",
        "  more }", "  Z;", "end;", "procedure K;", "begin", "  W;", "end;", "end."},
       {"implementation", "function F: Boolean;", "begin", "  if X then", "  begin", "    Y;", "  end;",
        "  Result := True;end;", "procedure G;", "begin X;", "  Y;", "end;", "procedure H;", "begin { note",
        "  more }", "  Z;", "end;", "procedure K;", "begin", O, "  W;", C, "end;", "end."},
       {"function F: its last end shares a line with code", "procedure G: its begin shares a line with code",
        "procedure H: a comment runs across the line of its begin or of its end"}},
      {"the outer body's begin with a remark after a nested routine",
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", "    if X then", "    begin",
        "      Y;", "    end;", "  end;", "begin // body", "  Inner;", "end;", "end."},
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", O, "    if X then", "    begin",
        "      Y;", "    end;", L, "  end;", "begin // body", O, "  Inner;", C, "end;", "end."},
       {}},
      {"anonymous methods on lines of their own",
       {"implementation", "procedure P;", "var", "  F: TFunc<Integer, Integer>;", "begin", "  F :=",
        "    function (A: Integer): Integer", "    begin", "      Result := A + 1;", "    end;", "  F(1);", "end;",
        "procedure Q;", "begin", "  Run(", "    procedure", "    begin", "      Go;", "    end);", "end;", "end."},
       {"implementation", "procedure P;", "var", "  F: TFunc<Integer, Integer>;", "begin", O, "  F :=",
        "    function (A: Integer): Integer", "    begin", "      Result := A + 1;", "    end;", "  F(1);", C,
        "end;", "procedure Q;", "begin", O, "  Run(", "    procedure", "    begin", "      Go;", "    end);", C,
        "end;", "end."},
       {}},
      {"a compound statement after an inner block, in a nested routine",
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", "    if X then begin", "      Y;",
        "    end;", "    begin", "      Z;", "    end;", "  end;", "begin", "  Inner;", "end;", "end."},
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", O, "    if X then begin", "      Y;",
        "    end;", "    begin", "      Z;", "    end;", L, "  end;", "begin", O, "  Inner;", C, "end;", "end."},
       {}},
      {"conditional directives around the body's begin",
       {"implementation", "procedure P;", "{$IF CompilerVersion < 34}", "var", "  S: string;", "begin",
        "  S := 'old';", "{$ELSE}", "begin", "  Run;", "{$ENDIF}", "end;", "procedure Q;", "begin", "  Go;", "end;",
        "end."},
       {"implementation", "procedure P;", "{$IF CompilerVersion < 34}", "var", "  S: string;", "begin",
        "  S := 'old';", "{$ELSE}", "begin", "  Run;", "{$ENDIF}", "end;", "procedure Q;", "begin", O, "  Go;", C,
        "end;", "end."},
       {"procedure P: its begin and its end lie in different conditional branches"}},
      {"a paren-star comment in a body, and a body that holds nothing else",
       {"implementation", "procedure P;", "begin", "  X; (* why *)", "end;", "procedure Q;", "begin",
        "  (* Old; *)", "end;", "procedure R;", "begin", "  Y;", "end;", "end."},
       {"implementation", "procedure P;", "begin", "  X; (* why *)", "end;", "procedure Q;", "begin",
        "  (* Old; *)", "end;", "procedure R;", "begin", O, "  Y;", C, "end;", "end."},
       {"procedure P: its body holds \"*)\""}},
      {"methods, a class method, a destructor and an assembler body",
       {"implementation", "type", "  TFoo = class", "    procedure Bar;", "    class function Make: TFoo;",
        "    destructor Destroy; override;", "  end;", "procedure TFoo.Bar;", "begin", "  try", "    case K of",
        "      1: X;", "    else", "      Y;", "    end;", "  except", "    Z;", "  end;", "end;",
        "class function TFoo.Make: TFoo;", "begin", "  Result := TFoo.Create;", "end;", "destructor TFoo.Destroy;",
        "begin", "  inherited;", "end;", "function Add(A, B: Integer): Integer;", "asm", "  ADD EAX, EDX", "end;",
        "procedure Last;", "begin", "  W;", "end;", "end."},
       {"implementation", "type", "  TFoo = class", "    procedure Bar;", "    class function Make: TFoo;",
        "    destructor Destroy; override;", "  end;", "procedure TFoo.Bar;", "begin", O, "  try", "    case K of",
        "      1: X;", "    else", "      Y;", "    end;", "  except", "    Z;", "  end;", C, "end;",
        "class function TFoo.Make: TFoo;", "begin", "  Result := TFoo.Create;", "end;", "destructor TFoo.Destroy;",
        "begin", "  inherited;", "end;", "function Add(A, B: Integer): Integer;", "asm", "  ADD EAX, EDX", "end;",
        "procedure Last;", "begin", O, "  W;", C, "end;", "end."},
       {}},
      {"external and forward declarations, a generic method",
       {"implementation", "function Beep(Kind: Cardinal): LongBool; stdcall; external 'user32.dll' name 'MessageBeep';",
        "procedure Later; forward;", "procedure First;", "begin", "  Later;", "end;", "procedure Later;", "begin",
        "  Beep(0);", "end;", "function TList<T>.Count: Integer;", "begin", "  Result := 0;", "end;", "end."},
       {"implementation", "function Beep(Kind: Cardinal): LongBool; stdcall; external 'user32.dll' name 'MessageBeep';",
        "procedure Later; forward;", "procedure First;", "begin", O, "  Later;", C, "end;", "procedure Later;", "begin",
        O, "  Beep(0);", C, "end;", "function TList<T>.Count: Integer;", "begin", O, "  Result := 0;", C, "end;",
        "end."},
       {}},
      {"routines and bodies in conditional branches, a conditional inside a body",
       {"implementation", "{$IFDEF MSWINDOWS}", "procedure P;", "begin", "  A;", "end;", "{$ELSE}",
        "procedure P;", "begin", "  B;", "end;", "{$ENDIF}", "procedure Q;", "{$IFDEF MSWINDOWS}", "var",
        "  H: THandle;", "begin", "  H := 0;", "end;", "{$ENDIF}", "{$IFDEF LINUX}", "var", "  F: Integer;", "begin",
        "  F := 0;", "end;", "{$ENDIF}", "procedure R;", "begin", "{$IFDEF DEBUG}", "  Log;", "{$ENDIF}", "  Run;",
        "end;", "end."},
       {"implementation", "{$IFDEF MSWINDOWS}", "procedure P;", "begin", O, "  A;", C, "end;", "{$ELSE}",
        "procedure P;", "begin", O, "  B;", C, "end;", "{$ENDIF}", "procedure Q;", "{$IFDEF MSWINDOWS}", "var",
        "  H: THandle;", "begin", O, "  H := 0;", C, "end;", "{$ENDIF}", "{$IFDEF LINUX}", "var", "  F: Integer;",
        "begin", O, "  F := 0;", C, "end;", "{$ENDIF}", "procedure R;", "begin", O, "{$IFDEF DEBUG}", "  Log;",
        "{$ENDIF}", "  Run;", C, "end;", "end."},
       {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The input must itself be well formed, so a fault in the result can only come from the step.
    EXPECT_EQ(testing::WellFormedUnit(c.in), "");
    const auto result = CommentRoutines(c.in);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->lines, c.out);
    std::vector<std::string> left;
    // The reports are flattened in the step's order, so a reordering fails as a mismatch.
    for (const LeftRoutine& l : result->left) left.push_back(l.routine + ": " + l.reason);
    EXPECT_EQ(left, c.left);
    ExpectSound(*result);
  }
}

// Nested routines, a class declared in the implementation section with a
// class method, a type block between routines and a destructor, against the
// reviewed result.
TEST(CommentRoutinesFile, MatchesGoldenUnit) {
  // Each run works on a private copy, because Src_CommentRoutines rewrites the unit file in place.
  TempDir dir;
  const std::string unit = dir / "Nested.pas";
  const std::string input = ReadFile(kFixtures + "Nested.pas");
  // The expected unit is split into lines so it can be compared after joining and also passed to
  // CheckMarkers and CommentRoutines.
  const auto expected = rtl::SplitLines(ReadFile(kFixtures + "Nested.expected.pas"));
  WriteFile(unit, input);

  Harness h;
  // The file-level entry point reads the unit, comments it, writes it back and logs through the
  // harness.
  Src_CommentRoutines(h.services, unit);

  // Joining the expected lines must reproduce the rewritten file exactly, including its line
  // endings.
  EXPECT_EQ(ReadFile(unit), rtl::JoinLines(expected));
  // The log line is compared byte for byte, with its leading spaces and the count.
  EXPECT_EQ(h.log.lines(), Lines{"     Add Comments on procedure or function, n. : 8"});
  // This checks the reviewed expected unit against the fixture, so a mistake in the golden file is
  // caught as well.
  EXPECT_EQ(CheckMarkers(rtl::SplitLines(input), expected), "");

  // A second pass finds every body already commented and adds nothing.
  const auto again = CommentRoutines(expected);
  // Fed its own output, the step must find nothing new, with markers already in place, and return
  // the lines unchanged.
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->lines, expected);
}

// A routine left as it was is named in the log with the unit and the
// reason, also when nothing else in the unit is commented (the unit then
// stays byte for byte).
TEST(CommentRoutinesFile, NamesTheRoutinesLeftAsTheyWere) {
  TempDir dir;
  const std::string unit = dir / "Left.pas";
  // CRLF endings throughout; "Result := True;end;" puts code on the line of the last end, so F is
  // always left as it was.
  const std::string tail = "function F: Boolean;\r\nbegin\r\n  Result := True;end;\r\n\r\nend.\r\n";
  // The report names the routine and gives the file path and reason in parentheses.
  const std::string left =
      "     Routine left as it was : function F (" + unit + ": its last end shares a line with code)";

  // F is the only body here, so nothing is commented and the file must come back identical.
  WriteFile(unit, "unit Left;\r\ninterface\r\nimplementation\r\n" + tail);
  Harness alone;
  Src_CommentRoutines(alone.services, unit);
  EXPECT_EQ(ReadFile(unit), "unit Left;\r\ninterface\r\nimplementation\r\n" + tail);
  // With nothing commented there is no count line, only the report for F.
  EXPECT_EQ(alone.log.lines(), Lines{left});

  // P is commented beside F, so the file changes only by the two marker lines around P's body.
  WriteFile(unit, "unit Left;\r\nimplementation\r\nprocedure P;\r\nbegin\r\n  X;\r\nend;\r\n" + tail);
  Harness beside;
  Src_CommentRoutines(beside.services, unit);
  // The inserted markers get the same CRLF endings as the lines around them.
  EXPECT_EQ(ReadFile(unit), "unit Left;\r\nimplementation\r\nprocedure P;\r\nbegin\r\n" + O + "\r\n  X;\r\n" + C +
                                "\r\nend;\r\n" + tail);
  // The count line comes before the report of the routine left as it was.
  EXPECT_EQ(beside.log.lines(),
            (Lines{"     Add Comments on procedure or function, n. : 1",
                   "     Routine left as it was : function F (" + unit + ": its last end shares a line with code)"}));
}

// Each unit uses LF endings and has no body after an implementation line, so any rewrite or log
// line fails the test.
TEST(CommentRoutinesFile, LeavesUnitsWithoutBodiesByteForByte) {
  // clang-format off
  const char* const units[] = {
      "unit A;\ninterface\nprocedure P;\nbegin\nend;\n",  // no implementation line
      "unit A;\ninterface\nimplementation\n",              // nothing after it
      "unit A;\ninterface\nimplementation\n\nend.\n",      // nothing but the unit's end
  };
  // clang-format on
  for (const char* bytes : units) {
    // A fresh folder and harness per unit keep files and logs from carrying over between units.
    TempDir dir;
    Harness h;
    const std::string unit = dir / "A.pas";
    WriteFile(unit, bytes);
    Src_CommentRoutines(h.services, unit);
    EXPECT_EQ(ReadFile(unit), bytes);
    EXPECT_TRUE(h.log.lines().empty()) << bytes;
  }
  TempDir dir;
  Harness h;
  // A missing unit must not be created, and the log is not checked here.
  Src_CommentRoutines(h.services, dir / "Missing.pas");
  EXPECT_FALSE(Exists(dir / "Missing.pas"));
}

// The marker invariants over whole real units, and their blocks and
// directives, read independently, well formed wherever the unit's are.
// Returns the number of comments opened, so that a run over units with
// bodies is not vacuous.
int CheckUnitsIn(const std::string& folder) {
  // Counts every opening marker across the folder's results.
  int openings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // A reviewed result holds markers already.
    if (rtl::UpperAscii(entry.path().extension().string()) != ".PAS" || name.find(".expected.") != std::string::npos)
      continue;
    SCOPED_TRACE(entry.path().string());
    const auto lines = rtl::ReadLines(entry.path().string());
    // Each unit is commented straight from its lines; no expected result exists for these, so only
    // invariants are checked.
    const auto result = CommentRoutines(*lines);
    // A unit the step returns nothing for is skipped and adds no openings.
    if (!result) continue;
    EXPECT_EQ(CheckMarkers(*lines, result->lines), "");
    // Compares the original and commented text through an independent reading of blocks and
    // directives; empty means no fault.
    EXPECT_EQ(pascal_check::ConvertedUnitFaults(name, rtl::JoinLines(*lines), rtl::JoinLines(result->lines)), "");
    // As in ExpectSound, the bodies still holding code must match exactly the routines reported as
    // left.
    EXPECT_EQ(testing::RoutinesWithCode(result->lines), LeftNames(*result));
    // The comparison yields true or false, adding one per opening line.
    for (const auto& line : result->lines) openings += line == O;
  }
  return openings;
}

TEST(CommentRoutinesInvariant, HoldsOnFixturesAndExamples) {
  // Both fixture folders are summed, so one of them without bodies is acceptable as long as the
  // pair opens at least one comment.
  EXPECT_GT(CheckUnitsIn(kFixtures) + CheckUnitsIn(kFixtures + "../update_source"), 0);
  // The examples folder alone must open at least one comment.
  EXPECT_GT(CheckUnitsIn(std::string(VEXA_SOURCE_DIR) + "/examples"), 0);
}

TEST(CommentRoutinesInvariant, HoldsOnRealProjectUnits) {
  // A shared corpus of real project units, located through the shared test data path.
  const std::string corpus = vexa::testing::SharedPath("corpus/heidisql");
  VEXA_REQUIRE_SHARED(corpus);
  // More than 100 openings are required, so that a run that skips most units does not pass.
  EXPECT_GT(CheckUnitsIn(corpus), 100);
}

}  // namespace
}  // namespace vexa::engine
