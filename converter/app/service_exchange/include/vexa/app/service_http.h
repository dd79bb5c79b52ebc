// The small HTTP and text routines of the exchange with the rule-data
// service: the form post and the get, the body of an HTML reply, and the INI
// text it carries.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/net/http_client.h"

namespace vexa::app {

// The page of the service that answers the start-up exchange, and the
// locator page that may name another service address.
inline constexpr std::string_view kServiceUpdatePage = "vexa_update104.asp";
inline constexpr std::string_view kLocatorPage = "vexa3.txt";

// Connection and response time-outs of each exchange, and the bound of the
// whole exchange: a service that trickles its reply ends like an unreachable
// one.
inline constexpr std::chrono::milliseconds kPostTimeout{10000};
inline constexpr std::chrono::milliseconds kPostDeadline{4000};
inline constexpr std::chrono::milliseconds kGetTimeout{3000};
inline constexpr std::chrono::milliseconds kGetDeadline{3000};
// Replies larger than this are dropped as if none came.
inline constexpr std::size_t kMaxReplyBytes = 4u * 1024u * 1024u;

// True for 200 to 299.
bool Http_StatusOk(int status);

// The trimmed text between the end of the first "<BODY>" and the start of the
// first "</BODY>", both found ignoring case. Empty when either tag is missing
// or the closing tag comes first.
std::string Html_BodyText(std::string_view text);

// Posts the "name=value" lines as a form, in their order, with the custom
// "ContentType" header, 10 s connection and response time-outs and 4 s for
// the whole exchange. Returns Html_BodyText of a 2xx reply (UTF-8 text);
// every failure gives an empty text and no message. `failure`, when given,
// says why no text came (the status or the error), for the caller to show.
std::string Http_PostForm(net::HttpTransport& transport, const std::string& address,
                          const std::vector<std::string>& lines, std::string* failure = nullptr);

// GET with 3 s time-outs, 3 s for the whole exchange and the same custom
// header; Html_BodyText of a 2xx reply, its bytes taken as 8-bit text; any
// failure gives an empty text (and its cause in `failure`).
std::string Http_Get(net::HttpTransport& transport, const std::string& address, std::string* failure = nullptr);

// The INI text of a reply, read once. Lookups follow the reply's own rules:
// the first line equal to "[" + section + "]" ignoring case (the whole line,
// no blanks around it) opens the section; a line starting with "[" ends it;
// a line's key is its trimmed text before the first "="; keys match ignoring
// case and the first one wins; the value is the trimmed text after the "=".
class IniText {
 public:
  explicit IniText(std::string_view text);
  std::string Value(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // The names of the section's keys, folded (rtl::FoldCase), in order.
  std::vector<std::string> KeyNames(std::string_view section) const;

 private:
  // Section and key names folded for comparison; only a section's first
  // header counts, and only a key's first line.
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

// The key's value, or an empty text when the section or the key is missing.
std::string Ini_TextValue(const IniText& ini, std::string_view section, std::string_view key);

// UTF-8 to the program's 8-bit text (Latin-1): characters beyond it and
// broken sequences become "?".
std::string Utf8ToLatin1(std::string_view utf8);

// A text of the service as the window shows it: plain, one line, control
// characters as blanks, at most `maxLength` bytes.
std::string PlainServerText(std::string_view text, std::size_t maxLength = 500);

}  // namespace vexa::app
