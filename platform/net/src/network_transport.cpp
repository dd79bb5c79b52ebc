// The network transport: one exchange at a time over cpp-httplib, redirects
// followed by hand, and a deadline over the whole exchange.
#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "vexa/net/http_client.h"

namespace vexa::net {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct ErrorText {
  httplib::Error error;
  std::string_view text;
};

// clang-format off
constexpr ErrorText kErrorTexts[] = {
    {httplib::Error::Connection,            "cannot connect"},
    {httplib::Error::ConnectionTimeout,     "the connection timed out"},
    {httplib::Error::Read,                  "the reply broke off or stopped coming"},
    {httplib::Error::Write,                 "the request could not be sent"},
    {httplib::Error::Canceled,              "the exchange was cancelled"},
    {httplib::Error::SSLConnection,         "the TLS connection failed"},
    {httplib::Error::SSLLoadingCerts,       "the system's certificates could not be loaded"},
    {httplib::Error::SSLServerVerification, "the server's certificate was not accepted"},
    {httplib::Error::Compression,           "the reply's compressed data is broken"},
    {httplib::Error::BindIPAddress,         "the local address could not be bound"},
};
// clang-format on

std::string Describe(httplib::Error error) {
  for (const ErrorText& e : kErrorTexts)
    if (e.error == error) return std::string(e.text);
  return "HTTP client error " + httplib::to_string(error);
}

std::string Duration(milliseconds d) {
  if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
  return std::to_string(d.count()) + " ms";
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "scheme:" at the start: a letter, then letters, digits, "+", "-" or ".".
bool HasScheme(std::string_view location) {
  const std::size_t colon = location.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = location[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && (i == 0 || !other)) return false;
  }
  return true;
}

// cpp-httplib bounds each read, not the whole exchange, so a peer that
// sends one byte now and then would hold it forever. Once the deadline has
// passed this stops the client (shutting its socket down) until the
// exchange returns.
class DeadlineWatch {
 public:
  DeadlineWatch(httplib::Client& client, SteadyClock::time_point deadline)
      : client_(client), deadline_(deadline), thread_([this] { Watch(); }) {}
  ~DeadlineWatch() { Finish(); }
  DeadlineWatch(const DeadlineWatch&) = delete;
  DeadlineWatch& operator=(const DeadlineWatch&) = delete;

  // Ends the watch; true when the deadline stopped the exchange.
  bool Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_until(lock, deadline_, [this] { return done_; })) return;
    fired_ = true;
    // A stop that comes while no socket is in use (before the connection
    // is made) does nothing, so it is repeated until the exchange returns.
    while (!done_) {
      lock.unlock();
      client_.stop();
      lock.lock();
      wake_.wait_for(lock, milliseconds(10), [this] { return done_; });
    }
  }

  httplib::Client& client_;
  const SteadyClock::time_point deadline_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

struct Attempt {
  const std::string& method;
  const HttpUrl& url;
  const std::string& body;
  std::string_view contentType;
  const HttpRequestSettings& settings;
  SteadyClock::time_point deadline;
};

// One request and its reply, without following redirects. On no response
// `error` says why; `location` receives the reply's Location header.
std::optional<HttpResponse> Exchange(const Attempt& a, std::string& error, std::string& location) {
  const std::string late = "no complete reply within " + Duration(a.settings.totalTimeout);
  const auto now = SteadyClock::now();
  if (now >= a.deadline) {
    error = late;
    return std::nullopt;
  }
  const auto left = std::chrono::duration_cast<milliseconds>(a.deadline - now) + milliseconds(1);

  httplib::Client client(a.url.Origin());
  if (!client.is_valid()) {
    error = "cannot make a client for " + a.url.Origin();
    return std::nullopt;
  }
  client.set_connection_timeout(std::min(a.settings.connectTimeout, left));
  client.set_read_timeout(std::min(a.settings.responseTimeout, left));
  client.set_write_timeout(std::min(a.settings.responseTimeout, left));
  client.set_follow_location(false);
  client.set_keep_alive(false);
  client.enable_server_certificate_verification(true);

  httplib::Request request;
  request.method = a.method;
  request.path = a.url.target;
  for (const HttpHeader& h : a.settings.headers) request.headers.emplace(h.name, h.value);
  if (a.method == "POST") {
    request.body = a.body;
    if (!a.contentType.empty()) request.headers.emplace("Content-Type", std::string(a.contentType));
  }

  // The body is collected here, not by the library, so that an oversized
  // reply is cut off as it arrives instead of being held whole.
  std::string received;
  bool tooLarge = false;
  bool expired = false;
  const std::size_t cap = a.settings.maxResponseBytes;
  request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    if (SteadyClock::now() >= a.deadline) {
      expired = true;
      return false;
    }
    if (length > cap || received.size() > cap - length) {
      tooLarge = true;
      return false;
    }
    received.append(data, length);
    return true;
  };

  DeadlineWatch watch(client, a.deadline);
  httplib::Result result = client.send(request);
  if (watch.Finish()) expired = true;

  if (tooLarge) {
    error = "the reply is larger than " + std::to_string(cap) + " bytes";
    return std::nullopt;
  }
  if (expired) {
    error = late;
    return std::nullopt;
  }
  if (!result) {
    error = Describe(result.error());
    return std::nullopt;
  }
  location = result->get_header_value("Location");
  return HttpResponse{result->status, std::move(received)};
}

}  // namespace

std::string ResolveRedirect(const HttpUrl& from, std::string_view location) {
  // An address of its own; one of another scheme is then refused.
  if (HasScheme(location)) return std::string(location);
  if (location.starts_with("//")) return from.scheme + ":" + std::string(location);
  if (location.starts_with("/")) return from.Origin() + std::string(location);
  std::string_view path = from.target;
  path = path.substr(0, path.find('?'));
  return from.Origin() + std::string(path.substr(0, path.rfind('/') + 1)) + std::string(location);
}

std::optional<HttpResponse> NetworkHttpTransport::Post(const std::string& url, std::string_view body,
                                                       std::string_view contentType,
                                                       const HttpRequestSettings& settings) {
  return Send("POST", url, std::string(body), contentType, settings);
}

std::optional<HttpResponse> NetworkHttpTransport::Get(const std::string& url, const HttpRequestSettings& settings) {
  return Send("GET", url, {}, {}, settings);
}

std::optional<HttpResponse> NetworkHttpTransport::Send(std::string method, std::string url, std::string body,
                                                       std::string_view contentType,
                                                       const HttpRequestSettings& settings) {
  lastError_.clear();
  const auto deadline = SteadyClock::now() + settings.totalTimeout;
  for (int redirects = 0;; ++redirects) {
    const std::optional<HttpUrl> parsed = ParseHttpUrl(url);
    if (!parsed) {
      lastError_ = redirects == 0 ? "not an http or https address" : "redirected to an address that is not http(s)";
      return std::nullopt;
    }
    std::string location;
    std::optional<HttpResponse> reply =
        Exchange({method, *parsed, body, contentType, settings, deadline}, lastError_, location);
    if (!reply || !settings.followRedirects || !IsRedirect(reply->status) || location.empty()) return reply;
    if (redirects == kMaxRedirects) {
      lastError_ = "more than " + std::to_string(kMaxRedirects) + " redirects";
      return std::nullopt;
    }
    url = ResolveRedirect(*parsed, location);
    // See Other: the new address is asked for with a GET.
    if (reply->status == 303) {
      method = "GET";
      body.clear();
    }
  }
}

}  // namespace vexa::net
