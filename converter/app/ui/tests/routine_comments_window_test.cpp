// The routine-commenting box, which only the window sets (no batch, settings
// or exchange key holds it): clicked on its tab as a user does, then a
// project converted with the Convert button.
#include <QCheckBox>
#include <QPushButton>

#include "vexa/engine/routine_comments.h"
#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// A form unit whose implementation keeps old code in a brace comment between
// two routines: its end lines are comment, so each routine's comment closes
// before its own last end line and the old code stays as it was.
TEST_F(ViewTest, CommentedRoutinesLeaveOldCodeInCommentsAlone) {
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
  OpenToConvert();

  ShowControl("cbComment_Remark");
  ClickButton(Widget<QCheckBox>("cbComment_Remark"));
  ASSERT_TRUE(Controls().Checked("cbComment_Remark"));
  ShowPage("Convert");
  Controls().SetText("ediDestDir", dir / "out");
  desktop.ScriptFolder(source);
  QTest::mouseClick(Widget<QPushButton>("SpeedButton1"), Qt::LeftButton);
  QTest::mouseClick(Widget<QPushButton>("btnConvertFM"), Qt::LeftButton);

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

}  // namespace
}  // namespace vexa::app::gui
