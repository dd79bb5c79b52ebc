// Commented routine bodies: marker pairs, a golden unit, units left alone, and the invariant over real units.
#include "vexa/engine/routine_comments.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "vexa/engine/rule_tables.h"
#include "vexa/engine/testing/fake_services.h"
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

const std::string kFixtures =
    std::string(VEXA_SOURCE_DIR) + "/converter/engine/source_rules/tests/fixtures/comment_routines/";
const std::string O(kRemarkBegin);
const std::string C(kRemarkEnd);
const std::string L(kRemarkEndLastSub);

using Harness = fakes::FakeServices;

std::string Key(const std::string& line) { return rtl::UpperAscii(rtl::Trim(line)); }

// What a commented unit must keep so that it still compiles as before:
// markers pair up, each opening follows a begin line and each closing
// precedes an end line, nothing inside a comment ends it early, and without
// the marker lines the unit is what it was. Empty when all hold.
std::string CheckMarkers(const Lines& input, const Lines& output) {
  Lines stripped;
  bool open = false;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const std::string& line = output[i];
    const std::string at = " at output line " + std::to_string(i + 1);
    if (line == O) {
      if (open) return "opening inside a comment" + at;
      if (i == 0 || Key(output[i - 1]) != "BEGIN") return "opening not after a begin line" + at;
      open = true;
    } else if (line == C || line == L) {
      if (!open) return "closing without an opening" + at;
      if (i + 1 == output.size() || Key(output[i + 1]) != "END;") return "closing not before an end line" + at;
      open = false;
    } else {
      if (open && line.find("*)") != std::string::npos) return "comment ended early" + at;
      stripped.push_back(line);
    }
  }
  if (open) return "opening without a closing";
  if (stripped != input) return "a line other than a marker changed";
  return "";
}

TEST(CommentRoutines, CommentsBodiesAndNeverStrandsAMarker) {
  struct Case {
    const char* name;
    Lines in;
    Lines out;
    int count;
  };
  // clang-format off
  const Case cases[] = {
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
      {"indented mixed-case begin opens, a begin with a remark does not",
       {"implementation", "procedure A;", "  Begin", "  X;", "end;", "procedure B;", "begin // start", "  Y;",
        "end;"},
       {"implementation", "procedure A;", "  Begin", O, "  X;", C, "end;", "procedure B;", "begin // start", "  Y;",
        "end;"},
       3},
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
      {"a body whose end line carries a remark stays as it was",
       {"implementation", "procedure A;", "begin", "  X;", "end; // A", "procedure B;", "begin", "  Y;", "end;"},
       {"implementation", "procedure A;", "begin", "  X;", "end; // A", "procedure B;", "begin", O, "  Y;", C,
        "end;"},
       3},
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
      {"declarations after a nested routine close its comment",
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", "    Y;", "  end;", "var",
        "  I: Integer;", "begin", "  Z;", "end;"},
       {"implementation", "procedure Outer;", "  procedure Inner;", "  begin", O, "    Y;", C, "  end;", "var",
        "  I: Integer;", "begin", "  Z;", "end;"},
       3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = CommentRoutines(c.in);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->lines, c.out);
    EXPECT_EQ(result->count, c.count);
    EXPECT_EQ(CheckMarkers(c.in, result->lines), "");
  }
}

// Nested routines, a class declared in the implementation section with a
// class method, a type block between routines and a destructor, against the
// reviewed result.
TEST(CommentRoutinesFile, MatchesGoldenUnit) {
  TempDir dir;
  const std::string unit = dir / "Nested.pas";
  const std::string input = ReadFile(kFixtures + "Nested.pas");
  const auto expected = rtl::SplitLines(ReadFile(kFixtures + "Nested.expected.pas"));
  WriteFile(unit, input);

  Harness h;
  Src_CommentRoutines(h.services, unit);

  EXPECT_EQ(ReadFile(unit), rtl::JoinLines(expected));
  EXPECT_EQ(h.log.lines(), Lines{"     Add Comments on procedure or function, n. : 8"});
  EXPECT_EQ(CheckMarkers(rtl::SplitLines(input), expected), "");

  // A second pass finds every body already commented and adds nothing.
  const auto again = CommentRoutines(expected);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->lines, expected);
}

TEST(CommentRoutinesFile, LeavesUnitsWithoutBodiesByteForByte) {
  // clang-format off
  const char* const units[] = {
      "unit A;\ninterface\nprocedure P;\nbegin\nend;\n",  // no implementation line
      "unit A;\ninterface\nimplementation\n",              // nothing after it
      "unit A;\ninterface\nimplementation\n\nend.\n",      // nothing but the unit's end
  };
  // clang-format on
  for (const char* bytes : units) {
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
  Src_CommentRoutines(h.services, dir / "Missing.pas");
  EXPECT_FALSE(Exists(dir / "Missing.pas"));
}

// The marker invariants over whole real units. Returns the number of
// comments opened, so that a run over units with bodies is not vacuous.
int CheckUnitsIn(const std::string& folder) {
  int openings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // A reviewed result holds markers already.
    if (rtl::UpperAscii(entry.path().extension().string()) != ".PAS" || name.find(".expected.") != std::string::npos)
      continue;
    SCOPED_TRACE(entry.path().string());
    const auto lines = rtl::ReadLines(entry.path().string());
    const auto result = CommentRoutines(*lines);
    if (!result) continue;
    EXPECT_EQ(CheckMarkers(*lines, result->lines), "");
    for (const auto& line : result->lines) openings += line == O;
  }
  return openings;
}

TEST(CommentRoutinesInvariant, HoldsOnFixturesAndExamples) {
  EXPECT_GT(CheckUnitsIn(kFixtures) + CheckUnitsIn(kFixtures + "../update_source"), 0);
  EXPECT_GT(CheckUnitsIn(std::string(VEXA_SOURCE_DIR) + "/examples"), 0);
}

TEST(CommentRoutinesInvariant, HoldsOnRealProjectUnits) {
  const std::string corpus = vexa::testing::SharedPath("corpus/heidisql");
  VEXA_REQUIRE_SHARED(corpus);
  EXPECT_GT(CheckUnitsIn(corpus), 100);
}

}  // namespace
}  // namespace vexa::engine
