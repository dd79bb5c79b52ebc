// Handling of pending window messages during long work. The window pumps the
// Qt event loop; headless runs and tests count the calls.
#pragma once

namespace vexa::ui {

class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void ProcessEvents() = 0;
};

class NullEventPump final : public EventPump {
 public:
  void ProcessEvents() override { ++calls; }
  int calls = 0;
};

}  // namespace vexa::ui
