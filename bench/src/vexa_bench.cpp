// vexa-bench: generates a VCL project of N forms with their units in a
// temporary folder and converts it headless through the program's own road:
// the main window's start-up with the embedded rule-data service, a batch
// file with one folder pair, the Convert command and the folder pass.
//
//   vexa-bench [N] [--inherited] [--keep]
//   vexa-bench --batch [N] [--keep]
//
// Prints one line: forms, time per form (the pauses between the phases of
// the pass are skipped, not waited), total time, peak memory. With
// --inherited every form inherits from one base form of the project, as in
// large applications; with --keep the generated project and its conversion
// stay on disk. With --batch the batch file names N folder pairs, each a
// project of one form, and the line gives the time per pair of the whole
// batch: reading the file, checking its pairs, and every pass.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "vexa/app/main_window.h"
#include "vexa/app/program.h"
#include "vexa/rtl/clock.h"
#include "vexa/testing/temp_dir.h"

namespace {

using Steady = std::chrono::steady_clock;

// The clock of the window: real time, except that the pauses (Pausa and the
// service's waits) pass at once and are only counted.
class SkipPauseClock final : public vexa::rtl::Clock {
 public:
  TimePoint Now() override { return TimePoint(Steady::now().time_since_epoch()) + skipped_; }
  void SleepFor(Duration d) override { skipped_ += d; }
  double SkippedSeconds() const { return std::chrono::duration<double>(skipped_).count(); }

 private:
  Duration skipped_{0};
};

std::string Pad3(int i) {
  const std::string digits = std::to_string(i);
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// One form with a varying set of controls: the mix the example project
// uses, more of some controls on some forms.
void WriteForm(const std::string& folder, int i, bool inherited) {
  const std::string n = Pad3(i);
  const std::string cls = "TfrmForm" + n;
  const int edits = 2 + i % 5;
  const int buttons = 1 + i % 3;
  std::string dfm;
  auto line = [&](const std::string& s) { dfm += s + "\r\n"; };
  line((inherited ? "inherited frmForm" : "object frmForm") + n + ": " + cls);
  for (const char* p :
       {"  Left = 0", "  Top = 0", "  ClientHeight = 460", "  ClientWidth = 640", "  Color = clBtnFace",
        "  Font.Charset = DEFAULT_CHARSET", "  Font.Color = clWindowText", "  Font.Height = -11",
        "  Font.Name = 'Tahoma'", "  Font.Style = []", "  OldCreateOrder = False", "  Position = poScreenCenter",
        "  OnCreate = FormCreate", "  PixelsPerInch = 96", "  TextHeight = 13"})
    line(p);
  line("  Caption = 'Form " + n + " '#8211' records'");
  if (i % 4 == 0) line("  Menu = mmMain");
  line("  object pnlTop: TPanel");
  line(
      "    Left = 0\r\n    Top = 0\r\n    Width = 640\r\n    Height = 41\r\n    Align = alTop\r\n"
      "    BevelOuter = bvNone\r\n    ParentBackground = False\r\n    TabOrder = 0");
  line("    object lblTitle: TLabel");
  line(
      "      Left = 8\r\n      Top = 12\r\n      Width = 120\r\n      Height = 13\r\n"
      "      Caption = 'Records of form " +
      n + "'\r\n      Font.Style = [fsBold]\r\n      ParentFont = False");
  line("    end");
  for (int b = 0; b < buttons; ++b) {
    line("    object btnAction" + std::to_string(b) + ": TButton");
    line("      Left = " + std::to_string(400 + b * 80) + "\r\n      Top = 8\r\n      Width = 75\r\n      Height = 25");
    line("      Caption = '&Action " + std::to_string(b) + "'\r\n      TabOrder = " + std::to_string(b));
    line("      OnClick = btnActionClick");
    line("    end");
  }
  line("  end");
  line("  object pgcMain: TPageControl");
  line(
      "    Left = 0\r\n    Top = 41\r\n    Width = 640\r\n    Height = 400\r\n    ActivePage = tsData\r\n"
      "    Align = alClient\r\n    TabOrder = 1");
  line("    object tsData: TTabSheet");
  line("      Caption = '&Data'");
  for (int e = 0; e < edits; ++e) {
    const std::string top = std::to_string(12 + e * 27);
    line("      object lblField" + std::to_string(e) + ": TLabel");
    line("        Left = 12\r\n        Top = " + top + "\r\n        Width = 40\r\n        Height = 13");
    line("        Caption = 'Field " + std::to_string(e) + ":'");
    line("      end");
    line("      object edtField" + std::to_string(e) + ": TEdit");
    line("        Left = 80\r\n        Top = " + top + "\r\n        Width = 177\r\n        Height = 21");
    line("        TabOrder = " + std::to_string(e) + "\r\n        Text = 'value " + std::to_string(e) + "'");
    line("      end");
  }
  line("      object cbxKind: TComboBox");
  line(
      "        Left = 300\r\n        Top = 12\r\n        Width = 145\r\n        Height = 21\r\n"
      "        Style = csDropDownList\r\n        TabOrder = 20");
  line("        Items.Strings = (\r\n          'First'\r\n          'Second'\r\n          'Third')");
  line("      end");
  line("      object grpOptions: TGroupBox");
  line(
      "        Left = 300\r\n        Top = 48\r\n        Width = 185\r\n        Height = 89\r\n"
      "        Caption = ' Options '\r\n        TabOrder = 21");
  line("        object chkActive: TCheckBox");
  line(
      "          Left = 12\r\n          Top = 20\r\n          Width = 97\r\n          Height = 17\r\n"
      "          Caption = 'Active'\r\n          Checked = True\r\n          State = cbChecked\r\n          TabOrder = "
      "0");
  line("        end");
  line("        object rbtFast: TRadioButton");
  line(
      "          Left = 12\r\n          Top = 44\r\n          Width = 97\r\n          Height = 17\r\n"
      "          Caption = 'Fast'\r\n          TabOrder = 1");
  line("        end");
  line("      end");
  line("      object memNotes: TMemo");
  line(
      "        Left = 12\r\n        Top = 200\r\n        Width = 473\r\n        Height = 89\r\n"
      "        ScrollBars = ssVertical\r\n        TabOrder = 22");
  line("        Lines.Strings = (\r\n          'Notes of form " + n + "'\r\n          'second line')");
  line("      end");
  line("    end");
  line("    object tsGrid: TTabSheet");
  line("      Caption = '&Grid'\r\n      ImageIndex = 1");
  if (i % 2 == 0) {
    line("      object grdData: TStringGrid");
    line(
        "        Left = 0\r\n        Top = 0\r\n        Width = 632\r\n        Height = 372\r\n        Align = "
        "alClient\r\n"
        "        ColCount = 4\r\n        DefaultRowHeight = 18\r\n        RowCount = 10\r\n"
        "        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect]\r\n"
        "        TabOrder = 0");
    line("      end");
  } else {
    line("      object lstItems: TListBox");
    line(
        "        Left = 0\r\n        Top = 0\r\n        Width = 632\r\n        Height = 372\r\n        Align = "
        "alClient\r\n"
        "        ItemHeight = 13\r\n        TabOrder = 0");
    line("        Items.Strings = (\r\n          'one'\r\n          'two')");
    line("      end");
  }
  line("    end");
  line("  end");
  line("  object sbMain: TStatusBar");
  line("    Left = 0\r\n    Top = 441\r\n    Width = 640\r\n    Height = 19");
  line(
      "    Panels = <\r\n      item\r\n        Width = 200\r\n      end\r\n      item\r\n        Width = 50\r\n      "
      "end>");
  line("  end");
  if (i % 4 == 0) {
    line("  object mmMain: TMainMenu");
    line("    Left = 560\r\n    Top = 8");
    line("    object miFile: TMenuItem");
    line("      Caption = '&File'");
    line("      object miExit: TMenuItem\r\n        Caption = 'E&xit'\r\n        ShortCut = 32883\r\n      end");
    line("    end");
    line("  end");
  }
  if (i % 3 == 0) {
    line("  object tmrRefresh: TTimer");
    line("    Interval = 5000\r\n    Left = 592\r\n    Top = 8");
    line("  end");
  }
  line("end");
  vexa::testing::WriteFile(folder + "Form" + n + ".dfm", dfm);

  std::string pas;
  auto src = [&](const std::string& s) { pas += s + "\r\n"; };
  src("unit Form" + n + ";");
  src("");
  src("interface");
  src("");
  src("uses");
  src("  Winapi.Windows, System.SysUtils, System.Classes, Vcl.Graphics, Vcl.Controls, Vcl.Forms,");
  src(std::string("  Vcl.Dialogs, Vcl.StdCtrls, Vcl.ExtCtrls, Vcl.ComCtrls, Vcl.Grids, Vcl.Menus") +
      (inherited ? ", Base;" : ";"));
  src("");
  src("type");
  src("  " + cls + (inherited ? " = class(TfrmBase)" : " = class(TForm)"));
  src("    pnlTop: TPanel;");
  src("    lblTitle: TLabel;");
  for (int b = 0; b < buttons; ++b) src("    btnAction" + std::to_string(b) + ": TButton;");
  src("    pgcMain: TPageControl;");
  src("    tsData: TTabSheet;");
  for (int e = 0; e < edits; ++e) {
    src("    lblField" + std::to_string(e) + ": TLabel;");
    src("    edtField" + std::to_string(e) + ": TEdit;");
  }
  src("    cbxKind: TComboBox;\r\n    grpOptions: TGroupBox;\r\n    chkActive: TCheckBox;\r\n    rbtFast: "
      "TRadioButton;");
  src("    memNotes: TMemo;\r\n    tsGrid: TTabSheet;");
  src(i % 2 == 0 ? "    grdData: TStringGrid;" : "    lstItems: TListBox;");
  src("    sbMain: TStatusBar;");
  if (i % 4 == 0) src("    mmMain: TMainMenu;\r\n    miFile: TMenuItem;\r\n    miExit: TMenuItem;");
  if (i % 3 == 0) src("    tmrRefresh: TTimer;");
  src("    procedure FormCreate(Sender: TObject);");
  src("    procedure btnActionClick(Sender: TObject);");
  src("  end;");
  src("");
  src("var");
  src("  frmForm" + n + ": " + cls + ";");
  src("");
  src("implementation");
  src("");
  src("uses Helpers;");
  src("");
  src("{$R *.dfm}");
  src("");
  src("procedure " + cls + ".FormCreate(Sender: TObject);");
  src("begin");
  src("  lblTitle.Caption := 'Form " + n + "';");
  src("  sbMain.Panels[0].Text := Application.Title;");
  src("end;");
  src("");
  src("procedure " + cls + ".btnActionClick(Sender: TObject);");
  src("begin");
  src("  Screen.Cursor := crHourGlass;");
  src("  try");
  src("    if chkActive.Checked then");
  src("      memNotes.Lines.Add(edtField0.Text);");
  src("  finally");
  src("    Screen.Cursor := crDefault;");
  src("  end;");
  src("end;");
  src("");
  src("end.");
  vexa::testing::WriteFile(folder + "Form" + n + ".pas", pas);
}

// The form the others inherit from with --inherited: a panel and a data
// source of its own.
void WriteBaseForm(const std::string& folder) {
  vexa::testing::WriteFile(folder + "Base.dfm",
                           "object frmBase: TfrmBase\r\n  Left = 0\r\n  Top = 0\r\n  ClientHeight = 460\r\n"
                           "  ClientWidth = 640\r\n  object pnlBase: TPanel\r\n    Left = 0\r\n    Top = 0\r\n"
                           "    Width = 640\r\n    Height = 20\r\n    Align = alBottom\r\n    TabOrder = 9\r\n  end\r\n"
                           "  object dsBase: TDataSource\r\n    Left = 520\r\n    Top = 8\r\n  end\r\nend\r\n");
  vexa::testing::WriteFile(folder + "Base.pas",
                           "unit Base;\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms, Vcl.ExtCtrls, Data.DB;\r\n\r\n"
                           "type\r\n  TfrmBase = class(TForm)\r\n    pnlBase: TPanel;\r\n    dsBase: TDataSource;\r\n"
                           "  end;\r\n\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n");
}

void WriteProject(const std::string& folder, int forms, bool inherited, int first = 1) {
  if (inherited) WriteBaseForm(folder);
  for (int i = first; i < first + forms; ++i) WriteForm(folder, i, inherited);
  vexa::testing::WriteFile(
      folder + "Helpers.pas",
      "unit Helpers;\r\n\r\ninterface\r\n\r\nuses System.SysUtils, Vcl.Dialogs;\r\n\r\n"
      "procedure Notify(const AText: string);\r\n\r\nimplementation\r\n\r\n"
      "procedure Notify(const AText: string);\r\nbegin\r\n  ShowMessage(AText);\r\nend;\r\n\r\nend.\r\n");
  std::string dpr = "program BenchApp;\r\n\r\nuses\r\n  Vcl.Forms,\r\n  Helpers in 'Helpers.pas',\r\n";
  for (int i = first; i < first + forms; ++i)
    dpr += "  Form" + Pad3(i) + " in 'Form" + Pad3(i) + ".pas' {frmForm" + Pad3(i) + "}" +
           (i == first + forms - 1 ? ";" : ",") + "\r\n";
  dpr += "\r\n{$R *.res}\r\n\r\nbegin\r\n  Application.Initialize;\r\n";
  for (int i = first; i < first + forms; ++i)
    dpr += "  Application.CreateForm(TfrmForm" + Pad3(i) + ", frmForm" + Pad3(i) + ");\r\n";
  dpr += "  Application.Run;\r\nend.\r\n";
  vexa::testing::WriteFile(folder + "BenchApp.dpr", dpr);
  vexa::testing::WriteFile(folder + "BenchApp.dproj", "<Project>\r\n</Project>\r\n");
  vexa::testing::WriteFile(folder + "readme.txt", "generated by vexa-bench\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  int count = 0;
  bool keep = false;
  bool inherited = false;
  bool batch = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--keep")
      keep = true;
    else if (a == "--inherited")
      inherited = true;
    else if (a == "--batch")
      batch = true;
    else if (std::atoi(a.c_str()) > 0)
      count = std::atoi(a.c_str());
    else
      count = -1;
  }
  if (count < 0 || (batch && (inherited || count > 999))) {
    std::cerr << "usage: vexa-bench [N] [--inherited] [--keep]\n"
                 "       vexa-bench --batch [N] [--keep]   (N pairs, at most 999)\n";
    return 2;
  }
  if (count == 0) count = 50;

  auto dir = std::make_unique<vexa::testing::TempDir>();
  // The folder pairs: one project of N forms, or N projects of one form.
  std::vector<std::pair<std::string, std::string>> pairs;
  if (batch) {
    for (int i = 1; i <= count; ++i) {
      pairs.emplace_back(*dir / ("project-" + Pad3(i) + "/"), *dir / ("project-" + Pad3(i) + "-fmx/"));
      WriteProject(pairs.back().first, 1, false, i);
    }
  } else {
    pairs.emplace_back(*dir / "project/", *dir / "project-fmx/");
    WriteProject(pairs.back().first, count, inherited);
  }
  std::string ini = "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n";
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::string n = Pad3(static_cast<int>(i) + 1);
    ini += "Source_Path_" + n + "=" + pairs[i].first + "\r\nDestination_Path_" + n + "=" + pairs[i].second + "\r\n";
  }
  vexa::testing::WriteFile(*dir / "batch.ini", ini);
  // A private settings folder and rule database; the embedded service.
  ::setenv("XDG_CONFIG_HOME", (*dir / "cfg").c_str(), 1);
  ::setenv("VEXA_DB_DIR", (*dir / "db").c_str(), 1);
  ::unsetenv("VEXA_SERVICE_URL");

  vexa::ui::HeadlessMessageService messages;
  vexa::ui::NullEventPump pump;
  vexa::app::HeadlessDesktopServices desktop;
  SkipPauseClock clock;
  vexa::app::TfrmVexaMain window(vexa::app::WindowEnvironment{.messages = messages,
                                                              .pump = pump,
                                                              .desktop = desktop,
                                                              .clock = clock,
                                                              .commandLine = {"/CONFIG:" + (*dir / "batch.ini")},
                                                              .watched = false});
  vexa::app::InstallProgramHooks(window);

  // Time the Convert command alone (not the start-up around it) or, for a
  // batch, the whole batch: its file, the check of its pairs, every pass.
  Steady::duration measured{};
  double pausesSkipped = 0;
  auto timed = [&](std::function<void()>& hook) {
    hook = [&measured, &pausesSkipped, &clock, inner = hook] {
      const double skippedBefore = clock.SkippedSeconds();
      const auto start = Steady::now();
      inner();
      measured += Steady::now() - start;
      pausesSkipped += clock.SkippedSeconds() - skippedBefore;
    };
  };
  timed(batch ? window.hooks.runConfigBatch : window.hooks.convertProject);
  try {
    window.FormCreate();
  } catch (const vexa::app::ProgramStopped&) {
    std::cerr << "vexa-bench: start-up stopped\n";
    return 2;
  }
  const int units = window.Context().iNumFileElaborati;
  bool logsWritten = true;
  for (const auto& pair : pairs) logsWritten = logsWritten && std::filesystem::exists(pair.second + "VEXA_log.txt");
  window.Close();
  window.FormDestroy();

  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const double seconds = std::chrono::duration<double>(measured).count();
  const bool ok = logsWritten && !messages.raisedProblem();
  if (batch)
    std::printf(
        "vexa-bench: batch of %d pairs of one form converted in %.3f s, %.2f ms per pair (%.2f s of pauses skipped), "
        "peak memory %.1f MB%s\n",
        count, seconds, 1000.0 * seconds / count, pausesSkipped, usage.ru_maxrss / 1024.0,
        ok ? "" : ", WITH PROBLEMS (see the messages above)");
  else
    std::printf(
        "vexa-bench: %d forms (%d units) converted in %.3f s, %.2f ms per form (%.2f s of pauses skipped), "
        "peak memory %.1f MB%s\n",
        count, units, seconds, 1000.0 * seconds / count, pausesSkipped, usage.ru_maxrss / 1024.0,
        ok ? "" : ", WITH PROBLEMS (see the messages above)");
  if (keep) {
    std::printf("vexa-bench: kept %s\n", dir->path().c_str());
    (void)dir.release();  // leak on purpose: the folder stays
  }
  return ok ? 0 : 1;
}
