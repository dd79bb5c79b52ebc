// The cursor API over real tables: defaults, clear-all, orders and look-ups
// ignoring case, sizes, refused line breaks, editing and the plain readers.
#include <gtest/gtest.h>

#include "raw_sqlite.h"
#include "vexa/db/rule_database.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::db {
namespace {

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { db = RuleDatabase::Open(dir.path()); }

  void AddComponent(const std::string& category, const std::string& vcl, bool active = true) {
    Table& t = db->Components();
    t.Append();
    t.SetBool("ACTIVE", active);
    t.SetString("NAME_VCL_COMPONENT", vcl);
    t.SetString("NAME_FIREMONKEY_COMPONENT", "F" + vcl);
    if (!category.empty()) t.SetString("CATEGORY", category);
    t.Post();
  }

  void AddUnit(const std::string& unit, bool active) {
    Table& t = db->OldUses();
    t.Append();
    t.SetString("NAME_UNIT", unit);
    t.SetBool("ACTIVE", active);
    t.Post();
  }

  // The values of one field, walking the table from First to Eof.
  static std::vector<std::string> Walk(Table& t, const char* field) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.GetString(field));
    return out;
  }

  vexa::testing::TempDir dir;
  std::unique_ptr<RuleDatabase> db;
};

// --- new records and clear-all -----------------------------------------------

TEST_F(TableTest, NewRecordsStartActiveAndUserSourceRulesAsSR) {
  for (TableId id : {TableId::Components, TableId::Property, TableId::OldUses, TableId::UserSource, TableId::ClearPro,
                     TableId::Position}) {
    Table& t = db->GetTable(id);
    SCOPED_TRACE(t.Name());
    t.Append();
    EXPECT_EQ(t.State(), TableState::Insert);
    EXPECT_TRUE(t.GetBool("ACTIVE"));
    for (const FieldDef& f : t.Definition().fields) {
      if (f.name == "ACTIVE" || (id == TableId::UserSource && f.name == "STRING_OPERATION")) continue;
      EXPECT_TRUE(t.IsNull(f.name)) << f.name;
    }
    t.Post();  // posted with nothing but the defaults
    EXPECT_EQ(t.RecordCount(), 1u);
    EXPECT_TRUE(t.GetBool("ACTIVE"));
  }
  EXPECT_EQ(db->UserSourceRows().at(0).stringOperation, "SR");
  EXPECT_EQ(db->CustomComponentRows().at(0).id, 1);

  // Stored, not only buffered.
  db->Close();
  dbtest::RawSqlite raw(dir / "Vexa.db");
  EXPECT_EQ(raw.Rows("SELECT ACTIVE, STRING_OPERATION, PARTIAL FROM Vexa_Custom_UserSource"),
            std::vector<std::string>{"1|SR|<null>"});
}

TEST_F(TableTest, ClearAllEmptiesTheFourTablesOnlyAndRestartsNumbering) {
  AddComponent("c", "TA");
  AddComponent("c", "TB");
  AddUnit("Vcl.Old", true);
  for (TableId id : {TableId::Property, TableId::UserSource, TableId::ClearPro, TableId::Position}) {
    Table& t = db->GetTable(id);
    t.Append();
    t.Post();
  }
  // A record left in edit is dropped, not posted after the clear.
  db->Components().Edit();
  db->Components().SetString("CATEGORY", "edited");

  db->ClearAllCustomTables();

  for (TableId id : kCustomTables) {
    EXPECT_TRUE(db->GetTable(id).IsEmpty()) << db->GetTable(id).Name();
    EXPECT_EQ(db->GetTable(id).State(), TableState::Browse);
  }
  EXPECT_EQ(db->ClearPro().RecordCount(), 1u);
  EXPECT_EQ(db->Position().RecordCount(), 1u);

  AddComponent("", "TNew");
  EXPECT_EQ(db->Components().GetInt("ID_COMPONENT"), 1);

  db->Close();
  db = RuleDatabase::Open(dir.path());
  EXPECT_EQ(db->Components().RecordCount(), 1u);
  EXPECT_TRUE(db->OldUses().IsEmpty());
}

TEST_F(TableTest, PendingEditsArePostedInTheFourTables) {
  AddComponent("", "TA");
  db->Components().Edit();
  db->Components().SetString("NAME_FIREMONKEY_COMPONENT", "TChanged");
  db->UserSource().Append();  // untouched insert: posted all the same

  db->PostPendingEdits();

  EXPECT_EQ(db->Components().State(), TableState::Browse);
  EXPECT_EQ(db->CustomComponentRows().at(0).fmxComponent, "TChanged");
  EXPECT_EQ(db->UserSource().RecordCount(), 1u);
}

// --- order and look-up ---------------------------------------------------------

// Latin-1 bytes: "Über", "über", "ärger".
const std::string kUberUp =
    "\xDC"
    "ber";
const std::string kUberLow =
    "\xFC"
    "ber";
const std::string kArger =
    "\xE4"
    "rger";

TEST_F(TableTest, IndexOrderFoldsCaseByLocaleAndKeepsTiesInInsertOrder) {
  AddComponent("zeta", "TB");    // 1
  AddComponent(kUberUp, "TA");   // 2
  AddComponent("alpha", "TZ");   // 3
  AddComponent(kUberLow, "TA");  // 4  equal to 2 ignoring case
  AddComponent("ALPHA", "Ta");   // 5  before 3: "Ta" < "TZ" ignoring case
  AddComponent("", "TQ");        // 6  unset category first
  AddComponent(kArger, "TC");    // 7  a-umlaut folds below U-umlaut

  Table& t = db->Components();
  EXPECT_EQ(Walk(t, "ID_COMPONENT"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  t.SetIndexName("CATEGORY");
  EXPECT_EQ(Walk(t, "ID_COMPONENT"), (std::vector<std::string>{"6", "5", "3", "1", "7", "2", "4"}));
  // Back to the primary order.
  t.SetIndexName("");
  EXPECT_EQ(t.IndexName(), "");
  EXPECT_EQ(Walk(t, "ID_COMPONENT").front(), "1");
}

TEST_F(TableTest, IndexWithoutIgnoreCaseOrdersByBytes) {
  for (const char* comp : {"tButton", "TEdit", "TButton"}) {
    Table& p = db->Properties();
    p.Append();
    p.SetString("NAME_VCL_COMPONENT", comp);
    p.SetString("NAME_VCL_PROPERTY", "Ctl3D");
    p.Post();
  }
  Table& p = db->Properties();
  p.SetIndexName("name_vcl_component");  // index names ignore case
  EXPECT_EQ(p.IndexName(), "NAME_VCL_COMPONENT");
  EXPECT_EQ(Walk(p, "NAME_VCL_COMPONENT"), (std::vector<std::string>{"TButton", "TEdit", "tButton"}));
  // The key compares exactly, as the index does.
  EXPECT_FALSE(p.FindKey({"TEDIT"}));
  EXPECT_TRUE(p.FindKey({"TEdit", "Ctl3D"}));
  EXPECT_EQ(p.GetInt("ID_PROPERTY"), 2);
}

TEST_F(TableTest, LocateIgnoringCaseFindsTheFirstRowInTheCurrentOrder) {
  AddComponent("zeta", "TEdit");
  AddComponent(kUberLow, "TMemo");
  AddComponent(kUberUp, "TLabel");
  Table& t = db->Components();
  // Record-number order: the "über" row comes first.
  EXPECT_TRUE(t.Locate({{"CATEGORY",
                         "\xFC"
                         "BER",
                         true}}));
  EXPECT_EQ(t.GetString("NAME_VCL_COMPONENT"), "TMemo");
  // Category order (category, then class): the "Über" row with TLabel does.
  t.SetIndexName("CATEGORY");
  EXPECT_TRUE(t.Locate({{"CATEGORY",
                         "\xFC"
                         "BER",
                         true}}));
  EXPECT_EQ(t.GetString("NAME_VCL_COMPONENT"), "TLabel");
  EXPECT_TRUE(t.Locate({{"NAME_VCL_COMPONENT", "tlabel", true}}));
  EXPECT_EQ(t.GetString("CATEGORY"), kUberUp);

  // Compared exactly, nothing matches and the cursor stays put.
  EXPECT_FALSE(t.Locate({{"CATEGORY",
                          "\xFC"
                          "BER"}}));
  EXPECT_FALSE(t.Locate({{"NAME_VCL_COMPONENT", "tlabel"}}));
  EXPECT_EQ(t.GetString("NAME_VCL_COMPONENT"), "TLabel");
  // All conditions must hold.
  EXPECT_FALSE(t.Locate({{"CATEGORY", "zeta"}, {"NAME_VCL_COMPONENT", "TMemo"}}));
  EXPECT_TRUE(t.Locate({{"CATEGORY", "ZETA", true}, {"NAME_VCL_COMPONENT", "TEdit"}}));
}

TEST_F(TableTest, ObsoleteUnitLookupSeesOnlyActiveRowsIgnoringCase) {
  AddUnit("Vcl.Grids", false);
  AddUnit("vcl.GRIDS", true);
  AddUnit("\xDCnit", true);  // "Ünit"
  Table& t = db->OldUses();
  t.SetIndexName("NAME_UNIT");

  EXPECT_TRUE(t.FindKey({"VCL.grids"}));
  EXPECT_EQ(t.GetInt("ID"), 1);  // without the filter the inactive row comes first

  t.SetFilter(ActiveOnly());
  EXPECT_EQ(t.RecordCount(), 2u);
  EXPECT_TRUE(t.FindKey({"VCL.grids"}));
  EXPECT_EQ(t.GetInt("ID"), 2);
  EXPECT_TRUE(t.FindKey({"\xFCNIT"}));
  EXPECT_FALSE(t.FindKey({"Vcl.Grid"}));  // whole keys only

  t.ClearFilter();
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), 3u);
}

TEST_F(TableTest, EqualityFilterComparesWithCase) {
  for (const char* prop : {"Ctl3D", "CTL3D"}) {
    Table& p = db->Properties();
    p.Append();
    p.SetString("NAME_VCL_COMPONENT", "TEdit");
    p.SetString("NAME_VCL_PROPERTY", prop);
    p.Post();
  }
  Table& p = db->Properties();
  p.SetFilter({{"NAME_VCL_COMPONENT", "TEdit"}, {"NAME_VCL_PROPERTY", "CTL3D"}});
  EXPECT_EQ(p.RecordCount(), 1u);
  EXPECT_EQ(p.GetInt("ID_PROPERTY"), 2);
  p.SetFilter({{"NAME_VCL_COMPONENT", "TEDIT"}});
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_TRUE(p.Eof());
}

// --- values -----------------------------------------------------------------------

TEST_F(TableTest, TextLongerThanItsFieldIsCutToTheFieldSize) {
  struct Case {
    TableId table;
    const char* field;
    std::size_t size;
  };
  // clang-format off
  const Case cases[] = {
      {TableId::Components, "NAME_VCL_COMPONENT", 50},   {TableId::Components, "NAME_FIREMONKEY_COMPONENT_UNIT", 500},
      {TableId::Components, "CATEGORY", 20},             {TableId::Property, "NAME_FIREMONKEY_PROPERTY", 50},
      {TableId::OldUses, "NAME_UNIT", 50},               {TableId::UserSource, "STRING_OPERATION", 2},
      {TableId::UserSource, "ORIGINAL_SOURCE_LINE", 100}, {TableId::ClearPro, "CLASS", 50},
      {TableId::Position, "CLASS", 50},
  };
  // clang-format on
  for (const auto& c : cases) {
    Table& t = db->GetTable(c.table);
    SCOPED_TRACE(t.Name() + "." + c.field);
    std::string exact, longer;
    for (std::size_t i = 0; i < c.size; ++i) exact += static_cast<char>('a' + i % 26);
    longer = exact + "\xE9XYZ";
    t.EmptyTable();
    t.Append();
    t.SetString(c.field, longer);
    t.Post();
    t.Append();
    t.SetString(c.field, exact);
    t.Post();
    t.First();
    EXPECT_EQ(t.GetString(c.field), exact);
    t.Next();
    EXPECT_EQ(t.GetString(c.field), exact);
  }
}

TEST_F(TableTest, EightBitTextRoundTripsUnchanged) {
  std::string bytes;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  ASSERT_EQ(bytes.size(), 253u);
  Table& t = db->Components();
  t.Append();
  t.SetString("NAME_FIREMONKEY_COMPONENT_UNIT", bytes);
  t.Post();
  db->Close();

  db = RuleDatabase::Open(dir.path());
  EXPECT_EQ(db->CustomComponentRows().at(0).fmxComponentUnit, bytes);
}

TEST_F(TableTest, LineBreaksAreRefusedAndNothingIsWritten) {
  const std::string values[] = {"a\rb", "a\nb", "\r\n", "end\n"};
  Table& t = db->UserSource();
  for (const auto& v : values) {
    SCOPED_TRACE(::testing::PrintToString(v));
    t.Append();
    t.SetString("ORIGINAL_SOURCE_LINE", "x := 1;");
    t.SetString("DESTINATION_SOURCE_LINE", v);
    try {
      t.Post();
      ADD_FAILURE() << "posted";
    } catch (const DbError& e) {
      EXPECT_NE(std::string(e.what()).find("DESTINATION_SOURCE_LINE"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.State(), TableState::Insert);
    // Moving away does not slip it through either.
    EXPECT_THROW(t.First(), DbError);
    t.Cancel();
    EXPECT_TRUE(t.IsEmpty());
  }

  // An edit of a stored row is refused the same way and the row stays whole.
  AddComponent("cat", "TEdit");
  Table& c = db->Components();
  c.Edit();
  c.SetString("NAME_FIREMONKEY_COMPONENT", "TEdit\r\nTMemo");
  EXPECT_THROW(c.Post(), DbError);
  c.Cancel();
  EXPECT_EQ(db->CustomComponentRows().at(0).fmxComponent, "FTEdit");

  // The Latin-1 next-line byte is a letter-like byte here, not a line break.
  c.Edit();
  c.SetString("CATEGORY",
              "a\x85"
              "b");
  EXPECT_NO_THROW(c.Post());
}

TEST_F(TableTest, WritesNeedEditModeAndTheRightFieldType) {
  AddComponent("", "TA");
  Table& t = db->Components();
  EXPECT_THROW(t.SetString("NAME_VCL_COMPONENT", "x"), DbError);  // browsing
  EXPECT_THROW(t.Post(), DbError);
  t.Edit();
  EXPECT_THROW(t.SetInt("ID_COMPONENT", 9), DbError);
  EXPECT_THROW(t.SetString("VISUAL", "True"), DbError);
  EXPECT_THROW(t.SetBool("CATEGORY", true), DbError);
  EXPECT_THROW(t.SetString("NO_SUCH_FIELD", "x"), DbError);
  EXPECT_THROW(t.GetBool("CATEGORY"), DbError);
  EXPECT_THROW(t.SetIndexName("NO_SUCH_INDEX"), DbError);
  t.Cancel();
  EXPECT_EQ(t.GetString("ACTIVE"), "True");
  EXPECT_EQ(t.GetString("VISUAL"), "");  // never set
  EXPECT_EQ(t.GetString("ID_COMPONENT"), "1");
}

// --- editing and the cursor --------------------------------------------------------

TEST_F(TableTest, EditPostDeleteKeepTheCursorOnTheRightRow) {
  AddComponent("b", "T1");
  AddComponent("c", "T2");
  AddComponent("d", "T3");
  Table& t = db->Components();
  int changes = 0;
  t.SetChangeHandler([&] { ++changes; });
  t.SetIndexName("CATEGORY");

  // Editing the key moves the row; the cursor follows it.
  t.Locate({{"NAME_VCL_COMPONENT", "T3"}});
  t.Edit();
  t.SetString("CATEGORY", "a");
  t.Post();
  EXPECT_EQ(t.GetString("NAME_VCL_COMPONENT"), "T3");
  EXPECT_EQ(t.RecNo(), 0u);
  EXPECT_EQ(Walk(t, "NAME_VCL_COMPONENT"), (std::vector<std::string>{"T3", "T1", "T2"}));

  // Deleting makes the next row current; deleting the last, the new last.
  t.MoveTo(1);
  t.Delete();
  EXPECT_EQ(t.GetString("NAME_VCL_COMPONENT"), "T2");
  t.Delete();
  EXPECT_EQ(t.GetString("NAME_VCL_COMPONENT"), "T3");
  EXPECT_FALSE(t.Eof());
  t.Delete();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Eof());
  EXPECT_THROW(t.Delete(), DbError);
  EXPECT_EQ(changes, 4);

  // Edit on an empty table appends.
  t.Edit();
  EXPECT_EQ(t.State(), TableState::Insert);
  t.Cancel();
}

TEST_F(TableTest, MovingAwayPostsAChangedRecordAndDropsAnUntouchedOne) {
  AddComponent("", "T1");
  AddComponent("", "T2");
  Table& t = db->Components();
  t.First();
  t.Edit();
  t.SetString("CATEGORY", "moved");
  t.Next();
  EXPECT_EQ(t.State(), TableState::Browse);
  EXPECT_EQ(t.GetString("NAME_VCL_COMPONENT"), "T2");
  EXPECT_EQ(db->CustomComponentRows().at(0).category, "moved");

  t.Append();  // only the defaults
  t.First();
  EXPECT_EQ(t.RecordCount(), 2u);

  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.GetString("NAME_VCL_COMPONENT"), "T2");
}

TEST_F(TableTest, UncommittedTransactionLeavesNoRows) {
  {
    RuleDatabase::Transaction tx(*db);
    AddComponent("", "T1");
    AddUnit("U1", true);
    EXPECT_EQ(db->Components().RecordCount(), 1u);
  }
  EXPECT_TRUE(db->Components().IsEmpty());
  EXPECT_TRUE(db->OldUses().IsEmpty());
  {
    RuleDatabase::Transaction tx(*db);
    AddComponent("", "T1");
    AddComponent("", "T2");
    tx.Commit();
  }
  db->Close();
  db = RuleDatabase::Open(dir.path());
  EXPECT_EQ(db->Components().RecordCount(), 2u);
}

// --- in-memory tables and readers ---------------------------------------------------

TEST_F(TableTest, InMemoryTablesStartInTheirOrders) {
  struct Clear {
    int id;
    const char* cls;
    const char* prop;
  };
  for (const Clear& r : {Clear{1, "TForm", "Ctl3D"}, Clear{2, "tedit", "OEMConvert"}, Clear{3, "TEdit", "BevelKind"},
                         Clear{4, "TButton", "Glyph"}, Clear{4, "TButton", "Kind"}}) {
    Table& t = db->ClearPro();
    t.Append();
    t.SetInt("ID", r.id);  // numbers may repeat
    t.SetString("CLASS", r.cls);
    t.SetString("PROPERTY", r.prop);
    t.Post();
  }
  EXPECT_EQ(db->ClearPro().IndexName(), "CLASS_PROPERTY");
  std::vector<std::string> got;
  for (const auto& r : db->ClearPropertyRows()) got.push_back(r.className + "." + r.propertyName);
  EXPECT_EQ(got, (std::vector<std::string>{"TButton.Glyph", "TButton.Kind", "TEdit.BevelKind", "tedit.OEMConvert",
                                           "TForm.Ctl3D"}));

  for (int id : {3, 1, 2}) {
    Table& t = db->Position();
    t.Append();
    t.SetInt("ID", id);
    t.SetString("CLASS", "T" + std::to_string(id));
    t.SetBool("IDE_XE2", id == 2);
    t.Post();
  }
  EXPECT_EQ(db->Position().IndexName(), "ID");
  auto rows = db->PositionRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].className, "T1");
  EXPECT_EQ(rows[1].className, "T2");
  EXPECT_TRUE(rows[1].ideXE2);
  EXPECT_FALSE(rows[1].ideXE3);
  EXPECT_TRUE(rows[2].active);
}

TEST_F(TableTest, ReadersFollowTheCurrentOrderAndFilterWithoutMovingTheCursor) {
  AddComponent("b", "T1", true);
  AddComponent("a", "T2", false);
  AddComponent("A", "T3", true);
  {
    Table& t = db->Components();
    t.Locate({{"NAME_VCL_COMPONENT", "T1"}});
    t.Edit();
    t.SetString("NAME_FIREMONKEY_COMPONENT_UNIT", "FMX.Grid, FMX.Grid.Style");
    t.SetBool("VISUAL", true);
    t.Post();
  }
  Table& t = db->Components();
  t.SetIndexName("CATEGORY");
  t.SetFilter(ActiveOnly());
  t.Last();
  std::size_t at = t.RecNo();

  auto rows = db->CustomComponentRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].vclComponent, "T3");
  EXPECT_EQ(rows[1].vclComponent, "T1");
  EXPECT_EQ(rows[1].fmxComponent, "FT1");
  EXPECT_EQ(rows[1].fmxComponentUnit, "FMX.Grid, FMX.Grid.Style");
  EXPECT_TRUE(rows[1].visual);
  EXPECT_EQ(rows[1].id, 1);
  EXPECT_EQ(t.RecNo(), at);

  Table& u = db->UserSource();
  u.Append();
  u.SetString("ORIGINAL_SOURCE_LINE", "Application.Run;");
  u.SetString("DESTINATION_SOURCE_LINE", "");
  u.SetBool("PARTIAL", true);
  u.SetBool("CASE_SENSITIVE", true);
  u.SetString("CATEGORY", "app");
  u.Post();
  auto src = db->UserSourceRows();
  ASSERT_EQ(src.size(), 1u);
  EXPECT_EQ(src[0].originalLine, "Application.Run;");
  EXPECT_TRUE(src[0].partial);
  EXPECT_TRUE(src[0].caseSensitive);
  EXPECT_EQ(src[0].category, "app");
}

}  // namespace
}  // namespace vexa::db
