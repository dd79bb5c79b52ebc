// Addresses and form bodies of the HTTP client.
#include "vexa/net/http_client.h"

namespace vexa::net {

namespace {

bool IsUnsafeByte(unsigned char c) { return c <= 0x20 || c == 0x7F; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsHostNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

}  // namespace

std::string HttpUrl::Origin() const {
  const bool ipv6 = host.find(':') != std::string::npos;
  return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
  for (unsigned char c : url)
    if (IsUnsafeByte(c)) return std::nullopt;

  HttpUrl out;
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  for (char c : url.substr(0, colon)) out.scheme += LowerAscii(c);
  int defaultPort = 0;
  if (out.scheme == "http") {
    defaultPort = 80;
  } else if (out.scheme == "https") {
    defaultPort = 443;
  } else {
    return std::nullopt;
  }

  std::string_view rest = url.substr(colon + 3);
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view portText;
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    std::string_view host = authority.substr(1, close - 1);
    for (char c : host)
      if (!IsIpv6Char(c)) return std::nullopt;
    out.host = std::string(host);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
      if (portText.empty()) return std::nullopt;
    }
  } else {
    const std::size_t portColon = authority.find(':');
    std::string_view host = authority.substr(0, portColon);
    if (host.empty()) return std::nullopt;
    for (char c : host)
      if (!IsHostNameChar(c)) return std::nullopt;
    out.host = std::string(host);
    if (portColon != std::string_view::npos) {
      portText = authority.substr(portColon + 1);
      if (portText.empty()) return std::nullopt;
    }
  }

  out.port = defaultPort;
  if (!portText.empty()) {
    if (portText.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : portText) {
      if (c < '0' || c > '9') return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    out.port = port;
  }

  const std::size_t hash = tail.find('#');
  if (hash != std::string_view::npos) tail = tail.substr(0, hash);
  if (tail.empty() || tail.front() == '?') {
    out.target = "/" + std::string(tail);
  } else {
    out.target = std::string(tail);
  }
  return out;
}

std::string FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
        c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string EncodeFormLines(const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) {
    if (!body.empty()) body += '&';
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      body += FormEncode(line) + "=";
    } else {
      body +=
          FormEncode(std::string_view(line).substr(0, eq)) + "=" + FormEncode(std::string_view(line).substr(eq + 1));
    }
  }
  return body;
}

}  // namespace vexa::net
