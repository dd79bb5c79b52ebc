// A main window model with its Qt view, its settings and rule database in a
// temporary folder, shown on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "vexa/app/convert_command.h"
#include "vexa/app/main_window.h"
#include "vexa/app/ui/main_window_view.h"
#include "vexa/app/window_controls.h"
#include "vexa/testing/scoped_env.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app::gui {

using vexa::testing::ScopedEnv;

class ViewTest : public ::testing::Test {
 protected:
  // The window model and its view; `create` runs the start-up (settings,
  // rule database) first.
  void Open(bool create = true) {
    window = std::make_unique<TfrmVexaMain>(
        WindowEnvironment{.messages = messages, .pump = pump, .desktop = desktop, .programFolder = dir / "prog"});
    view = std::make_unique<MainWindowView>(*window);
    if (create) window->FormCreate();
    view->show();
    QApplication::processEvents();
  }

  // The window and its view ready to convert as the program runs it: the
  // library-unit texts lie beside the built program, the rule data is what
  // the service would have loaded, and nobody watches the pauses between the
  // phases.
  void OpenToConvert() {
    window = std::make_unique<TfrmVexaMain>(WindowEnvironment{
        .messages = messages, .pump = pump, .desktop = desktop, .programFolder = VEXA_BIN_DIR, .watched = false});
    view = std::make_unique<MainWindowView>(*window);
    InstallConvertHooks(*window);
    window->FormCreate();
    db::Table& rules = window->Database()->ClearPro();
    rules.Append();
    rules.SetInt("ID", 1);
    rules.SetString("CLASS", "TButton");
    rules.SetString("PROPERTY", "Ctl3D");
    rules.Post();
    view->show();
  }

  void TearDown() override {
    if (window) window->Close();
    view.reset();
    window.reset();
  }

  ui::OptionControls& Controls() { return window->Controls(); }

  template <class W>
  W* Widget(const char* name) {
    auto* w = qobject_cast<W*>(view->ControlWidget(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Shows a page (and an options tab) the way the model does.
  void ShowPage(const char* page, const char* optionsTab = nullptr) {
    Controls().SetText("AdvPolyPager", page);
    if (optionsTab) Controls().SetText("pcOpzioni", optionsTab);
    QApplication::processEvents();
  }

  // Shows the page and tab where a control sits.
  void ShowControl(const std::string& name) {
    const ControlEntry* control = FindControlEntry(name);
    ASSERT_NE(control, nullptr) << name;
    const std::string& where = control->where;
    const std::string page = where.substr(0, where.find('/'));
    if (page == "Options" && where.size() > 8) {
      const std::string rest = where.substr(8);
      ShowPage("Options", rest.substr(0, rest.find('/')).c_str());
    } else if (page != "Top") {
      ShowPage(page.c_str());
    }
  }

  // A mouse click on the box or radio itself, as a user makes it.
  static void ClickButton(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect area = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, area.isValid() ? area.center() : QPoint(6, button->height() / 2));
  }

  testing::TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir / "cfg"};
  ScopedEnv database{"VEXA_DB_DIR", dir / "db"};
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  RecordingDesktopServices desktop;
  std::unique_ptr<TfrmVexaMain> window;
  std::unique_ptr<MainWindowView> view;
};

}  // namespace vexa::app::gui
