// The HTTP and text routines of the service exchange: form post and get, the HTML body, its INI text, plain text.
#include "vexa/app/service_http.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

// The custom header the service expects besides the real content type.
net::HttpRequestSettings ExchangeSettings(std::chrono::milliseconds timeout, std::chrono::milliseconds deadline) {
  net::HttpRequestSettings s;
  s.connectTimeout = timeout;
  s.responseTimeout = timeout;
  s.totalTimeout = deadline;
  s.headers.push_back({"ContentType", "application/x-www-form-urlencoded"});
  s.maxResponseBytes = kMaxReplyBytes;
  return s;
}

// Lines end at CR LF, LF or a lone CR.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The body text of a 2xx reply to `exchange`, else an empty text and, in
// `failure`, why.
template <typename Exchange>
std::string BodyOf(Exchange exchange, net::HttpTransport& transport, std::string* failure) {
  std::string why;
  std::string text;
  try {
    const std::optional<net::HttpResponse> reply = exchange();
    if (!reply) {
      why = transport.LastError().empty() ? "no reply" : transport.LastError();
    } else if (!Http_StatusOk(reply->status)) {
      why = "HTTP status " + std::to_string(reply->status);
    } else {
      text = Html_BodyText(reply->body);
      if (text.empty()) why = "the reply holds no text between <BODY> and </BODY>";
    }
  } catch (const std::exception& e) {
    why = std::string("the exchange failed: ") + e.what();
  } catch (...) {
    why = "the exchange failed";
  }
  if (failure) *failure = why;
  return text;
}

}  // namespace

bool Http_StatusOk(int status) { return status >= 200 && status <= 299; }

std::string Html_BodyText(std::string_view text) {
  const std::string upper = rtl::UpperAscii(text);
  const std::size_t open = upper.find("<BODY>");
  const std::size_t close = upper.find("</BODY>");
  if (open == std::string::npos || close == std::string::npos) return {};
  const std::size_t start = open + 6;
  if (close < start) return {};
  return rtl::Trim(text.substr(start, close - start));
}

std::string Http_PostForm(net::HttpTransport& transport, const std::string& address,
                          const std::vector<std::string>& lines, std::string* failure) {
  return BodyOf(
      [&] {
        return transport.Post(address, net::EncodeFormLines(lines), "application/x-www-form-urlencoded",
                              ExchangeSettings(kPostTimeout, kPostDeadline));
      },
      transport, failure);
}

std::string Http_Get(net::HttpTransport& transport, const std::string& address, std::string* failure) {
  return BodyOf([&] { return transport.Get(address, ExchangeSettings(kGetTimeout, kGetDeadline)); }, transport,
                failure);
}

IniText::IniText(std::string_view text) {
  std::map<std::string, std::string>* current = nullptr;
  for (std::string_view line : TextLines(text)) {
    if (!line.empty() && line.front() == '[') {
      current = nullptr;
      if (line.size() >= 2 && line.back() == ']') {
        auto [it, first] = sections_.try_emplace(rtl::FoldCase(line.substr(1, line.size() - 2)));
        // A later header of the same name is never found: the first one wins.
        if (first) current = &it->second;
      }
      continue;
    }
    if (!current) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    current->try_emplace(rtl::FoldCase(rtl::Trim(line.substr(0, eq))), rtl::Trim(line.substr(eq + 1)));
  }
}

std::string IniText::Value(std::string_view section, std::string_view key) const {
  auto s = sections_.find(rtl::FoldCase(section));
  if (s == sections_.end()) return {};
  auto k = s->second.find(rtl::FoldCase(key));
  return k == s->second.end() ? std::string() : k->second;
}

bool IniText::HasSection(std::string_view section) const { return sections_.contains(rtl::FoldCase(section)); }

std::vector<std::string> IniText::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  auto s = sections_.find(rtl::FoldCase(section));
  if (s == sections_.end()) return names;
  for (const auto& [name, value] : s->second) names.push_back(name);
  return names;
}

std::string Ini_TextValue(const IniText& ini, std::string_view section, std::string_view key) {
  return ini.Value(section, key);
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t cp = 0;
    const std::size_t n = rtl::DecodeUtf8(utf8, i, cp);
    if (n == 0) {
      out += '?';
      ++i;
      continue;
    }
    out += rtl::IsValidUtf8Value(cp, n) && cp <= 0xFF ? static_cast<char>(cp) : '?';
    i += n;
  }
  return out;
}

std::string PlainServerText(std::string_view text, std::size_t maxLength) {
  std::string out(text.substr(0, maxLength));
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) ch = ' ';
  }
  return out;
}

}  // namespace vexa::app
