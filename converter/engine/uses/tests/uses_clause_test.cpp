// The Delphi uses clause read as Pascal: its keyword and its ";" found in code only, and the code around it kept.
#include <gtest/gtest.h>

#include <cctype>

#include "uses_test_support.h"
#include "vexa/engine/uses_rebuild.h"

namespace vexa::engine {
namespace {

using testing::LinesOf;
using testing::Setting;
using Lines = std::vector<std::string>;

// The FMX base list, the whole new clause when no probe row applies.
const char* const kFmxBase[] = {
    "System.SysUtils",     "System.Types",         "System.UITypes",     "System.Classes",    "System.Variants",
    "System.IniFiles",     "Data.DB",              "FMX.Types",          "FMX.Controls",      "FMX.Forms",
    "FMX.Dialogs",         "FMX.Objects",          "FMX.Menus",          "FMX.Grid",          "FMX.ExtCtrls",
    "FMX.ListBox",         "FMX.TreeView",         "FMX.Memo",           "FMX.TabControl",    "FMX.Layouts",
    "FMX.Edit",            "FMX.Platform",         "FMX.Bind.DBEngExt",  "FMX.Bind.Editors",  "FMX.Bind.DBLinks",
    "FMX.Bind.Navigator",  "Data.Bind.EngExt",     "Data.Bind.Components", "Data.Bind.DBScope", "Data.Bind.DBLinks",
    "Datasnap.DBClient"};

struct ClauseCase {
  const char* name;
  Lines unit;
  Lines before;         // the unit's lines above the banner
  std::string keyword;  // the uses line written above the new clause
  Lines project;        // the project's units closing the clause
  Lines comment;        // the old clause as comment lines
  Lines after;          // what follows the comment section
};

// The unit as the rebuild must write it, with FMX output and no probe row.
Lines Expected(const ClauseCase& c) {
  Lines out = c.before;
  for (const char* line : {"//** Converted with Vexa 650", "", "", ""}) out.emplace_back(line);
  out.push_back(c.keyword);
  for (const char* unit : kFmxBase) out.push_back(std::string("  ") + unit + ",");
  if (c.project.empty()) {
    out.back().back() = ';';
    out.emplace_back("");
  } else {
    out.emplace_back("");
    out.insert(out.end(), c.project.begin(), c.project.end());
    out.insert(out.end(), {"", "", ""});
  }
  out.insert(out.end(), {"//**   Original VCL Uses section : ", "", ""});
  out.insert(out.end(), c.comment.begin(), c.comment.end());
  out.insert(out.end(), c.after.begin(), c.after.end());
  return out;
}

const Lines kRestOfUnit = {"type", "  TF = class end;", "implementation", "uses SysUtils, StrUtils;", "end."};

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// clang-format off
const ClauseCase kCases[] = {
    {"ordinary unit, as before",
     Lines{"unit U;", "interface", "uses", "  Windows, Forms,", "  StdCtrls;"} + kRestOfUnit,
     {"unit U;", "interface"}, "uses", {},
     {"//**   Windows, Forms,", "//**   StdCtrls;"}, Lines{""} + kRestOfUnit},
    {"a brace comment right after the keyword",
     Lines{"unit U;", "interface", "uses{x} Windows, Forms, StdCtrls;"} + kRestOfUnit,
     {"unit U;", "interface"}, "Uses", {},
     {"//** {x} Windows, Forms, StdCtrls;"}, kRestOfUnit},
    {"a paren-star comment right after the keyword",
     Lines{"interface", "uses(*c*)", "  Windows, Forms, StdCtrls;"} + kRestOfUnit,
     {"interface"}, "Uses", {},
     {"//** (*c*)", "//**   Windows, Forms, StdCtrls;"}, Lines{""} + kRestOfUnit},
    {"code after the clause on its line",
     Lines{"interface", "uses Windows, Forms, StdCtrls; const K = 1;"} + kRestOfUnit,
     {"interface"}, "Uses", {},
     {"//** Windows, Forms, StdCtrls;"}, Lines{"const K = 1;"} + kRestOfUnit},
    {"a directive and code after the clause",
     Lines{"interface", "uses", "  Windows, Forms,", "  StdCtrls; {$R-} var G: Integer;"} + kRestOfUnit,
     {"interface"}, "uses", {},
     {"//**   Windows, Forms,", "//**   StdCtrls;"}, Lines{"", "{$R-} var G: Integer;"} + kRestOfUnit},
    {"a directive alone after the clause",
     Lines{"interface", "uses Windows; {$I defs.inc}"} + kRestOfUnit,
     {"interface"}, "Uses", {},
     {"//** Windows;"}, Lines{"{$I defs.inc}"} + kRestOfUnit},
    {"a comment after the clause stays with it",
     Lines{"interface", "uses Windows; // the units"} + kRestOfUnit,
     {"interface"}, "Uses", {},
     {"//** Windows; // the units"}, kRestOfUnit},
    {"a comment after the clause running on",
     Lines{"interface", "uses Windows; { the units", "  of the form }"} + kRestOfUnit,
     {"interface"}, "Uses", {},
     {"//** Windows;"}, Lines{"{ the units", "  of the form }"} + kRestOfUnit},
    {"a semicolon in a brace comment",
     Lines{"interface", "uses", "  Windows, { a; b }", "  Forms, StdCtrls;"} + kRestOfUnit,
     {"interface"}, "uses", {},
     {"//**   Windows, { a; b }", "//**   Forms, StdCtrls;"}, Lines{""} + kRestOfUnit},
    {"a semicolon in a line comment",
     Lines{"interface", "uses", "  Windows, // first; second", "  Forms, StdCtrls;"} + kRestOfUnit,
     {"interface"}, "uses", {},
     {"//**   Windows, // first; second", "//**   Forms, StdCtrls;"}, Lines{""} + kRestOfUnit},
    {"a semicolon in a comment over two lines",
     Lines{"interface", "uses", "  Windows, { a;", "  b } Forms, StdCtrls;"} + kRestOfUnit,
     {"interface"}, "uses", {},
     {"//**   Windows, { a;", "//**   b } Forms, StdCtrls;"}, Lines{""} + kRestOfUnit},
    {"a semicolon in a string",
     Lines{"interface", "uses Windows, Gadget in 'a;b.pas';"} + kRestOfUnit,
     {"interface"}, "Uses", {"  Gadget in 'a;b.pas';"},
     {"//** Windows, Gadget in 'a;b.pas';"}, kRestOfUnit},
    {"a commented-out clause before the interface",
     Lines{"unit U;", "{", "uses", "  NotThis;", "}", "(* uses Nor; *) // uses NorThis;", "interface", "uses",
           "  Windows;"} + kRestOfUnit,
     {"unit U;", "{", "uses", "  NotThis;", "}", "(* uses Nor; *) // uses NorThis;", "interface"}, "uses", {},
     {"//**   Windows;"}, kRestOfUnit},
    {"the keyword in a string or a longer word",
     Lines{"const S = 'uses A;'; causes = 1;", "uses", "  Windows;"} + kRestOfUnit,
     {"const S = 'uses A;'; causes = 1;"}, "uses", {},
     {"//**   Windows;"}, kRestOfUnit},
    {"code before the keyword on its line",
     Lines{"unit U; interface uses Windows;"} + kRestOfUnit,
     {"unit U; interface"}, "Uses", {},
     {"//** Windows;"}, kRestOfUnit},
    {"the case of the units and their file kept",
     Lines{"interface", "uses Windows, My.Unit2 in 'Sub\\My.Unit2.pas', unit3;"} + kRestOfUnit,
     {"interface"}, "Uses", {"  My.Unit2 in 'Sub\\My.Unit2.pas',", "  unit3;"},
     {"//** Windows, My.Unit2 in 'Sub\\My.Unit2.pas', unit3;"}, kRestOfUnit},
    {"a unit only named in a comment is no project unit",
     Lines{"interface", "uses", "  Windows { , Unit3 };"} + kRestOfUnit,
     {"interface"}, "uses", {},
     {"//**   Windows { , Unit3 };"}, kRestOfUnit},
    // Conditionals: the clause is taken with every branch that ends it or
    // holds it, so each choice of the conditions reads the new clause alone.
    {"a conditional's branches end the clause",
     Lines{"unit U;", "interface", "uses", "  SysUtils, Classes, Forms,", "{$IFDEF COMPILER6_UP}",
           "  DesignEditors, DesignIntf;", "{$ELSE}", "  DsgnIntf;", "{$ENDIF}"} + kRestOfUnit,
     {"unit U;", "interface"}, "uses", {},
     {"//**   SysUtils, Classes, Forms,", "//** {$IFDEF COMPILER6_UP}", "//**   DesignEditors, DesignIntf;",
      "//** {$ELSE}", "//**   DsgnIntf;", "//** {$ENDIF}"}, Lines(5, "") + kRestOfUnit},
    {"a project unit of the branch Delphi reads",
     Lines{"interface", "uses Windows, {$IFDEF FPC} LazUtils; {$ELSE} Unit3; {$ENDIF} // units"} + kRestOfUnit,
     {"interface"}, "Uses", {"  Unit3;"},
     {"//** Windows, {$IFDEF FPC} LazUtils; {$ELSE} Unit3; {$ENDIF} // units"}, kRestOfUnit},
    {"IF, ELSEIF and IFEND",
     Lines{"interface", "uses Windows,", "{$IF CompilerVersion >= 23}", "  Vcl.Forms;", "{$ELSEIF Declared(X)}",
           "  Forms, XPMan;", "{$ELSE}", "  Forms;", "{$IFEND} const K = 1;"} + kRestOfUnit,
     {"interface"}, "Uses", {},
     {"//** Windows,", "//** {$IF CompilerVersion >= 23}", "//**   Vcl.Forms;", "//** {$ELSEIF Declared(X)}",
      "//**   Forms, XPMan;", "//** {$ELSE}", "//**   Forms;", "//** {$IFEND}"},
     Lines(7, "") + Lines{"const K = 1;"} + kRestOfUnit},
    {"nested conditionals",
     Lines{"interface", "uses", "  Windows,", "  {$IFDEF D6}", "    {$IFDEF D7} Themes, {$ENDIF}", "    DesignIntf;",
           "  {$ELSE}", "    DsgnIntf;", "  {$ENDIF}"} + kRestOfUnit,
     {"interface"}, "uses", {},
     {"//**   Windows,", "//**   {$IFDEF D6}", "//**     {$IFDEF D7} Themes, {$ENDIF}", "//**     DesignIntf;",
      "//**   {$ELSE}", "//**     DsgnIntf;", "//**   {$ENDIF}"}, Lines(6, "") + kRestOfUnit},
    {"one clause per compiler",
     Lines{"interface", "", "{$IFDEF FPC}", "uses SysUtils, LCLType, Forms, Unit3;", "{$ELSE}",
           "uses Windows, SysUtils, unit3, Forms;", "{$ENDIF}"} + kRestOfUnit,
     {"interface", ""}, "Uses", {"  Unit3;"},
     {"//** {$IFDEF FPC}", "//** uses SysUtils, LCLType, Forms, Unit3;", "//** {$ELSE}",
      "//** uses Windows, SysUtils, unit3, Forms;", "//** {$ENDIF}"}, Lines(4, "") + kRestOfUnit},
    {"one clause per compiler on one line",
     Lines{"interface {$IFDEF FPC} uses LCLType; {$ELSE} uses Windows; {$ENDIF} const K = 1;"} + kRestOfUnit,
     {"interface"}, "Uses", {},
     {"//** {$IFDEF FPC} uses LCLType; {$ELSE} uses Windows; {$ENDIF}"}, Lines{"const K = 1;"} + kRestOfUnit},
    {"one clause per compiler, nested",
     Lines{"interface", "{$IFDEF FPC}", "uses LCLType;", "{$ELSE}", "  {$IFDEF D6}", "uses DesignIntf;", "  {$ELSE}",
           "uses DsgnIntf;", "  {$ENDIF}", "{$ENDIF}"} + kRestOfUnit,
     {"interface"}, "Uses", {},
     {"//** {$IFDEF FPC}", "//** uses LCLType;", "//** {$ELSE}", "//**   {$IFDEF D6}", "//** uses DesignIntf;",
      "//**   {$ELSE}", "//** uses DsgnIntf;", "//**   {$ENDIF}", "//** {$ENDIF}"}, Lines(8, "") + kRestOfUnit},
    {"each branch's keyword and one closing semicolon",
     Lines{"interface", "{$IFDEF FPC} uses LCLIntf, Unit3", "{$ELSE} uses Windows, Unit3", "{$ENDIF};"} + kRestOfUnit,
     {"interface"}, "Uses", {"  Unit3;"},
     {"//** {$IFDEF FPC} uses LCLIntf, Unit3", "//** {$ELSE} uses Windows, Unit3", "//** {$ENDIF};"},
     Lines(2, "") + kRestOfUnit},
    // As before: a conditional closed inside the clause, and a clause that a
    // conditional without ELSE holds alone.
    {"a conditional closed inside the clause",
     Lines{"interface", "uses", "{$IFDEF MSWINDOWS}", "  Windows,", "{$ELSE}", "  Libc,", "{$ENDIF}", "  Classes;"} +
         kRestOfUnit,
     {"interface"}, "uses", {},
     {"//** {$IFDEF MSWINDOWS}", "//**   Windows,", "//** {$ELSE}", "//**   Libc,", "//** {$ENDIF}", "//**   Classes;"},
     Lines(5, "") + kRestOfUnit},
    {"a clause in a conditional without ELSE",
     Lines{"interface", "{$IFDEF MSWINDOWS}", "uses Windows;", "{$ENDIF}"} + kRestOfUnit,
     {"interface", "{$IFDEF MSWINDOWS}"}, "Uses", {},
     {"//** Windows;"}, Lines{"{$ENDIF}"} + kRestOfUnit},
};
// clang-format on

void PrintTo(const ClauseCase& c, std::ostream* os) { *os << c.name; }

class UsesClause : public ::testing::TestWithParam<ClauseCase> {};

TEST_P(UsesClause, IsFoundAndReplacedAsPascal) {
  const auto& c = GetParam();
  Setting s;
  s.SourceFile("Unit3.pas");
  std::string text;
  for (const auto& line : c.unit) text += line + "\r\n";
  const auto path = s.Unit("Unit1.pas", text);
  UpdateUses_Delphi(s.services, path, false, true);
  EXPECT_EQ(LinesOf(path), Expected(c));
}

INSTANTIATE_TEST_SUITE_P(Units, UsesClause, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

// Conditionals that cut across the clause, so that no run of whole
// conditionals reads as one clause for every choice: taking part of one
// would leave its directives unpaired, so the unit stays as it was and the
// log says why.
TEST(UsesClause, IsLeftAsItWasWhenConditionalsCutAcrossIt) {
  struct Case {
    const char* name;
    Lines unit;
  };
  // clang-format off
  const Case cases[] = {
      {"a conditional running on past the clause",
       {"interface", "uses Windows,", "{$IFDEF X}", "  A;", "type T = Integer;", "{$ELSE}", "  B;",
        "type T = Word;", "{$ENDIF}", "implementation", "end."}},
      {"a branch going on after the conditional",
       {"interface", "uses A, {$IFDEF X} B; {$ELSE} C, {$ENDIF} D;", "type T = Integer;", "implementation", "end."}},
      {"a conditional never closed",
       {"interface", "uses A, {$IFDEF X} B;", "type T = Integer;", "implementation", "end."}},
      {"a choice that reads no keyword",
       {"interface", "{$IFDEF X} uses A, {$ENDIF} B;", "type T = Integer;", "implementation", "end."}},
      {"a clause per compiler, one with declarations after it",
       {"interface", "{$IFDEF FPC}", "uses LCLType;", "{$ELSE}", "uses Windows;", "const WM_X = WM_USER + 1;",
        "{$ENDIF}", "implementation", "end."}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const auto path = s.Unit("Unit1.pas", testing::CrLf(c.unit));
    UpdateUses_Delphi(s.services, path, false, false);
    EXPECT_EQ(LinesOf(path), c.unit);
    EXPECT_EQ(s.log.lines(), Lines{"     Uses clause left as it was, its conditional directives cut across it : " + path});
  }
}

// With FMX output off the old clause, every branch of it, is the new one:
// the obsolete units leave each list and the custom units join each.
TEST(UsesClause, WithFmxOutputOffEachBranchKeepsItsClause) {
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT_FMX = false;
  s.options.SetChecked("cbCustomConversion_Attiva", true);
  s.rules.components = {{.vclComponent = "TGadget", .fmxComponentUnit = "UGadget"}};
  s.rules.obsoleteUnits = {{true, "OldGrid"}};
  const auto path = s.Unit("Unit1.pas", testing::CrLf({"interface", "{$IFDEF FPC}", "uses LCLType, OldGrid;", "{$ELSE}",
                                                        "uses Windows, OldGrid;", "{$ENDIF}", "type", "  G: TGadget;"}));
  UpdateUses_Delphi(s.services, path, false, false);
  EXPECT_EQ(LinesOf(path), (Lines{"interface", "//** Converted with Vexa 650", "", "", "", "", "", "{$IFDEF FPC}",
                                  "uses LCLType,", "  UGadget;", "{$ELSE}", "uses Windows,", "  UGadget;", "{$ENDIF}",
                                  "", "", "", "", "type", "  G: TGadget;"}));
}

// With FMX output off the old clause is the new one: the code after its ";"
// stays behind it, and a clause begun on the keyword's line keeps its case.
TEST(UsesClause, WithFmxOutputOffCodeAfterTheClauseStays) {
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT_FMX = false;
  const auto path = s.Unit("Unit1.pas", "interface\r\nuses Windows, Forms; const K = 1;\r\ntype\r\n");
  UpdateUses_Delphi(s.services, path, false, false);
  EXPECT_EQ(LinesOf(path), (Lines{"interface", "//** Converted with Vexa 650", "", "", "", "Uses", "",
                                  "Windows, Forms;", "const K = 1;", "type"}));
}

}  // namespace
}  // namespace vexa::engine
