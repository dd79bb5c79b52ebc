// Creating a fresh database, the layout it gets, and the two older layouts
// that are brought up to date at open.
#include <gtest/gtest.h>

#include "raw_sqlite.h"
#include "vexa/db/rule_database.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::db {
namespace {

using vexa::dbtest::RawSqlite;

std::string DbFile(const vexa::testing::TempDir& dir) { return dir / "Vexa.db"; }

TEST(FreshDatabase, CreatesTheFourTablesInOrderWithoutUpgrading) {
  vexa::testing::TempDir dir;
  auto db = RuleDatabase::Open(dir.path());

  EXPECT_EQ(db->Report().createdTables,
            (std::vector<std::string>{"Vexa_Custom_UserSource", "Vexa_Custom_Components_old_uses",
                                      "Vexa_Custom_Components", "Vexa_Custom_Property"}));
  EXPECT_TRUE(db->Report().upgrades.empty());
  for (TableId id : {TableId::Components, TableId::Property, TableId::OldUses, TableId::UserSource, TableId::ClearPro,
                     TableId::Position}) {
    EXPECT_TRUE(db->GetTable(id).IsEmpty());
    EXPECT_TRUE(db->GetTable(id).Eof());
  }

  RawSqlite raw(DbFile(dir));
  // Only the persistent tables are in the file, in creation order.
  EXPECT_EQ(raw.Tables(), (std::vector<std::string>{"Vexa_Custom_UserSource", "Vexa_Custom_Components_old_uses",
                                                    "Vexa_Custom_Components", "Vexa_Custom_Property"}));
}

TEST(FreshDatabase, SecondStartCreatesAndUpgradesNothing) {
  vexa::testing::TempDir dir;
  RuleDatabase::Open(dir.path())->Close();
  auto db = RuleDatabase::Open(dir.path());
  EXPECT_TRUE(db->Report().createdTables.empty());
  EXPECT_TRUE(db->Report().upgrades.empty());
}

struct LayoutCase {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::string> indexes;
};

TEST(FreshDatabase, TablesHaveTheirFieldsSizesAndNamedIndexes) {
  // clang-format off
  const LayoutCase cases[] = {
      {"Vexa_Custom_Components",
       {"ID_COMPONENT INTEGER", "ACTIVE BOOL", "NAME_VCL_COMPONENT VARCHAR(50)", "NAME_FIREMONKEY_COMPONENT VARCHAR(50)",
        "NAME_FIREMONKEY_COMPONENT_UNIT VARCHAR(500)", "VISUAL BOOL", "CATEGORY VARCHAR(20)"},
       {"Vexa_Custom_Components.CATEGORY: CATEGORY, NAME_VCL_COMPONENT",
        "Vexa_Custom_Components.NAME_VCL_COMPONENT: NAME_VCL_COMPONENT"}},
      {"Vexa_Custom_Property",
       {"ID_PROPERTY INTEGER", "ACTIVE BOOL", "NAME_VCL_COMPONENT VARCHAR(50)", "NAME_VCL_PROPERTY VARCHAR(50)",
        "NAME_FIREMONKEY_PROPERTY VARCHAR(50)", "CATEGORY VARCHAR(20)"},
       {"Vexa_Custom_Property.CATEGORY: CATEGORY, NAME_VCL_PROPERTY",
        "Vexa_Custom_Property.CATEGORY_COMP: CATEGORY, NAME_VCL_COMPONENT, NAME_VCL_PROPERTY",
        "Vexa_Custom_Property.CATEGORY_ID: CATEGORY, ID_PROPERTY",
        "Vexa_Custom_Property.NAME_VCL_COMPONENT: NAME_VCL_COMPONENT, NAME_VCL_PROPERTY"}},
      {"Vexa_Custom_Components_old_uses",
       {"ID INTEGER", "ACTIVE BOOL", "NAME_UNIT VARCHAR(50)", "CATEGORY VARCHAR(20)"},
       {"Vexa_Custom_Components_old_uses.CATEGORY: CATEGORY, NAME_UNIT",
        "Vexa_Custom_Components_old_uses.NAME_UNIT: NAME_UNIT"}},
      {"Vexa_Custom_UserSource",
       {"ID INTEGER", "ACTIVE BOOL", "STRING_OPERATION VARCHAR(2)", "ORIGINAL_SOURCE_LINE VARCHAR(100)",
        "DESTINATION_SOURCE_LINE VARCHAR(100)", "PARTIAL BOOL", "CASE_SENSITIVE BOOL", "CATEGORY VARCHAR(20)"},
       {"Vexa_Custom_UserSource.CATEGORY: CATEGORY, ORIGINAL_SOURCE_LINE",
        "Vexa_Custom_UserSource.ORIGINAL_SOURCE_LINE: ORIGINAL_SOURCE_LINE"}},
  };
  // clang-format on
  vexa::testing::TempDir dir;
  RuleDatabase::Open(dir.path())->Close();
  RawSqlite raw(DbFile(dir));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(raw.Columns(c.table), c.columns);
    EXPECT_EQ(raw.Indexes(c.table), c.indexes);
  }
  // The record numbers count up and are never reused after a delete.
  EXPECT_EQ(raw.Rows("SELECT sql LIKE '%ID_COMPONENT\" INTEGER PRIMARY KEY AUTOINCREMENT%' FROM sqlite_master "
                     "WHERE name = 'Vexa_Custom_Components'"),
            std::vector<std::string>{"1"});
}

TEST(FreshDatabase, InMemoryTablesHaveTheirFieldsAndLiveOnlyWhileOpen) {
  vexa::testing::TempDir dir;
  {
    auto db = RuleDatabase::Open(dir.path());
    Table& clear = db->ClearPro();
    clear.Append();
    clear.SetInt("ID", 1);
    clear.SetString("CLASS", "TEdit");
    clear.SetString("PROPERTY", "Ctl3D");
    clear.SetBool("IDE_XE2", true);
    clear.SetBool("IDE_XE3", false);
    clear.SetBool("IDE_XE4", true);
    clear.Post();
    Table& pos = db->Position();
    pos.Append();
    pos.SetInt("ID", 1);
    pos.SetString("CLASS", "TPanel");
    pos.SetBool("IDE_XE4", true);
    pos.Post();

    EXPECT_EQ(db->ClearPropertyRows().size(), 1u);
    EXPECT_EQ(db->PositionRows().size(), 1u);
    // Not in the file even while the program runs.
    RawSqlite raw(DbFile(dir));
    EXPECT_EQ(raw.Rows("SELECT count(*) FROM sqlite_master WHERE name LIKE 'Conv%'"), std::vector<std::string>{"0"});
  }
  auto db = RuleDatabase::Open(dir.path());
  EXPECT_TRUE(db->ClearPro().IsEmpty());
  EXPECT_TRUE(db->Position().IsEmpty());
}

// --- older layouts ---------------------------------------------------------

// The oldest layout: only the components and property tables, without the
// unit, category and visual columns and without the category indexes.
void WriteOldestLayout(const std::string& file) {
  RawSqlite raw(file);
  raw.Exec(
      "CREATE TABLE Vexa_Custom_Components (ID_COMPONENT INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
      "NAME_VCL_COMPONENT VARCHAR(50), NAME_FIREMONKEY_COMPONENT VARCHAR(50));"
      "CREATE INDEX \"Vexa_Custom_Components.NAME_VCL_COMPONENT\" ON Vexa_Custom_Components (NAME_VCL_COMPONENT);"
      "CREATE TABLE Vexa_Custom_Property (ID_PROPERTY INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
      "NAME_VCL_COMPONENT VARCHAR(50), NAME_VCL_PROPERTY VARCHAR(50), NAME_FIREMONKEY_PROPERTY VARCHAR(50));"
      "CREATE INDEX \"Vexa_Custom_Property.NAME_VCL_COMPONENT\" ON Vexa_Custom_Property "
      "(NAME_VCL_COMPONENT, NAME_VCL_PROPERTY);"
      "INSERT INTO Vexa_Custom_Components (ACTIVE, NAME_VCL_COMPONENT, NAME_FIREMONKEY_COMPONENT) "
      "VALUES (1, 'TOldGrid', 'TStringGrid');"
      "INSERT INTO Vexa_Custom_Property (ACTIVE, NAME_VCL_COMPONENT, NAME_VCL_PROPERTY, NAME_FIREMONKEY_PROPERTY) "
      "VALUES (1, 'TOldGrid', 'Ctl3D', '');");
}

TEST(OlderLayout, OldestIsBroughtUpToDateAndOpens) {
  vexa::testing::TempDir dir;
  WriteOldestLayout(DbFile(dir));

  auto db = RuleDatabase::Open(dir.path());

  EXPECT_EQ(db->Report().createdTables,
            (std::vector<std::string>{"Vexa_Custom_UserSource", "Vexa_Custom_Components_old_uses"}));
  std::vector<std::string> ran;
  for (const auto& u : db->Report().upgrades) {
    ran.push_back(u.number);
    EXPECT_TRUE(u.ok) << u.sql << ": " << u.error;
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"1a", "1b", "1c", "2", "3", "4", "5", "6"}));

  // The old rows are kept and read with the new fields unset.
  auto comps = db->CustomComponentRows();
  ASSERT_EQ(comps.size(), 1u);
  EXPECT_EQ(comps[0].id, 1);
  EXPECT_TRUE(comps[0].active);
  EXPECT_EQ(comps[0].vclComponent, "TOldGrid");
  EXPECT_EQ(comps[0].fmxComponentUnit, "");
  EXPECT_FALSE(comps[0].visual);
  EXPECT_EQ(comps[0].category, "");

  // The new columns take values; numbering goes on after the old rows.
  Table& t = db->Components();
  t.Append();
  t.SetString("NAME_VCL_COMPONENT", "TNew");
  t.SetBool("VISUAL", true);
  t.SetString("CATEGORY", "grids");
  t.Post();
  EXPECT_EQ(t.GetInt("ID_COMPONENT"), 2);
  db->Close();

  RawSqlite raw(DbFile(dir));
  EXPECT_EQ(raw.Indexes("Vexa_Custom_Components"),
            (std::vector<std::string>{"Vexa_Custom_Components.CATEGORY: CATEGORY, NAME_VCL_COMPONENT",
                                      "Vexa_Custom_Components.NAME_VCL_COMPONENT: NAME_VCL_COMPONENT"}));
  EXPECT_EQ(raw.Indexes("Vexa_Custom_Property").size(), 4u);
  EXPECT_EQ(raw.Columns("Vexa_Custom_Property").back(), "CATEGORY VARCHAR(20)");
}

// All four tables, but the components table lacks VISUAL and the property
// table the indexes "CATEGORY_COMP" and "CATEGORY_ID" (or already has them).
void WriteLayoutWithoutVisual(const std::string& file, bool propertyIndexesPresent) {
  RawSqlite raw(file);
  raw.Exec(
      "CREATE TABLE Vexa_Custom_UserSource (ID INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
      "STRING_OPERATION VARCHAR(2), ORIGINAL_SOURCE_LINE VARCHAR(100), DESTINATION_SOURCE_LINE VARCHAR(100), "
      "PARTIAL BOOL, CASE_SENSITIVE BOOL, CATEGORY VARCHAR(20));"
      "CREATE TABLE Vexa_Custom_Components_old_uses (ID INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
      "NAME_UNIT VARCHAR(50), CATEGORY VARCHAR(20));"
      "CREATE TABLE Vexa_Custom_Components (ID_COMPONENT INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
      "NAME_VCL_COMPONENT VARCHAR(50), NAME_FIREMONKEY_COMPONENT VARCHAR(50), "
      "NAME_FIREMONKEY_COMPONENT_UNIT VARCHAR(500), CATEGORY VARCHAR(20));"
      "CREATE TABLE Vexa_Custom_Property (ID_PROPERTY INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
      "NAME_VCL_COMPONENT VARCHAR(50), NAME_VCL_PROPERTY VARCHAR(50), NAME_FIREMONKEY_PROPERTY VARCHAR(50), "
      "CATEGORY VARCHAR(20));"
      "CREATE INDEX \"Vexa_Custom_Property.CATEGORY\" ON Vexa_Custom_Property (CATEGORY, NAME_VCL_PROPERTY);"
      "INSERT INTO Vexa_Custom_Components (ACTIVE, NAME_VCL_COMPONENT, NAME_FIREMONKEY_COMPONENT, CATEGORY) "
      "VALUES (0, 'TKeep', 'TKept', 'x');");
  if (propertyIndexesPresent)
    raw.Exec(
        "CREATE INDEX \"Vexa_Custom_Property.CATEGORY_COMP\" ON Vexa_Custom_Property "
        "(CATEGORY, NAME_VCL_COMPONENT, NAME_VCL_PROPERTY);"
        "CREATE INDEX \"Vexa_Custom_Property.CATEGORY_ID\" ON Vexa_Custom_Property (CATEGORY, ID_PROPERTY);");
}

TEST(OlderLayout, MissingVisualIsAddedThenTheProgramMustRestart) {
  for (bool indexesPresent : {false, true}) {
    SCOPED_TRACE(indexesPresent ? "property indexes present" : "property indexes missing");
    vexa::testing::TempDir dir;
    WriteLayoutWithoutVisual(DbFile(dir), indexesPresent);

    try {
      RuleDatabase::Open(dir.path());
      FAIL() << "the open went on";
    } catch (const DatabaseStop& stop) {
      EXPECT_EQ(stop.kind(), DatabaseStop::Kind::UpdatedRestart);
      EXPECT_EQ(stop.caption(), "Warning");
      std::string folder = dir.path().substr(0, dir.path().size() - 1);
      EXPECT_EQ(
          stop.text(),
          "Vexa database updated, restart Vexa, please.\n\nIf you have problems, again, rename the dir \n\n" + folder);
    }

    {
      RawSqlite raw(DbFile(dir));
      EXPECT_EQ(raw.Columns("Vexa_Custom_Components").back(), "VISUAL BOOL");
      auto ix = raw.Indexes("Vexa_Custom_Property");
      EXPECT_EQ(ix, (std::vector<std::string>{
                        "Vexa_Custom_Property.CATEGORY: CATEGORY, NAME_VCL_PROPERTY",
                        "Vexa_Custom_Property.CATEGORY_COMP: CATEGORY, NAME_VCL_COMPONENT, NAME_VCL_PROPERTY",
                        "Vexa_Custom_Property.CATEGORY_ID: CATEGORY, ID_PROPERTY"}));
    }

    // The next start opens normally (the stop released the lock) with the
    // rows as they were.
    auto db = RuleDatabase::Open(dir.path());
    EXPECT_TRUE(db->Report().createdTables.empty());
    EXPECT_TRUE(db->Report().upgrades.empty());
    auto comps = db->CustomComponentRows();
    ASSERT_EQ(comps.size(), 1u);
    EXPECT_FALSE(comps[0].active);
    EXPECT_EQ(comps[0].fmxComponent, "TKept");
    EXPECT_EQ(comps[0].category, "x");
  }
}

TEST(OlderLayout, OtherMissingFieldIsAnOpenFailure) {
  vexa::testing::TempDir dir;
  {
    RawSqlite raw(DbFile(dir));
    // VISUAL present but CATEGORY missing: nothing of the upgrade adds it.
    raw.Exec(
        "CREATE TABLE Vexa_Custom_UserSource (ID INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
        "STRING_OPERATION VARCHAR(2), ORIGINAL_SOURCE_LINE VARCHAR(100), DESTINATION_SOURCE_LINE VARCHAR(100), "
        "PARTIAL BOOL, CASE_SENSITIVE BOOL, CATEGORY VARCHAR(20));"
        "CREATE TABLE Vexa_Custom_Components_old_uses (ID INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
        "NAME_UNIT VARCHAR(50), CATEGORY VARCHAR(20));"
        "CREATE TABLE Vexa_Custom_Components (ID_COMPONENT INTEGER PRIMARY KEY AUTOINCREMENT, ACTIVE BOOL, "
        "NAME_VCL_COMPONENT VARCHAR(50), NAME_FIREMONKEY_COMPONENT VARCHAR(50), "
        "NAME_FIREMONKEY_COMPONENT_UNIT VARCHAR(500), VISUAL BOOL);");
  }
  try {
    RuleDatabase::Open(dir.path());
    FAIL() << "the open went on";
  } catch (const DatabaseStop& stop) {
    EXPECT_EQ(stop.kind(), DatabaseStop::Kind::OpenFailed);
    EXPECT_EQ(stop.text().rfind("Cannot open the rule database ", 0), 0u) << stop.text();
    EXPECT_NE(stop.detail().find("CATEGORY"), std::string::npos) << stop.detail();
  }
}

}  // namespace
}  // namespace vexa::db
