// The exchange files from the window: the Qt file dialogs with what they
// offer and what they give back, and the Import and Export buttons of the
// Custom Conversion page reaching the rule tables and their grids.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "vexa/app/exchange_file.h"
#include "vexa/app/ui/qt_services.h"
#include "vexa/app/ui/rule_grid.h"
#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

// What the dialog showed when it opened.
struct Seen {
  QStringList filters;
  QString folder;
  QString name;
  QStringList boxes;  // the texts of boxes it raised
};

// Acts on the dialog as soon as it shows.
void WhenShown(Seen& seen, std::function<void(QFileDialog*)> act) {
  QTimer::singleShot(0, [&seen, act] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen.filters = dialog->nameFilters();
    seen.folder = dialog->directory().absolutePath();
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen.name = edit->text();
    act(dialog);
  });
}

// Types a name and presses the dialog's button; a box it raises is
// answered Yes.
void Choose(Seen& seen, QFileDialog* dialog, const QString& name) {
  dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
  QTimer::singleShot(0, [&seen] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen.boxes << box->text();
      box->button(QMessageBox::Yes)->click();
    }
  });
  QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

TEST(QtFileDialogs, OfferTheFilterNameAndFolderAndGiveTheChoice) {
  testing::TempDir dir;
  testing::WriteFile(dir / "start/old.vexa", "x");
  const std::string start = dir / "start";
  const FileDialogOptions options{"Vexa Custom|*.vexa", "vexa", "Vexa_Custom_Component_Export.vexa", start};
  QtDesktopServices desktop;

  Seen seen;
  WhenShown(seen, [&](QFileDialog* d) { Choose(seen, d, QStringLiteral("mine")); });
  EXPECT_EQ(desktop.SaveFileDialog(options), start + "/mine.vexa") << "the extension added";
  EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Vexa Custom (*.vexa)")});
  EXPECT_EQ(seen.folder.toStdString(), start);
  EXPECT_EQ(seen.name, QStringLiteral("Vexa_Custom_Component_Export.vexa"));
  EXPECT_TRUE(seen.boxes.isEmpty());

  Seen replacing;
  WhenShown(replacing, [&](QFileDialog* d) { Choose(replacing, d, QStringLiteral("old.vexa")); });
  EXPECT_EQ(desktop.SaveFileDialog(options), start + "/old.vexa");
  EXPECT_EQ(replacing.boxes.size(), 1) << "asked before replacing";

  Seen cancelled;
  WhenShown(cancelled, [](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(desktop.SaveFileDialog(options), std::nullopt);

  Seen opening;
  WhenShown(opening, [&](QFileDialog* d) { Choose(opening, d, QStringLiteral("old.vexa")); });
  EXPECT_EQ(desktop.OpenFileDialog(options), start + "/old.vexa");
  EXPECT_EQ(opening.filters, QStringList{QStringLiteral("Vexa Custom (*.vexa)")});
  EXPECT_TRUE(opening.boxes.isEmpty());
}

TEST_F(ViewTest, ExportAndImportButtonsCarryTheRulesThroughAFile) {
  Open();
  InstallExchangeFileHooks(*window);
  ShowPage("Custom Conversion");
  db::Table& components = window->Database()->Components();
  components.Append();
  components.SetString("NAME_VCL_COMPONENT", "TAdvGlowButton");
  components.SetString("NAME_FIREMONKEY_COMPONENT", "TButton");
  components.Post();

  desktop.ScriptFile(dir / "rules.vexa");
  QTest::mouseClick(Widget<QPushButton>("AdvGlowButton3_EXP"), Qt::LeftButton);
  ASSERT_TRUE(testing::Exists(dir / "rules.vexa"));
  EXPECT_EQ(messages.shown.back().text,
            "Exported: 1 classes, 0 properties, 0 obsolete units, 0 user source lines\n\nFile : " + dir / "rules.vexa");

  messages.ScriptAnswer(ui::MessageResult::Yes);
  Controls().Click("Azzeratutteletabelle1");
  RuleGrid* grid = view->Grid(db::TableId::Components);
  ASSERT_EQ(grid->GridModel()->rowCount(), 0);

  desktop.ScriptFile(dir / "rules.vexa");
  QTest::mouseClick(Widget<QPushButton>("AdvGlowButton_IMP_C"), Qt::LeftButton);
  ASSERT_EQ(grid->GridModel()->rowCount(), 1) << "the grid shows what came in";
  const auto& columns = grid->GridModel()->Columns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].field == "NAME_VCL_COMPONENT") {
      EXPECT_EQ(grid->GridModel()->index(0, static_cast<int>(c)).data().toString(), QStringLiteral("TAdvGlowButton"));
    }
  }
  EXPECT_EQ(messages.shown.back().text,
            "Added: 1 classes, ignored: 0\nProperties: 0 added, 0 ignored\nObsolete units: 0 added, 0 ignored\n"
            "User source lines: 0 added, 0 ignored\n\nFile : " +
                dir / "rules.vexa");
}

}  // namespace
}  // namespace vexa::app::gui
