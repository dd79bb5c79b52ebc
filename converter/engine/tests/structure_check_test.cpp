// The structure check that judges converted units: well formed and broken units, the choices, the invariant.
#include "vexa/engine/testing/pascal_structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexa/testing/temp_dir.h"

namespace vexa::pascal_check {
namespace {

using vexa::testing::TempDir;
using vexa::testing::WriteFile;

// Lines joined with CR LF, as converted units are written.
std::string Text(const std::vector<std::string>& lines) {
  // Each line, the last one included, is followed by CR LF.
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string Describe(const std::optional<Fault>& fault) {
  // A fault reads "line N: cause" and no fault gives an empty result, so comparing with "" asserts
  // a sound unit.
  return fault ? "line " + std::to_string(fault->line) + ": " + fault->cause : "";
}

struct WellFormedCase {
  const char* name;
  std::vector<std::string> lines;
};

// Units that the compiler reads whole under every choice of their conditions.
TEST(PascalStructure, ReadsWellFormedUnits) {
  // clang-format off
  const WellFormedCase cases[] = {
      {"words hidden in strings, comments, directives and escaped names",
       {"unit U;", "interface", "implementation", "procedure A;", "var S: string;", "begin",
        "  S := 'it''s the end; begin';", "  S := #13#10'case'#$0A;", "  { end; begin }", "  (* try",
        "     end; *)", "  // case X of", "  (*$R+*) {$HINTS OFF}", "  Obj.&End := 1; Obj.&Begin := $FF;",
        "  for I := 1..2 do X := 1.5e3 + %101 + &17;", "  Y := Obj.Begin;", "end;", "end."}},
      {"type bodies and declarations that have no end",
       {"unit U;", "interface", "type", "  TB = class;", "  TI = interface;", "  TC = class(TObject);",
        "  TM = class of TC;", "  TE = procedure(Sender: TObject) of object;", "  TF = reference to function: Integer;",
        "  TA = class(TInterfacedObject, IInterface)", "  strict private", "    class var Count: Integer;",
        "    FR: record X, Y: Integer; end;", "  public", "    class function Make: TA;", "    class procedure Go;",
        "    class property N: Integer read Count;", "    class constructor Create;", "    class destructor Destroy;",
        "    procedure Bar; virtual; abstract;", "    type TInner = class end;", "  end;",
        "  IX = interface(IInterface)", "    ['{00000000-0000-0000-0000-000000000000}']", "    procedure P;", "  end;",
        "  DX = dispinterface", "    ['{00000000-0000-0000-0000-000000000001}']", "  end;",
        "  TV = packed record", "    case Kind: Integer of", "      0: (I: Integer);",
        "      1: (R: record A, B: Byte; end);", "  end;", "  TW = record", "    case Integer of 0: (X: Byte);", "  end;",
        "  TOb = object(TParent) X: Integer; end;", "  TP = packed class end;", "  TS = class sealed(TA) end;",
        "  TH = class helper for TObject procedure Q; end;", "  TR = record helper for System.Integer end;",
        "  TG<T: record> = class end;", "  TK<T: class, constructor> = class end;",
        "  TN = record", "    class operator Add(A, B: TN): TN;", "  end;", "implementation", "end."}},
      {"routines, nested routines and statement blocks",
       {"unit U;", "interface", "procedure Pub;", "function Ext: Integer; stdcall;", "implementation",
        "function Ext: Integer; external 'k.dll';", "procedure Later; forward;", "procedure Pub;",
        "  procedure Inner;", "  begin", "  end;", "var", "  I: Integer;", "begin", "  try", "    case I of",
        "      1: begin Inner; end;", "    else", "      Later;", "    end;", "  except", "    on E: Exception do",
        "      raise;", "  end;", "  try", "  finally", "  end;", "end;", "procedure Later;", "asm", "  MOV EAX, 1",
        "end;", "class operator TN.Add(A, B: TN): TN;", "begin", "end;", "initialization", "  if X then begin end;",
        "finalization", "  Pub;", "end."}},
      {"anonymous methods inside a body",
       {"unit U;", "interface", "implementation", "procedure A;", "begin",
        "  TThread.Queue(nil, procedure begin X; end);", "  F := function(I: Integer): Integer", "    begin",
        "      Result := I;", "    end;", "  P := procedure", "    var J: Integer;", "    begin", "    end;",
        "  Q := function: Integer begin Result := 0; end;", "end;", "end."}},
      {"a program: its own block ends the unit, text after the end is not read",
       {"program P;", "procedure A;", "begin", "end;", "begin", "  A;", "end.", "begin begin end;"}},
      {"a unit with its own block in place of an initialization section",
       {"unit U;", "interface", "implementation", "procedure A;", "begin", "end;", "begin", "  A;", "end."}},
      {"a body's begin in each branch of a conditional",
       {"unit U;", "interface", "implementation", "procedure A;", "{$IFDEF X}", "begin", "  One;", "{$ELSE}",
        "begin", "  Two;", "{$ENDIF}", "end;", "{$IF Defined(Y)}", "procedure B; begin end;", "{$ELSEIF Z}",
        "procedure B; begin end;", "{$ELSE}", "procedure B; begin end;", "{$IFEND}", "end."}},
      {"a routine's parts in branches that exclude each other",
       {"unit U;", "interface", "implementation", "procedure A;", "{$IFDEF MSWINDOWS}", "begin", "  Win;",
        "{$ENDIF}", "{$IFNDEF MSWINDOWS}", "begin", "  Posix;", "{$ENDIF}", "end;", "end."}},
  };
  // clang-format on
  for (const WellFormedCase& c : cases) {
    // Each unit must pass the text check and then the block check under every choice Choices
    // builds from its conditions; the choice's description names the one that fails.
    SCOPED_TRACE(c.name);
    const Unit unit(Text(c.lines));
    EXPECT_EQ(Describe(unit.TextFault()), "");
    for (const Choice& choice : Choices(unit.Conditions()))
      EXPECT_EQ(Describe(unit.BlockFault(choice)), "") << choice.description;
  }
}

// A unit, the choice to read it under, and the exact fault expected.
struct BrokenCase {
  const char* name;
  std::vector<std::string> lines;
  Choice choice;
  const char* fault;
};

// Units whose blocks do not close as the compiler needs, each under a
// choice: the first fault is named with its line and its cause.
TEST(PascalStructure, NamesTheFirstFaultOfTheBlocks) {
  // none is a default Choice; xTrue is the one under which its case's {$IFNDEF X} branch is left
  // out, as that case's expected fault shows.
  const Choice none;
  const Choice xTrue{true, "", ""};
  // clang-format off
  const BrokenCase cases[] = {
      {"an end too many", {"unit U;", "implementation", "procedure A;", "begin", "end;", "end;", "end."}, none,
       "line 6: end without a block"},
      {"a body's end missing before the next routine",
       {"unit U;", "implementation", "procedure A;", "begin", "  if X then begin", "  end;", "procedure B;", "begin",
        "end;", "end."},
       none, "line 7: procedure B starts inside the begin of line 4"},
      {"the last body's end missing",
       {"unit U;", "implementation", "procedure A;", "begin", "  try", "  finally", "  end;", "end."}, none,
       "line 8: the unit's end. closes the begin of line 4, the body of procedure A"},
      {"a routine inside a try", {"program P;", "begin", "  try", "    function F: Integer;", "  finally", "  end;",
                                  "end."},
       none, "line 4: function F starts inside the try of line 3"},
      {"a heading whose body is gone",
       {"unit U;", "implementation", "procedure A;", "procedure B;", "begin", "end;", "end."}, none,
       "line 3: procedure A has no body"},
      {"a heading whose body is gone, after a forward interface",
       {"unit U;", "interface", "implementation", "type", "  IFoo = interface;", "procedure A;", "end."}, none,
       "line 6: procedure A has no body"},
      {"a class without its end",
       {"unit U;", "interface", "type", "  TA = class", "    procedure P;", "implementation", "end."}, none,
       "line 6: implementation inside the class of line 4"},
      {"a record without its end", {"unit U;", "interface", "type", "  TR = packed record", "    X: Integer;", ""},
       none, "line 4: record not closed"},
      {"a case without its end",
       {"program P;", "begin", "  case X of", "    1: Y;", "end."}, none, "line 5: the unit ends inside the begin of line 2"},
      {"initialization inside a body",
       {"unit U;", "implementation", "procedure A;", "begin", "initialization", "end."}, none,
       "line 5: initialization inside the begin of line 4"},
      {"a unit without end.", {"unit U;", "interface", "implementation", "procedure A;", "begin", "end;"}, none,
       "line 6: the unit does not end with end."},
      {"a begin that no heading leads to",
       {"unit U;", "implementation", "procedure A;", "begin", "end;", "begin", "end;", "end."}, none,
       "line 7: end; closes the begin of line 6, which no routine heading leads to"},
      {"a body's begin only under one choice",
       {"unit U;", "implementation", "procedure A;", "{$IFDEF X}", "begin", "{$ENDIF}", "  Y;", "end;", "end."},
       {false, "", ""}, "line 8: end without a block"},
      {"an end inside a branch the choice leaves out",
       {"program P;", "begin", "  if X then begin", "{$IFNDEF X}", "  end;", "{$ENDIF}", "end."}, xTrue,
       "line 7: the unit ends inside the begin of line 2"},
      {"a remark after a body's end, commented around",
       {"unit U;", "implementation", "procedure A;", "begin", "(* VEXA REMARK BEGIN", "  if X then", "  begin",
        "    Y;", "*) // VEXA REMARK END *****", "  end;", "end; // A", "end."},
       none, "line 11: end without a block"},
      {"an anonymous method's end taken for the body's",
       {"unit U;", "implementation", "procedure A;", "begin", "(* VEXA REMARK BEGIN",
        "  TThread.Queue(nil, procedure", "  begin", "*) // VEXA REMARK END *****", "  end);", "end;", "end."},
       none, "line 10: end without a block"},
  };
  // clang-format on
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Unit unit(Text(c.lines));
    EXPECT_EQ(Describe(unit.TextFault()), "");
    EXPECT_EQ(Describe(unit.BlockFault(c.choice)), c.fault);
  }
}

// Only the text check runs for these.
struct TextCase {
  const char* name;
  std::vector<std::string> lines;
  const char* fault;  // empty: the text is sound
};

// Comments and strings close, conditional directives pair up, whatever the choice.
TEST(PascalStructure, NamesTheFirstFaultOfTheText) {
  // clang-format off
  const TextCase cases[] = {
      {"directives nested and closed both ways",
       {"{$IFDEF A}", "  (*$IF B > 1*)", "  {$ELSEIF C}", "  {$ELSE}", "  {$IFEND}", "{$ELSE A}", "{$ENDIF A}",
        "{$IFOPT R+}{$ENDIF}"}, ""},
      {"a directive inside a comment is no directive", {"{$IFDEF A}", "(* {$ENDIF} *)", "// {$ELSE}", "{$ENDIF}"},
       ""},
      {"a stray end of a conditional", {"{$IFDEF A}", "{$ENDIF}", "{$ENDIF}"}, "line 3: {$ENDIF} without an {$IF}"},
      {"a stray else", {"X;", "{$ELSE}"}, "line 2: {$ELSE} without an {$IF}"},
      {"an else after an else", {"{$IFDEF A}", "{$ELSE}", "{$ELSE}", "{$ENDIF}"},
       "line 3: {$ELSE} after the {$ELSE} of line 2"},
      {"an else-if after an else", {"{$IF A}", "{$ELSE}", "{$ELSEIF B}", "{$IFEND}"},
       "line 3: {$ELSEIF} after the {$ELSE} of line 2"},
      {"a conditional left open", {"{$IFDEF A}", "{$IFNDEF B}", "{$ENDIF}"}, "line 1: {$IFDEF} not closed"},
      {"its end swallowed by a comment", {"(* VEXA REMARK BEGIN", "{$IFDEF A}", "*) // VEXA", "{$ENDIF}"},
       "line 4: {$ENDIF} without an {$IF}"},
      {"a comment left open", {"X;", "{ begin", "end;"}, "line 2: comment not closed"},
      {"a string left open", {"S := 'it''s;", "T := 'b';"}, "line 1: string not closed"},
      {"a comment's end where no comment is",
       {"(* VEXA REMARK BEGIN", "  (* old *)", "  X;", "*) // VEXA REMARK END"}, "line 4: *) outside a comment"},
      {"a brace where no comment is", {"X; }"}, "line 1: } outside a comment"},
  };
  // clang-format on
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(Unit(Text(c.lines)).TextFault()), c.fault);
  }
}

TEST(PascalStructure, ReadsLineBreaksOfEveryKind) {
  for (const char* text :
       {"program P;\r\nbegin\r\nend;\r\nend.", "program P;\nbegin\nend;\nend.", "program P;\rbegin\rend;\rend."}) {
    const Unit unit(text);
    EXPECT_EQ(Describe(unit.BlockFault({})),
              "line 3: end; closes the begin of line 2, which no routine heading leads to")
        << text;
  }
}

TEST(PascalStructure, ChoicesFlipEachConditionAloneUpToTheBound) {
  std::vector<std::string> descriptions;
  // With a bound of 2, the choices are all false and all true, then each of the first two
  // conditions flipped alone, true among false and false among true; C is never flipped alone.
  for (const Choice& c : Choices({"A", "B", "C"}, 2)) descriptions.push_back(c.description);
  EXPECT_EQ(descriptions,
            (std::vector<std::string>{"{all false}", "{all true}", "{A=true, others false}", "{A=false, others true}",
                                      "{B=true, others false}", "{B=false, others true}"}));
  // Index 3 is A false among others true; a name outside the list takes the others' value, true.
  const auto flipped = Choices({"A", "B"})[3];
  EXPECT_FALSE(flipped.Value("A"));
  EXPECT_TRUE(flipped.Value("B"));
  EXPECT_TRUE(flipped.Value("ANY OTHER"));
  // No conditions still give one choice; one condition gives two, all false and then X true.
  ASSERT_EQ(Choices({}).size(), 1u);
  EXPECT_EQ(Choices({}).front().description, "{no conditions}");
  ASSERT_EQ(Choices({"X"}).size(), 2u);
  EXPECT_EQ(Choices({"X"})[1].description, "{X=true}");
  // "{$IFDEF X}", "{$IFNDEF X}" and "{$IF Defined(X)}" test one condition.
  EXPECT_EQ(Unit("{$IFDEF X}{$ENDIF}{$IFNDEF x}{$ENDIF}{$IF defined( X )}{$IFEND}{$IF Y >= 2}{$IFEND}").Conditions(),
            (std::vector<std::string>{"X", "Y >= 2"}));
}

// A source, its converted text and the exact fault report expected.
struct InvariantCase {
  const char* name;
  std::vector<std::string> source;
  std::vector<std::string> converted;
  const char* faults;
};

// Each reported fault is one line with the unit's name, its line, its cause and the choices it
// shows under.
TEST(ConvertedUnits, AreWellFormedWhereverTheirSourceIs) {
  // clang-format off
  const std::vector<std::string> plain = {
      "unit U;", "interface", "implementation", "procedure A;", "begin", "  if X then", "  begin", "  end;",
      "end; // A", "end."};
  // Under X false this source has no begin for A, a fault its unchanged copy shares, so no report
  // is expected.
  const std::vector<std::string> conditional = {
      "unit U;", "interface", "implementation", "procedure A;", "{$IFDEF X}", "begin", "{$ENDIF}", "  Y;", "end;",
      "end."};
  const std::vector<std::string> uses = {
      "unit U;", "interface", "uses", "  Classes,", "{$IFDEF MSWINDOWS}", "  Windows;", "{$ELSE}", "  Libc;",
      "{$ENDIF}", "implementation", "end."};
  const InvariantCase cases[] = {
      {"unchanged", plain, plain, ""},
      {"a body commented whole",
       plain,
       {"unit U;", "interface", "implementation", "procedure A;", "begin", "(* VEXA REMARK BEGIN", "  if X then",
        "  begin", "  end;", "*) // VEXA REMARK END", "end; // A", "end."},
       ""},
      {"a body whose comment closes before an inner end",
       plain,
       {"unit U;", "interface", "implementation", "procedure A;", "begin", "(* VEXA REMARK BEGIN", "  if X then",
        "  begin", "*) // VEXA REMARK END", "  end;", "end; // A", "end."},
       "U.pas line 11: end without a block under {no conditions}\n"},
      {"broken only where the source is broken too", conditional, conditional, ""},
      {"a body's begin in both branches, commented across them",
       {"unit U;", "interface", "implementation", "procedure A;", "{$IFDEF X}", "begin", "  One;", "{$ELSE}", "begin",
        "  Two;", "{$ENDIF}", "end;", "end."},
       {"unit U;", "interface", "implementation", "procedure A;", "{$IFDEF X}", "begin", "(* VEXA REMARK BEGIN",
        "  One;", "{$ELSE}", "begin", "  Two;", "{$ENDIF}", "*) // VEXA REMARK END", "end;", "end."},
       "U.pas line 5: {$IFDEF} not closed\n"
       "U.pas line 4: procedure A has no body under {X=false}\n"},
      {"a uses clause cut inside its conditional",
       uses,
       {"unit U;", "interface", "//** Converted", "uses", "  System.Classes;", "//**   Classes,",
        "//** {$IFDEF MSWINDOWS}", "//**   Windows;", "{$ELSE}", "  Libc;", "{$ENDIF}", "implementation", "end."},
       "U.pas line 9: {$ELSE} without an {$IF}\n"},
  };
  // clang-format on
  for (const InvariantCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvertedUnitFaults("U.pas", Text(c.source), Text(c.converted)), c.faults);
  }
}

// A fault under many choices names the first few and counts the rest.
TEST(ConvertedUnits, ListAFewChoicesOfAFault) {
  // Four empty conditionals on A to D give ten choices: all false, all true, and each of the four
  // flipped both ways.
  std::vector<std::string> source = {"unit U;", "interface", "implementation"};
  for (const char* condition : {"A", "B", "C", "D"}) {
    source.push_back(std::string("{$IFDEF ") + condition + "}");
    source.push_back("{$ENDIF}");
  }
  source.insert(source.end(), {"procedure P;", "begin", "end;", "end."});
  std::vector<std::string> converted = source;
  converted[converted.size() - 2] = "end; end;";
  EXPECT_EQ(ConvertedUnitFaults("U.pas", Text(source), Text(converted)),
            "U.pas line 14: end without a block under {all false}, {all true}, {A=true, others false}, "
            "{A=false, others true} and 6 more choices\n");
}

TEST(ConvertedUnits, AreJudgedFolderByFolder) {
  TempDir dir;
  const std::vector<std::string> unit = {"unit A;", "interface", "implementation", "procedure P;", "begin",
                                         "end;",    "end."};
  WriteFile(dir / "src/A.pas", Text(unit));
  WriteFile(dir / "src/B.DPR", Text({"program B;", "begin", "end."}));
  WriteFile(dir / "src/C.pas", Text({"unit C;", "implementation", "procedure P;", "end."}));  // no body
  WriteFile(dir / "src/Missing.pas", Text(unit));
  WriteFile(dir / "src/Notes.txt", "begin");
  WriteFile(dir / "out/A.pas",
            Text({"unit A;", "interface", "implementation", "procedure P;", "begin", "end;", "end;", "end."}));
  WriteFile(dir / "out/B.DPR", Text({"program B;", "begin", "end."}));
  WriteFile(dir / "out/C.pas", Text({"unit C;", "implementation", "procedure P;", "end."}));
  WriteFile(dir / "out/Notes.txt", "end");
  const FolderReport report = CheckConvertedFolder(dir / "src", dir / "out");
  EXPECT_EQ(report.units, 3);
  EXPECT_EQ(report.faults, "A.pas line 7: end without a block under {no conditions}\n");
  // C.pas lacks its body in the source as well, so it goes to unread rather than to faults.
  EXPECT_EQ(report.unread, "C.pas line 3: procedure P has no body under {no conditions}\n");
}

}  // namespace
}  // namespace vexa::pascal_check
