// The routine-commenting box, which only the window sets (no batch, settings
// or exchange key holds it): clicked on its tab as a user does, then a
// project converted with the Convert button.
#include <QCheckBox>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "vexa/engine/routine_comments.h"
#include "vexa/engine/testing/pascal_structure.h"
#include "vexa/engine/testing/unit_structure.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/shared_data.h"
#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

using testing::ReadFile;
using testing::WriteFile;

const std::string kShapes = std::string(VEXA_SOURCE_DIR) + "/converter/app/ui/tests/fixtures/routine_shapes/";

class RoutineCommentsTest : public ViewTest {
 protected:
  // Ticks the box on its tab and converts the project folder into dir/out
  // with the Convert button.
  void ConvertWithRoutinesCommented(const std::string& source) {
    OpenToConvert();
    ShowControl("cbComment_Remark");
    ClickButton(Widget<QCheckBox>("cbComment_Remark"));
    ASSERT_TRUE(Controls().Checked("cbComment_Remark"));
    ShowPage("Convert");
    Controls().SetText("ediDestDir", dir / "out");
    desktop.ScriptFolder(source);
    QTest::mouseClick(Widget<QPushButton>("SpeedButton1"), Qt::LeftButton);
    QTest::mouseClick(Widget<QPushButton>("btnConvertFM"), Qt::LeftButton);
  }

  // What the conversion log of dir/out says of the routines.
  struct Logged {
    int counted = 0;                                     // "Add Comments ..." lines
    std::map<std::string, std::set<std::string>> named;  // unit file name -> routines left as they were
    std::set<std::string> left;                          // "unit: routine: reason"
    std::set<std::string> Named(const std::string& unit) const {
      const auto it = named.find(unit);
      return it == named.end() ? std::set<std::string>{} : it->second;
    }
  };
  Logged ReadLog() {
    const std::string prefix = "     Routine left as it was : ";
    Logged logged;
    for (const std::string& line : rtl::SplitLines(ReadFile(dir / "out/VEXA_log.txt"))) {
      logged.counted += line.starts_with("     Add Comments on procedure or function, n. : ");
      if (!line.starts_with(prefix)) continue;
      const std::size_t open = line.find(" (", prefix.size());
      const std::size_t colon = line.find(": ", open);
      EXPECT_TRUE(open != std::string::npos && colon != std::string::npos && line.ends_with(")")) << line;
      if (colon == std::string::npos) continue;
      const std::string routine = line.substr(prefix.size(), open - prefix.size());
      const std::filesystem::path unit = line.substr(open + 2, colon - open - 2);
      const std::string reason = line.substr(colon + 2, line.size() - colon - 3);
      EXPECT_EQ(unit.parent_path(), std::filesystem::path(dir / "out")) << line;
      // The routine named is one of the unit's headings.
      const auto lines = rtl::SplitLines(ReadFile(unit.string()));
      EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& l) {
        return rtl::TrimView(l).starts_with(routine);
      })) << line;
      logged.named[unit.filename().string()].insert(routine);
      logged.left.insert(unit.filename().string() + ": " + routine + ": " + reason);
    }
    return logged;
  }
};

// A form unit whose implementation keeps old code in a brace comment between
// two routines: its end lines are comment, so each routine's comment closes
// before its own last end line and the old code stays as it was.
TEST_F(RoutineCommentsTest, CommentedRoutinesLeaveOldCodeInCommentsAlone) {
  const std::string source = dir / "proj/";
  WriteFile(source + "Main.dfm",
            "object frmMain: TfrmMain\r\n  Caption = 'Main'\r\n  OnCreate = FormCreate\r\nend\r\n");
  const std::string implementation =
      "implementation\r\n\r\n{$R *.dfm}\r\n\r\n"
      "procedure TfrmMain.FormCreate(Sender: TObject);\r\nbegin\r\n  Caption := 'Ready';\r\nend;\r\n\r\n"
      "{\r\n  if OldMode then\r\n  begin\r\n    Caption := 'Old';\r\n  end;\r\n}\r\n\r\n"
      "procedure TfrmMain.Reset;\r\nbegin\r\n  Caption := '';\r\nend;\r\n\r\nend.\r\n";
  WriteFile(source + "Main.pas",
            "unit Main;\r\n\r\ninterface\r\n\r\nuses\r\n  Classes, Forms;\r\n\r\ntype\r\n"
            "  TfrmMain = class(TForm)\r\n    procedure FormCreate(Sender: TObject);\r\n  public\r\n"
            "    procedure Reset;\r\n  end;\r\n\r\nvar\r\n  frmMain: TfrmMain;\r\n\r\n" +
                implementation);
  ConvertWithRoutinesCommented(source);

  const std::string unit = ReadFile(dir / "out/Main.pas");
  const std::string open = "\r\n" + std::string(engine::kRemarkBegin) + "\r\n";
  const std::string close = "\r\n" + std::string(engine::kRemarkEnd) + "\r\n";
  const std::string expected =
      "procedure TfrmMain.FormCreate(Sender: TObject);\r\nbegin" + open + "  Caption := 'Ready';" + close +
      "end;\r\n\r\n{\r\n  if OldMode then\r\n  begin\r\n    Caption := 'Old';\r\n  end;\r\n}\r\n\r\n"
      "procedure TfrmMain.Reset;\r\nbegin" +
      open + "  Caption := '';" + close + "end;\r\n\r\nend.\r\n";
  EXPECT_TRUE(unit.ends_with(expected)) << unit;
  EXPECT_NE(ReadFile(dir / "out/VEXA_log.txt").find("Add Comments on procedure or function, n. : 2"),
            std::string::npos);
}

// A form unit and a lone unit holding the bodies real code writes: last ends
// with a remark or a blank before the semicolon, a nested routine with a
// compound statement and the outer body's begin with a remark, anonymous
// methods, an assembler body, bodies in conditional branches, a class method
// and a destructor; and three bodies one block comment cannot enclose. Each
// converted unit is well formed for every choice of its conditions, every
// body that still holds code is named in the log with its unit and the
// reason.
TEST_F(RoutineCommentsTest, ConvertedUnitsStayValidPascal) {
  const std::string source = dir / "proj/";
  std::filesystem::create_directories(source);
  for (const char* name : {"Shapes.dfm", "Shapes.pas", "Helpers.pas"})
    std::filesystem::copy_file(kShapes + name, source + name);

  ConvertWithRoutinesCommented(source);

  const Logged logged = ReadLog();
  EXPECT_EQ(logged.counted, 2);
  EXPECT_EQ(logged.left,
            (std::set<std::string>{
                "Helpers.pas: procedure Versioned: its begin and its end lie in different conditional branches",
                "Shapes.pas: function TfrmShapes.Ready: its last end shares a line with code",
                "Shapes.pas: procedure TfrmShapes.Tidy: its body holds \"*)\""}));

  for (const char* name : {"Shapes.pas", "Helpers.pas"}) {
    SCOPED_TRACE(name);
    const std::string converted = ReadFile(dir / ("out/" + std::string(name)));
    EXPECT_EQ(pascal_check::ConvertedUnitFaults(name, ReadFile(source + name), converted), "");
    EXPECT_EQ(engine::testing::RoutinesWithCode(rtl::SplitLines(converted)), logged.Named(name));
  }

  const std::string open = "\r\n" + std::string(engine::kRemarkBegin) + "\r\n";
  const std::string close = "\r\n" + std::string(engine::kRemarkEnd) + "\r\n";
  const std::string lastSub = "\r\n" + std::string(engine::kRemarkEndLastSub) + "\r\n";
  const std::string shapes = ReadFile(dir / "out/Shapes.pas");
  EXPECT_NE(shapes.find("  end;" + close + "end; // btnRunClick\r\n"), std::string::npos) << shapes;
  EXPECT_NE(shapes.find("    end;" + lastSub + "  end;\r\n\r\nbegin // body" + open + "  Reset;"), std::string::npos)
      << shapes;
  EXPECT_NE(shapes.find("class function TfrmShapes.Make(AOwner: TComponent): TfrmShapes;\r\nbegin\r\n  Result"),
            std::string::npos)
      << shapes;
  const std::string helpers = ReadFile(dir / "out/Helpers.pas");
  EXPECT_NE(helpers.find("  Result := F(A);" + close + "end; {Twice}"), std::string::npos) << helpers;
  EXPECT_NE(helpers.find("asm\r\n  ADD EAX, EDX\r\nend;"), std::string::npos) << helpers;
  EXPECT_NE(helpers.find("{$ELSE}\r\nbegin" + open + "  Writeln('elsewhere');" + close + "end;\r\n{$ENDIF}"),
            std::string::npos)
      << helpers;
}

// A real application by others converted with the box ticked: every unit
// keeps its blocks and conditional directives wherever its source has them,
// every body that still holds code is named in the log, and the sources are
// left as they were.
TEST_F(RoutineCommentsTest, ARealProjectStaysValidPascal) {
  const std::string corpus = vexa::testing::SharedPath("corpus/heidisql/");
  VEXA_REQUIRE_SHARED(corpus);
  std::map<std::string, std::string> sources;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    if (entry.path().extension() == ".pas") sources[entry.path().filename().string()] = ReadFile(entry.path().string());

  ConvertWithRoutinesCommented(corpus);

  const Logged logged = ReadLog();
  EXPECT_GT(logged.counted, 40);
  for (const auto& [name, text] : sources) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(corpus + name), text);
    const auto lines = rtl::SplitLines(ReadFile(dir / ("out/" + name)));
    EXPECT_EQ(engine::testing::RoutinesWithCode(lines), logged.Named(name));
  }
  const pascal_check::FolderReport report = pascal_check::CheckConvertedFolder(corpus, dir / "out");
  EXPECT_GE(report.units, 49);
  EXPECT_EQ(report.unread, "") << "source units the structure check cannot read";
  EXPECT_EQ(report.faults, "");
}

}  // namespace
}  // namespace vexa::app::gui
