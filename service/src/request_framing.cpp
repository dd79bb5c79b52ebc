// Framing of HTTP requests in the bytes a connection has sent: head, length or chunks, and the refusals.
#include "vexa/service/request_framing.h"

#include <optional>

#include "vexa/rtl/text.h"

namespace vexa::service {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

// The value of a header line named `name` (trimmed), or nullopt for
// another header.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':' || !rtl::StartsWithIgnoreCase(line, name))
    return std::nullopt;
  return rtl::TrimView(line.substr(name.size() + 1));
}

// A decimal or hexadecimal number of at most `maxDigits` digits.
std::optional<std::size_t> ParseNumber(std::string_view text, int base, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::size_t n = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    n = n * static_cast<std::size_t>(base) + static_cast<std::size_t>(digit);
  }
  return n;
}

// The chunks that begin at `start`, with the trailer lines after the last
// one; the frame's size once they are all there.
RequestFrame FrameChunks(std::string_view held, RequestFrame frame, std::size_t maxBody) {
  const std::size_t start = frame.headSize;
  auto tooLarge = [&](std::size_t end) { return end - start > maxBody; };
  std::size_t pos = start;
  bool last = false;
  for (;;) {
    const std::size_t lineEnd = held.find(kLineEnd, pos);
    if (lineEnd == std::string_view::npos) {
      frame.framing = tooLarge(held.size()) ? Framing::BodyTooLarge : Framing::Incomplete;
      return frame;
    }
    if (tooLarge(lineEnd + 2)) {
      frame.framing = Framing::BodyTooLarge;
      return frame;
    }
    const std::string_view line = held.substr(pos, lineEnd - pos);
    pos = lineEnd + 2;
    if (last) {
      // Trailer lines up to the blank one.
      if (line.empty()) break;
      continue;
    }
    const std::string_view digits = rtl::TrimView(line.substr(0, line.find(';')));
    const auto size = ParseNumber(digits, 16, 12);
    if (!size) {
      frame.framing = Framing::Malformed;
      return frame;
    }
    if (*size == 0) {
      last = true;
      continue;
    }
    if (tooLarge(pos + *size + 2)) {
      frame.framing = Framing::BodyTooLarge;
      return frame;
    }
    if (held.size() < pos + *size + 2) {
      frame.framing = Framing::Incomplete;
      return frame;
    }
    if (held.substr(pos + *size, 2) != kLineEnd) {
      frame.framing = Framing::Malformed;
      return frame;
    }
    pos += *size + 2;
  }
  frame.framing = Framing::Ready;
  frame.size = pos;
  return frame;
}

}  // namespace

RequestFrame FrameRequest(std::string_view held, std::size_t maxHead, std::size_t maxBody) {
  RequestFrame frame;
  const std::size_t headEnd = held.find(kHeadEnd);
  if (headEnd == std::string_view::npos || headEnd + kHeadEnd.size() > maxHead) {
    const bool tooLarge = (headEnd == std::string_view::npos ? held.size() : headEnd + kHeadEnd.size()) > maxHead;
    frame.framing = tooLarge ? Framing::HeadTooLarge : Framing::Incomplete;
    return frame;
  }
  frame.headSize = headEnd + kHeadEnd.size();

  std::optional<std::size_t> length;
  bool chunked = false;
  bool malformed = false;
  const std::string_view head = held.substr(0, headEnd + kLineEnd.size());
  for (std::size_t start = head.find(kLineEnd) + kLineEnd.size(); start < head.size();) {
    const std::size_t end = head.find(kLineEnd, start);
    const std::string_view line = head.substr(start, end - start);
    start = end + kLineEnd.size();
    if (auto value = HeaderValue(line, "content-length")) {
      const auto n = ParseNumber(*value, 10, 18);
      malformed = malformed || !n || (length && *length != *n);
      if (n) length = n;
    } else if (auto value = HeaderValue(line, "transfer-encoding")) {
      malformed = malformed || chunked || !rtl::EqualsIgnoreCase(*value, "chunked");
      chunked = true;
    } else if (auto value = HeaderValue(line, "expect")) {
      frame.expectsContinue = frame.expectsContinue || rtl::EqualsIgnoreCase(*value, "100-continue");
    }
  }
  if (malformed || (chunked && length)) {
    frame.framing = Framing::Malformed;
    return frame;
  }
  if (chunked) return FrameChunks(held, frame, maxBody);
  const std::size_t body = length.value_or(0);
  if (body > maxBody) {
    frame.framing = Framing::BodyTooLarge;
    return frame;
  }
  if (held.size() >= frame.headSize + body) {
    frame.framing = Framing::Ready;
    frame.size = frame.headSize + body;
  }
  return frame;
}

bool TakeExpectContinue(std::string& held, std::size_t headSize) {
  bool taken = false;
  for (std::size_t start = held.find(kLineEnd) + kLineEnd.size(); start + kLineEnd.size() < headSize;) {
    const std::size_t end = held.find(kLineEnd, start);
    const auto value = HeaderValue(std::string_view(held).substr(start, end - start), "expect");
    if (value && rtl::EqualsIgnoreCase(*value, "100-continue")) {
      held.erase(start, end + kLineEnd.size() - start);
      headSize -= end + kLineEnd.size() - start;
      taken = true;
      continue;
    }
    start = end + kLineEnd.size();
  }
  return taken;
}

std::string_view RefusalReply(Framing framing) {
  switch (framing) {
    case Framing::HeadTooLarge:
      return "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case Framing::BodyTooLarge:
      return "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case Framing::Malformed:
      return "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    case Framing::Incomplete:
    case Framing::Ready:
      break;
  }
  return {};
}

}  // namespace vexa::service
