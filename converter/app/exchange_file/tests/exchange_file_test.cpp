// Export and import of the exchange files: the file an export writes, the
// round trip of filled tables, which records an import takes or leaves,
// hand-written and broken files, values with line breaks, the project
// options, failures, and the two buttons with their dialogs.
#include <sqlite3.h>

#include <map>
#include <optional>

#include "exchange_test_support.h"
#include "temp_window.h"
#include "vexa/app/exchange_text.h"

namespace vexa::app {
namespace {

namespace fs = std::filesystem;
using namespace exchange_test;

// "Date=" and "Time=" hold the moment in the user's formats: masked.
std::string MaskMoment(const std::string& bytes) {
  rtl::StringList lines = rtl::SplitLines(bytes);
  for (std::string& line : lines)
    for (const char* key : {"Date=", "Time="})
      if (line.starts_with(key)) {
        EXPECT_GT(line.size(), std::string(key).size()) << key << " is empty";
        line = std::string(key) + "<moment>";
      }
  return rtl::JoinLines(lines);
}

// The import's box when no record was refused.
std::string ImportBox(int classes, int classesIgnored, int properties, int propertiesIgnored, int units,
                      int unitsIgnored, int lines, int linesIgnored, const std::string& path) {
  auto n = [](int i) { return std::to_string(i); };
  return "Added: " + n(classes) + " classes, ignored: " + n(classesIgnored) + "\nProperties: " + n(properties) +
         " added, " + n(propertiesIgnored) + " ignored\nObsolete units: " + n(units) + " added, " + n(unitsIgnored) +
         " ignored\nUser source lines: " + n(lines) + " added, " + n(linesIgnored) + " ignored\n\nFile : " + path;
}

const char* const kOptionEdits[] = {"ediDPR_USES",          "ediDPR_AFTERINITIALIZE", "ediDPR_AFTERRUN",
                                    "ediDPR_NewClassTForm", "ediDPR_DProjOptionItem", "ediDPR_DProjOptionItemGroup",
                                    "ediDPR_USES_FOUND",    "ediDPR_USES_REPLACE",    "ediAddFiles_Project",
                                    "ediAddFiles_Unit"};

std::vector<std::string> OptionTexts(const ui::OptionControls& c) {
  std::vector<std::string> out;
  for (const char* edit : kOptionEdits) out.push_back(c.Text(edit));
  return out;
}

// ------------------------------------------------------------ export

TEST_F(ExchangeTest, ExportOfEmptyTablesHoldsTheHeaderCountsAndTheTenOptions) {
  auto host = Host(*database);
  ASSERT_TRUE(Vexa_ExportFile(host, dir / "empty.vexa"));
  ExpectGolden(MaskMoment(ReadFile(dir / "empty.vexa")), "empty_tables.vexa");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Exported: 0 classes, 0 properties, 0 obsolete units, 0 user source "
                                              "lines\n\nFile : " +
                                              dir / "empty.vexa"});
  EXPECT_EQ(messages.shown[0].caption, "Info");
  EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Information);
  EXPECT_TRUE(log.empty());
}

// Rows of every kind: letters of the Windows code page, both Boolean values,
// empty texts (no key), values whose blanks and quotes at their ends count,
// categories that decide the order ignoring case.
void FillTables(db::RuleDatabase& db, ui::OptionControls& controls) {
  // clang-format off
  Insert(db.Components(), {{"ACTIVE", true}, {"NAME_VCL_COMPONENT", "TAdvGlowButton"},
                           {"NAME_FIREMONKEY_COMPONENT", "TButton"}, {"NAME_FIREMONKEY_COMPONENT_UNIT", "FMX.StdCtrls"},
                           {"VISUAL", true}, {"CATEGORY", "TMS"}});
  Insert(db.Components(), {{"ACTIVE", false}, {"NAME_VCL_COMPONENT", "TJvEdit"},
                           {"NAME_FIREMONKEY_COMPONENT", "TEdit"}, {"VISUAL", false}, {"CATEGORY", "JVCL"}});
  Insert(db.Components(), {{"ACTIVE", true}, {"NAME_VCL_COMPONENT", "TCaf\xC3\xA9Label"},
                           {"NAME_FIREMONKEY_COMPONENT", "TLabel"}, {"NAME_FIREMONKEY_COMPONENT_UNIT", "FMX.StdCtrls"},
                           {"VISUAL", true}});
  Insert(db.Components(), {{"ACTIVE", true}, {"NAME_VCL_COMPONENT", "tabcButton"},
                           {"NAME_FIREMONKEY_COMPONENT", "TSpeedButton"}, {"VISUAL", true}, {"CATEGORY", "tms"}});
  Insert(db.Properties(), {{"ACTIVE", true}, {"NAME_VCL_COMPONENT", "TJvEdit"}, {"NAME_VCL_PROPERTY", "Flat"}});
  Insert(db.Properties(), {{"ACTIVE", false}, {"NAME_VCL_COMPONENT", "TAdvGlowButton"},
                           {"NAME_VCL_PROPERTY", "Picture"}, {"NAME_FIREMONKEY_PROPERTY", "Images"},
                           {"CATEGORY", "TMS"}});
  Insert(db.OldUses(),    {{"ACTIVE", true}, {"NAME_UNIT", "JvExStdCtrls"}, {"CATEGORY", "JVCL"}});
  Insert(db.OldUses(),    {{"ACTIVE", false}, {"NAME_UNIT", "Vcl.Graphics"}});
  Insert(db.UserSource(), {{"ACTIVE", true}, {"ORIGINAL_SOURCE_LINE", " := nil"},
                           {"DESTINATION_SOURCE_LINE", "  := NIL "}, {"PARTIAL", true}, {"CASE_SENSITIVE", false},
                           {"CATEGORY", "fix"}});
  Insert(db.UserSource(), {{"ACTIVE", true}, {"ORIGINAL_SOURCE_LINE", "'quoted'"},
                           {"DESTINATION_SOURCE_LINE", "\"dq\""}, {"PARTIAL", false}, {"CASE_SENSITIVE", true}});
  Insert(db.UserSource(), {{"ACTIVE", false}, {"ORIGINAL_SOURCE_LINE", "Caption := '\xE2\x82\xAC';"},
                           {"DESTINATION_SOURCE_LINE", "Text := '\xE2\x82\xAC';"}, {"PARTIAL", true},
                           {"CASE_SENSITIVE", true}, {"CATEGORY", "euro"}});
  // clang-format on
  controls.SetText("ediDPR_USES", "FMX.Forms,");
  controls.SetText("ediDPR_AFTERINITIALIZE", "  Init;");
  controls.SetText("ediDPR_DProjOptionItem", "<Icns_MainIcns>$(BDS)\\x.icns</Icns_MainIcns>");
  controls.SetText("ediDPR_USES_REPLACE", "Vcl.Forms=FMX.Forms");
  controls.SetText("ediAddFiles_Unit", "Unit_Template.pas");
}

TEST_F(ExchangeTest, FilledTablesTravelWholeIntoAnotherDatabase) {
  FillTables(*database, controls);
  const auto options = OptionTexts(controls);
  database->Components().SetIndexName("NAME_VCL_COMPONENT");  // as a grid may show it
  auto host = Host(*database);
  ASSERT_TRUE(Vexa_ExportFile(host, dir / "rules.vexa"));
  EXPECT_EQ(database->Components().IndexName(), "NAME_VCL_COMPONENT") << "the table keeps its order";
  const std::string bytes = ReadFile(dir / "rules.vexa");
  ExpectGolden(MaskMoment(bytes), "filled_tables.vexa");
  EXPECT_NE(bytes.find("TCaf\xE9Label"), std::string::npos) << "Windows-1252 in the file";
  EXPECT_EQ(Shown(), std::vector<std::string>{"Exported: 4 classes, 2 properties, 2 obsolete units, 3 user source "
                                              "lines\n\nFile : " +
                                              dir / "rules.vexa"});
  messages.shown.clear();

  // Another installation, whose project options are still empty.
  auto other = OpenDatabase("other");
  for (const char* edit : kOptionEdits) controls.SetText(edit, "");
  auto otherHost = Host(*other);
  const ImportResult first = Vexa_ImportFile(otherHost, dir / "rules.vexa");
  EXPECT_TRUE(first.read);
  for (db::TableId id : db::kCustomTables)
    EXPECT_EQ(Sorted(Rows(other->GetTable(id))), Sorted(Rows(database->GetTable(id)))) << db::Definition(id).name;
  EXPECT_EQ(OptionTexts(controls), options);
  ASSERT_EQ(messages.shown.size(), 1u) << "no question: the options were empty";
  EXPECT_EQ(messages.shown[0].text, ImportBox(4, 0, 2, 0, 2, 0, 3, 0, dir / "rules.vexa"));
  EXPECT_EQ(messages.shown[0].caption, "Info");
  EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Information);

  // The same file again adds nothing.
  const ImportResult second = Vexa_ImportFile(otherHost, dir / "rules.vexa");
  EXPECT_EQ(second.classes.ignored, 4);
  EXPECT_EQ(second.properties.ignored, 2);
  EXPECT_EQ(second.units.ignored, 2);
  EXPECT_EQ(second.userSource.ignored, 3);
  EXPECT_EQ(messages.shown.back().text, ImportBox(0, 4, 0, 2, 0, 2, 0, 3, dir / "rules.vexa"));
  EXPECT_EQ(other->Components().RecordCount(), 4u);
}

TEST_F(ExchangeTest, ImportIntoTheDatabaseItCameFromChangesNothing) {
  FillTables(*database, controls);
  auto host = Host(*database);
  ASSERT_TRUE(Vexa_ExportFile(host, dir / "rules.vexa"));
  std::vector<std::vector<std::string>> before;
  for (db::TableId id : db::kCustomTables) before.push_back(Rows(database->GetTable(id)));
  const auto options = OptionTexts(controls);
  messages.shown.clear();

  Vexa_ImportFile(host, dir / "rules.vexa");
  EXPECT_EQ(Shown(), std::vector<std::string>{ImportBox(0, 4, 0, 2, 0, 2, 0, 3, dir / "rules.vexa")});
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Rows(database->GetTable(db::kCustomTables[i])), before[i]);
  EXPECT_EQ(OptionTexts(controls), options);
}

TEST_F(ExchangeTest, ARecordWithoutItsEndingValueIsLeftOutWithoutLosingTheRest) {
  // clang-format off
  Insert(database->Components(), {{"NAME_VCL_COMPONENT", "TFirst"}, {"CATEGORY", "a"}});
  Insert(database->Components(),
         {{"NAME_VCL_COMPONENT", ""}, {"NAME_FIREMONKEY_COMPONENT", "TOrphan"}, {"CATEGORY", "b"}});
  Insert(database->Components(), {{"NAME_VCL_COMPONENT", "TThird"}, {"CATEGORY", "c"}});
  Insert(database->UserSource(), {{"DESTINATION_SOURCE_LINE", "x := 1;"}});
  Insert(database->UserSource(), {{"ORIGINAL_SOURCE_LINE", "y := 2;"}});
  // clang-format on
  auto host = Host(*database);
  ASSERT_TRUE(Vexa_ExportFile(host, dir / "rules.vexa"));
  const ExchangeIni ini(DecodeExchangeBytes(ReadFile(dir / "rules.vexa")));
  EXPECT_EQ(ini.Read("CLASSES", "Source_Class_1"), "TFirst");
  EXPECT_EQ(ini.Read("CLASSES", "Source_Class_2"), "TThird");
  EXPECT_EQ(ini.Find("CLASSES", "Destination_Class_2"), std::nullopt);
  EXPECT_EQ(ini.Read("Vexa_Options", "Classes"), "2");
  EXPECT_EQ(ini.Read("USER_SOURCE", "Original_Source_Line_1"), "y := 2;");
  EXPECT_TRUE(Logged(": CLASSES: record 2 of Vexa_Custom_Components is not exported: its Source_Class is empty"));
  EXPECT_TRUE(Logged(": USER_SOURCE: record 1 of Vexa_Custom_UserSource is not exported"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Exported: 2 classes, 0 properties, 0 obsolete units, 1 user source "
                                              "lines\n\nFile : " +
                                              dir / "rules.vexa"});

  auto other = OpenDatabase("other");
  auto otherHost = Host(*other);
  EXPECT_EQ(Vexa_ImportFile(otherHost, dir / "rules.vexa").classes.added, 2);
}

// ------------------------------------------------------------ which records an import takes

TEST_F(ExchangeTest, AnImportTakesOnlyRecordsTheTablesLack) {
  const std::string fifty(50, 'A');
  // clang-format off
  Insert(database->Components(), {{"NAME_VCL_COMPONENT", "TButton"}});
  Insert(database->Components(), {{"NAME_VCL_COMPONENT", fifty}});
  Insert(database->Properties(), {{"NAME_VCL_COMPONENT", "TEdit"}, {"NAME_VCL_PROPERTY", "Text"}});
  Insert(database->OldUses(),    {{"NAME_UNIT", "Vcl.Forms"}});
  Insert(database->UserSource(), {{"ORIGINAL_SOURCE_LINE", "Form1.Show;"}, {"CASE_SENSITIVE", false}});
  Insert(database->UserSource(), {{"ORIGINAL_SOURCE_LINE", "Caption := x;"}, {"CASE_SENSITIVE", true}});
  struct Row {
    const char* what;
    const char* section;
    std::vector<std::pair<std::string, std::string>> keys;  // word and value of one record
    db::TableId table;
    Fields same;       // the fields that tell the record
    std::size_t rows;  // rows with exactly these values afterwards
  };
  const Row rows[] = {
      {"a class differing only in case is there", "CLASSES", {{"Source_Class", "TBUTTON"}},
       db::TableId::Components, {{"NAME_VCL_COMPONENT", "TBUTTON"}}, 0},
      {"a new class is added", "CLASSES", {{"Source_Class", "TPanel"}},
       db::TableId::Components, {{"NAME_VCL_COMPONENT", "TPanel"}}, 1},
      {"the same class twice in the file is added once", "CLASSES", {{"Source_Class", "tpanel"}},
       db::TableId::Components, {{"NAME_VCL_COMPONENT", "tpanel"}}, 0},
      {"a name cut to its field compares cut", "CLASSES", {{"Source_Class", fifty + "Tail"}},
       db::TableId::Components, {{"NAME_VCL_COMPONENT", fifty}}, 1},
      {"a property differing only in case is added", "PROPERTIES",
       {{"Source_Class", "TEdit"}, {"Source_Property", "TEXT"}},
       db::TableId::Property, {{"NAME_VCL_COMPONENT", "TEdit"}, {"NAME_VCL_PROPERTY", "TEXT"}}, 1},
      {"the same property is there", "PROPERTIES", {{"Source_Class", "TEdit"}, {"Source_Property", "Text"}},
       db::TableId::Property, {{"NAME_VCL_COMPONENT", "TEdit"}, {"NAME_VCL_PROPERTY", "Text"}}, 1},
      {"the property of another class is added", "PROPERTIES", {{"Source_Class", "TMemo"}, {"Source_Property", "Text"}},
       db::TableId::Property, {{"NAME_VCL_COMPONENT", "TMemo"}, {"NAME_VCL_PROPERTY", "Text"}}, 1},
      {"quotes are data, never part of a query", "PROPERTIES",
       {{"Source_Class", "O'Brien"}, {"Source_Property", "x' OR '1'='1"}},
       db::TableId::Property, {{"NAME_VCL_COMPONENT", "O'Brien"}, {"NAME_VCL_PROPERTY", "x' OR '1'='1"}}, 1},
      {"a unit differing only in case is there", "UNIT_REMOVED", {{"Unit_Name", "VCL.FORMS"}},
       db::TableId::OldUses, {{"NAME_UNIT", "VCL.FORMS"}}, 0},
      {"a source line differing only in case is there", "USER_SOURCE",
       {{"Original_Source_Line", "FORM1.SHOW;"}, {"Case_Sensitive", "0"}},
       db::TableId::UserSource, {{"ORIGINAL_SOURCE_LINE", "FORM1.SHOW;"}}, 0},
      {"a case-sensitive source line differing only in case is added", "USER_SOURCE",
       {{"Original_Source_Line", "FORM1.show;"}, {"Case_Sensitive", "1"}},
       db::TableId::UserSource, {{"ORIGINAL_SOURCE_LINE", "FORM1.show;"}}, 1},
      {"the same case-sensitive text is there", "USER_SOURCE",
       {{"Original_Source_Line", "Form1.Show;"}, {"Case_Sensitive", "1"}},
       db::TableId::UserSource, {{"ORIGINAL_SOURCE_LINE", "Form1.Show;"}}, 1},
      {"case-sensitive lines of the file differing in case both come in", "USER_SOURCE",
       {{"Original_Source_Line", "form1.SHOW;"}, {"Case_Sensitive", "1"}},
       db::TableId::UserSource, {{"ORIGINAL_SOURCE_LINE", "form1.SHOW;"}}, 1},
      {"a line differing only in case from a case-sensitive rule is added", "USER_SOURCE",
       {{"Original_Source_Line", "CAPTION := X;"}, {"Case_Sensitive", "0"}},
       db::TableId::UserSource, {{"ORIGINAL_SOURCE_LINE", "CAPTION := X;"}}, 1},
      {"a row being typed in a grid counts as held", "CLASSES", {{"Source_Class", "TPending"}},
       db::TableId::Components, {{"NAME_VCL_COMPONENT", "TPending"}}, 1},
  };
  // clang-format on
  std::map<std::string, int> numbers;
  std::map<std::string, std::string> sections;
  for (const Row& r : rows) {
    const std::string n = std::to_string(++numbers[r.section]);
    for (const auto& [word, value] : r.keys) sections[r.section] += ExchangeKeyLine(word + "_" + n, value) + "\r\n";
  }
  std::string file;
  for (const auto& [name, keys] : sections) file += "[" + name + "]\r\n" + keys;
  WriteFile(dir / "in.vexa", file);
  database->Components().Append();
  database->Components().SetString("NAME_VCL_COMPONENT", "TPending");
  database->OldUses().Append();  // a new row nobody typed into

  auto host = Host(*database);
  const ImportResult result = Vexa_ImportFile(host, dir / "in.vexa");
  EXPECT_EQ(database->OldUses().RecordCount(), 1u) << "the untouched new row is dropped";
  for (const Row& r : rows) {
    db::Filter exactly;
    for (const auto& [field, value] : r.same) exactly.push_back({field, value});
    db::Table& table = database->GetTable(r.table);
    table.SetFilter(exactly);
    const std::size_t count = table.RecordCount();
    table.ClearFilter();
    EXPECT_EQ(count, r.rows) << r.what;
  }
  EXPECT_EQ(result.classes.added, 1);
  EXPECT_EQ(result.classes.ignored, 4);
  EXPECT_EQ(result.properties.added, 3);
  EXPECT_EQ(result.userSource.added, 3);
  EXPECT_EQ(result.userSource.ignored, 2);
  EXPECT_EQ(messages.shown.back().text, ImportBox(1, 4, 3, 1, 0, 1, 3, 2, dir / "in.vexa"));
  EXPECT_TRUE(Logged("CLASSES Source_Class_4 is cut to 50 characters"));
}

// ------------------------------------------------------------ hand-written and broken files

TEST_F(ExchangeTest, HandWrittenFilesReadWhole) {
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<std::string> classes;  // the components afterwards
    std::vector<std::string> userSource;
    std::vector<std::string> notImported;
  };
  // clang-format off
  const Row rows[] = {
      {"records after gaps and past 100000 come in, in the order of their numbers",
       "[CLASSES]\r\nSource_Class_100001=TZ\r\nSource_Class_1=TA\r\nSource_Class_3=TC\r\nFmx_3=0\r\n", 
       {"1|TA|||1|", "1|TC|||0|", "1|TZ|||1|"}, {}, {}},
      {"numbers in another form are no records",
       "[CLASSES]\r\nSource_Class_1=TA\r\nSource_Class_01=TB\r\nSource_Class_x=TC\r\nSource_Class_=TD\r\n"
       "Source_Class_Unit_2=TE\r\n", {"1|TA|||1|"}, {}, {}},
      {"a record without its ending value is named",
       "[CLASSES]\r\nSource_Class_1=TA\r\nDestination_Class_2=TX\r\nSource_Class_3=\r\nSource_Class_4=TD\r\n"
       "[USER_SOURCE]\r\nDestination_Source_Line_1=x\r\n",
       {"1|TA|||1|", "1|TD|||1|"}, {},
       {"CLASSES record 2: no Source_Class", "CLASSES record 3: no Source_Class",
        "USER_SOURCE record 1: no Original_Source_Line"}},
      {"Booleans: missing, 0, other numbers and texts",
       "[CLASSES]\r\nSource_Class_1=TA\r\n"
       "Source_Class_2=TB\r\nActive_2=0\r\nFmx_2=abc\r\n"
       "Source_Class_3=TC\r\nActive_3=-0\r\nFmx_3=0x1\r\n"
       "Source_Class_4=TD\r\nActive_4=$00\r\nFmx_4= 0 \r\n"
       "Source_Class_5=TE\r\nActive_5=2.5\r\nFmx_5=99999999999\r\n"
       "[USER_SOURCE]\r\nOriginal_Source_Line_1=a\r\nPartial_1=00\r\nCase_Sensitive_1=-7\r\n",
       {"1|TA|||1|", "0|TB|||1|", "0|TC|||1|", "0|TD|||0|", "1|TE|||1|"}, {"1|SR|a||0|1|"}, {}},
      {"names in another case", "[classes]\nSOURCE_CLASS_1 = TA\nactive_1=0\ndestination_class_1='TB'\n",
       {"0|TA|TB||1|"}, {}, {}},
      {"the counts of the header are not read", "[Vexa_Options]\r\nClasses=5\r\n[CLASSES]\r\nSource_Class_1=TA\r\n",
       {"1|TA|||1|"}, {}, {}},
      {"Windows-1252 letters", "[CLASSES]\r\nSource_Class_1=TCaf\xE9\r\n", {"1|TCaf\xC3\xA9|||1|"}, {}, {}},
      {"UTF-8 letters", "[CLASSES]\r\nSource_Class_1=TCaf\xC3\xA9\r\n", {"1|TCaf\xC3\xA9|||1|"}, {}, {}},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    messages.shown.clear();
    log.clear();
    database->ClearAllCustomTables();
    const std::string path = dir / (std::string("in-") + std::to_string(&r - rows) + ".vexa");
    WriteFile(path, r.bytes);
    controls.SetText("ediDPR_USES", "kept?");
    auto host = Host(*database);
    const ImportResult result = Vexa_ImportFile(host, path);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(Rows(database->Components()), r.classes);
    EXPECT_EQ(Rows(database->UserSource()), r.userSource);
    EXPECT_EQ(result.notImported, r.notImported);
    // Such a file, having no project options, sets them empty after asking.
    EXPECT_EQ(controls.Text("ediDPR_USES"), "");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, "Attention");
    const std::string& box = messages.shown[1].text;
    EXPECT_TRUE(box.starts_with("Added: " + std::to_string(r.classes.size()) + " classes, ignored: 0\n")) << box;
    EXPECT_TRUE(box.ends_with("\n\nFile : " + path)) << box;
    std::string named;
    for (const std::string& what : r.notImported) {
      named += "\n  " + what;
      EXPECT_TRUE(Logged(path + ": " + what + ": not imported")) << what;
    }
    if (!named.empty()) {
      EXPECT_NE(box.find("\n\nNot imported: " + std::to_string(r.notImported.size()) + " records" + named + "\n\n"),
                std::string::npos)
          << box;
    }
  }
}

// A file that cannot be an exchange file is refused whole: nothing asked,
// no option emptied, no record added, and the box says which file and why.
TEST_F(ExchangeTest, FilesThatAreNoExchangeFilesChangeNothing) {
  struct Row {
    const char* what;
    std::optional<std::string> bytes;  // nullopt: nothing at the path
    const char* cause;                 // "" where any cause may be named
  };
  const std::string utf16 = std::string("\xFF\xFE[\0C\0L\0A\0S\0S\0E\0S\0]\0\r\0\n\0", 24);
  // clang-format off
  const Row rows[] = {
      {"no file", std::nullopt, "the file does not exist"},
      {"an empty file", "", "the file is empty"},
      {"blanks only", " \r\n\t\r\n", "the file is empty"},
      {"UTF-16 with its mark", utf16, "it is UTF-16 text"},
      {"UTF-16 without a mark", utf16.substr(2), ""},
      {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ""},
      {"text of another kind", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nSource_Class_1=TA\r\n",
       "it holds none of the sections of an exchange file ([Vexa_Options], [PROJECT_UPDATE], [INCLUDE_FILES], "
       "[CLASSES], [PROPERTIES], [UNIT_REMOVED], [USER_SOURCE])"},
      {"garbage", "\x01\x02\xF0garbage;;==\r\n", "it holds none of the sections of an exchange file"},
  };
  // clang-format on
  Insert(database->Components(), {{"NAME_VCL_COMPONENT", "TKept"}});
  std::vector<std::pair<std::string, std::string>> refused;  // path and cause
  for (const Row& r : rows) {
    const std::string path = dir / (std::string("in-") + std::to_string(&r - rows) + ".vexa");
    if (r.bytes) WriteFile(path, *r.bytes);
    refused.emplace_back(path, r.cause);
  }
  fs::create_directories(dir / "folder.vexa");
  refused.emplace_back(dir / "folder.vexa", "it is a folder, not a file");

  for (const auto& [path, cause] : refused) {
    SCOPED_TRACE(path);
    messages.shown.clear();
    for (const char* edit : kOptionEdits) controls.SetText(edit, std::string("kept ") + edit);
    const auto options = OptionTexts(controls);
    auto host = Host(*database);
    EXPECT_FALSE(Vexa_ImportFile(host, path).read);
    EXPECT_EQ(OptionTexts(controls), options);
    EXPECT_EQ(Rows(database->Components()), std::vector<std::string>{"1|TKept|||0|"});
    ASSERT_EQ(messages.shown.size(), 1u) << "no question, no counts";
    EXPECT_EQ(messages.shown[0].caption, "Error");
    EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Error);
    EXPECT_TRUE(messages.shown[0].text.starts_with("Cannot import " + path + ": " + cause)) << messages.shown[0].text;
  }
}

// ------------------------------------------------------------ line breaks

// Rows that the tables themselves refuse now, as an older database can hold them.
void InsertRaw(const std::string& file, const std::string& sql) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(raw);
}

TEST_F(ExchangeTest, ValuesWithLineBreaksAreRefusedBothWays) {
  const std::string file = database->FilePath();
  database.reset();
  InsertRaw(
      file,
      "INSERT INTO Vexa_Custom_Components (ACTIVE, NAME_VCL_COMPONENT, NAME_FIREMONKEY_COMPONENT, "
      "NAME_FIREMONKEY_COMPONENT_UNIT, VISUAL, CATEGORY) VALUES "
      "(1, 'TOk', 'TA' || char(13, 10) || 'B', 'U', 1, 'c' || char(13)), "
      "(1, 'TBad' || char(10) || 'Name', 'TX', '', 1, 'd'), "
      "(1, 'TNext', 'TN', '', 0, 'e');"
      "INSERT INTO Vexa_Custom_Property (ACTIVE, NAME_VCL_COMPONENT, NAME_VCL_PROPERTY, NAME_FIREMONKEY_PROPERTY) "
      "VALUES (1, 'TEdit', 'Text', 'x' || char(13) || 'y');");
  database = db::RuleDatabase::Open(dir / "db");
  auto host = Host(*database);
  ASSERT_TRUE(Vexa_ExportFile(host, dir / "out.vexa"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "1 Error, found #13#10 in Dest Class: TA\r\nB",
                         "1 Error, found #13#10 in Category: c\r",
                         "2 Error, found #13#10 in Source Class: TBad\nName",
                         "1 Error, found #13#10 in Dest Property: x\ry",
                         "Exported: 2 classes, 1 properties, 0 obsolete units, 0 user source lines\n\nFile : " +
                             dir / "out.vexa",
                     }));
  EXPECT_EQ(messages.shown[0].caption, "Vexa Converter");
  EXPECT_TRUE(
      Logged(": CLASSES: record 2 of Vexa_Custom_Components is not exported: its Source_Class holds a line break"));
  const std::string text = DecodeExchangeBytes(ReadFile(dir / "out.vexa"));
  const ExchangeIni ini(text);
  EXPECT_EQ(ini.Read("CLASSES", "Source_Class_1"), "TOk");
  EXPECT_EQ(ini.Read("CLASSES", "Destination_Class_Unit_1"), "U");
  EXPECT_EQ(ini.Find("CLASSES", "Destination_Class_1"), std::nullopt);
  EXPECT_EQ(ini.Find("CLASSES", "Category_1"), std::nullopt);
  EXPECT_EQ(ini.Read("CLASSES", "Source_Class_2"), "TNext");
  EXPECT_EQ(ini.Read("Vexa_Options", "Classes"), "2");
  EXPECT_EQ(ini.Read("PROPERTIES", "Source_Property_1"), "Text");
  for (const std::string& line : rtl::SplitLines(text)) EXPECT_EQ(line.find('\r'), std::string::npos) << line;

  // A lone carriage return ends a line, as in every text file the program
  // reads: no value can hold one, and what follows it is a line of its own.
  WriteFile(dir / "in.vexa",
            "[PROJECT_UPDATE]\r\nFirstUnits=a\rb\r\nAfter_Run=Done;\r\n"
            "[CLASSES]\r\nSource_Class_1=TOne\r\nDestination_Class_1=T\rX\r\nSource_Class_2=TTwo\r\n");
  messages.shown.clear();
  auto other = OpenDatabase("other");
  auto otherHost = Host(*other);
  const ImportResult result = Vexa_ImportFile(otherHost, dir / "in.vexa");
  EXPECT_EQ(Rows(other->Components()), (std::vector<std::string>{"1|TOne|T||1|", "1|TTwo|||1|"}));
  EXPECT_EQ(result.classes.refused, 0);
  EXPECT_EQ(controls.Text("ediDPR_USES"), "a");
  EXPECT_EQ(controls.Text("ediDPR_AFTERRUN"), "Done;");
}

// ------------------------------------------------------------ project options

TEST_F(ExchangeTest, ProjectOptionsThatReplaceValuesAreShownFirst) {
  struct Row {
    const char* what;
    const char* uses;  // ediDPR_USES before the import
    const char* unit;  // ediAddFiles_Unit before the import
    ui::MessageResult answer;
    bool asked;
    const char* usesAfter;
    const char* itemsAfter;
  };
  // clang-format off
  const Row rows[] = {
      {"empty edits take the file's values", "", "", ui::MessageResult::Yes, false, "FMX.Forms,", "<B/>"},
      {"equal values ask nothing", "FMX.Forms,", "", ui::MessageResult::No, false, "FMX.Forms,", "<B/>"},
      {"replaced values taken", "Old,", "", ui::MessageResult::Yes, true, "FMX.Forms,", "<B/>"},
      {"replaced values kept, and the empty ones stay empty", "Old,", "", ui::MessageResult::No, true, "Old,", ""},
      {"a value the file empties is a change", "FMX.Forms,", "Kept.pas", ui::MessageResult::No, true, "FMX.Forms,", ""},
  };
  // clang-format on
  WriteFile(dir / "in.vexa",
            "[PROJECT_UPDATE]\r\nFirstUnits=FMX.Forms,\r\nOptions_Custom_Items=<B/>\r\n"
            "[CLASSES]\r\nSource_Class_1=TA\r\n");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    messages.shown.clear();
    for (const char* edit : kOptionEdits) controls.SetText(edit, "");
    controls.SetText("ediDPR_USES", r.uses);
    controls.SetText("ediAddFiles_Unit", r.unit);
    messages.ScriptAnswer(r.answer);
    database->ClearAllCustomTables();
    auto host = Host(*database);
    Vexa_ImportFile(host, dir / "in.vexa");
    EXPECT_EQ(controls.Text("ediDPR_USES"), r.usesAfter);
    EXPECT_EQ(controls.Text("ediDPR_DProjOptionItem"), r.itemsAfter);
    EXPECT_EQ(database->Components().RecordCount(), 1u) << "the records come in whatever the answer";
    ASSERT_EQ(messages.shown.size(), r.asked ? 2u : 1u);
    if (r.asked) {
      EXPECT_EQ(messages.shown[0].caption, "Attention");
      EXPECT_EQ(messages.shown[0].buttons, ui::MessageButtons::YesNo);
      EXPECT_NE(messages.shown[0].text.find("The file " + dir / "in.vexa"), std::string::npos);
      EXPECT_NE(messages.shown[0].text.find("Options_Custom_Items:\n    now: \n    file: <B/>"), std::string::npos)
          << messages.shown[0].text;
    }
  }
}

TEST_F(ExchangeTest, TemplateFilesAreTakenOnlyByPlainNames) {
  struct Row {
    const char* name;
    bool taken;
  };
  const Row rows[] = {{"Unit_Template.pas", true},
                      {"../../.ssh/id_rsa", false},
                      {"sub/Unit.pas", false},
                      {"..\\Unit.pas", false},
                      {"..", false},
                      {"", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    log.clear();
    controls.SetText("ediAddFiles_Unit", "");
    controls.SetText("ediAddFiles_Project", "Old.dpr");
    WriteFile(dir / "in.vexa", std::string("[INCLUDE_FILES]\r\nProject_File=Old.dpr\r\nUnit_File=") + r.name + "\r\n");
    auto host = Host(*database);
    Vexa_ImportFile(host, dir / "in.vexa");
    EXPECT_EQ(controls.Text("ediAddFiles_Unit"), r.taken ? r.name : "");
    EXPECT_EQ(Logged("INCLUDE_FILES Unit_File is not taken (a template file is named by a plain file name only)"),
              !r.taken);
  }
}

// ------------------------------------------------------------ failures

TEST_F(ExchangeTest, FailuresNameTheFileAndTheirCause) {
  auto host = Host(*database);
  EXPECT_FALSE(Vexa_ExportFile(host, dir / "missing/rules.vexa"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, "Error");
  EXPECT_NE(messages.shown[0].text.find(dir / "missing/rules.vexa"), std::string::npos) << messages.shown[0].text;
  EXPECT_NE(messages.shown[0].text.find("No such file or directory"), std::string::npos) << messages.shown[0].text;

  // A link at the place is replaced; what it pointed to stays as it was.
  WriteFile(dir / "target.txt", "keep");
  fs::create_symlink(dir / "target.txt", dir / "rules.vexa");
  EXPECT_TRUE(Vexa_ExportFile(host, dir / "rules.vexa"));
  EXPECT_FALSE(fs::is_symlink(dir / "rules.vexa"));
  EXPECT_EQ(ReadFile(dir / "target.txt"), "keep");

  // Records the database cannot take: nothing of the file is taken.
  WriteFile(dir / "in.vexa", "[PROJECT_UPDATE]\r\nFirstUnits=New,\r\n[CLASSES]\r\nSource_Class_1=TA\r\n");
  controls.SetText("ediDPR_USES", "");
  messages.shown.clear();
  database->Close();
  EXPECT_FALSE(Vexa_ImportFile(host, dir / "in.vexa").read);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, "Error");
  EXPECT_TRUE(messages.shown[0].text.starts_with("Cannot import " + dir / "in.vexa" + ": ")) << messages.shown[0].text;
  EXPECT_EQ(controls.Text("ediDPR_USES"), "");
}

// ------------------------------------------------------------ the buttons

TEST(ExchangeButtons, AskForTheFileAndExportOrImport) {
  testing_window::TempWindow t;
  auto w = t.NewWindow();
  InstallExchangeFileHooks(*w);
  w->FormCreate();
  Insert(w->Database()->Components(), {{"NAME_VCL_COMPONENT", "TA"}});

  w->Controls().Click("AdvGlowButton3_EXP");  // cancelled
  t.desktop.ScriptFile(t.dir / "rules.vexa");
  w->Controls().Click("AdvGlowButton3_EXP");
  ASSERT_TRUE(vexa::testing::Exists(t.dir / "rules.vexa"));
  ASSERT_EQ(t.desktop.fileDialogs.size(), 2u);
  const FileDialogOptions& offered = t.desktop.fileDialogs[0];
  EXPECT_EQ(offered.filter, "Vexa Custom|*.vexa");
  EXPECT_EQ(offered.defaultExt, "vexa");
  EXPECT_EQ(offered.fileName, "Vexa_Custom_Component_Export.vexa");
  EXPECT_EQ(offered.startFolder, t.dir / "prog/");
  EXPECT_EQ(t.desktop.calls[0].what, "SaveFileDialog");

  // An emptied components table numbers the imported records from 1 again.
  db::Table& components = w->Database()->Components();
  components.First();
  components.Delete();
  t.desktop.calls.clear();
  w->Controls().Click("AdvGlowButton_IMP_C");  // cancelled: nothing read
  t.desktop.ScriptFile(t.dir / "rules.vexa");
  w->Controls().Click("AdvGlowButton_IMP_C");
  EXPECT_EQ(t.desktop.calls, (std::vector<RecordingDesktopServices::Call>{{"OpenFileDialog", t.dir / "prog/"},
                                                                          {"OpenFileDialog", t.dir / "prog/"}}));
  ASSERT_EQ(components.RecordCount(), 1u);
  components.First();
  EXPECT_EQ(components.GetInt("ID_COMPONENT"), 1);
  EXPECT_EQ(components.GetString("NAME_VCL_COMPONENT"), "TA");
  EXPECT_EQ(t.messages.shown.back().text, ImportBox(1, 0, 0, 0, 0, 0, 0, 0, t.dir / "rules.vexa"));
  w->Close();
}

}  // namespace
}  // namespace vexa::app
