// How the converter reaches the rule-data service.
//
// Embedded (the default): the reply is made in-process from the rule data
// file shipped beside the program, exactly as the service would answer; no
// socket, no thread. Http: the form post goes to a configured address, from
// the environment variable VEXA_SERVICE_URL (which wins) or from a setting,
// or to the address a locator page answered. The locator page is asked only
// when one is configured: VEXA_LOCATOR_URL (which wins) or a setting.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vexa/net/http_client.h"
#include "vexa/ui/option_controls.h"

namespace vexa::app {

// The base address of vexa-rules-service run on this machine with its
// defaults; the nominal address of the embedded mode, whose transport does
// not look at the host.
inline constexpr std::string_view kLocalServiceAddress = "http://127.0.0.1:47650/firemon/";
inline constexpr std::string_view kServiceUrlVariable = "VEXA_SERVICE_URL";
inline constexpr std::string_view kLocatorUrlVariable = "VEXA_LOCATOR_URL";
inline constexpr std::string_view kRuleDataFileName = "vexa_rules.txt";
// A locator answer longer than this is not taken.
inline constexpr std::size_t kMaxLocatorAnswer = 300;

enum class ServiceMode { Embedded, Http };

struct ServiceSettings {
  std::string programFolder;                      // with a trailing separator
  std::optional<std::string> environmentUrl;      // VEXA_SERVICE_URL when set and not empty
  std::string settingUrl;                         // the service address kept in the settings; empty: none
  std::string settingLocator;                     // the locator page kept in the settings; empty: none
  std::optional<std::string> environmentLocator;  // VEXA_LOCATOR_URL when set and not empty
};

struct ServiceConfig {
  ServiceMode mode = ServiceMode::Embedded;
  // K_VEXA_SERVER_ASP: the configured address in the http mode.
  std::string serverAddress = std::string(kLocalServiceAddress);
  std::string dataFile;    // embedded: the rule data file beside the program
  std::string locatorUrl;  // the locator page to ask first; empty: none
  // Why a configured address was refused (it is still used, and the exchange
  // then finds no service); empty when all is well.
  std::string problem;
};

// VEXA_SERVICE_URL, when set and not empty.
std::optional<std::string> EnvironmentServiceUrl();
// VEXA_LOCATOR_URL, when set and not empty.
std::optional<std::string> EnvironmentLocatorUrl();

// The environment's address, else the setting's, makes the http mode; an
// address is a base ending in "/" (one is added when missing). Without
// either, the embedded mode reads programFolder + "vexa_rules.txt". The
// locator page is the environment's, else the setting's, in either mode.
ServiceConfig ResolveServiceConfig(const ServiceSettings& settings);
// The locator page of the settings (trimmed); empty when none is set.
std::string ResolveLocatorUrl(const ServiceSettings& settings);

// The transport of the configuration. `diagnostics` hears why the embedded
// data could not be used (default: standard error).
std::unique_ptr<net::HttpTransport> MakeServiceTransport(const ServiceConfig& config,
                                                         std::function<void(const std::string&)> diagnostics = {});

// Answers the service's form post in-process from the rule data file: the
// update page gets status 200 and the reply the service would send, another
// page 404. A missing or invalid file gives no response (so the client
// finds the service offline) and one diagnostic naming the file.
class EmbeddedServiceTransport final : public net::HttpTransport {
 public:
  explicit EmbeddedServiceTransport(std::string dataFile, std::function<void(const std::string&)> diagnostics = {});

  std::optional<net::HttpResponse> Post(const std::string& url, std::string_view body, std::string_view contentType,
                                        const net::HttpRequestSettings& settings) override;
  // There is no locator in-process: no response.
  std::optional<net::HttpResponse> Get(const std::string& url, const net::HttpRequestSettings& settings) override;

 private:
  const std::string* Reply();

  std::string dataFile_;
  std::function<void(const std::string&)> diagnostics_;
  std::optional<std::string> reply_;
  bool failed_ = false;
  std::string failure_;  // why the data file could not be used
};

// A locator answer is taken only as a service base address: an http(s)
// address ending in "/", without query or fragment, at most 300 characters.
std::optional<std::string> AcceptLocatorAnswer(std::string_view answer);

// Asks the locator page (Http_Get) for the service address: the accepted
// answer, or nullopt and in `failure` why not (no message is shown).
std::optional<std::string> AskLocatorPage(net::HttpTransport& transport, const std::string& locatorUrl,
                                          std::string* failure = nullptr);

// Start-up's locator step: asks the locator page and, when its answer is
// accepted, makes it the service address and changes the caption of
// `Label1` to "Blog and info". Returns whether the address changed; every
// failure leaves the address as it was, without a message.
bool Apply_LocatorPage(ui::OptionControls& options, net::HttpTransport& transport, const std::string& locatorUrl,
                       std::string& serverAddress);

}  // namespace vexa::app
