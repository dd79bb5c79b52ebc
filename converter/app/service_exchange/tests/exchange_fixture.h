// What the exchange tests give Load_ServerData in place of the main window:
// recorded controls, boxes, pumps and callbacks, a clock that only moves by
// the waits, and a transport that counts the posts it passes on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vexa/app/service_exchange.h"
#include "vexa/rtl/clock.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"
#include "vexa/ui/option_controls.h"

namespace vexa::app::exchange_testing {

class CountingTransport final : public net::HttpTransport {
 public:
  explicit CountingTransport(net::HttpTransport& inner) : inner_(inner) {}
  std::optional<net::HttpResponse> Post(const std::string& url, std::string_view body, std::string_view contentType,
                                        const net::HttpRequestSettings& settings) override {
    ++posts;
    postedUrls.push_back(url);
    if (throwOnPost > 0) {
      --throwOnPost;
      throw std::runtime_error("transport failed");
    }
    auto reply = inner_.Post(url, body, contentType, settings);
    lastError_ = inner_.LastError();
    return reply;
  }
  std::optional<net::HttpResponse> Get(const std::string& url, const net::HttpRequestSettings& settings) override {
    ++gets;
    auto reply = inner_.Get(url, settings);
    lastError_ = inner_.LastError();
    return reply;
  }

  int posts = 0;
  int gets = 0;
  int throwOnPost = 0;  // the next this many posts throw
  std::vector<std::string> postedUrls;

 private:
  net::HttpTransport& inner_;
};

// Records the status line's tag at every pump, so the close guard shows.
class RecordingPump final : public ui::EventPump {
 public:
  explicit RecordingPump(ui::OptionControls& options) : options_(options) {}
  void ProcessEvents() override {
    tags.push_back(options_.Tag("lblInfoImage"));
    if (onPump) onPump();
  }
  std::vector<int> tags;
  std::function<void()> onPump;

 private:
  ui::OptionControls& options_;
};

struct ExchangeHarness {
  explicit ExchangeHarness(net::HttpTransport& inner, std::string address)
      : transport(inner), pump(options), serverAddress(std::move(address)) {
    AddServiceExchangeControls(options);
    options.AddListener([this](const std::string& name, ui::ControlChange change) {
      if (name == "lblInfoImage" && change == ui::ControlChange::Caption)
        statuses.push_back(options.Caption("lblInfoImage"));
    });
  }

  ServiceExchangeHost Host() {
    ServiceExchangeHost h{options, messages, pump, clock, transport, tables, serverAddress, targetCode};
    h.stopProgram = [this] { ++stops; };
    h.terminate = [this] { ++terminates; };
    h.runConfigBatch = [this] { ++batches; };
    h.openDownloadPage = [this] { ++downloads; };
    h.setBusyCursor = [this](bool busy) { cursor.push_back(busy); };
    return h;
  }

  ServiceOutcome Run() {
    ServiceExchangeHost h = Host();
    return Load_ServerData(h);
  }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& m : messages.shown) out.push_back(m.text);
    return out;
  }

  ui::OptionControls options;
  ui::RecordingMessageService messages;
  CountingTransport transport;
  RecordingPump pump;
  rtl::ManualClock clock;
  MemoryServiceTables tables;
  std::string serverAddress;
  std::string targetCode;
  std::vector<std::string> statuses;
  std::vector<bool> cursor;
  int stops = 0;
  int terminates = 0;
  int batches = 0;
  int downloads = 0;
};

}  // namespace vexa::app::exchange_testing
