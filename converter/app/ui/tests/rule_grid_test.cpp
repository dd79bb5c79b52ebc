// The four grids editing the real rule tables (SQLite in a temporary
// folder): new rows, edits that stay pending until Enter or a row change,
// Enter posting every table, confirmed deletes, copy and paste on the grid
// that has the focus, refused line breaks, and the colours of inactive rows.
#include "vexa/app/ui/rule_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>

#include "vexa/db/rule_database.h"
#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

using db::TableId;

class RuleGrids : public ViewTest {
 protected:
  void SetUp() override {
    Open();
    ShowPage("Custom Conversion");
  }

  db::RuleDatabase& Db() { return *window->Database(); }

  RuleGrid* Show(TableId id) {
    RuleGrid* grid = view->Grid(id);
    view->CustomTabs()->setCurrentIndex(static_cast<int>(id));
    grid->setFocus();
    QApplication::processEvents();
    return grid;
  }

  static int Column(RuleGrid* grid, const char* field) {
    const auto& columns = grid->GridModel()->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].field == field) return static_cast<int>(i);
    ADD_FAILURE() << "no column " << field;
    return -1;
  }

  static QModelIndex Cell(RuleGrid* grid, int row, const char* field) {
    return grid->GridModel()->index(row, Column(grid, field));
  }

  // Types into a cell's editor as a user does and ends with Enter.
  static void TypeAndEnter(RuleGrid* grid, const QModelIndex& cell, const QString& text) {
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }

  void AddComponent(const char* vcl, const char* fmx, bool active = true) {
    db::Table& t = Db().Components();
    t.Append();
    t.SetString("NAME_VCL_COMPONENT", vcl);
    t.SetString("NAME_FIREMONKEY_COMPONENT", fmx);
    t.SetBool("ACTIVE", active);
    t.Post();
  }

  std::vector<std::string> VclComponents() {
    std::vector<std::string> names;
    for (const auto& r : Db().CustomComponentRows()) names.push_back(r.vclComponent);
    return names;
  }
};

TEST_F(RuleGrids, ANewRowTypedAndEnteredIsStoredWithTheDefaults) {
  RuleGrid* grid = Show(TableId::UserSource);
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_EQ(grid->GridModel()->rowCount(), 1);
  EXPECT_TRUE(grid->GridModel()->Inserting());
  EXPECT_EQ(grid->currentIndex().column(), Column(grid, "ORIGINAL_SOURCE_LINE"));
  EXPECT_TRUE(Db().UserSourceRows().empty());

  TypeAndEnter(grid, grid->currentIndex(), QStringLiteral("Application.Run;"));

  const auto rows = Db().UserSourceRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].originalLine, "Application.Run;");
  EXPECT_TRUE(rows[0].active);
  EXPECT_EQ(rows[0].stringOperation, "SR");
  EXPECT_FALSE(grid->GridModel()->Inserting());
  EXPECT_EQ(grid->GridModel()->data(Cell(grid, 0, "ID"), Qt::DisplayRole).toInt(), 1);

  // It is in the file: a new copy of the program finds it.
  ASSERT_TRUE(window->Close());
  auto again = db::RuleDatabase::Open(dir / "db");
  ASSERT_EQ(again->UserSourceRows().size(), 1u);
  EXPECT_EQ(again->UserSourceRows()[0].originalLine, "Application.Run;");
}

TEST_F(RuleGrids, AnUntouchedNewRowIsDroppedWhenLeftOrEscaped) {
  AddComponent("TButton", "TButton");
  RuleGrid* grid = Show(TableId::Components);
  grid->setCurrentIndex(Cell(grid, 0, "NAME_VCL_COMPONENT"));
  QTest::keyClick(grid, Qt::Key_Down);  // past the last row: a new record
  ASSERT_EQ(grid->GridModel()->rowCount(), 2);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(grid->GridModel()->rowCount(), 1);

  QTest::keyClick(grid, Qt::Key_Insert);
  grid->GridModel()->setData(grid->currentIndex(), QStringLiteral("TEdit"), Qt::EditRole);
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_EQ(grid->GridModel()->rowCount(), 1);
  EXPECT_EQ(VclComponents(), std::vector<std::string>{"TButton"});
}

TEST_F(RuleGrids, AnEditStaysPendingUntilEnterOrARowChange) {
  AddComponent("TButton", "TButton");
  AddComponent("TEdit", "TEdit");
  RuleGrid* grid = Show(TableId::Components);
  RuleGridModel* model = grid->GridModel();

  grid->setCurrentIndex(Cell(grid, 0, "NAME_FIREMONKEY_COMPONENT"));
  model->setData(grid->currentIndex(), QStringLiteral("TSpeedButton"), Qt::EditRole);
  EXPECT_EQ(Db().Components().State(), db::TableState::Edit);
  EXPECT_EQ(Db().CustomComponentRows()[0].fmxComponent, "TButton");
  EXPECT_EQ(model->data(grid->currentIndex(), Qt::DisplayRole).toString(), QStringLiteral("TSpeedButton"));
  EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral(">"));

  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(Db().Components().State(), db::TableState::Browse);
  EXPECT_EQ(Db().CustomComponentRows()[0].fmxComponent, "TSpeedButton");

  model->setData(grid->currentIndex(), QStringLiteral("TButton2"), Qt::EditRole);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(Db().Components().State(), db::TableState::Browse);
  EXPECT_EQ(Db().CustomComponentRows()[0].fmxComponent, "TButton2");

  // Unchecking ACTIVE greys the row at once and is stored on Enter.
  const QModelIndex active = Cell(grid, 1, "ACTIVE");
  model->setData(active, Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_TRUE(model->data(Cell(grid, 1, "NAME_VCL_COMPONENT"), RuleGridModel::kInactiveRole).toBool());
  EXPECT_TRUE(Db().CustomComponentRows()[1].active);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_FALSE(Db().CustomComponentRows()[1].active);
}

TEST_F(RuleGrids, EnterInOneGridPostsEveryRuleTableBeingEdited) {
  AddComponent("TButton", "TButton");
  {
    db::Table& t = Db().Properties();
    t.Append();
    t.SetString("NAME_VCL_PROPERTY", "Caption");
    t.Post();
  }
  RuleGrid* properties = Show(TableId::Property);
  properties->GridModel()->setData(Cell(properties, 0, "NAME_FIREMONKEY_PROPERTY"), QStringLiteral("Text"),
                                   Qt::EditRole);
  RuleGrid* units = Show(TableId::OldUses);
  QTest::keyClick(units, Qt::Key_Insert);
  units->GridModel()->setData(units->currentIndex(), QStringLiteral("Vcl.Graphics"), Qt::EditRole);

  RuleGrid* components = Show(TableId::Components);
  TypeAndEnter(components, Cell(components, 0, "CATEGORY"), QStringLiteral("std"));

  for (TableId id : db::kCustomTables) EXPECT_EQ(Db().GetTable(id).State(), db::TableState::Browse);
  EXPECT_EQ(Db().CustomPropertyRows()[0].fmxProperty, "Text");
  ASSERT_EQ(Db().ObsoleteUnitRows().size(), 1u);
  EXPECT_EQ(Db().ObsoleteUnitRows()[0].unitName, "Vcl.Graphics");
  EXPECT_EQ(Db().CustomComponentRows()[0].category, "std");
}

TEST_F(RuleGrids, DeletingAsksFirst) {
  AddComponent("TA", "TA");
  AddComponent("TB", "TB");
  AddComponent("TC", "TC");
  RuleGrid* grid = Show(TableId::Components);
  grid->setCurrentIndex(Cell(grid, 0, "NAME_VCL_COMPONENT"));

  messages.ScriptAnswer(ui::MessageResult::Cancel);
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kDeleteRecordText);
  EXPECT_EQ(messages.shown[0].caption, kDeleteCaption);
  EXPECT_EQ(messages.shown[0].buttons, ui::MessageButtons::OkCancel);
  EXPECT_EQ(VclComponents(), (std::vector<std::string>{"TA", "TB", "TC"}));

  messages.ScriptAnswer(ui::MessageResult::Ok);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(VclComponents(), (std::vector<std::string>{"TB", "TC"}));

  // Several rows selected: one question for all of them.
  grid->selectAll();
  messages.ScriptAnswer(ui::MessageResult::Ok);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(messages.shown.back().text, kDeleteRecordsText);
  EXPECT_TRUE(VclComponents().empty());
  EXPECT_EQ(grid->GridModel()->rowCount(), 0);
}

TEST_F(RuleGrids, CopyAndPasteWorkOnTheGridThatHasTheFocus) {
  AddComponent("TButton", "TButton");
  {
    db::Table& u = Db().OldUses();
    u.Append();
    u.SetString("NAME_UNIT", "Vcl.Buttons");
    u.Post();
    db::Table& p = Db().Properties();
    p.Append();
    p.SetString("NAME_VCL_COMPONENT", "TPanel");
    p.Post();
  }
  QGuiApplication::clipboard()->clear();

  RuleGrid* units = Show(TableId::OldUses);
  units->setCurrentIndex(Cell(units, 0, "NAME_UNIT"));
  QTest::keyClick(units, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Vcl.Buttons"));

  RuleGrid* properties = Show(TableId::Property);
  properties->setCurrentIndex(Cell(properties, 0, "NAME_VCL_PROPERTY"));
  QTest::keyClick(properties, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Db().Properties().State(), db::TableState::Browse);
  EXPECT_EQ(Db().CustomPropertyRows()[0].vclProperty, "Vcl.Buttons");
  EXPECT_EQ(Db().CustomPropertyRows()[0].vclComponent, "TPanel");
  EXPECT_EQ(VclComponents(), std::vector<std::string>{"TButton"});  // the components grid had no focus

  // Nothing to copy in a record-number column; pasting there changes
  // nothing and posts the record.
  RuleGrid* components = Show(TableId::Components);
  components->setCurrentIndex(Cell(components, 0, "ID_COMPONENT"));
  QTest::keyClick(components, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Vcl.Buttons"));
  QTest::keyClick(components, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Db().Components().State(), db::TableState::Browse);
  EXPECT_EQ(Db().CustomComponentRows()[0].id, 1);
  EXPECT_EQ(VclComponents(), std::vector<std::string>{"TButton"});

  components->setCurrentIndex(Cell(components, 0, "NAME_FIREMONKEY_COMPONENT_UNIT"));
  QTest::keyClick(components, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Db().CustomComponentRows()[0].fmxComponentUnit, "Vcl.Buttons");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RuleGrids, APastedLineBreakIsRefusedWithTheTablesError) {
  AddComponent("TButton", "TButton");
  RuleGrid* grid = Show(TableId::Components);
  grid->setCurrentIndex(Cell(grid, 0, "NAME_VCL_COMPONENT"));
  QGuiApplication::clipboard()->setText(QStringLiteral("TEdit\nTMemo"));
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, "Error");
  EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Error);
  EXPECT_NE(messages.shown[0].text.find("line break"), std::string::npos) << messages.shown[0].text;
  EXPECT_EQ(Db().Components().State(), db::TableState::Browse);
  EXPECT_EQ(VclComponents(), std::vector<std::string>{"TButton"});
  EXPECT_EQ(grid->GridModel()->data(grid->currentIndex(), Qt::DisplayRole).toString(), QStringLiteral("TButton"));
}

// The darkest grey level inside a cell (its grid lines left out).
int Darkest(const QImage& image, QRect cell) {
  int darkest = 255;
  cell = cell.adjusted(2, 2, -2, -2);
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

TEST_F(RuleGrids, InactiveRowsAreGreyAndTheirSelectedCellsPale) {
  AddComponent("TButton", "TButtonStyled", true);
  AddComponent("TPanel", "TPanelStyled", false);
  RuleGrid* grid = Show(TableId::Components);
  const int column = Column(grid, "NAME_VCL_COMPONENT");
  grid->setCurrentIndex(Cell(grid, 1, "NAME_VCL_COMPONENT"));
  grid->selectionModel()->select(
      QItemSelection(Cell(grid, 0, "NAME_VCL_COMPONENT"), Cell(grid, 1, "NAME_VCL_COMPONENT")),
      QItemSelectionModel::ClearAndSelect);
  QApplication::processEvents();
  const QImage image = grid->viewport()->grab().toImage();

  auto background = [&](int row) {
    const QRect r = grid->visualRect(grid->GridModel()->index(row, column));
    return QColor(image.pixel(r.right() - 3, r.center().y()));
  };
  EXPECT_EQ(background(1), RuleGridDelegate::kInactiveSelected);
  EXPECT_NE(background(0), RuleGridDelegate::kInactiveSelected);
  EXPECT_NE(background(0), QColor(Qt::white));

  const QModelIndex activeText = Cell(grid, 0, "NAME_FIREMONKEY_COMPONENT");
  const QModelIndex inactiveText = Cell(grid, 1, "NAME_FIREMONKEY_COMPONENT");
  EXPECT_LT(Darkest(image, grid->visualRect(activeText)), 90);
  const int grey = Darkest(image, grid->visualRect(inactiveText));
  EXPECT_GE(grey, 110);
  EXPECT_LE(grey, 160);
}

TEST_F(RuleGrids, ChangesMadeElsewhereReachTheGrids) {
  AddComponent("TButton", "TButton");
  RuleGrid* grid = Show(TableId::Components);
  EXPECT_EQ(grid->GridModel()->rowCount(), 1);

  messages.ScriptAnswer(ui::MessageResult::Yes);
  Controls().Click("Azzeratutteletabelle1");
  EXPECT_EQ(grid->GridModel()->rowCount(), 0);

  // Closing the window takes the tables away from the grids.
  ASSERT_TRUE(window->Close());
  for (TableId id : db::kCustomTables) EXPECT_EQ(view->Grid(id)->GridModel()->Table(), nullptr);
}

}  // namespace
}  // namespace vexa::app::gui
