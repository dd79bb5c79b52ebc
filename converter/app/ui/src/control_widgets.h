// One widget per control of the model, made from the control's kind: it is
// refreshed from the control's state and hands the user's actions to the
// model. The page builders only place these widgets.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "vexa/ui/option_controls.h"

class QLabel;
class QWidget;

namespace vexa::app::gui {

// Also the context object of every connection that calls into the model:
// destroying it first cuts them all, so a widget being torn down never
// reaches the model.
class ControlWidgets : public QObject {
 public:
  using Refresher = std::function<void(const ui::ControlState&)>;
  // Runs a user's action on the model (the view catches what escapes).
  using Forwarder = std::function<void(const std::function<void()>&)>;

  ControlWidgets(ui::OptionControls& controls, QWidget* holder, Forwarder forward);

  // The widget of a control, made from its kind on first use. Edits and
  // memos also get a caption label (CaptionOf) when their caption is set.
  QWidget* Make(const std::string& name);
  // A widget made elsewhere (page list, tab control, chart); `widget` may be
  // nullptr for a control shown without a widget of its own.
  void Adopt(const std::string& name, QWidget* widget, Refresher refresh);

  bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
  QWidget* Widget(std::string_view name) const;
  QLabel* CaptionOf(std::string_view name) const;

  // Brings a control's widget in line with the model.
  void Refresh(std::string_view name);
  void RefreshAll();

  // A user's action on a control: runs it on the model, then refreshes the
  // control (the model does not notify when nothing changed).
  void Act(const std::string& name, const std::function<void()>& action);

 private:
  struct Entry {
    QWidget* widget = nullptr;
    QLabel* caption = nullptr;
    Refresher refresh;
  };

  ui::OptionControls& controls_;
  QWidget* holder_;
  Forwarder forward_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// The font style a check box or radio caption asks for through its text.
bool StruckOut(const ui::ControlState& state);

}  // namespace vexa::app::gui
