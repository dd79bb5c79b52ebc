// The built program, headless, on a project that real forms made hard: typed
// numbers, an inherited form whose ancestor sorts after it, and names the
// conversion would otherwise give twice. Every form converts, an inherited
// form adds only what its own objects need, and no name stands twice in a
// form or between a form and its ancestor.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "pass_test_support.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/headless_run.h"

namespace vexa::app {
namespace {

using namespace pass_test;
using vexa::testing::RunHeadless;

const std::string kFixture = std::string(VEXA_SOURCE_DIR) + "/converter/app/pass/tests/fixtures/inherited/";

// The fixture project converted once for the tests of this file.
struct Converted {
  TempDir dir;
  std::string out = dir / "out/";
  int code = -1;
  std::string output;
  Converted() {
    WriteFile(dir / "batch.ini", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\nSource_Path_001=" +
                                     kFixture + "\r\nDestination_Path_001=" + out + "\r\n");
    code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                       dir.path(), dir / "output.txt");
    output = ReadFile(dir / "output.txt");
  }
  std::string File(const std::string& name) const { return ReadFile(out + name); }
};

const Converted& Project() {
  static const Converted converted;
  return converted;
}

streaming::ObjectNode Parsed(const std::string& text, const std::string& name) {
  streaming::ParseResult parsed = streaming::ParseObjectText(text);
  EXPECT_TRUE(parsed.ok()) << name << " line " << parsed.error->line << ": " << parsed.error->message;
  return parsed.root;
}

// The names a form gives its objects ("inherited" ones are its ancestor's),
// upper-cased; a name given twice is reported.
std::set<std::string> OwnNames(const streaming::ObjectNode& node, const std::string& form) {
  std::set<std::string> names;
  auto walk = [&](auto& self, const streaming::ObjectNode& n) -> void {
    if (n.keyword != streaming::ObjectKeyword::Inherited && !n.name.empty()) {
      EXPECT_TRUE(names.insert(rtl::UpperAscii(n.name)).second) << n.name << " twice in " << form;
    }
    for (const auto& child : n.children) self(self, child);
  };
  walk(walk, node);
  return names;
}

// Each field (and variable) "Name: TClass;" a unit declares, counted.
std::map<std::string, int> DeclaredFields(const std::string& unit) {
  std::map<std::string, int> fields;
  for (const std::string& line : rtl::SplitLines(unit)) {
    const std::string t = rtl::Trim(line);
    const std::size_t colon = t.find(": T");
    if (colon != std::string::npos && rtl::EndsWith(t, ";") && t.find(' ') == colon + 1) ++fields[t.substr(0, colon)];
  }
  return fields;
}

TEST(VexaFormNames, TypedNumbersAreReadAndKeptAsWritten) {
  const Converted& p = Project();
  EXPECT_EQ(p.code, 0) << p.output;
  EXPECT_EQ(p.File("VEXA_log.txt").find("cannot be read"), std::string::npos) << p.File("VEXA_log.txt");
  const std::string form = p.File("TypedForm.fmx");
  Parsed(form, "TypedForm.fmx");
  for (const char* line : {"  object dtpDue: TDateEdit\r\n", "    Date = 45000d\r\n", "    ItemHeight = 401s\r\n",
                           "    Value = 34700C\r\n", "    Price = 12.5c\r\n", "    Scale = 1.5E3s\r\n",
                           "    Ratio = -2.5e-3S\r\n"})
    EXPECT_NE(form.find(line), std::string::npos) << line;
  EXPECT_NE(p.File("TypedForm.pas").find("    dtpDue: TDateEdit;\r\n"), std::string::npos);
}

// ChildForm inherits ParentForm (which sorts after it): the ancestor is
// converted first and the child adds to what that conversion made.
TEST(VexaFormNames, AnInheritedFormAddsOnlyWhatItsOwnObjectsNeed) {
  const Converted& p = Project();
  ASSERT_EQ(p.code, 0) << p.output;
  const std::string parentText = p.File("ParentForm.fmx");
  const std::string childText = p.File("ChildForm.fmx");
  const std::set<std::string> parentNames = OwnNames(Parsed(parentText, "ParentForm.fmx"), "ParentForm.fmx");
  const std::set<std::string> childNames = OwnNames(Parsed(childText, "ChildForm.fmx"), "ChildForm.fmx");
  for (const std::string& name : childNames) EXPECT_FALSE(parentNames.count(name)) << name << " is the ancestor's";

  // The ancestor's conversion made the bindings, its data source's scope and
  // source, the labeled edit's label and the StyleBook.
  for (const char* line : {"\r\nobject BindingsList1: TBindingsList\r\n", "\r\nobject BindSourceDB_dsMain: TBindSourceDB\r\n",
                           "\r\nobject ledCode_LBL: TLabel\r\n", "  object StyleBook1: TStyleBook\r\n"})
    EXPECT_NE(parentText.find(line), std::string::npos) << line;
  // The child makes none of them again: its link joins the ancestor's list
  // and names the ancestor's bind source, the field it gives an inherited
  // control goes to the ancestor's link, its style the ancestor's StyleBook,
  // its inherited labeled edit's caption the ancestor's label; its new
  // labeled edit's label takes a name the ancestor does not hold.
  for (const char* absent : {"object BindingsList", ": TBindScopeDB", ": TBindSourceDB",
                             "object StyleBook", "StyleBook = ", "object ledCode_LBL"})
    EXPECT_EQ(childText.find(absent), std::string::npos) << absent;
  for (const char* line :
       {"\r\ninherited BindingsList1: TBindingsList\r\n"
        "inherited LinkControlToFieldedtNameNAME: TLinkControlToField\r\n  FieldName = 'FULLNAME'\r\nend\r\n"
        "object LinkControlToFieldedtCityCITY: TLinkControlToField\r\n"
        "  Category = 'Quick Bindings'\r\n  DataSource = BindSourceDB_dsMain\r\n",
        "  inherited StyleBook1: TStyleBook\r\n", "'    StyleName = '#39'pnlTopStyle1'#39\r\n",
        "'    StyleName = '#39'pnlBottomStyle1'#39\r\n", "\r\ninherited ledCode_LBL: TLabel\r\nText = 'Child code'\r\n",
        "\r\nobject ledZip_LBL_2: TLabel\r\n"})
    EXPECT_NE(childText.find(line), std::string::npos) << line;

  // Each unit declares each field once; the child only its own new objects.
  const auto parentFields = DeclaredFields(p.File("ParentForm.pas"));
  const auto childFields = DeclaredFields(p.File("ChildForm.pas"));
  for (const auto& [field, count] : parentFields) EXPECT_EQ(count, 1) << field;
  for (const auto& [field, count] : childFields) {
    EXPECT_EQ(count, 1) << field;
    EXPECT_FALSE(parentFields.count(field)) << field << " is declared by the ancestor";
  }
  for (const char* field : {"BindingsList1", "BindSourceDB_dsMain", "StyleBook1", "ledCode_LBL"})
    EXPECT_TRUE(parentFields.count(field)) << field;
  for (const char* field : {"LinkControlToFieldedtCityCITY", "edtCity", "pnlBottom", "ledZip", "ledZip_LBL_2"})
    EXPECT_TRUE(childFields.count(field)) << field;
}

// A form that holds Edit1_LBL already: the label made for Edit1 gets another
// name, in the form and in the unit.
TEST(VexaFormNames, AGeneratedNameIsNeverOneTheFormHolds) {
  const Converted& p = Project();
  ASSERT_EQ(p.code, 0) << p.output;
  const std::string form = p.File("LabelForm.fmx");
  OwnNames(Parsed(form, "LabelForm.fmx"), "LabelForm.fmx");
  EXPECT_NE(form.find("  object Edit1_LBL: TLabel\r\n"), std::string::npos);
  EXPECT_NE(form.find("\r\nobject Edit1_LBL_2: TLabel\r\n"), std::string::npos) << form;
  const auto fields = DeclaredFields(p.File("LabelForm.pas"));
  EXPECT_EQ(fields,
            (std::map<std::string, int>{{"Edit1", 1}, {"Edit1_LBL", 1}, {"Edit1_LBL_2", 1}, {"frmLabels", 1}}));
}

}  // namespace
}  // namespace vexa::app
