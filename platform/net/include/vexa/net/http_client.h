// A small HTTP client: form posts and gets to http and https addresses only,
// with connection and response time-outs, a deadline for the whole exchange,
// extra headers and a cap on the size of a reply. Bodies are built by the
// caller, so the order of form fields is exactly the order given.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::net {

// An http or https address, split.
struct HttpUrl {
  std::string scheme;  // "http" or "https"
  std::string host;    // a name, an IPv4 address, or an IPv6 address without brackets
  int port = 0;        // as written, else the scheme's default
  std::string target;  // path and query, starting with "/"; the fragment is dropped

  // "scheme://host:port", with brackets around an IPv6 host.
  std::string Origin() const;
};

// Accepts "http://" and "https://" addresses (scheme in any case) with a host
// and an optional port from 1 to 65535; refuses user information, blanks,
// control characters and every other scheme.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);
inline bool IsHttpUrl(std::string_view url) { return ParseHttpUrl(url).has_value(); }

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequestSettings {
  std::chrono::milliseconds connectTimeout{10000};
  // Each wait for more of the reply.
  std::chrono::milliseconds responseTimeout{10000};
  // The whole exchange, redirects included: a reply that is not complete by
  // then is dropped as if none came, however steadily it trickles in.
  std::chrono::milliseconds totalTimeout{20000};
  std::vector<HttpHeader> headers;
  // A reply whose body grows past this (after any decompression) is dropped
  // as if none came.
  std::size_t maxResponseBytes = 4u * 1024u * 1024u;
  // Redirects (at most kMaxRedirects) are followed to http and https
  // addresses only.
  bool followRedirects = true;
};

inline constexpr int kMaxRedirects = 10;

struct HttpResponse {
  int status = 0;
  std::string body;  // the bytes as received (after any transfer decoding)
};

// application/x-www-form-urlencoded encoding of one name or value: letters,
// digits and "*-._" stay, a blank becomes "+", every other byte "%XX".
std::string FormEncode(std::string_view text);
// Encodes "name=value" lines in the order given and joins them with "&".
// Name and value are split at the first "="; a line without "=" is a name
// with no value ("name=").
std::string EncodeFormLines(const std::vector<std::string>& lines);

// What the exchange with a service goes through: the network, or an
// in-process stand-in that answers the same way.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // nullopt when no response came: an address that is not http(s), a refused
  // or timed-out connection, a broken or oversized reply.
  virtual std::optional<HttpResponse> Post(const std::string& url, std::string_view body, std::string_view contentType,
                                           const HttpRequestSettings& settings) = 0;
  virtual std::optional<HttpResponse> Get(const std::string& url, const HttpRequestSettings& settings) = 0;

  // Why the last call gave no response, in words for the user; empty after
  // a response.
  const std::string& LastError() const { return lastError_; }

 protected:
  std::string lastError_;
};

// The network transport (cpp-httplib). https checks the server certificate
// against the system's certificate store.
class NetworkHttpTransport final : public HttpTransport {
 public:
  std::optional<HttpResponse> Post(const std::string& url, std::string_view body, std::string_view contentType,
                                   const HttpRequestSettings& settings) override;
  std::optional<HttpResponse> Get(const std::string& url, const HttpRequestSettings& settings) override;

 private:
  std::optional<HttpResponse> Send(std::string method, std::string url, std::string body, std::string_view contentType,
                                   const HttpRequestSettings& settings);
};

// Where a redirect's Location leads from `from`: an address with a scheme
// as it stands, a scheme-relative one, an absolute path or a path relative
// to the folder of `from`'s path.
std::string ResolveRedirect(const HttpUrl& from, std::string_view location);

}  // namespace vexa::net
