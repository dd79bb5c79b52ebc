// Shared pieces of the pass, command and batch tests: a window with its
// recording services, a small VCL project folder and a unit converter that
// records the units it is given.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vexa/app/folder_pass.h"
#include "vexa/app/main_window.h"
#include "vexa/rtl/clock.h"
#include "vexa/rtl/paths.h"
#include "vexa/testing/scoped_env.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app::pass_test {

using vexa::testing::ReadFile;
using vexa::testing::ScopedEnv;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

// Every entry of a folder, sub-folders marked with a trailing "/", with the
// bytes of each file: a picture of the folder to compare before and after.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string rel = std::filesystem::relative(e.path(), folder).string();
    if (e.is_symlink())
      out[rel] = "-> " + std::filesystem::read_symlink(e.path()).string();
    else if (e.is_directory())
      out[rel + "/"] = "";
    else if (e.is_regular_file())
      out[rel] = ReadFile(e.path().string());
    else
      out[rel] = "(special)";
  }
  return out;
}

// The names at the top level of a folder, sorted; folders end with "/".
inline std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

struct Call {
  std::string input;
  bool sourceOnly;
  bool operator==(const Call&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << "{" << c.input << ", " << (c.sourceOnly ? "source only" : "form") << "}";
}

// Records the units and writes what a conversion would leave in the
// destination: the form as ".fmx" with its unit, a lone unit as it is.
struct FakeConverter {
  std::vector<Call> calls;
  std::string throwAt;  // a file name: converting it raises

  ConvertFileFn Fn(ui::OptionControls& controls) {
    return [this, &controls](const std::string& input, bool sourceOnly) {
      calls.push_back({input, sourceOnly});
      const std::string name = rtl::ExtractFileName(input);
      if (name == throwAt) throw std::runtime_error("unit steps failed on " + name);
      const std::string dest = rtl::IncludeTrailingSeparator(rtl::NormalizePath(controls.Text("ediDestDir")));
      std::filesystem::create_directories(dest);
      if (sourceOnly) {
        rtl::CopyFileOverwrite(input, dest + name);
      } else {
        WriteFile(dest + rtl::ChangeFileExt(name, ".fmx"), "object F: TForm\r\nend\r\n");
        const std::string unit = rtl::ChangeFileExt(input, ".pas");
        if (auto found = rtl::FindFileIgnoreCase(unit))
          rtl::CopyFileOverwrite(*found, dest + rtl::ExtractFileName(*found));
      }
    };
  }
};

constexpr const char* kDpr =
    "program Project1;\r\n\r\nuses\r\n  Vcl.Forms,\r\n  Main in 'Main.pas' {frmMain};\r\n\r\n{$R *.res}\r\n\r\n"
    "begin\r\n  Application.Initialize;\r\n  Application.CreateForm(TfrmMain, frmMain);\r\n  Application.Run;\r\n"
    "end.\r\n";

// A project folder with forms of each kind, a form whose extension is upper
// case, a lone unit, a C++ unit, project files, IDE leftovers, other files,
// a sub-folder, a link and a pipe.
inline void WriteProject(const std::string& s) {
  WriteFile(s + "Main.dfm", "object frmMain: TfrmMain\r\n  Caption = 'Main'\r\nend\r\n");
  WriteFile(s + "Main.pas", "unit Main;\r\ninterface\r\nimplementation\r\nend.\r\n");
  WriteFile(s + "Other.xfm", "object frmOther: TfrmOther\r\nend\r\n");
  WriteFile(s + "Other.pas", "unit Other;\r\ninterface\r\nimplementation\r\nend.\r\n");
  WriteFile(s + "Unit1.DFM", "object Form1: TForm1\r\nend\r\n");
  WriteFile(s + "Unit1.pas", "unit Unit1;\r\ninterface\r\nimplementation\r\nend.\r\n");
  WriteFile(s + "Lone.pas", "unit Lone;\r\ninterface\r\nimplementation\r\nend.\r\n");
  WriteFile(s + "Util.cpp", "#include <vcl.h>\r\n#pragma hdrstop\r\n");
  WriteFile(s + "Project1.dpr", kDpr);
  WriteFile(s + "Project1.dproj", "<Project>\r\n</Project>\r\n");
  WriteFile(s + "Project1.cbproj", "<Project>\r\n</Project>\r\n");
  WriteFile(s + "Project1.~DSK", "desktop");
  WriteFile(s + "Project1.dsk", "desktop");
  WriteFile(s + "Project1.identcache", "cache");
  WriteFile(s + "Project1.stat", "stat");
  WriteFile(s + "Main.dcu", "compiled");
  WriteFile(s + "pic.png", "\x89PNG");
  WriteFile(s + "notes.txt", "notes");
  WriteFile(s + "sub/inner.txt", "inner");
  std::filesystem::create_symlink(s + "sub/inner.txt", s + "link.txt");
  ::mkfifo((s + "pipe.txt").c_str(), 0600);
}

// The window with recording services and a clock that moves only by the
// pauses; its program folder holds the library-unit texts.
struct Window {
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  RecordingDesktopServices desktop;
  rtl::ManualClock clock;
  std::unique_ptr<TfrmVexaMain> w;
  explicit Window(std::vector<std::string> commandLine = {}, bool watched = true) {
    w = std::make_unique<TfrmVexaMain>(WindowEnvironment{.messages = messages,
                                                         .pump = pump,
                                                         .desktop = desktop,
                                                         .clock = clock,
                                                         .programFolder = VEXA_BIN_DIR,
                                                         .commandLine = std::move(commandLine),
                                                         .watched = watched});
  }
  ui::OptionControls& c() { return w->Controls(); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages.shown) out.push_back(m.text);
    return out;
  }
};

// A window after its start-up (no service, no batch), with its settings
// and rule database in a temporary folder and one row of rule data, so that
// the Convert command runs.
struct StartedWindow {
  TempDir home;
  ScopedEnv config{"XDG_CONFIG_HOME", home / "cfg"};
  ScopedEnv database{"VEXA_DB_DIR", home / "db"};
  Window win;
  explicit StartedWindow(std::vector<std::string> commandLine = {}, bool ruleData = true)
      : win(std::move(commandLine)) {
    win.w->FormCreate();
    if (ruleData) {
      db::Table& t = win.w->Database()->ClearPro();
      t.Append();
      t.SetInt("ID", 1);
      t.SetBool("ACTIVE", true);
      t.SetString("CLASS", "TButton");
      t.SetString("PROPERTY", "Ctl3D");
      t.Post();
    }
    win.messages.shown.clear();
  }
};

}  // namespace vexa::app::pass_test
