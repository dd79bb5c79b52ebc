// The editing grids of the four rule tables: a table view over a
// RuleGridModel, drawn by a RuleGridDelegate. Leaving a row, Enter and Escape
// end its edit as the model describes; Insert, Down on the last row and the
// context menu add a record, Delete removes the selected ones after a
// confirmation, Ctrl+C and Ctrl+V copy and paste a text cell.
#pragma once

#include <QTableView>
#include <functional>

#include "vexa/app/ui/rule_grid_delegate.h"
#include "vexa/app/ui/rule_grid_model.h"
#include "vexa/db/table.h"
#include "vexa/ui/message_service.h"

namespace vexa::app::gui {

// The grid's name ("dbgClassi", "dbgProprieta", "dbgOldUses", "dbgUpdateUserCode").
const char* GridName(db::TableId table);

// The texts of the delete confirmation.
inline constexpr const char* kDeleteRecordText = "Delete record?";
inline constexpr const char* kDeleteRecordsText = "Delete all selected records?";
inline constexpr const char* kDeleteCaption = "Confirm";

class RuleGrid : public QTableView {
  Q_OBJECT

 public:
  RuleGrid(db::TableId table, ui::MessageService& messages, QWidget* parent = nullptr);

  RuleGridModel* GridModel() const { return model_; }
  void SetTable(db::Table* table);

  // What Enter does; the page posts every rule table in edit or insert mode.
  // Without it the grid posts its own table.
  std::function<void()> onEnter;

  void Enter();
  void CopyCell();
  void PasteCell();
  void AppendRow();
  // Asks for confirmation, then deletes the selected rows (or the current).
  bool DeleteSelected();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ui::MessageService& messages_;
  RuleGridModel* model_;
  RuleGridDelegate* delegate_;
};

}  // namespace vexa::app::gui
