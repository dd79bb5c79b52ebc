// The Delphi and C++ probe tables checked as tables: their size, probes that
// can be found, entries that name units, rows that can fire.
#include <gtest/gtest.h>

#include <cctype>

#include "../src/uses_machinery.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {
namespace {

using uses::ProbeRow;
using uses::RowKind;

// A unit name: identifiers joined by dots ("FireDAC.Stan.Intf").
bool IsUnitName(std::string_view name) {
  for (const auto& part : rtl::Split(name, '.')) {
    if (part.empty() || (part[0] >= '0' && part[0] <= '9')) return false;
    for (char c : part)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

void CheckTable(uses::ProbeTable table, std::size_t expectedRows, const char* language) {
  SCOPED_TRACE(language);
  std::size_t rows = 0;
  for (const auto& segment : table) {
    for (std::size_t i = 0; i < segment.size(); ++i) {
      const ProbeRow& row = segment[i];
      if (row.kind == RowKind::FlushUnique) continue;  // a step between rows, not a numbered row
      ++rows;
      SCOPED_TRACE("row " + std::to_string(rows));
      // A row with neither probe nor gate would fire for every unit.
      if (row.kind != RowKind::Raw) {
        EXPECT_TRUE(!row.probes.empty() || row.gate != uses::Gate::None);
      }
      for (const auto& probe : rtl::Split(row.probes, '|')) EXPECT_FALSE(row.probes.size() && probe.empty());
      for (const auto& probe : rtl::Split(row.altProbes, '|')) EXPECT_FALSE(row.altProbes.size() && probe.empty());
      if (row.unlessPreviousFired) {
        EXPECT_GT(i, 0u) << "nothing before it to have fired";
      }
      if (row.kind == RowKind::Raw) continue;
      for (std::string_view entries : {row.entries, row.vclEntries}) {
        if (entries.empty()) continue;
        // Entries stand with "|" between them; an entry may name several units.
        for (const std::string& entry : rtl::Split(entries, '|')) {
          EXPECT_FALSE(entry.empty()) << entries;
          for (const std::string& unit : uses::SplitItems(entry))
            EXPECT_TRUE(IsUnitName(unit)) << "'" << unit << "' in " << entries;
        }
      }
      EXPECT_FALSE(row.entries.empty() && row.vclEntries.empty());
    }
  }
  EXPECT_EQ(rows, expectedRows);
}

TEST(ProbeTables, RowsCanFireAndNameUnits) {
  CheckTable(uses::DelphiProbeTable(), 94, "Delphi");
  CheckTable(uses::CppProbeTable(), 82, "C++");
}

}  // namespace
}  // namespace vexa::engine
