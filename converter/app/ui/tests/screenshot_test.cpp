// Renders every page and tab of the window to PNG files in the build folder
// (test artifacts for a look by eye; never compared, never committed).
#include <QDir>
#include <QImage>
#include <QTabWidget>

#include "vexa/app/window_controls.h"
#include "vexa/db/rule_database.h"
#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

QString FileName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  return QString::fromStdString(name) + QStringLiteral(".png");
}

TEST_F(ViewTest, EveryPageRendersToAPicture) {
  const std::string source = dir / "src";
  testing::WriteFile(source + "/Main.pas", std::string(40000, 'p'));
  Open();
  Controls().SetText("ediDir_Partenza", source);
  Controls().SetText("ediDestDir", dir / "out");
  window->SetChartBar(kChartFireMonkeyBar, 52);
  Controls().SetCaption("lblTwitterTitle", "News");
  Controls().SetVisible("lblTwitterTitle", true);
  Controls().SetCaption("lblTwitter1", "[1] A new rule set is available");
  Controls().SetText("MemoFinalLog", "Conversion of Main.pas\r\nDone.");
  for (bool active : {true, false}) {
    db::Table& t = window->Database()->Components();
    t.Append();
    t.SetString("NAME_VCL_COMPONENT", active ? "TButton" : "TBitBtn");
    t.SetString("NAME_FIREMONKEY_COMPONENT", "TButton");
    t.SetBool("ACTIVE", active);
    t.Post();
  }

  const QDir out(QStringLiteral(VEXA_UI_ARTIFACTS));
  ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
  auto shoot = [&](const std::string& name) {
    QApplication::processEvents();
    const QImage image = view->grab().toImage();
    EXPECT_EQ(image.size(), QSize(kWindowWidth, kWindowHeight)) << name;
    EXPECT_TRUE(image.save(out.filePath(FileName(name)))) << name;
  };

  for (const PageEntry& page : Pages()) {
    if (page.name.empty()) continue;
    ShowPage(std::string(page.caption).c_str());
    if (page.caption == "Options") {
      for (const std::string& tab : OptionTabs()) {
        Controls().SetText("pcOpzioni", tab);
        shoot("page-Options-" + tab);
      }
    } else if (page.caption == "Custom Conversion") {
      for (int i = 0; i < view->CustomTabs()->count(); ++i) {
        view->CustomTabs()->setCurrentIndex(i);
        shoot("page-Custom-" + view->CustomTabs()->tabText(i).toStdString());
      }
    } else {
      shoot("page-" + std::string(page.caption));
    }
  }
}

}  // namespace
}  // namespace vexa::app::gui
