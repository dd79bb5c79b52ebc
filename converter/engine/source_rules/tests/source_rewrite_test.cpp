// The source rewrite rules: each kind of rule, the table's self-check, and realistic units through the file step.
#include "vexa/engine/source_rewrite.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "vexa/engine/rule_tables.h"
#include "vexa/engine/testing/fake_services.h"
#include "vexa/rtl/clock.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/temp_dir.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"
#include "vexa/ui/option_controls.h"

namespace vexa::engine {
namespace {

using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

const std::string kFixtures = std::string(VEXA_SOURCE_DIR) + "/converter/engine/source_rules/tests/fixtures/";

using Harness = fakes::FakeServices;

// One case per rule kind and per behaviour that matters, on both languages.
TEST(SourceRewriteLine, RewritesEachKindOfRule) {
  struct Case {
    const char* language;
    bool dpf;
    const char* before;
    const char* after;
  };
  // clang-format off
  const Case cases[] = {
      // is: whole trimmed line, ignoring case; the result has no indentation.
      {"D", false, "    Screen.Cursor := crHourGlass;", "Screen_Cursor_crHourGlass;"},
      {"D", false, "  screen.cursor := CRDEFAULT;", "Screen_Cursor_crDefault;"},
      {"D", false, "Screen.Cursor := crHourGlass; // wait", "Screen.Cursor := crHourGlass; // wait"},
      {"D", false, "Application.BringToFront;", "//*** Application.BringToFront;"},
      {"D", false, "  Beep;", "System.SysUtils.Beep;"},
      {"C", false, "Application->BringToFront();", "//*** Application->BringToFront();"},
      // starts with: the trimmed line starts with the probe; every occurrence
      // is replaced and the indentation stays.
      {"D", false, "  findnext(SR);", "  System.SysUtils.FindNext(SR);"},
      {"D", false, "if FindFirst(Path, faAnyFile, SR) = 0 then", "if FindFirst(Path, faAnyFile, SR) = 0 then"},
      {"D", false, "SysUtils.FindClose(sr);", "System.SysUtils.FindClose(sr);"},
      {"C", false, "FindClose(sr);", "System::Sysutils::FindClose(sr);"},
      {"D", false, "DeleteFile(f);", "System.SysUtils.DeleteFile(f);"},
      // contains, with a replaced text other than the probe.
      {"D", false, "if not DeleteFile(f) then", "if not System.SysUtils.DeleteFile(f) then"},
      {"D", false, "ShowMessage(IntToStr(Screen.MonitorCount));", "ShowMessage(IntToStr(Screen_MonitorCount));"},
      {"D", false, "if Screen.MonitorCount > 1 then", "if Screen.MonitorCount > 1 then"},
      // Caption, Checked, Top, Left with their suffixes.
      {"D", false, "Label1.Caption := 'Hi';", "Label1.Text  := 'Hi';"},
      {"C", false, "Label1->Caption = Label1->Caption + s;", "Label1->Text  = Label1->Text  + s;"},
      {"D", false, "Edit1.Left := Edit2.Left+8;", "Edit1.Position.X := Edit2.Position.X+8;"},
      {"C", false, "Button1->Top = 10;", "Button1->Position->Y = 10;"},
      {"D", false, "CheckBox1.Checked := True;", "CheckBox1.IsChecked  := True;"},
      {"D", true, "CheckBox1.Checked := True;", "CheckBox1.Checked := True;"},
      {"C", true, "CheckBox1->Checked = true;", "CheckBox1->Checked = true;"},
      // Several rules on one line, each seeing the result of the one before.
      {"D", false, "Label1.Caption := IntToStr(Screen.Width);", "Label1.Text  := FloatToStr(Screen_Width);"},
      {"D", false, "Application.MessageBox('Text', 'Title', MB_ICONERROR+MB_OK);",
       "Application_MessageBox('Text', 'Title', TMsgDlgType.mtError,[TMsgDlgBtn.mbOK]);"},
      {"D", false, "Application.MessageBox('Text', 'Title', MB_ICONERROR);",
       "Application_MessageBox('Text', 'Title', TMsgDlgType.mtError);"},
      {"D", false, "if MessageDlg('Sure?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then",
       "if MessageDlg('Sure?', TMsgDlgType.mtConfirmation, [TMsgDlgBtn.mbYes, TMsgDlgBtn.mbNo], 0) = mrYes then"},
      {"D", false, "Font.Style := [fsBold];", "Font.Style := [TFontStyle.fsBold];"},
      {"D", false, "if Key = VK_RETURN then", "if Key = vkReturn then"},
      {"D", false, "x := VK_F12;", "x := vkF12;"},
      {"C", false, "if (Key == VK_F24 || Key == VK_LSHIFT) return;", "if (Key == vkF24 || Key == vkLShift) return;"},
      // contains; mark: the line is disabled as it stands.
      {"D", false, "  TStyleManager.SetStyle('Glow');", "//***   TStyleManager.SetStyle('Glow');"},
      {"C", false, "TStyleManager->SetStyle(L\"Glow\");", "//*** TStyleManager->SetStyle(L\"Glow\");"},
      // A rule of the other language leaves the line alone.
      {"C", false, "Label1.Caption := 'Hi';", "Label1.Caption := 'Hi';"},
      {"D", false, "Button1->Top = 10;", "Button1->Top = 10;"},
      {"C", false, "Application.BringToFront;", "Application.BringToFront;"},
      // A name that already carries the qualifier a rule adds is not
      // qualified twice.
      {"D", false, "t := System.SysUtils.Time;", "t := System.SysUtils.Time;"},
      {"D", false, "s := SysUtils.TimeToStr(Now);", "s := System.SysUtils.TimeToStr(Now);"},
      {"D", false, "if DeleteFile(a) or System.SysUtils.DeleteFile(b) then",
       "if System.SysUtils.DeleteFile(a) or System.SysUtils.DeleteFile(b) then"},
      {"D", false, "MessageDlg(s, TMsgDlgType.mtError, [TMsgDlgBtn.mbOK], 0);",
       "MessageDlg(s, TMsgDlgType.mtError, [TMsgDlgBtn.mbOK], 0);"},
      // C++ output uses "::" for scopes and calls the library routines with "()".
      {"C", false, "Screen->Cursor = crHourGlass;", "Screen_Cursor_crHourGlass();"},
      {"C", false, "ShowMessage(IntToStr(Screen->Width));", "ShowMessage(FloatToStr(Screen_Width()));"},
      {"C", false, "Dir = ExtractFilePath(Application->ExeName);", "Dir = ExtractFilePath(Application_ExeName());"},
      {"C", false, "n = IntToStr(Screen->MonitorCount);", "n = IntToStr(Screen_MonitorCount());"},
      {"C", false, "Application->MessageBox(L\"Text\", L\"Title\", MB_ICONERROR);",
       "Application_MessageBox(L\"Text\", L\"Title\", TMsgDlgType::mtError);"},
      {"C", false, "Application->MessageBox(m.c_str(), t.c_str(), MB_YESNO | MB_ICONQUESTION);",
       "Application_MessageBox(m.c_str(), t.c_str(),  TMsgDlgType::mtConfirmation ,TMsgDlgButtons() << "
       "TMsgDlgBtn::mbYes<< TMsgDlgBtn::mbNo );"},
      // Every button of a set gets its scope, whatever stands around it; a
      // scoped name and a longer name stay as they are.
      {"C", false, "MessageDlg(s, mtConfirmation, TMsgDlgButtons() << mbYes << mbNo, 0);",
       "MessageDlg(s, mtConfirmation, TMsgDlgButtons() << TMsgDlgBtn::mbYes << TMsgDlgBtn::mbNo, 0);"},
      {"C", false, "b = TMsgDlgButtons()<<mbOK<<mbCancel;",
       "b = TMsgDlgButtons()<<TMsgDlgBtn::mbOK<<TMsgDlgBtn::mbCancel;"},
      {"C", false, "b = TMsgDlgButtons() << TMsgDlgBtn::mbYes << mbNo << mbNoToAll;",
       "b = TMsgDlgButtons() << TMsgDlgBtn::mbYes << TMsgDlgBtn::mbNo << mbNoToAll;"},
      {"D", false, "if MessageDlg(s, mtWarning, [mbOK, mbCancel], 0) = mrOk then",
       "if MessageDlg(s, TMsgDlgType.mtWarning, [TMsgDlgBtn.mbOk, TMsgDlgBtn.mbCancel], 0) = mrOk then"},
      {"D", false, "Ask([mbNo,mbYes, mbCancel]); Ask([mbNo]);",
       "Ask([TMsgDlgBtn.mbNo,TMsgDlgBtn.mbYes, TMsgDlgBtn.mbCancel]); Ask([TMsgDlgBtn.mbNo]);"},
      {"D", false, "Buttons := [mbYesToAll, mbNoToAll] + Dlg.mbYes;",
       "Buttons := [mbYesToAll, mbNoToAll] + Dlg.mbYes;"},
      {"C", false, "x = MB_ICONWARNING << MB_OK;", "x = TMsgDlgType::mtWarning ,<< TMsgDlgBtn::mbOK;"},
      // Lines no rule touches.
      {"D", false, "   ", "   "},
      {"D", false, "procedure TForm1.FormCreate(Sender: TObject);", "procedure TForm1.FormCreate(Sender: TObject);"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Harness h;
    h.context.K_VEXA_IDE_OUTPUT_DPF_ANDROID = c.dpf;
    EXPECT_EQ(Src_UpdateSourceLine(h.services, c.language, c.before, "u.pas"), c.after)
        << c.language << ": " << c.before;
    const std::vector<std::string> expectedLog =
        std::string(c.before) == c.after
            ? std::vector<std::string>{}
            : std::vector<std::string>{"     Code updated : " + std::string(c.before) + " > " + c.after};
    EXPECT_EQ(h.log.lines(), expectedLog) << c.before;
  }
}

TEST(SourceRewriteLine, EitherDpfFlagGatesTheCheckedRules) {
  Harness h;
  h.context.K_VEXA_IDE_OUTPUT_DPF_IOS = true;
  EXPECT_EQ(Src_UpdateSourceLine(h.services, "D", "if CheckBox1.Checked then", "u.pas"), "if CheckBox1.Checked then");
  // Only the Checked rules are gated.
  EXPECT_EQ(Src_UpdateSourceLine(h.services, "D", "Label1.Caption := s;", "u.pas"), "Label1.Text  := s;");
}

// Guards the transcription of the table: order and numbering, probes a
// test can match, and C++ output without Delphi scopes.
TEST(SourceRewriteTable, IsCompleteOrderedAndMatchable) {
  const auto rules = SourceRewriteRules();
  std::map<int, std::set<RuleUnit>> units;
  int previous = 0;
  for (const SourceRule& r : rules) {
    EXPECT_GE(r.no, previous) << r.no;
    previous = r.no;
    EXPECT_TRUE(units[r.no].insert(r.unit).second) << "rule " << r.no << " repeated for one language";
    if (r.test == RuleTest::Contains || r.test == RuleTest::Mark || r.test == RuleTest::Word) {
      EXPECT_EQ(rtl::UpperAscii(r.probe), r.probe) << "rule " << r.no << " can never match";
    }
    if (!r.replaced.empty()) {
      const std::string replaced = rtl::UpperAscii(r.replaced);
      EXPECT_TRUE(replaced.find(r.probe) != std::string::npos ||
                  std::string(r.probe).find(replaced) != std::string::npos)
          << "rule " << r.no;
    }
  }
  // Each button name is one word rule per language; the numbers between
  // them are not used.
  const std::set<int> unused = {124, 127, 128, 130, 135};
  ASSERT_EQ(units.size(), 217u - unused.size());
  EXPECT_EQ(units.begin()->first, 1);
  EXPECT_EQ(units.rbegin()->first, 217);
  for (int no : unused) EXPECT_EQ(units.count(no), 0u) << no;
  for (const auto& [no, set] : units) {
    if (set.size() > 1) {
      EXPECT_EQ(set, (std::set<RuleUnit>{RuleUnit::D, RuleUnit::C})) << "rule " << no;
    }
  }

  for (const SourceRule& r : rules) {
    if (r.unit != RuleUnit::C) continue;
    const std::string out(r.replacement);
    for (const char* delphiScope : {"TMsgDlgBtn.", "TMsgDlgType.", "TFontStyle.", "System.SysUtils"})
      EXPECT_EQ(out.find(delphiScope), std::string::npos) << "rule " << r.no;
    for (const char* routine : {"Screen_Cursor_crHourGlass", "Screen_Cursor_crDefault", "Screen_MonitorCount",
                                "Application_ExeName", "Screen_Width", "Screen_Height"}) {
      const auto p = out.find(routine);
      if (p != std::string::npos) {
        EXPECT_EQ(out.substr(p + std::string(routine).size(), 2), "()") << "rule " << r.no;
      }
    }
  }
}

// A realistic unit in each language against its reviewed result: changed
// lines, disabled lines, and every other line byte for byte, CR LF after
// each. The log holds one line per changed line, in order.
TEST(SourceRewriteFile, RewritesRealisticUnits) {
  for (const auto& [language, name] : {std::pair{"D", "Main.pas"}, std::pair{"C", "Main.cpp"}}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string unit = dir / name;
    const std::string input = ReadFile(kFixtures + "update_source/" + name);
    const std::string expectedName = std::string(name).insert(4, ".expected");
    const auto expected = rtl::SplitLines(ReadFile(kFixtures + "update_source/" + expectedName));
    WriteFile(unit, input);

    Harness h;
    Src_UpdateSourceFile(h.services, language, unit);

    EXPECT_EQ(ReadFile(unit), rtl::JoinLines(expected));
    const auto before = rtl::SplitLines(input);
    ASSERT_EQ(before.size(), expected.size());
    std::vector<std::string> expectedLog;
    for (std::size_t i = 0; i < before.size(); ++i)
      if (before[i] != expected[i]) expectedLog.push_back("     Code updated : " + before[i] + " > " + expected[i]);
    EXPECT_EQ(h.log.lines(), expectedLog);
  }
}

TEST(SourceRewriteFile, AlwaysRewritesAndLeavesMissingUnitsAlone) {
  TempDir dir;
  Harness h;
  // No rule matches; LF ends and a Latin-1 byte: rewritten with CR LF, the
  // bytes of each line as they were, empty lines in place.
  const std::string unit = dir / "Plain.pas";
  WriteFile(unit, "unit Plain;\n\n// caf\xe9\n\nend.");
  Src_UpdateSourceFile(h.services, "D", unit);
  EXPECT_EQ(ReadFile(unit), "unit Plain;\r\n\r\n// caf\xe9\r\n\r\nend.\r\n");
  EXPECT_TRUE(h.log.lines().empty());

  const std::string missing = dir / "Missing.pas";
  Src_UpdateSourceFile(h.services, "D", missing);
  EXPECT_FALSE(Exists(missing));
}

}  // namespace
}  // namespace vexa::engine
