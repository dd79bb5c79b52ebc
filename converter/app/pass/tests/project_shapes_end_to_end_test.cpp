// The built program, headless, on folders shaped as real projects and real
// destinations come: a uses keyword followed by a blank or a tab, uses
// clauses with comments and code around them, form classes and fields in any
// layout, names in upper case, a destination that is a file, forms and units
// that are links out of the project.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "program_runs.h"
#include "vexa/engine/pascal_text.h"
#include "vexa/engine/testing/pascal_structure.h"
#include "vexa/rtl/text.h"
#include "vexa/streaming/object_text.h"

namespace vexa::app {
namespace {

using namespace pass_test;

// Many real units carry a blank or a tab after "uses". The interface clause
// is the one rebuilt; the implementation's clause stays as it is, so no unit
// is named in both sections.
TEST(ProjectShapes, UsesFollowedByABlankOrATabIsTheUsesLine) {
  struct Case {
    const char* name;
    const char* usesLine;
    const char* comment;  // the old clause, kept as a comment
  };
  // clang-format off
  const Case cases[] = {
      {"Blank", "uses ", "//**   Windows, SysUtils, Classes, Forms, StdCtrls;"},
      {"Tabbed", "uses\tWindows, SysUtils,", "//** Windows, SysUtils,"},
      {"Indented", "  USES\t", "//**   Windows, SysUtils, Classes, Forms, StdCtrls;"},
  };
  // clang-format on
  TempDir dir;
  for (const Case& c : cases) {
    const std::string name = c.name;
    WriteFile(dir / ("src/" + name + ".dfm"),
              "object Form" + name + ": TForm" + name +
                  "\r\n  Caption = 'x'\r\n  object Button1: TButton\r\n"
                  "    Left = 8\r\n    Top = 8\r\n    Width = 75\r\n    Height = 25\r\n  end\r\nend\r\n");
    const bool continued = std::string(c.usesLine).ends_with(",");
    WriteFile(
        dir / ("src/" + name + ".pas"),
        "unit " + name + ";\r\n\r\ninterface\r\n\r\n" + c.usesLine + "\r\n" +
            (continued ? "  Classes, Forms, StdCtrls;\r\n" : "  Windows, SysUtils, Classes, Forms, StdCtrls;\r\n") +
            "\r\ntype\r\n  TForm" + name +
            " = class(TForm)\r\n    Button1: TButton;\r\n  end;\r\n\r\n"
            "implementation\r\n\r\nuses SysUtils, Helper;\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n");
  }
  WriteFile(dir / "src/Helper.pas", "unit Helper;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");

  const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
  EXPECT_EQ(run.code, 0) << run.output;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string unit = ReadFile(dir / ("dst/" + std::string(c.name) + ".pas"));
    const std::size_t implementation = unit.find("\r\nimplementation\r\n");
    ASSERT_NE(implementation, std::string::npos) << unit;
    const std::string interface = unit.substr(0, implementation);
    EXPECT_NE(interface.find("  FMX.Forms,\r\n"), std::string::npos) << unit;
    EXPECT_NE(interface.find(std::string("\r\n") + c.comment + "\r\n"), std::string::npos) << unit;
    EXPECT_EQ(Count(unit, "System.SysUtils"), 1u) << unit;
    EXPECT_NE(unit.find("\r\nimplementation\r\n\r\nuses SysUtils, Helper;\r\n"), std::string::npos) << unit;
  }
}

// The code of a unit: every run of blanks and comments one blank.
std::string CodeOf(std::string_view unit) {
  std::string code;
  auto blank = [&] {
    if (!code.empty() && code.back() != ' ') code += ' ';
  };
  engine::pascal::Scanner scanner(unit);
  engine::pascal::Span span;
  while (scanner.Next(span)) {
    if (span.region == engine::pascal::Region::Comment) {
      blank();
      continue;
    }
    for (std::size_t k = span.begin; k < span.end; ++k) {
      if (static_cast<unsigned char>(unit[k]) <= 32)
        blank();
      else
        code += unit[k];
    }
  }
  return code;
}

// A unit name, with its file when it names one ("X in 'Sub\\X.pas'").
bool IsUnitItem(std::string_view item) {
  const std::size_t in = item.find(" in '");
  if (in != std::string_view::npos) {
    const std::string_view file = item.substr(in + 5);
    if (file.empty() || file.find('\'') != file.size() - 1) return false;
  }
  const std::string_view name = item.substr(0, in);
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; });
}

// Valid units whose uses clause has a comment right after the keyword, a ";"
// inside a comment, code after its ";", a commented-out clause above it and a
// unit named with its file. Read as code, the rebuilt interface clause is a
// list of FMX and project units followed by the unit's own code; the
// implementation's clause stays as it was.
TEST(ProjectShapes, UsesClausesAreReadAsPascal) {
  TempDir dir;
  const std::string form =
      "object FormMain: TFormMain\r\n  Caption = 'x'\r\n  object Button1: TButton\r\n    Left = 8\r\n"
      "    Top = 8\r\n    Width = 75\r\n    Height = 25\r\n  end\r\nend\r\n";
  const std::string body =
      "\r\ntype\r\n  TFormMain = class(TForm)\r\n    Button1: TButton;\r\n  end;\r\n\r\n"
      "implementation\r\n\r\nuses SysUtils, StrUtils;\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";
  struct Case {
    const char* name;
    std::string clause;  // the unit's lines from "interface" to the empty line before "type"
    std::string code;    // the code that must follow the rebuilt clause's ";"
    std::string line;    // a line the converted unit must hold
  };
  const Case cases[] = {
      {"Main",
       "uses{x} Windows, Forms, { a;\r\n  b } StdCtrls, My.Unit2 in 'Sub\\My.Unit2.pas'; const K = 1;\r\n",
       "const K = 1; type", "const K = 1;"},
      {"Second",
       "uses\r\n  Windows, // first; second\r\n  Forms, StdCtrls; {$R-} var G: Integer;\r\n",
       "var G: Integer; type", "{$R-} var G: Integer;"},
      {"Third", "uses(*c*)\r\n  Windows, { a; b }\r\n  Forms, StdCtrls;\r\n", "type", "//**   Forms, StdCtrls;"},
  };
  for (const Case& c : cases) {
    const std::string name = c.name;
    WriteFile(dir / ("src/" + name + ".dfm"), form);
    WriteFile(dir / ("src/" + name + ".pas"), "unit " + name + ";\r\n\r\n{\r\nuses\r\n  NotThis;\r\n}\r\n\r\n"
                                               "interface\r\n\r\n" + c.clause + body);
  }
  WriteFile(dir / "src/Sub/My.Unit2.pas", "unit My.Unit2;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");

  const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
  EXPECT_EQ(run.code, 0) << run.output;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string converted = ReadFile(dir / ("dst/" + std::string(c.name) + ".pas"));
    const std::string code = CodeOf(converted);
    // The commented-out clause stays a comment, untouched.
    EXPECT_NE(converted.find("\r\n{\r\nuses\r\n  NotThis;\r\n}\r\n"), std::string::npos) << converted;
    EXPECT_NE(converted.find("\r\n" + c.line + "\r\n"), std::string::npos) << converted;
    // Read as code, the interface opens with a list of units and its ";".
    const std::string_view opening = " INTERFACE USES ";
    const std::size_t interface = rtl::FindUpper(code, opening);
    ASSERT_NE(interface, std::string::npos) << code;
    const std::size_t listStart = interface + opening.size();
    const std::size_t listEnd = engine::pascal::FindCodeChar(code, ";", listStart);
    ASSERT_NE(listEnd, std::string::npos) << code;
    std::vector<std::string> items;
    for (const std::string& item : rtl::Split(code.substr(listStart, listEnd - listStart), ','))
      items.push_back(rtl::Trim(item));
    for (const std::string& item : items) EXPECT_TRUE(IsUnitItem(item)) << item;
    EXPECT_EQ(std::count(items.begin(), items.end(), "FMX.Forms"), 1) << code;
    for (const char* vcl : {"Windows", "Forms", "StdCtrls", "NotThis"})
      EXPECT_EQ(std::count(items.begin(), items.end(), vcl), 0) << vcl;
    EXPECT_TRUE(code.substr(listEnd).starts_with("; " + c.code + " TFormMain = class(TForm)")) << code;
    EXPECT_NE(code.find(" implementation uses SysUtils, StrUtils; "), std::string::npos) << code;
    EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(dir / ("dst/" + std::string(c.name) + ".fmx"))));
  }
  const std::string main = ReadFile(dir / "dst/Main.pas");
  EXPECT_NE(main.find("\r\n  My.Unit2 in 'Sub\\My.Unit2.pas';\r\n"), std::string::npos) << main;
  EXPECT_NE(main.find("\r\n//** {x} Windows, Forms, { a;\r\n//**   b } StdCtrls,"), std::string::npos) << main;
}

// Calls `visit` with the tokens read under every choice of the conditions:
// each conditional takes one of its branches, or none where it has no ELSE.
void ForEachChoice(const engine::pascal::Tokens& tokens, const engine::pascal::Conditionals& conditionals,
                   const std::function<void(const std::vector<std::size_t>&)>& visit) {
  namespace pascal = engine::pascal;
  const auto& all = conditionals.all();
  std::vector<std::size_t> choice(all.size(), 0), choices(all.size());
  for (std::size_t c = 0; c < all.size(); ++c) {
    const bool hasElse = !all[c].elses.empty() && pascal::KindOfDirective(tokens.Text(all[c].elses.back())) ==
                                                      pascal::DirectiveKind::Else;
    choices[c] = conditionals.BranchCount(c) + (hasElse ? 0 : 1);
  }
  for (;;) {
    visit(pascal::ActiveTokens(tokens, conditionals, [&](std::size_t c) { return choice[c]; }));
    std::size_t c = 0;
    while (c < all.size() && ++choice[c] == choices[c]) choice[c++] = 0;
    if (c == all.size()) return;
  }
}

// Units whose uses clause a conditional ends (design-time units written for
// several compilers), units with one clause per compiler, IF / ELSEIF /
// IFEND with a nested conditional, a conditional closed inside the clause,
// and one whose conditional runs on past its clause. Converted for FMX and
// for VCL, every unit's directives pair up and, whatever the conditions,
// its interface reads one uses clause: the new one, with each unit once and
// none of the old units, followed by the unit's own declarations. The unit
// that no whole conditionals can cut is left as it was, and the log says so.
TEST(ProjectShapes, ConditionalUsesClausesReadAsOneClause) {
  const std::string tail = "\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";
  auto formUnit = [&](const std::string& name, const std::string& interface) {
    return "unit " + name + ";\r\n\r\n{$IFDEF FPC}\r\n  {$MODE Delphi}\r\n{$ENDIF}\r\n\r\ninterface\r\n\r\n" + interface +
           "\r\ntype\r\n  TForm" + name + " = class(TForm)\r\n    Button1: TButton;\r\n  end;\r\n" + tail;
  };
  struct Unit {
    const char* name;
    bool form;
    std::string text;
  };
  const Unit units[] = {
      {"DsgnReg", false,
       "unit DsgnReg;\r\n\r\ninterface\r\n\r\nuses\r\n  SysUtils, Classes, Forms,\r\n{$IFDEF COMPILER6_UP}\r\n"
       "  DesignEditors, DesignIntf;\r\n{$ELSE}\r\n  DsgnIntf;\r\n{$ENDIF}\r\n\r\nprocedure Register;\r\n\r\n"
       "implementation\r\n\r\nuses Helper;\r\n\r\nprocedure Register;\r\nbegin\r\nend;\r\n\r\nend.\r\n"},
      {"PerCompiler", true,
       formUnit("PerCompiler",
                "{$IFDEF FPC}\r\nuses SysUtils, LCLType, Forms, StdCtrls, Helper;\r\n{$ELSE}\r\n"
                "uses Windows, SysUtils, Forms, StdCtrls, Helper;\r\n{$ENDIF}\r\n")},
      {"Versions", true,
       formUnit("Versions",
                "uses\r\n  Windows,\r\n{$IF CompilerVersion >= 23}\r\n  Vcl.Forms, Vcl.StdCtrls;\r\n"
                "{$ELSEIF CompilerVersion >= 14}\r\n  {$IFDEF D7} Themes, {$ENDIF}\r\n  Forms, StdCtrls;\r\n"
                "{$ELSE}\r\n  Forms, StdCtrls;\r\n{$IFEND} const Built = 1;\r\n")},
      {"Sound", true,
       formUnit("Sound", "uses\r\n{$IFDEF MSWINDOWS}\r\n  Windows,\r\n{$ELSE}\r\n  Libc,\r\n{$ENDIF}\r\n"
                         "  Forms, StdCtrls;\r\n")},
      {"Uncut", false,
       "unit Uncut;\r\n\r\ninterface\r\n\r\nuses Windows,\r\n{$IFDEF X}\r\n  A;\r\ntype T = Integer;\r\n{$ELSE}\r\n"
       "  B;\r\ntype T = Word;\r\n{$ENDIF}\r\n\r\nimplementation\r\n\r\nend.\r\n"},
  };
  struct Mode {
    const char* folder;
    const char* settings;
    const char* forms;  // the unit of the output's forms
  };
  const Mode modes[] = {{"fmx", "", "FMX.Forms"}, {"vcl", "VCL_To_VCL=TRUE\r\n", "Vcl.Forms"}};

  TempDir dir;
  for (const Unit& u : units) {
    WriteFile(dir / ("src/" + std::string(u.name) + ".pas"), u.text);
    if (u.form)
      WriteFile(dir / ("src/" + std::string(u.name) + ".dfm"),
                "object Form" + std::string(u.name) + ": TForm" + u.name +
                    "\r\n  Caption = 'x'\r\n  object Button1: TButton\r\n    Left = 8\r\n    Top = 8\r\n  end\r\nend\r\n");
  }
  WriteFile(dir / "src/Helper.pas", "unit Helper;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");

  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.folder);
    const Outcome run = ConvertPairs(dir, {{"src", mode.folder}}, mode.settings);
    EXPECT_EQ(run.code, 0) << run.output;
    for (const Unit& u : units) {
      SCOPED_TRACE(u.name);
      const std::string converted = ReadFile(dir / (std::string(mode.folder) + "/" + u.name + ".pas"));
      const engine::pascal::Tokens tokens(converted);
      const engine::pascal::Conditionals conditionals(tokens);
      EXPECT_TRUE(conditionals.stray().empty()) << converted;
      for (const auto& c : conditionals.all()) EXPECT_NE(c.close, std::string::npos) << converted;
      const bool rebuilt = std::string_view(u.name) != "Uncut";
      ForEachChoice(tokens, conditionals, [&](const std::vector<std::size_t>& read) {
        std::vector<std::size_t> code;
        for (const std::size_t i : read)
          if (tokens.IsCode(i)) code.push_back(i);
        auto at = [&](std::string_view word) {
          return std::find_if(code.begin(), code.end(), [&](std::size_t i) { return tokens.IsWord(i, word); });
        };
        const auto interface = at("interface"), implementation = at("implementation");
        ASSERT_LT(interface, implementation) << converted;
        const auto clauses = std::count_if(interface, implementation, [&](std::size_t i) { return tokens.IsWord(i, "uses"); });
        ASSERT_EQ(clauses, 1) << converted;
        // The clause's units, each once, and the code that follows it.
        auto k = std::find_if(interface, implementation, [&](std::size_t i) { return tokens.IsWord(i, "uses"); }) + 1;
        std::vector<std::string> items(1);
        for (; k != implementation && !tokens.IsSymbol(*k, ";"); ++k) {
          if (tokens.IsSymbol(*k, ","))
            items.emplace_back();
          else
            items.back() += tokens.Text(*k);
        }
        ASSERT_NE(k, implementation) << converted;
        std::set<std::string> seen;
        for (const std::string& item : items) {
          EXPECT_TRUE(IsUnitItem(item)) << item;
          EXPECT_TRUE(seen.insert(rtl::UpperAscii(item)).second) << item << " twice in " << converted;
        }
        const std::string next(tokens.Text(*(k + 1)));
        EXPECT_TRUE(next == "type" || next == "const" || next == "procedure" || next == "implementation") << next;
        if (!rebuilt) return;
        EXPECT_TRUE(seen.count(rtl::UpperAscii(mode.forms))) << converted;
        for (const char* old : {"Forms", "DsgnIntf", "DesignIntf", "LCLType", "StdCtrls", "Libc", "Themes"})
          EXPECT_FALSE(seen.count(rtl::UpperAscii(old))) << old << " in " << converted;
      });
    }
    // Read by the structure check's own lexer too: directives paired and
    // blocks whole under its choices.
    const pascal_check::FolderReport report = pascal_check::CheckConvertedFolder(dir / "src", dir / mode.folder);
    EXPECT_EQ(report.units, 6);
    EXPECT_EQ(report.faults, "");
    const std::string dsgnReg = ReadFile(dir / (std::string(mode.folder) + "/DsgnReg.pas"));
    EXPECT_NE(dsgnReg.find("\r\n//** {$ELSE}\r\n//**   DsgnIntf;\r\n//** {$ENDIF}\r\n"), std::string::npos) << dsgnReg;
    EXPECT_NE(dsgnReg.find("\r\nimplementation\r\n\r\nuses Helper;\r\n"), std::string::npos) << dsgnReg;
    EXPECT_NE(ReadFile(dir / (std::string(mode.folder) + "/PerCompiler.pas")).find("\r\n  Helper;\r\n"),
              std::string::npos);
    const std::string uncut = ReadFile(dir / (std::string(mode.folder) + "/Uncut.pas"));
    EXPECT_NE(uncut.find("\r\n\r\nuses Windows,\r\n{$IFDEF X}\r\n  A;\r\ntype T = Integer;\r\n{$ELSE}\r\n"),
              std::string::npos)
        << uncut;
    EXPECT_EQ(uncut.find("//** Converted with Vexa"), std::string::npos) << uncut;
    const std::string log = ReadFile(dir / (std::string(mode.folder) + "/VEXA_log.txt"));
    EXPECT_NE(log.find("Uses clause left as it was, its conditional directives cut across it : " +
                       std::string(mode.folder) + "/Uncut.pas\r\n"),
              std::string::npos)
        << log;
  }
}

// A C++ header without its comments.
std::string CppCodeOf(std::string_view header) {
  std::string code;
  for (std::size_t k = 0; k < header.size();) {
    if (header.substr(k, 2) == "//") {
      k = std::min(header.find('\n', k), header.size());
    } else if (header.substr(k, 2) == "/*") {
      const std::size_t close = header.find("*/", k + 2);
      k = close == std::string_view::npos ? header.size() : close + 2;
      code += ' ';
    } else {
      code += header[k++];
    }
  }
  return code;
}

// The words and the other bytes of code, blanks left out.
std::vector<std::string> TokensOf(std::string_view code) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::vector<std::string> tokens;
  for (std::size_t k = 0; k < code.size();) {
    if (std::isspace(static_cast<unsigned char>(code[k]))) {
      ++k;
      continue;
    }
    std::size_t end = k + 1;
    if (word(code[k]))
      while (end < code.size() && word(code[end])) ++end;
    tokens.emplace_back(code.substr(k, end - k));
    k = end;
  }
  return tokens;
}

// The fields a unit's code declares, counted: "Name: TClass;" in a Delphi
// unit, "TClass *Name;" in a C++ header. What a comment holds is no code.
std::map<std::string, int> FieldsInCode(const std::string& unit, bool delphi) {
  const std::vector<std::string> t = TokensOf(delphi ? CodeOf(unit) : CppCodeOf(unit));
  auto name = [](const std::string& s) { return std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'; };
  auto type = [&](const std::string& s) { return s[0] == 'T' && name(s); };
  std::map<std::string, int> fields;
  for (std::size_t i = 0; i + 3 < t.size(); ++i) {
    if (t[i + 3] != ";") continue;
    if (delphi && name(t[i]) && t[i + 1] == ":" && type(t[i + 2])) ++fields[t[i]];
    if (!delphi && type(t[i]) && t[i + 1] == "*" && name(t[i + 2])) ++fields[t[i + 2]];
  }
  return fields;
}

// Valid units that keep an old declaration of their class in a comment, a
// comment inside the class whose lines start with "private" and "end", an
// old base class in a comment, and a data module's declaration in a comment
// and in strings. Every object of each converted form, those the conversion
// adds included, is declared once in the code of its class (an inherited
// object in its ancestor's), the inherited form builds on its real ancestor,
// and only the data module keeps its form file.
TEST(ProjectShapes, ClassDeclarationsAreReadAsCode) {
  TempDir dir;
  std::filesystem::copy(std::string(VEXA_SOURCE_DIR) + "/converter/app/pass/tests/fixtures/commented", dir / "src");
  const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "dst/Reports.dfm"));
  EXPECT_FALSE(std::filesystem::exists(dir / "dst/Reports.fmx"));
  EXPECT_TRUE(std::filesystem::exists(dir / "dst/Generator.fmx"));
  EXPECT_FALSE(std::filesystem::exists(dir / "dst/Generator.dfm"));

  struct Case {
    const char* form;
    const char* unit;
    const char* ancestorUnit;        // nullptr: no ancestor
    std::vector<std::string> added;  // objects the conversion adds
  };
  const Case cases[] = {
      {"Orders.fmx", "Orders.pas", nullptr, {"BindingsList1", "ledStreet_LBL", "ledCity_LBL"}},
      {"Customers.fmx", "Customers.pas", "Orders.pas", {"ledZip_LBL"}},
      {"Generator.fmx", "Generator.pas", nullptr, {}},
      {"Reports.dfm", "Reports.pas", nullptr, {"BindingsList1", "BindSourceDB_dsReports"}},
      {"CppOrders.fmx", "CppOrders.h", nullptr, {"BindingsList1", "ledStreet_LBL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    if (!std::filesystem::exists(dir / "dst/" + c.form)) {
      ADD_FAILURE() << c.form << " is missing";
      continue;
    }
    const std::string form = ReadFile(dir / "dst/" + c.form);
    const streaming::ParseResult parsed = streaming::ParseObjectText(form);
    ASSERT_TRUE(parsed.ok()) << parsed.error->line << ": " << parsed.error->message << "\n" << form;
    const std::string unit = ReadFile(dir / "dst/" + c.unit);
    const auto fields = FieldsInCode(unit, std::string_view(c.unit).ends_with(".pas"));
    const auto ancestorFields =
        c.ancestorUnit ? FieldsInCode(ReadFile(dir / "dst/" + c.ancestorUnit), true) : std::map<std::string, int>{};
    std::set<std::string> names;
    auto check = [&](auto& self, const streaming::ObjectNode& node) -> void {
      for (const streaming::ObjectNode& child : node.children) {
        names.insert(child.name);
        const bool inherited = child.keyword == streaming::ObjectKeyword::Inherited;
        const auto& declaring = inherited ? ancestorFields : fields;
        const auto& other = inherited ? fields : ancestorFields;
        EXPECT_EQ(declaring.count(child.name) ? declaring.at(child.name) : 0, 1)
            << child.name << (inherited ? " in the ancestor's unit" : " in its unit") << "\n"
            << unit;
        EXPECT_FALSE(other.count(child.name)) << child.name << " declared again";
        self(self, child);
      }
    };
    check(check, parsed.root);
    for (const std::string& added : c.added) EXPECT_TRUE(names.count(added)) << added << "\n" << form;
  }
}

// The fields declared in the body of class `className` in a Delphi unit's
// code: each name (upper-cased) with its type's own name, once per
// declaration.
std::multimap<std::string, std::string> ClassFieldsInCode(const std::string& unit, std::string_view className) {
  namespace pascal = engine::pascal;
  const pascal::Tokens tokens(unit);
  std::multimap<std::string, std::string> fields;
  for (const pascal::ClassHeader& header : pascal::ClassHeaders(tokens, pascal::MatchBlocks(tokens))) {
    if (!tokens.IsWord(header.name, className)) continue;
    for (const pascal::FieldDeclaration& field : pascal::FieldDeclarations(tokens)) {
      if (field.names.front() < header.last || field.semicolon > header.close) continue;
      for (const std::size_t name : field.names)
        fields.emplace(rtl::UpperAscii(tokens.Text(name)), std::string(tokens.Text(field.type.last)));
    }
  }
  return fields;
}

// The comments and strings of a unit, as they are written.
std::vector<std::string> CommentsAndStrings(const std::string& unit) {
  using engine::pascal::TokenKind;
  const engine::pascal::Tokens tokens(unit);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].kind == TokenKind::Comment || tokens[i].kind == TokenKind::String) out.emplace_back(tokens.Text(i));
  return out;
}

// Valid units whose form class is declared on the "type" line, or with its
// header split over two lines, below a constant string and above a method
// whose strings hold " = class(TForm)", with fields a formatter laid out
// ("A : T ;", "A:T;", a type qualified by its unit, a list). Every object of
// each converted form, those the conversion added included, is declared once
// in the code of its class with the object's class, and nothing lands in a
// string or a comment. A unit whose class stands in an include file gets
// nothing and a warning that names the form and the objects left undeclared.
TEST(ProjectShapes, FormClassesAndFieldsAreReadAsCodeInAnyLayout) {
  TempDir dir;
  const std::string fixtures = std::string(VEXA_SOURCE_DIR) + "/converter/app/pass/tests/fixtures/";
  std::filesystem::copy(fixtures + "layouts", dir / "src");
  const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
  EXPECT_EQ(run.code, 0) << run.output;

  struct Case {
    const char* name;
    const char* className;
    std::vector<std::string> added;  // objects the conversion adds
  };
  const Case cases[] = {
      {"Card", "TCard", {"BindingsList1", "LabeledEdit1_LBL", "LabeledEdit2_LBL", "LabeledEdit3_LBL"}},
      {"Split", "TSplit", {"BindingsList1", "BindScopeDB_dsSplit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    const std::string form = ReadFile(dir / ("dst/" + name + ".fmx"));
    const streaming::ParseResult parsed = streaming::ParseObjectText(form);
    ASSERT_TRUE(parsed.ok()) << parsed.error->line << ": " << parsed.error->message << "\n" << form;
    const std::string unit = ReadFile(dir / ("dst/" + name + ".pas"));
    const auto fields = ClassFieldsInCode(unit, c.className);
    // Each object is declared once in its class, with its class; and each
    // field of the class is an object of the form.
    std::set<std::string> objects;
    auto check = [&](auto& self, const streaming::ObjectNode& node) -> void {
      for (const streaming::ObjectNode& child : node.children) {
        const std::string upper = rtl::UpperAscii(child.name);
        objects.insert(upper);
        EXPECT_EQ(fields.count(upper), 1u) << child.name << "\n" << unit;
        if (const auto it = fields.find(upper); it != fields.end()) {
          EXPECT_TRUE(rtl::EqualsIgnoreCase(it->second, child.className))
              << child.name << ": " << it->second << " in the unit, " << child.className << " in the form";
        }
        self(self, child);
      }
    };
    check(check, parsed.root);
    for (const auto& [field, type] : fields) EXPECT_TRUE(objects.count(field)) << field << " has no object";
    for (const std::string& added : c.added) EXPECT_TRUE(objects.count(rtl::UpperAscii(added))) << added;
    // The comments and strings are those of the source, none gained a line.
    const std::vector<std::string> source = CommentsAndStrings(ReadFile(fixtures + "layouts/" + name + ".pas"));
    for (const std::string& piece : CommentsAndStrings(unit)) {
      if (piece.starts_with("//**")) continue;  // the old uses clause, commented out
      EXPECT_NE(std::find(source.begin(), source.end(), piece), source.end()) << piece << "\n" << unit;
    }
  }

  // The class only in an include file: nothing is declared, and a warning
  // says so.
  std::filesystem::copy(fixtures + "undeclared", dir / "lost");
  const Outcome lost = ConvertPairs(dir, {{"lost", "lostdst"}});
  EXPECT_EQ(lost.code, 1) << lost.output;
  const std::string unit = ReadFile(dir / "lostdst/Lost.pas");
  for (const char* added : {"BindingsList1", "BindScopeDB_dsLost", "BindSourceDB_dsLost"}) {
    EXPECT_EQ(unit.find(added), std::string::npos) << added << "\n" << unit;
    EXPECT_NE(lost.output.find(added), std::string::npos) << added << "\n" << lost.output;
  }
  EXPECT_NE(lost.output.find("[Warning] The class TLost of the form "), std::string::npos) << lost.output;
  EXPECT_NE(lost.output.find("Lost.fmx"), std::string::npos) << lost.output;
  EXPECT_NE(unit.find("\r\n  Header = 'TLost = class(TForm)';\r\n\r\ntype\r\n"), std::string::npos) << unit;
}

// On Windows, where the project is opened, "TWO.PAS" and "TWO.pas" are one
// file: the destination holds one file of each name, the converted one, and
// a file an earlier conversion left under another spelling goes.
TEST(ProjectShapes, UpperCaseNamesLeaveOneFileOfEachName) {
  TempDir dir;
  // A Delphi project and a C++ one, every name upper-cased.
  const std::pair<const char*, const char*> files[] = {
      {"TWO.DFM", "MainForm.dfm"},    {"TWO.PAS", "MainForm.pas"},         {"HELPER.PAS", "StrUtilsEx.pas"},
      {"CPPFORM.DFM", "CppForm.dfm"}, {"CPPFORM.H", "CppForm.h"},          {"CPPFORM.CPP", "CppForm.cpp"},
      {"CPPDEMO.CPP", "CppDemo.cpp"}, {"CPPDEMO.CBPROJ", "CppDemo.cbproj"}};
  for (const auto& [name, example] : files) WriteFile(dir / "src/" + name, ReadFile(kExamples + example));
  WriteFile(dir / "src/README.TXT", "notes\r\n");
  WriteFile(dir / "dst/two.Pas", "left by an earlier conversion\r\n");

  const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
  EXPECT_EQ(run.code, 0) << run.output;
  std::set<std::string> names;
  for (const std::string& name : Listing(dir / "dst"))
    EXPECT_TRUE(names.insert(rtl::UpperAscii(name)).second) << name << " twice ignoring case";
  // The converted files stand, each under one spelling.
  struct Converted {
    const char* file;
    const char* holds;
  };
  const Converted converted[] = {{"TWO.pas", "FMX.Forms"},
                                 {"HELPER.pas", "TMsgDlgBtn.mbYes"},
                                 {"CPPFORM.h", "<FMX.Forms.hpp>"},
                                 {"CPPFORM.cpp", "#pragma resource \"*.fmx\""},
                                 {"CPPDEMO.cpp", "#include <fmx.h>"},
                                 {"README.TXT", "notes"}};
  for (const Converted& c : converted)
    EXPECT_NE(ReadFile(dir / "dst/" + c.file).find(c.holds), std::string::npos) << c.file << " lacks " << c.holds;
  for (const char* form : {"TWO.fmx", "CPPFORM.fmx"})
    EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(dir / "dst/" + form))) << form;
  const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
  EXPECT_NE(
      log.find("\r\nremove earlier file : dst/two.Pas (this conversion wrote the file under another spelling)\r\n"),
      std::string::npos)
      << log;
  EXPECT_EQ(log.find("copy extra file : dst/TWO.PAS"), std::string::npos) << log;
}

// Only a file this pass leaves in the destination replaces an earlier file
// under another spelling of its name, the log among them: a folder the pass
// made, or the form a data module keeps as ".dfm", leaves the user's file.
TEST(ProjectShapes, OnlyAFileThePassLeavesReplacesAnotherSpelling) {
  struct Case {
    const char* name;
    const char* settings;
    const char* kept;  // a file of the user's that nothing replaces
  };
  const Case cases[] = {{"report folder", "Report_QR_to_FR=TRUE\r\n", "vexa_report_qr_to_fr"},
                        {"data module", "", "dm.FMX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const char* name : {"MainForm.dfm", "MainForm.pas"}) WriteFile(dir / "src/" + name, ReadFile(kExamples + name));
    WriteFile(dir / "src/DM.dfm", "object DataModule1: TDataModule1\r\n  Height = 150\r\n  Width = 215\r\nend\r\n");
    WriteFile(dir / "src/DM.pas",
              "unit DM;\r\n\r\ninterface\r\n\r\nuses\r\n  SysUtils, Classes;\r\n\r\ntype\r\n"
              "  TDataModule1 = class(TDataModule)\r\n  end;\r\n\r\nvar\r\n  DataModule1: TDataModule1;\r\n\r\n"
              "implementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n");
    WriteFile(dir / "dst/" + c.kept, "the user's\r\n");
    WriteFile(dir / "dst/vexa_log.txt", "an earlier log\r\n");

    const Outcome run = ConvertPairs(dir, {{"src", "dst"}}, c.settings);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(ReadFile(dir / "dst/" + c.kept), "the user's\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "dst/vexa_log.txt"));
    const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
    EXPECT_NE(log.find("\r\nkeep existing file : dst/" + std::string(c.kept) +
                       " (not overwritten; it may be from an earlier conversion)\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\r\nremove earlier file : dst/vexa_log.txt (this conversion wrote the file under another "
                       "spelling)\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(Count(log, "remove earlier file"), 1u) << log;
  }
}

// A project file saved as UTF-16, with a byte-order mark or without, is
// named with the cause as a unit is, and copied as it stands: its edits work
// on 8-bit text and would leave a VCL project that looks converted.
TEST(ProjectShapes, ProjectFilesInUtf16AreNamedAndCopiedAsTheyStand) {
  auto utf16 = [](const std::string& text, bool mark) {
    std::string out = mark ? "\xFF\xFE" : "";
    for (char c : text) out += std::string{c, '\0'};
    return out;
  };
  TempDir dir;
  for (const char* name : {"MainForm.dfm", "MainForm.pas", "CppForm.dfm", "CppForm.h", "CppForm.cpp", "CppDemo.cpp"})
    WriteFile(dir / "src/" + name, ReadFile(kExamples + name));
  const std::string dpr = utf16(ReadFile(kExamples + "VexaDemo.dpr"), true);
  const std::string cbproj = utf16(ReadFile(kExamples + "CppDemo.cbproj"), false);
  WriteFile(dir / "src/VexaDemo.dpr", dpr);
  WriteFile(dir / "src/CppDemo.cbproj", cbproj);

  const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
  EXPECT_EQ(run.code, 1) << run.output;
  const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
  for (const char* name : {"VexaDemo.dpr", "CppDemo.cbproj"}) {
    const std::string message =
        "Project file cannot be converted : src/" + std::string(name) + " (UTF-16 text, which is left as it is)";
    EXPECT_NE(run.output.find("[Error] " + message + "\n"), std::string::npos) << run.output;
    EXPECT_NE(log.find(message), std::string::npos) << log;
  }
  EXPECT_EQ(ReadFile(dir / "dst/VexaDemo.dpr"), dpr);
  EXPECT_EQ(ReadFile(dir / "dst/CppDemo.cbproj"), cbproj);
  // The rest of the project converts.
  EXPECT_NE(ReadFile(dir / "dst/CppDemo.cpp").find("#include <fmx.h>"), std::string::npos);
  EXPECT_NE(log.find("Operation Complete"), std::string::npos);
}

// A program that names units outside the top level of its folder (a base
// form two folders up, a unit in a sub-folder) converts, but those units are
// neither converted nor copied: each is named in the log with its path as
// written and as resolved, and one warning lists them, so the run does not
// end as a success. A unit named only in a comment is no unit.
TEST(ProjectShapes, UnitsTheProgramNamesOutsideItsFolderAreNamed) {
  TempDir dir;
  for (const char* name : {"MainForm.dfm", "MainForm.pas"}) WriteFile(dir / "app/src/" + name, ReadFile(kExamples + name));
  WriteFile(dir / "common/fMainBase.pas", "unit fMainBase;\r\ninterface\r\nimplementation\r\nend.\r\n");
  WriteFile(dir / "app/src/sub/Other.pas", "unit Other;\r\ninterface\r\nimplementation\r\nend.\r\n");
  WriteFile(dir / "app/src/Demo.dpr",
            "program Demo;\r\n\r\n{ uses Old in '..\\old\\Old.pas'; }\r\nuses\r\n  Vcl.Forms,\r\n"
            "  fMainBase in '..\\..\\common\\fMainBase.pas' {FormBase},\r\n"
            "  MainForm in 'MainForm.pas' {frmMain}, { Gone in 'gone.pas', }\r\n"
            "  Other in 'sub\\Other.pas' {FOther};\r\n\r\n{$R *.res}\r\n\r\nbegin\r\n"
            "  Application.Initialize;\r\n  Application.Run;\r\nend.\r\n");

  const Outcome run = ConvertPairs(dir, {{"app/src", "out"}});
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_EQ(Count(run.output, "[Warning] "), 1u) << run.output;
  const std::string base = "fMainBase in '..\\..\\common\\fMainBase.pas' (" + dir / "common/fMainBase.pas" + ")";
  const std::string other = "Other in 'sub\\Other.pas' (" + dir / "app/src/sub/Other.pas" + ")";
  EXPECT_NE(run.output.find("[Warning] The project app/src/Demo.dpr names units outside the top level of its folder"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\n  " + base + "\n  " + other + "\n"), std::string::npos) << run.output;
  const std::string log = ReadFile(dir / "out/VEXA_log.txt");
  for (const std::string& unit : {base, other})
    EXPECT_NE(log.find("unit of the project neither converted nor copied : app/src/Demo.dpr : " + unit + "\r\n"),
              std::string::npos)
        << log;
  EXPECT_EQ(log.find("Old in"), std::string::npos) << log;
  EXPECT_EQ(log.find("Gone in"), std::string::npos) << log;
  // The project itself converts, and nothing outside its folder is touched.
  EXPECT_NE(ReadFile(dir / "out/Demo.dpr").find("FMX.Forms,"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "out/MainForm.fmx"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out/fMainBase.pas"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out/sub"));
}

// Programs laid out as people write them: the whole program on one line,
// the keyword followed by a tab, the layout the IDE writes. Each converts to
// a program that still compiles (the forms unit keeps its blank after the
// keyword, the code after the task-bar statement stays code), and each unit
// the pass does not convert is named whatever the layout: a unit outside the
// top level as not converted, a unit named at the top level whose file is
// missing as missing.
TEST(ProjectShapes, ProgramsOfEveryLayoutConvertAndNameTheUnitsLeftOut) {
  struct Case {
    const char* folder;
    std::string program;
    std::string converted;
    std::vector<std::string> outside;  // the units named as not converted
    std::vector<std::string> missing;  // the units named as missing
  };
  const std::string tail =
      "{$R *.res} begin Application.Initialize; Application.MainFormOnTaskbar := True; "
      "Application.CreateForm(TfrmMain, frmMain); Application.Run; end.\r\n";
  const std::string convertedTail =
      "{$R *.res} begin Application.Initialize; //** Application.MainFormOnTaskbar := True;\r\n"
      "Application.CreateForm(TfrmMain, frmMain); Application.Run; end.\r\n";
  const std::string ideBody =
      "\r\n\r\n{$R *.res}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  Application.MainFormOnTaskbar := True;\r\n"
      "  Application.Run;\r\nend.\r\n";
  const std::string ideConvertedBody =
      "\r\n\r\n{$R *.res}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  //** Application.MainFormOnTaskbar := "
      "True;\r\n"
      "  Application.Run;\r\nend.\r\n";
  const Case cases[] = {
      {"oneline",
       "program Demo; uses Forms, MainForm in 'MainForm.pas' {frmMain}, Base in '..\\common\\Base.pas'; " + tail,
       "program Demo; uses FMX.Forms, MainForm in 'MainForm.pas' {frmMain}, Base in '..\\common\\Base.pas'; " +
           convertedTail,
       {"Base in '..\\common\\Base.pas'"},
       {}},
      {"tabbed",
       "program Demo;\r\nuses\tVcl.Forms, MainForm in 'MainForm.pas' {frmMain},\r\n\tBase in '..\\common\\Base.pas',"
       "\r\n\tGone in 'Gone.pas' {frmGone};" +
           ideBody,
       "program Demo;\r\nuses\tFMX.Forms, MainForm in 'MainForm.pas' {frmMain},\r\n\tBase in '..\\common\\Base.pas',"
       "\r\n\tGone in 'Gone.pas' {frmGone};" +
           ideConvertedBody,
       {"Base in '..\\common\\Base.pas'"},
       {"Gone in 'Gone.pas'"}},
      {"ide",
       "program Demo;\r\n\r\nuses\r\n  Vcl.Forms,\r\n  MainForm in 'MainForm.pas' {frmMain},\r\n"
       "  Gone in 'Gone.pas' {frmGone};" +
           ideBody,
       "program Demo;\r\n\r\nuses\r\n FMX.Forms,\r\n  MainForm in 'MainForm.pas' {frmMain},\r\n"
       "  Gone in 'Gone.pas' {frmGone};" +
           ideConvertedBody,
       {},
       {"Gone in 'Gone.pas'"}},
  };
  TempDir dir;
  WriteFile(dir / "common/Base.pas", "unit Base;\r\ninterface\r\nimplementation\r\nend.\r\n");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Case& c : cases) {
    const std::string folder = c.folder;
    for (const char* name : {"MainForm.dfm", "MainForm.pas"})
      WriteFile(dir / (folder + "/" + name), ReadFile(kExamples + name));
    WriteFile(dir / (folder + "/Demo.dpr"), c.program);
    pairs.emplace_back(folder, "out/" + folder);
  }

  const Outcome run = ConvertPairs(dir, pairs);
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_EQ(Count(run.output, "[Warning] "), std::size(cases)) << run.output;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = c.folder;
    EXPECT_EQ(ReadFile(dir / ("out/" + folder + "/Demo.dpr")), c.converted);
    const std::string program = folder + "/Demo.dpr";
    const std::string log = ReadFile(dir / ("out/" + folder + "/VEXA_log.txt"));
    const std::size_t warning = run.output.find("[Warning] The project " + program + " names units ");
    ASSERT_NE(warning, std::string::npos) << run.output;
    const std::string shown = run.output.substr(warning, run.output.find("\n[", warning) - warning);
    for (const std::string& unit : c.outside) {
      const std::string named = unit + " (" + dir / "common/Base.pas" + ")";
      EXPECT_NE(shown.find("neither converted nor copied, and the converted project still names them:\n  " + named),
                std::string::npos)
          << shown;
      EXPECT_NE(log.find("unit of the project neither converted nor copied : " + program + " : " + named + "\r\n"),
                std::string::npos)
          << log;
    }
    for (const std::string& unit : c.missing) {
      const std::string named = unit + " (" + dir / (folder + "/Gone.pas") + ")";
      EXPECT_NE(
          shown.find("names units whose files are missing, and the converted project still names them:\n  " + named),
          std::string::npos)
          << shown;
      EXPECT_NE(log.find("unit of the project missing : " + program + " : " + named + "\r\n"), std::string::npos)
          << log;
      EXPECT_EQ(log.find("neither converted nor copied : " + program + " : " + unit), std::string::npos) << log;
    }
    EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(dir / ("out/" + folder + "/MainForm.fmx"))));
  }
}

// In custom-only mode the program gets the project options of the settings
// file: a unit line after its uses keyword and the class text in its form
// comments. Its uses clause is read as Pascal: the clause commented out above
// it stays as it was, and a comment that holds a ";" and a "," neither ends
// the clause nor splits a unit.
TEST(ProjectShapes, ProjectOptionsEditTheProgramsUsesClauseOfTheCode) {
  TempDir dir;
  for (const char* name : {"MainForm.dfm", "MainForm.pas"}) WriteFile(dir / "src/" + name, ReadFile(kExamples + name));
  const std::string oldClause =
      "{ Before the split:\r\nuses\r\n  Forms,\r\n  OldMain in 'OldMain.pas' {OldForm};\r\n}\r\n";
  WriteFile(dir / "src/Demo.dpr",
            "program Demo;\r\n\r\n" + oldClause +
                "\r\nuses\r\n  Forms, // forms; dialogs, later\r\n  MainForm in 'MainForm.pas' {frmMain};\r\n\r\n"
                "{$R *.res}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  Application.Run;\r\nend.\r\n");
  WriteFile(dir / "cfg/VexaConverter/Vexa.Ini",
            "[Custom_Conversion_DPR]\r\nFirstUnits=Extras,\r\nClass_TForm_Text=: TBaseForm\r\n");

  const Outcome run = ConvertPairs(dir, {{"src", "out"}}, "Only_Custom_Conversion=TRUE\r\n");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(ReadFile(dir / "out/Demo.dpr"),
            "program Demo;\r\n\r\n" + oldClause +
                "\r\nuses\r\n  Extras,\r\n  Forms,\r\n  // forms; dialogs, later\r\n"
                "MainForm in 'MainForm.pas' {frmMain: TBaseForm};\r\n\r\n"
                "{$R *.res}\r\n\r\nbegin\r\n  Application.Initialize;\r\n  Application.Run;\r\nend.\r\n");
}

// A destination that is a file stops its pair at the first error: one
// message, nothing else tried for it; the batch goes on with the next pair.
TEST(ProjectShapes, ADestinationThatIsAFileStopsItsPairAtOnce) {
  TempDir dir;
  for (const char* name : {"MainForm.dfm", "MainForm.pas", "AboutBox.DFM", "AboutBox.pas", "StrUtilsEx.pas"})
    WriteFile(dir / "src/" + name, ReadFile(kExamples + name));
  WriteFile(dir / "taken", "a file\n");

  const Outcome run = ConvertPairs(dir, {{"src", "taken"}, {"src", "dst"}});
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_EQ(Count(run.output, "[Error] "), 1u) << run.output;
  EXPECT_NE(run.output.find("[Error] Cannot create the destination folder taken/ (File exists)"), std::string::npos)
      << run.output;
  EXPECT_EQ(ReadFile(dir / "taken"), "a file\n");
  EXPECT_NE(ReadFile(dir / "dst/VEXA_log.txt").find("Operation Complete"), std::string::npos);
}

// A form or its unit that is a link leaving the source folder is neither
// converted nor copied, and the user is told as for a missing unit.
TEST(ProjectShapes, AFormOrUnitLinkedOutOfTheProjectIsAnError) {
  struct Case {
    const char* linked;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"MainForm.dfm", "skip link leaving the source folder : src/MainForm.dfm (neither converted nor copied)"},
      {"MainForm.pas", "skip link leaving the source folder : src/MainForm.pas (the unit of src/MainForm.dfm: "
                       "neither converted nor copied)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linked);
    TempDir dir;
    for (const char* name : {"MainForm.dfm", "MainForm.pas", "AboutBox.DFM", "AboutBox.pas", "StrUtilsEx.pas"})
      WriteFile(dir / "src/" + name, ReadFile(kExamples + name));
    WriteFile(dir / "elsewhere/" + c.linked, ReadFile(kExamples + c.linked));
    std::filesystem::remove(dir / "src/" + c.linked);
    std::filesystem::create_symlink(dir / "elsewhere/" + c.linked, dir / "src/" + c.linked);

    const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("[Error] ") + c.message), std::string::npos) << run.output;
    const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_NE(log.find("Operation Complete"), std::string::npos) << "the other units convert";
    EXPECT_FALSE(std::filesystem::exists(dir / "dst/MainForm.fmx"));
    EXPECT_TRUE(std::filesystem::exists(dir / "dst/AboutBox.fmx"));
  }
}

}  // namespace
}  // namespace vexa::app
