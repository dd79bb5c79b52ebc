// Everything the engine reads and writes of the main window: the option
// controls, the run state, the log, message boxes, the event pump, the clock,
// the rule tables and the folders.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "vexa/engine/context.h"
#include "vexa/engine/rule_tables.h"
#include "vexa/engine/run_services.h"
#include "vexa/rtl/clock.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"
#include "vexa/ui/option_controls.h"

namespace vexa::engine {

struct EngineServices {
  ui::OptionControls& options;
  ConversionContext& context;
  ConversionLog& log;
  ui::MessageService& messages;
  ui::EventPump& pump;
  rtl::Clock& clock;
  RuleTables& rules;
  std::string userDataFolder;  // with a trailing separator; holds "Vexa.Ini"
  std::string programFolder;   // with a trailing separator; holds "Template_Project"
  // Hears each breadcrumb written to the settings file (debug view, tests).
  std::function<void(const std::string&)> onBreadcrumb;

  std::string SettingsFile() const { return userDataFolder + "Vexa.Ini"; }
  // The status line of the Convert page; pending messages are handled at once.
  void Status(const std::string& text) {
    options.SetCaption("lblInfoImage", text);
    pump.ProcessEvents();
  }
};

// An option box; a box the model does not hold counts as unchecked.
inline bool BoxChecked(const EngineServices& services, std::string_view name) {
  return services.options.Has(name) && services.options.Checked(name);
}

}  // namespace vexa::engine
