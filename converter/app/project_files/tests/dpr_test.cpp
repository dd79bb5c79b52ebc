// The .dpr step, the form comments of its uses clause and Split_Quoted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project_files_test_support.h"
#include "vexa/app/project_files.h"

namespace vexa::app {
namespace {

using testing::CrLf;
using testing::ExpectGolden;
using testing::Mode;
using testing::Setting;
using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::WriteFile;

TEST(DprStep, FmxEditsGolden) {
  Setting s;
  const std::string source = s.SourceFixture("VexaDemo.dpr", "VexaDemo.dpr");
  ASSERT_TRUE(Dpr_CopyAndEdit(s.services, source, s.Dst("VexaDemo.dpr")));
  ExpectGolden(s.Dst("VexaDemo.dpr"), "VexaDemo.fmx.dpr");
  EXPECT_TRUE(s.messages.shown.empty());
}

TEST(DprStep, EachFormsUnitBecomesTheFmxOne) {
  Setting s;
  const std::string source =
      s.SourceFile("P.dpr", CrLf({"uses", "  Forms,", "  Vcl.Forms,", "  QForms,", "  Forms;", "  MyForms,", "begin",
                                  "  Application.MainFormOnTaskbar := True;", "end."}));
  ASSERT_TRUE(Dpr_CopyAndEdit(s.services, source, s.Dst("P.dpr")));
  // The blank before the name goes with it; a closing "Forms;" is not a pair.
  EXPECT_EQ(ReadFile(s.Dst("P.dpr")),
            CrLf({"uses", " FMX.Forms,", " FMX.Forms,", " FMX.Forms,", "  Forms;", "  MyForms,", "begin",
                  "  //** Application.MainFormOnTaskbar := True;", "end."}));
}

// The FMX edits read the program as Pascal, whatever its layout: the forms
// unit of a uses clause on the keyword's line keeps the blank after the
// keyword, the statement written on one line with others leaves them code,
// and a comment, a string or a unit of the project named Forms keep their
// text. The edited program still compiles as it is laid out.
TEST(DprStep, FmxEditsReadTheProgramAsPascal) {
  struct Case {
    const char* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;  // empty: copied as it is
  };
  // clang-format off
  const Case cases[] = {
      {"uses on one line", {"program P;", "uses Forms, Main in 'Main.pas' {Main};", "begin", "end."},
       {"program P;", "uses FMX.Forms, Main in 'Main.pas' {Main};", "begin", "end."}},
      {"the whole program on one line",
       {"program P; uses Vcl.Forms, Main in 'Main.pas' {Main}; {$R *.res} begin Application.Initialize; "
        "Application.MainFormOnTaskbar := True; Application.CreateForm(TMain, Main); Application.Run; end."},
       {"program P; uses FMX.Forms, Main in 'Main.pas' {Main}; {$R *.res} begin Application.Initialize; "
        "//** Application.MainFormOnTaskbar := True;",
        "Application.CreateForm(TMain, Main); Application.Run; end."}},
      // A blank after a comma or a comment goes as it always went.
      {"after other units", {"uses Windows, QForms, Main;", "uses {x} Forms, Main;"},
       {"uses Windows,FMX.Forms, Main;", "uses {x}FMX.Forms, Main;"}},
      {"after a tab or at the start of a line", {"uses\tForms,", "Vcl.Forms,", "  Main;"},
       {"uses\tFMX.Forms,", "FMX.Forms,", "  Main;"}},
      {"no unit in a comment or a string",
       {"program P;", "{ uses Forms, Old; }", "// Vcl.Forms, Dialogs", "uses", "  Forms in 'Forms.pas',", "  Main;",
        "begin", "  Application.Title := 'Forms, QForms, and more';", "end."},
       {}},
      {"statement with code after it",
       {"begin", "  Application.MainFormOnTaskbar := True; Application.Run;", "end."},
       {"begin", "  //** Application.MainFormOnTaskbar := True;", "  Application.Run;", "end."}},
      {"statement with a comment after it",
       {"begin", "  Application.MainFormOnTaskbar := True; { task bar } // shown", "end."},
       {"begin", "  //** Application.MainFormOnTaskbar := True; { task bar } // shown", "end."}},
      {"statement with a comment running on after it",
       {"begin", "  Application.MainFormOnTaskbar := True; { the", "  task bar }", "end."},
       {"begin", "  //** Application.MainFormOnTaskbar := True;", "  { the", "  task bar }", "end."}},
      {"statement with a directive after it",
       {"begin", "  Application.MainFormOnTaskbar := True; {$R-}", "end."},
       {"begin", "  //** Application.MainFormOnTaskbar := True;", "  {$R-}", "end."}},
      {"statement without blanks or qualified",
       {"begin", "  application.MainFormOnTaskBar:=true;", "  Vcl.Forms.Application.MainFormOnTaskbar :=",
        "    True;", "end."},
       {"begin", "  //** Application.MainFormOnTaskbar := True;", "  //** Application.MainFormOnTaskbar := True;",
        "end."}},
      {"statement in a comment or a string",
       {"begin", "  { Application.MainFormOnTaskbar := True; }", "  Log('Application.MainFormOnTaskbar := True;');",
        "  Application.MainFormOnTaskbar := TrueColor;", "end."},
       {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const std::string source = s.SourceFile("P.dpr", CrLf(c.input));
    ASSERT_TRUE(Dpr_CopyAndEdit(s.services, source, s.Dst("P.dpr")));
    EXPECT_EQ(ReadFile(s.Dst("P.dpr")), CrLf(c.expected.empty() ? c.input : c.expected));
  }
}

// Outside plain FMX output the .dpr is copied as it is: VCL-to-VCL output
// keeps a VCL project (its forms stay .dfm), report-only and custom-only mode
// leave the FMX pairs out.
TEST(DprStep, CopiedUnchangedWithoutFmxEdits) {
  for (Mode mode : {Mode::VclToVcl, Mode::VclOnly, Mode::ReportOnly, Mode::CustomOnly, Mode::None}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Setting s;
    s.SetMode(mode);
    const std::string source = s.SourceFixture("VexaDemo.dpr", "VexaDemo.dpr");
    ASSERT_TRUE(Dpr_CopyAndEdit(s.services, source, s.Dst("VexaDemo.dpr")));
    EXPECT_EQ(ReadFile(s.Dst("VexaDemo.dpr")), ReadFile(source));
  }
}

TEST(DprStep, CustomItemsGolden) {
  Setting s;
  s.SetMode(Mode::CustomOnly);
  s.options.SetText("ediDPR_USES_FOUND", "Application.Title := 'Vexa Demo';");
  s.options.SetText("ediDPR_USES_REPLACE", "Application.Title := 'Vexa Demo (custom)';");
  s.options.SetText("ediDPR_USES", "MyLogger,");
  s.options.SetText("ediDPR_AFTERINITIALIZE", "Logger.Start;");
  s.options.SetText("ediDPR_AFTERRUN", "Logger.Stop;");
  s.options.SetText("ediDPR_NewClassTForm", ": TBaseForm");
  const std::string source = s.SourceFixture("VexaDemo.dpr", "VexaDemo.dpr");
  ASSERT_TRUE(Dpr_CopyAndEdit(s.services, source, s.Dst("VexaDemo.dpr")));
  ExpectGolden(s.Dst("VexaDemo.dpr"), "VexaDemo.custom.dpr");
}

struct CustomCase {
  const char* edit;
  const char* value;
  std::vector<std::string> expected;
};

TEST(DprStep, EachCustomItemAlone) {
  const std::vector<std::string> input = {"program P;",
                                          "uses",
                                          "  Forms, Unit1;",
                                          "begin",
                                          "  Application.Initialize;",
                                          "  Application.Title := 'P';",
                                          "  Application.Run;",
                                          "end."};
  // clang-format off
  const CustomCase cases[] = {
      {"ediDPR_USES", "Extra,",
       {"program P;", "uses", "  Extra,", "  Forms, Unit1;", "begin", "  Application.Initialize;",
        "  Application.Title := 'P';", "  Application.Run;", "end."}},
      {"ediDPR_AFTERINITIALIZE", "Init;",
       {"program P;", "uses", "  Forms, Unit1;", "begin", "  Application.Initialize;", "  Init;",
        "  Application.Title := 'P';", "  Application.Run;", "end."}},
      {"ediDPR_AFTERRUN", "Done;",
       {"program P;", "uses", "  Forms, Unit1;", "begin", "  Application.Initialize;", "  Application.Title := 'P';",
        "  Application.Run;", "  Done;", "end."}},
      // An empty replacement removes the text found (ignoring case).
      {"ediDPR_USES_FOUND", "application.title := 'P';",
       {"program P;", "uses", "  Forms, Unit1;", "begin", "  Application.Initialize;", "  ", "  Application.Run;",
        "end."}},
      // No brace comment in the clause: the file is not rewritten.
      {"ediDPR_NewClassTForm", ": TBaseForm", input},
  };
  // clang-format on
  for (const CustomCase& c : cases) {
    SCOPED_TRACE(c.edit);
    Setting s;
    s.SetMode(Mode::CustomOnly);
    s.options.SetText(c.edit, c.value);
    const std::string source = s.SourceFile("P.dpr", CrLf(input));
    ASSERT_TRUE(Dpr_CopyAndEdit(s.services, source, s.Dst("P.dpr")));
    EXPECT_EQ(ReadFile(s.Dst("P.dpr")), CrLf(c.expected));
  }
}

// The line of "New line on Uses section" goes after the uses keyword of the
// program's code; a "uses" line of a clause commented out above it is
// comment and gets nothing.
TEST(DprStep, UsesLineGoesAfterTheKeywordInCode) {
  struct Case {
    const char* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"old clause in a brace comment",
       {"program P;", "{", "uses", "  OldMain in 'OldMain.pas' {OldForm};", "}", "uses", "  Forms;", "begin", "end."},
       {"program P;", "{", "uses", "  OldMain in 'OldMain.pas' {OldForm};", "}", "uses", "  Extra,", "  Forms;",
        "begin", "end."}},
      {"old clause in a paren-star comment",
       {"program P;", "(*", "  USES", "    OldMain;", "*)", "  Uses", "  Forms;", "begin", "end."},
       {"program P;", "(*", "  USES", "    OldMain;", "*)", "  Uses", "  Extra,", "  Forms;", "begin", "end."}},
      // Each branch of a conditional clause is code.
      {"a clause in each branch of a directive",
       {"program P;", "{$IFDEF DEBUG}", "uses", "  FastMM4, Forms;", "{$ELSE}", "uses", "  Forms;", "{$ENDIF}",
        "begin", "end."},
       {"program P;", "{$IFDEF DEBUG}", "uses", "  Extra,", "  FastMM4, Forms;", "{$ELSE}", "uses", "  Extra,",
        "  Forms;", "{$ENDIF}", "begin", "end."}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    s.SetMode(Mode::CustomOnly);
    s.options.SetText("ediDPR_USES", "Extra,");
    const std::string source = s.SourceFile("P.dpr", CrLf(c.input));
    ASSERT_TRUE(Dpr_CopyAndEdit(s.services, source, s.Dst("P.dpr")));
    EXPECT_EQ(ReadFile(s.Dst("P.dpr")), CrLf(c.expected));
  }
}

TEST(DprStep, CustomItemsOnlyInCustomOnlyMode) {
  Setting s;
  s.options.SetText("ediDPR_AFTERRUN", "Done;");
  s.options.SetText("ediDPR_NewClassTForm", ": TBaseForm");
  const std::string source = s.SourceFixture("VexaDemo.dpr", "VexaDemo.dpr");
  ASSERT_TRUE(Dpr_CopyAndEdit(s.services, source, s.Dst("VexaDemo.dpr")));
  ExpectGolden(s.Dst("VexaDemo.dpr"), "VexaDemo.fmx.dpr");
}

TEST(DprStep, CopyFailureIsReportedAndEndsThePass) {
  Setting s;
  const std::string source = s.Src("Missing.dpr");
  EXPECT_FALSE(Dpr_CopyAndEdit(s.services, source, s.Dst("Missing.dpr")));
  ASSERT_EQ(s.messages.shown.size(), 1u);
  EXPECT_EQ(s.messages.shown[0].text,
            "Copy error " + source + " to " + s.Dst("Missing.dpr") + " (the file does not exist)");
  EXPECT_EQ(s.messages.shown[0].caption, "Error");
  EXPECT_EQ(s.messages.shown[0].icon, ui::MessageIcon::Error);
  EXPECT_FALSE(Exists(s.Dst("Missing.dpr")));
}

// ---------------------------------------------------------------------------

TEST(DprFormComments, DirectivesStayAsTheyAreGolden) {
  Setting s;
  const std::string path = s.Dst("Directives.dpr");
  WriteFile(path, ReadFile(testing::kFixtures + "Directives.dpr"));
  Dpr_UpdateFormComments(path, ": TBaseForm");
  ExpectGolden(path, "Directives.comments.dpr");
}

struct CommentCase {
  const char* name;
  std::vector<std::string> input;
  const char* classText;
  std::vector<std::string> expected;  // empty: the file stays as it was
};

TEST(DprFormComments, Table) {
  // clang-format off
  const CommentCase cases[] = {
      {"FormComment", {"uses", "  Unit2 in 'Unit2.pas' {Form2};"}, ": TBaseForm",
       {"uses", "  Unit2 in 'Unit2.pas' {Form2: TBaseForm};"}},
      {"OneUnitALine",
       {"program P;", "uses", "  Forms, Unit1 in 'Unit1.pas' {Form1},", "", "  Unit2;", "{$R *.res}"}, ": TBaseForm",
       {"program P;", "uses", "  Forms,", "  Unit1 in 'Unit1.pas' {Form1: TBaseForm},", "  Unit2;", "{$R *.res}"}},
      {"ClassTextWithItsOwnBrace", {"uses", "  Unit2 in 'Unit2.pas' {Form2};"}, ": TBaseForm}",
       {"uses", "  Unit2 in 'Unit2.pas' {Form2: TBaseForm};"}},
      // A comment that names its class already keeps it alone.
      {"CommentWithClass", {"uses", "  D in 'D.pas' {dmData: TDataModule},", "  U in 'U.pas' {Form2};"}, ": TBaseForm",
       {"uses", "  D in 'D.pas' {dmData: TDataModule},", "  U in 'U.pas' {Form2: TBaseForm};"}},
      {"OnlyCommentsWithClass", {"uses", "  D in 'D.pas' {dmData: TDataModule};"}, ": TBaseForm", {}},
      {"OnlyDirectives", {"uses", "  {$IFDEF DEBUG} FastMM4, {$ENDIF}", "  Forms;"}, ": TBaseForm", {}},
      {"UnclosedDirective", {"uses", "  {$IFDEF DEBUG FastMM4,", "  Forms;"}, ": TBaseForm", {}},
      {"NoBraces", {"uses", "  Forms,", "  Unit1;"}, ": TBaseForm", {}},
      {"NoUsesLine", {"program P;", "uses Forms, Unit1 in 'Unit1.pas' {Form1};"}, ": TBaseForm", {}},
      {"NoSemicolonAfterUses", {"uses", "  Unit1 in 'Unit1.pas' {Form1}"}, ": TBaseForm", {}},
      // A later "uses" line starts the clause again.
      {"LastUsesLineCounts", {"uses", "  {old}", "uses", "  Unit1 in 'Unit1.pas' {Form1};", "  {after}"}, ": T",
       {"uses", "  {old}", "uses", "  Unit1 in 'Unit1.pas' {Form1: T};", "  {after}"}},
  };
  // clang-format on
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const std::string path = s.Dst("P.dpr");
    // LF line ends: a rewrite would turn them into CR LF.
    std::string original;
    for (const auto& line : c.input) original += line + "\n";
    WriteFile(path, original);
    Dpr_UpdateFormComments(path, c.classText);
    EXPECT_EQ(ReadFile(path), c.expected.empty() ? original : CrLf(c.expected));
  }
}

// Valid programs whose uses clause holds comments and strings: the clause is
// the one of the code, its items end at commas of the code, and each form
// comment is the brace comment that follows its unit's name. The program
// still compiles and only the form comments gain the class text.
TEST(DprFormComments, ReadsTheClauseAsPascal) {
  // clang-format off
  const CommentCase cases[] = {
      {"SemicolonInAComment",
       {"uses", "  Forms,", "  { the main form; it opens first }", "  Main in 'Main.pas' {FormMain},",
        "  Unit2 in 'Unit2.pas' {Form2};", "begin"}, ": TBaseForm",
       {"uses", "  Forms,", "  { the main form; it opens first }", "Main in 'Main.pas' {FormMain: TBaseForm},",
        "  Unit2 in 'Unit2.pas' {Form2: TBaseForm};", "begin"}},
      {"SemicolonInAFileName",
       {"uses", "  Main in 'Main;1.pas' {FormMain},", "  Unit2 in 'Unit2.pas' {Form2};", "begin"}, ": TBaseForm",
       {"uses", "  Main in 'Main;1.pas' {FormMain: TBaseForm},", "  Unit2 in 'Unit2.pas' {Form2: TBaseForm};",
        "begin"}},
      {"CommaInALineComment",
       {"uses", "  Forms, // forms, dialogs", "  Main in 'Main.pas' {FormMain};", "begin"}, ": TBaseForm",
       {"uses", "  Forms,", "  // forms, dialogs", "Main in 'Main.pas' {FormMain: TBaseForm};", "begin"}},
      {"CommaInAFileName",
       {"uses", "  Forms,", "  Main in 'Main, v2.pas' {FormMain};", "begin"}, ": TBaseForm",
       {"uses", "  Forms,", "  Main in 'Main, v2.pas' {FormMain: TBaseForm};", "begin"}},
      {"ClauseCommentedOutAboveIt",
       {"program P;", "{", "uses", "  OldMain in 'OldMain.pas' {OldForm};", "}", "uses", "  Forms,",
        "  Main in 'Main.pas' {FormMain};", "begin"}, ": TBaseForm",
       {"program P;", "{", "uses", "  OldMain in 'OldMain.pas' {OldForm};", "}", "uses", "  Forms,",
        "  Main in 'Main.pas' {FormMain: TBaseForm};", "begin"}},
      {"RemarkBeforeAUnit",
       {"uses", "  Forms,", "  { the main form }", "  Main in 'Main.pas' {FormMain};", "begin"}, ": TBaseForm",
       {"uses", "  Forms,", "  { the main form }", "Main in 'Main.pas' {FormMain: TBaseForm};", "begin"}},
      {"LeadingCommaAfterALineComment",
       {"uses", "  Forms // the forms unit", "  , Main in 'Main.pas' {FormMain};", "begin"}, ": TBaseForm",
       {"uses", "  Forms, // the forms unit", "  Main in 'Main.pas' {FormMain: TBaseForm};", "begin"}},
  };
  // clang-format on
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const std::string path = s.Dst("P.dpr");
    WriteFile(path, CrLf(c.input));
    Dpr_UpdateFormComments(path, c.classText);
    EXPECT_EQ(ReadFile(path), CrLf(c.expected));
  }
}

TEST(DprFormComments, MissingFileIsLeftMissing) {
  Setting s;
  Dpr_UpdateFormComments(s.Dst("None.dpr"), ": T");
  EXPECT_FALSE(Exists(s.Dst("None.dpr")));
}

// ---------------------------------------------------------------------------

struct SplitCase {
  const char* text;
  char delimiter;
  std::vector<std::string> items;
};

TEST(SplitQuoted, Table) {
  // clang-format off
  const SplitCase cases[] = {
      {"", ',', {}},
      {"a", ',', {"a"}},
      {"a,b", ',', {"a", "b"}},
      {" a , b ", ',', {" a ", " b "}},
      {"a,,b", ',', {"a", "", "b"}},
      {",a", ',', {"", "a"}},
      {"a,", ',', {"a"}},
      {"a,,", ',', {"a", ""}},
      {"\"a,b\",c", ',', {"a,b", "c"}},
      {"\"a,b\"", ',', {"a,b"}},
      {"\"a,b\",", ',', {"a,b"}},
      {"\"a\"b\",c", ',', {"a\"b", "c"}},
      {"\"a,b", ',', {"a,b"}},
      {"\"", ',', {""}},
      {"x,\"y;z\";w", ';', {"x,\"y", "z\"", "w"}},
      {"a;\"b;c\";d", ';', {"a", "b;c", "d"}},
      {"a\r\nb,c", ',', {"a\r\nb", "c"}},
  };
  // clang-format on
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    rtl::StringList list = {"stale"};
    Split_Quoted(list, c.text, c.delimiter);
    EXPECT_EQ(list, c.items);
  }
}

}  // namespace
}  // namespace vexa::app
