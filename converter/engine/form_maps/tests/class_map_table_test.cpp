// The class map checked as a table: its size, gates that can hold, an order
// in which every row can still match, and results that are FireMonkey
// classes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "../src/map_gates.h"
#include "vexa/engine/class_map.h"
#include "vexa/rtl/text.h"
#include "vexa/testing/shared_data.h"

namespace vexa::engine {
namespace {

using namespace detail;

bool ChangesClass(std::string_view op) {
  return op == "Class" || op == "Panel" || op == "Button" || op == "SpeedButton" || op == "ImageList" ||
         op == "DateTimePicker";
}

// The class a row gives its objects (empty when it gives none).
std::string ResultClass(const ClassMapEntry& e) {
  if (e.op == "Panel") return "TPanel";
  if (e.op == "Button") return "TButton";
  if (e.op == "SpeedButton" || e.op == "SpeedButtonFormOnly") return e.a.empty() ? "TSpeedButton" : std::string(e.a);
  if (e.op == "Class" || e.op == "ImageList") return std::string(e.a);
  return {};
}

TEST(ClassMapTable, SizeAndGates) {
  const auto rows = ClassMapEntries();
  std::map<int, int> perStage;
  for (const auto& e : rows) ++perStage[e.stage];
  EXPECT_EQ(rows.size(), 257u);
  EXPECT_EQ(perStage, (std::map<int, int>{{0, 42}, {1, 34}, {2, 124}, {3, 57}}));
  for (const auto& e : rows) {
    SCOPED_TRACE(std::string(e.op) + " " + std::string(e.cls));
    EXPECT_FALSE((e.gates & kVcl) && (e.gates & kNoVcl)) << "a row for both outputs never runs";
    EXPECT_FALSE((e.gates & kPack) && (e.gates & kNoPack));
    EXPECT_FALSE(e.cls.empty());
    // The renames and everything else that needs FireMonkey never run for VCL output.
    if (e.stage == 0) {
      EXPECT_TRUE(e.gates & kNoVcl);
    }
    if (ChangesClass(e.op)) {
      EXPECT_FALSE(ResultClass(e).empty() && e.op != "DateTimePicker");
    }
  }
}

// A row that looks for a class must come before the row that takes that
// class away (for outputs where both run), or it would never match.
TEST(ClassMapTable, NoRowLooksForAClassAlreadyGone) {
  const auto rows = ClassMapEntries();
  auto bothCanRun = [](std::uint32_t a, std::uint32_t b) {
    const std::uint32_t g = a | b;
    return !((g & kVcl) && (g & kNoVcl)) && !((g & kPack) && (g & kNoPack));
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!ChangesClass(rows[i].op) || rows[i].op == "DateTimePicker") continue;
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (!rtl::EqualsIgnoreCase(rows[j].cls, rows[i].cls) || !bothCanRun(rows[i].gates, rows[j].gates)) continue;
      ADD_FAILURE() << "row " << j << " (" << rows[j].op << " " << rows[j].cls << ") comes after row " << i << " ("
                    << rows[i].op << ") took the class away";
    }
  }
}

// For FireMonkey output every class a row gives is a FireMonkey class: one
// seen in real FMX forms, or one of the few that stand outside that list.
TEST(ClassMapTable, FireMonkeyResultsAreFireMonkeyClasses) {
  const std::string list = vexa::testing::SharedPath("data/fmx-properties-seen.tsv");
  VEXA_REQUIRE_SHARED(list);
  std::set<std::string> seen;
  std::ifstream in(list);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') seen.insert(line.substr(0, line.find('\t')));
  // Classes of FireMonkey and its packs that the demo forms happen not to use.
  const std::set<std::string> alsoFireMonkey = {
      "TCalendarEdit",        // FireMonkey's date edit of XE2 to XE7
      "TChart",               // TeeChart's FireMonkey chart
      "TMyConnectDialogFmx",  // MyDAC's FireMonkey connection dialog
      "TImageButton",
      "TImageSpeedButton",  // the image-button package of this program
  };
  for (const auto& e : ClassMapEntries()) {
    if (e.gates & kVcl) continue;  // rows for VCL output give VCL classes
    const std::string result = ResultClass(e);
    if (result.empty() || result == kChosenGridClass) continue;
    if (result.find("VEXA_NUMBER_CODE") != std::string::npos) continue;
    EXPECT_TRUE(seen.count(result) || alsoFireMonkey.count(result)) << e.op << " " << e.cls << " -> " << result;
  }
}

}  // namespace
}  // namespace vexa::engine
