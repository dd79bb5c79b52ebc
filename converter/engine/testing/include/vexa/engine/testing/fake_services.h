// The engine's services with in-memory stand-ins, for the tests of the steps:
// recorded message boxes, an idle event pump, a clock that moves only when
// told, and rule tables in memory.
#pragma once

#include <string>
#include <utility>

#include "vexa/engine/services.h"

namespace vexa::engine::fakes {

struct FakeServices {
  // `otherClock`, when given, takes the place of the manual clock.
  explicit FakeServices(std::string userDataFolder = "", std::string programFolder = "",
                        rtl::Clock* otherClock = nullptr)
      : services{options,
                 context,
                 log,
                 messages,
                 pump,
                 otherClock ? *otherClock : clock,
                 rules,
                 std::move(userDataFolder),
                 std::move(programFolder)} {}
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  ui::OptionControls options;
  ConversionContext context;
  ConversionLog log;
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  rtl::ManualClock clock;
  MemoryRuleTables rules;
  EngineServices services;  // last: it refers to the members above
};

}  // namespace vexa::engine::fakes
