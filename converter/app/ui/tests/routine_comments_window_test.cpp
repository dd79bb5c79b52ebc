// The routine-commenting box, which only the window sets (no batch, settings
// or exchange key holds it): clicked on its tab as a user does, then a
// project converted with the Convert button.
#include <QCheckBox>
#include <QPushButton>

#include "vexa/engine/routine_comments.h"
#include "vexa/engine/testing/pascal_structure.h"
#include "vexa/testing/shared_data.h"
#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// A form unit whose implementation keeps old code in a brace comment between
// two routines: its end lines are comment, so each routine's comment closes
// before its own last end line and the old code stays as it was.
class RoutineCommentsWindowTest : public ViewTest {
 protected:
  // The box ticked on its tab, the folders chosen and the project converted,
  // as a user does.
  void CommentAndConvert(const std::string& source, const std::string& destination) {
    OpenToConvert();
    ShowControl("cbComment_Remark");
    ClickButton(Widget<QCheckBox>("cbComment_Remark"));
    ASSERT_TRUE(Controls().Checked("cbComment_Remark"));
    ShowPage("Convert");
    Controls().SetText("ediDestDir", destination);
    desktop.ScriptFolder(source);
    QTest::mouseClick(Widget<QPushButton>("SpeedButton1"), Qt::LeftButton);
    QTest::mouseClick(Widget<QPushButton>("btnConvertFM"), Qt::LeftButton);
  }
};

TEST_F(RoutineCommentsWindowTest, CommentedRoutinesLeaveOldCodeInCommentsAlone) {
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
  CommentAndConvert(source, dir / "out");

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

// A real application by others, its routines commented: every converted unit
// keeps its blocks and conditional directives wherever its source has them.
TEST_F(RoutineCommentsWindowTest, CommentedRealUnitsStayWellFormed) {
  const std::string corpus = vexa::testing::SharedPath("corpus/heidisql/");
  VEXA_REQUIRE_SHARED(corpus);
  CommentAndConvert(corpus, dir / "out");

  const std::string log = ReadFile(dir / "out/VEXA_log.txt");
  EXPECT_NE(log.find("\r\nOperation Complete\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Add Comments on procedure or function, n. : "), std::string::npos) << log;
  const pascal_check::FolderReport report = pascal_check::CheckConvertedFolder(corpus, dir / "out");
  EXPECT_GE(report.units, 49);
  EXPECT_EQ(report.unread, "") << "source units the structure check cannot read";
  EXPECT_EQ(report.faults, "");
}

}  // namespace
}  // namespace vexa::app::gui
