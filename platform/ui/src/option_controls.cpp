// The option-control model: named controls, their state and handlers, and the listeners of their changes.
#include "vexa/ui/option_controls.h"

#include <stdexcept>

namespace vexa::ui {

void OptionControls::Add(const std::string& name, ControlState state) {
  controls_.try_emplace(name, Control{std::move(state), {}, {}});
}

bool OptionControls::Has(std::string_view name) const { return controls_.find(name) != controls_.end(); }

OptionControls::Control& OptionControls::Get(std::string_view name) {
  auto it = controls_.find(name);
  if (it == controls_.end()) throw std::out_of_range("no option control named " + std::string(name));
  return it->second;
}

const OptionControls::Control& OptionControls::Get(std::string_view name) const {
  auto it = controls_.find(name);
  if (it == controls_.end()) throw std::out_of_range("no option control named " + std::string(name));
  return it->second;
}

const ControlState& OptionControls::State(std::string_view name) const { return Get(name).state; }

std::vector<std::string> OptionControls::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, c] : controls_) names.push_back(name);
  return names;
}

void OptionControls::Notify(const std::string& name, ControlChange change) {
  // A listener may add or remove listeners: walk a copy.
  auto listeners = listeners_;
  for (auto& [id, l] : listeners) l(name, change);
}

void OptionControls::Run(std::string_view name, Handler Control::*which) {
  Handler h = Get(name).*which;  // the handler may replace itself
  if (h) h();
}

void OptionControls::SetChecked(std::string_view name, bool checked) {
  Control& c = Get(name);
  if (c.state.checked == checked) return;
  std::string key(name);
  if (c.state.kind == ControlKind::RadioButton && checked) {
    for (auto& [other, oc] : controls_) {
      if (other != key && oc.state.kind == ControlKind::RadioButton && oc.state.group == c.state.group &&
          oc.state.checked) {
        oc.state.checked = false;
        Notify(other, ControlChange::Checked);
      }
    }
  }
  c.state.checked = checked;
  Notify(key, ControlChange::Checked);
  if (c.state.kind == ControlKind::CheckBox || checked) Run(key, &Control::onClick);
}

void OptionControls::Click(std::string_view name) {
  Control& c = Get(name);
  switch (c.state.kind) {
    case ControlKind::CheckBox:
      SetChecked(name, !c.state.checked);
      break;
    case ControlKind::RadioButton:
      if (c.state.checked)
        Run(name, &Control::onClick);  // a click on the checked radio still runs its handler
      else
        SetChecked(name, true);
      break;
    default:
      Run(name, &Control::onClick);
  }
}

void OptionControls::SetText(std::string_view name, std::string text) {
  Control& c = Get(name);
  if (c.state.text == text) return;
  c.state.text = std::move(text);
  std::string key(name);
  Notify(key, ControlChange::Text);
  Run(key, &Control::onChange);
}

void OptionControls::SetCaption(std::string_view name, std::string caption) {
  Control& c = Get(name);
  c.state.caption = std::move(caption);
  Notify(std::string(name), ControlChange::Caption);
}

void OptionControls::SetEnabled(std::string_view name, bool enabled) {
  Control& c = Get(name);
  if (c.state.enabled == enabled) return;
  c.state.enabled = enabled;
  Notify(std::string(name), ControlChange::Enabled);
}

void OptionControls::SetVisible(std::string_view name, bool visible) {
  Control& c = Get(name);
  if (c.state.visible == visible) return;
  c.state.visible = visible;
  Notify(std::string(name), ControlChange::Visible);
}

void OptionControls::SetTag(std::string_view name, int tag) {
  Get(name).state.tag = tag;
  Notify(std::string(name), ControlChange::Tag);
}

void OptionControls::SetItems(std::string_view name, std::vector<std::string> items) {
  Get(name).state.items = std::move(items);
  Notify(std::string(name), ControlChange::Items);
}

void OptionControls::SetPosition(std::string_view name, int position) {
  Control& c = Get(name);
  if (c.state.position == position) return;
  c.state.position = position;
  Notify(std::string(name), ControlChange::Position);
}

void OptionControls::SetMaximum(std::string_view name, int maximum) {
  Get(name).state.maximum = maximum;
  Notify(std::string(name), ControlChange::Position);
}

void OptionControls::OnClick(std::string_view name, Handler handler) { Get(name).onClick = std::move(handler); }

void OptionControls::OnChange(std::string_view name, Handler handler) { Get(name).onChange = std::move(handler); }

int OptionControls::AddListener(Listener listener) {
  int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void OptionControls::RemoveListener(int id) { listeners_.erase(id); }

void AddEngineControls(OptionControls& c) {
  auto box = [&](const char* name) { c.Add(name, {.kind = ControlKind::CheckBox}); };
  for (const char* name :
       {"cbOnlyCustomConv", "cbOnlyCustomConv_3Party_anche", "cbAbilReport_QR_To_FR", "cbComment_Remark",
        "cbConvert_TImage", "cbUseVexaPackComponents", "cbActiveTImageDentroButton", "cbAdd_PNG_Button", "cbAdd_TMS",
        "cbAdd_DevExpress", "cbAdd_JVCL", "cbAdd_Raize", "cbAdd_BusinessSkinForms", "cbLiveBindings",
        "cbStyle_IPAD_ColoriOriginaliApple", "cbStyleBook", "cbCustomConversion_Attiva", "cbUpdateSourceCode",
        "cbCreateClassBeforeAfter"})
    box(name);
  for (const char* name : {"rbConv_Grid_TGrid", "rbConv_Grid_TStringGrid", "rbConv_Grid_TTMSFMXGrid",
                           "rbConv_Grid_TTMSFMXLiveGrid", "rbConv_Grid_IP_WWWDATAGRID"})
    c.Add(name, {.kind = ControlKind::RadioButton, .group = "grid"});
  c.Add("ediDestDir", {.kind = ControlKind::Edit});
  c.Add("ediDir_Partenza", {.kind = ControlKind::Edit});
  c.Add("ediAddFiles_Unit", {.kind = ControlKind::Edit});
  c.Add("lblInfoImage", {.kind = ControlKind::Label});
  c.Add("lblFile", {.kind = ControlKind::Label});
}

}  // namespace vexa::ui
