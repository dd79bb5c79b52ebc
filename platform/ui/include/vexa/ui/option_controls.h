// The option controls of the main window as a model: each named control keeps
// its state here, the Qt window only shows it and forwards clicks, and the
// engine reads it at the moment of use.
//
// Setting a control from code behaves like a click: a check box whose state
// really changes runs its click handler once; a radio button runs its handler
// when it becomes checked (the other radios of its group are unchecked without
// running theirs). Setting an edit's text runs its change handler when the
// text really changes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::ui {

enum class ControlKind { CheckBox, RadioButton, Edit, Memo, Label, ComboBox, Button, ProgressBar };

struct ControlState {
  ControlKind kind = ControlKind::CheckBox;
  std::string caption;
  bool checked = false;
  std::string text;  // edits, memos (lines joined by CR LF), combo boxes, labels
  bool enabled = true;
  bool visible = true;
  int tag = 0;
  std::string group;               // radio buttons of one group
  std::vector<std::string> items;  // combo box choices
  int position = 0;                // progress bars
  int maximum = 100;
};

enum class ControlChange { Checked, Text, Caption, Enabled, Visible, Tag, Items, Position };

class OptionControls {
 public:
  using Handler = std::function<void()>;
  using Listener = std::function<void(const std::string& name, ControlChange change)>;

  // Adds a control; a control added twice keeps its first state.
  void Add(const std::string& name, ControlState state);
  bool Has(std::string_view name) const;
  // Throws std::out_of_range for a name that was never added.
  const ControlState& State(std::string_view name) const;
  std::vector<std::string> Names() const;

  bool Checked(std::string_view name) const { return State(name).checked; }
  void SetChecked(std::string_view name, bool checked);
  // A user's click: toggles a check box, checks a radio, runs a button.
  void Click(std::string_view name);

  const std::string& Text(std::string_view name) const { return State(name).text; }
  void SetText(std::string_view name, std::string text);
  const std::string& Caption(std::string_view name) const { return State(name).caption; }
  void SetCaption(std::string_view name, std::string caption);
  bool Enabled(std::string_view name) const { return State(name).enabled; }
  void SetEnabled(std::string_view name, bool enabled);
  bool Visible(std::string_view name) const { return State(name).visible; }
  void SetVisible(std::string_view name, bool visible);
  int Tag(std::string_view name) const { return State(name).tag; }
  void SetTag(std::string_view name, int tag);
  void SetItems(std::string_view name, std::vector<std::string> items);
  void SetPosition(std::string_view name, int position);
  void SetMaximum(std::string_view name, int maximum);

  void OnClick(std::string_view name, Handler handler);
  void OnChange(std::string_view name, Handler handler);

  // Observers (the window, tests) hear of every change.
  int AddListener(Listener listener);
  void RemoveListener(int id);

 private:
  struct Control {
    ControlState state;
    Handler onClick;
    Handler onChange;
  };
  Control& Get(std::string_view name);
  const Control& Get(std::string_view name) const;
  void Notify(const std::string& name, ControlChange change);
  void Run(std::string_view name, Handler Control::*which);

  std::map<std::string, Control, std::less<>> controls_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
};

// Adds every control that the unit converter reads or writes, with its kind
// and radio group, unchecked and empty.
void AddEngineControls(OptionControls& controls);

}  // namespace vexa::ui
