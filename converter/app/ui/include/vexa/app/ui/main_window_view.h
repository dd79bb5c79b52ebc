// The Qt window of the converter: a view of TfrmVexaMain. Every widget shows
// one control of the model (objectName = the control's name), follows the
// model's change notifications, and hands the user's actions to the model
// (Click, SetChecked, SetText), so handlers and interlocks run there only.
// The four grids edit the rule tables through their cursors.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vexa/app/main_window.h"
#include "vexa/db/schema.h"

class QListWidget;
class QStackedWidget;
class QTabWidget;

namespace vexa::app::gui {

class ControlWidgets;
class RuleGrid;
class SizeChart;

inline constexpr int kWindowWidth = 1083;
inline constexpr int kWindowHeight = 725;

class MainWindowView : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindowView(TfrmVexaMain& window, QWidget* parent = nullptr);
  ~MainWindowView() override;

  // The grids follow the open rule database (done on show); unbinding
  // happens when the window's close steps have run.
  void BindDatabase();
  void UnbindDatabase();

  // The widget that shows a control; nullptr when it has none of its own
  // (the chart's bars, the popup item "Clear all tables and property").
  QWidget* ControlWidget(std::string_view name) const;
  // The control is shown somewhere (widget, chart bar or menu item).
  bool Shows(std::string_view name) const;

  RuleGrid* Grid(db::TableId table) const;
  QListWidget* PageList() const { return pageList_; }
  QStackedWidget* PageStack() const { return pages_; }
  QTabWidget* OptionTabs() const { return optionTabs_; }
  QTabWidget* CustomTabs() const { return customTabs_; }
  SizeChart* Chart() const { return chart_; }
  // The page widget of a page list item ("Convert", "Options", ...).
  QWidget* Page(std::string_view caption) const;

  // A ProgramStopped that reached the view from a user's action: its exit
  // code (the event loop was told to end).
  std::optional<int> StopCode() const { return stopCode_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  class Subscription;

  void Forward(const std::function<void()>& action);
  void BuildTopPanel(QWidget* panel);
  void BuildPageList();
  QWidget* BuildConvertPage();
  QWidget* BuildCustomPage();
  QWidget* BuildOptionsPage();
  QWidget* BuildLastLogPage();
  QWidget* BuildFromTable(const std::string& where);
  RuleGrid* MakeGrid(db::TableId table);
  void PostAllGrids();
  void ModelClosed();

  TfrmVexaMain& window_;
  ui::OptionControls& controls_;
  std::unique_ptr<ControlWidgets> widgets_;
  std::unique_ptr<Subscription> subscription_;
  QListWidget* pageList_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QTabWidget* optionTabs_ = nullptr;
  QTabWidget* customTabs_ = nullptr;
  SizeChart* chart_ = nullptr;
  RuleGrid* grids_[4] = {};
  bool bound_ = false;
  bool closing_ = false;
  std::optional<int> stopCode_;
};

}  // namespace vexa::app::gui
