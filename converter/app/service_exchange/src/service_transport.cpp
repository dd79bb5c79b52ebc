// How the rule-data service is reached: the embedded reply, the http address, and the locator page.
#include "vexa/app/service_transport.h"

#include <cstdlib>
#include <iostream>

#include "vexa/app/service_http.h"
#include "vexa/rtl/text.h"
#include "vexa/service/rule_data.h"

namespace vexa::app {

namespace {

// A service base address: http(s), no query or fragment, ending in "/".
std::optional<std::string> BaseAddress(std::string_view text) {
  if (!net::IsHttpUrl(text) || text.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  std::string base(text);
  if (base.back() != '/') base += '/';
  return base;
}

bool PathEndsWithPage(const std::string& url, std::string_view page) {
  auto parsed = net::ParseHttpUrl(url);
  if (!parsed) return false;
  std::string_view path = parsed->target;
  path = path.substr(0, path.find('?'));
  return path.size() > page.size() && path.substr(path.size() - page.size()) == page &&
         path[path.size() - page.size() - 1] == '/';
}

std::optional<std::string> EnvironmentValue(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> EnvironmentServiceUrl() { return EnvironmentValue(kServiceUrlVariable); }

std::optional<std::string> EnvironmentLocatorUrl() { return EnvironmentValue(kLocatorUrlVariable); }

std::string ResolveLocatorUrl(const ServiceSettings& settings) {
  if (settings.environmentLocator && !rtl::Trim(*settings.environmentLocator).empty())
    return rtl::Trim(*settings.environmentLocator);
  return rtl::Trim(settings.settingLocator);
}

ServiceConfig ResolveServiceConfig(const ServiceSettings& settings) {
  ServiceConfig config;
  config.dataFile = settings.programFolder + std::string(kRuleDataFileName);
  config.locatorUrl = ResolveLocatorUrl(settings);
  std::string configured;
  std::string origin;
  if (settings.environmentUrl && !rtl::Trim(*settings.environmentUrl).empty()) {
    configured = rtl::Trim(*settings.environmentUrl);
    origin = std::string(kServiceUrlVariable);
  } else if (!rtl::Trim(settings.settingUrl).empty()) {
    configured = rtl::Trim(settings.settingUrl);
    origin = "the service address setting";
  }
  if (configured.empty()) return config;

  config.mode = ServiceMode::Http;
  if (auto base = BaseAddress(configured)) {
    config.serverAddress = *base;
  } else {
    // Kept as given: the exchange then finds no service and stops with its
    // offline message, instead of quietly using other data.
    config.serverAddress = configured;
    config.problem = origin + " is not an http or https address: " + configured;
  }
  return config;
}

std::unique_ptr<net::HttpTransport> MakeServiceTransport(const ServiceConfig& config,
                                                         std::function<void(const std::string&)> diagnostics) {
  if (config.mode == ServiceMode::Embedded)
    return std::make_unique<EmbeddedServiceTransport>(config.dataFile, std::move(diagnostics));
  return std::make_unique<net::NetworkHttpTransport>();
}

EmbeddedServiceTransport::EmbeddedServiceTransport(std::string dataFile,
                                                   std::function<void(const std::string&)> diagnostics)
    : dataFile_(std::move(dataFile)), diagnostics_(std::move(diagnostics)) {
  if (!diagnostics_) diagnostics_ = [](const std::string& text) { std::cerr << text << "\n"; };
}

const std::string* EmbeddedServiceTransport::Reply() {
  if (reply_) return &*reply_;
  if (failed_) return nullptr;
  try {
    reply_ = service::RenderReply(service::LoadRuleDataFile(dataFile_));
    return &*reply_;
  } catch (const service::RuleDataError& e) {
    failed_ = true;
    failure_ = std::string("rule data not usable: ") + e.what();
    diagnostics_("Vexa " + failure_);
    return nullptr;
  }
}

std::optional<net::HttpResponse> EmbeddedServiceTransport::Post(const std::string& url, std::string_view,
                                                                std::string_view,
                                                                const net::HttpRequestSettings& settings) {
  lastError_.clear();
  if (!net::IsHttpUrl(url)) {
    lastError_ = "not an http or https address";
    return std::nullopt;
  }
  if (!PathEndsWithPage(url, kServiceUpdatePage)) return net::HttpResponse{404, {}};
  const std::string* reply = Reply();
  if (!reply) {
    lastError_ = failure_;
    return std::nullopt;
  }
  if (reply->size() > settings.maxResponseBytes) {
    lastError_ = "the reply is larger than " + std::to_string(settings.maxResponseBytes) + " bytes";
    return std::nullopt;
  }
  return net::HttpResponse{200, *reply};
}

std::optional<net::HttpResponse> EmbeddedServiceTransport::Get(const std::string&, const net::HttpRequestSettings&) {
  lastError_ = "no locator page in the embedded service";
  return std::nullopt;
}

std::optional<std::string> AcceptLocatorAnswer(std::string_view answer) {
  if (answer.empty() || answer.size() > kMaxLocatorAnswer || answer.back() != '/') return std::nullopt;
  if (!net::IsHttpUrl(answer) || answer.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  return std::string(answer);
}

std::optional<std::string> AskLocatorPage(net::HttpTransport& transport, const std::string& locatorUrl,
                                          std::string* failure) {
  std::string why;
  std::optional<std::string> accepted;
  if (locatorUrl.empty()) {
    why = "no locator page is set";
  } else {
    const std::string answer = Http_Get(transport, locatorUrl, &why);
    accepted = AcceptLocatorAnswer(answer);
    if (!accepted && why.empty()) why = "the answer is not a service address: " + PlainServerText(answer, 100);
  }
  if (failure) *failure = accepted ? std::string() : why;
  return accepted;
}

bool Apply_LocatorPage(ui::OptionControls& options, net::HttpTransport& transport, const std::string& locatorUrl,
                       std::string& serverAddress) {
  auto accepted = AskLocatorPage(transport, locatorUrl);
  if (!accepted) return false;
  if (options.Has("Label1")) options.SetCaption("Label1", "Blog and info");
  serverAddress = *accepted;
  return true;
}

}  // namespace vexa::app
