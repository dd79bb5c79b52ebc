// Framing of HTTP requests in the bytes a connection has sent: head, length or chunks, and the refusals.
#include "vexa/service/request_framing.h"

#include <algorithm>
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

// A chunk-size or trailer line longer than this is no line of a real client.
constexpr std::size_t kMaxChunkLine = 4096;

}  // namespace

RequestFrame RequestFramer::Frame(std::string_view held) {
  if (frame_.framing != Framing::Incomplete) return frame_;
  if (frame_.headSize == 0) {
    const std::size_t headEnd = held.find(kHeadEnd, searchFrom_);
    if (headEnd == std::string_view::npos) {
      searchFrom_ = held.size() >= kHeadEnd.size() ? held.size() - (kHeadEnd.size() - 1) : 0;
      if (held.size() > maxHead_) frame_.framing = Framing::HeadTooLarge;
      return frame_;
    }
    if (headEnd + kHeadEnd.size() > maxHead_) {
      frame_.framing = Framing::HeadTooLarge;
      return frame_;
    }
    frame_ = ReadHead(held.substr(0, headEnd + kLineEnd.size()));
    frame_.headSize = headEnd + kHeadEnd.size();
    if (frame_.framing != Framing::Incomplete) return frame_;
    chunkAt_ = searchFrom_ = frame_.headSize;
  }
  if (chunked_) return FrameChunks(held);
  const std::size_t body = length_.value_or(0);
  if (body > maxBody_) {
    frame_.framing = Framing::BodyTooLarge;
  } else if (held.size() >= frame_.headSize + body) {
    frame_.framing = Framing::Ready;
    frame_.size = frame_.headSize + body;
  }
  return frame_;
}

// The header lines that decide where the body ends.
RequestFrame RequestFramer::ReadHead(std::string_view head) {
  RequestFrame frame;
  bool malformed = false;
  for (std::size_t start = head.find(kLineEnd) + kLineEnd.size(); start < head.size();) {
    const std::size_t end = head.find(kLineEnd, start);
    const std::string_view line = head.substr(start, end - start);
    start = end + kLineEnd.size();
    if (auto value = HeaderValue(line, "content-length")) {
      const auto n = ParseNumber(*value, 10, 18);
      malformed = malformed || !n || (length_ && *length_ != *n);
      if (n) length_ = n;
    } else if (auto value = HeaderValue(line, "transfer-encoding")) {
      malformed = malformed || chunked_ || !rtl::EqualsIgnoreCase(*value, "chunked");
      chunked_ = true;
    } else if (auto value = HeaderValue(line, "expect")) {
      frame.expectsContinue = frame.expectsContinue || rtl::EqualsIgnoreCase(*value, "100-continue");
    }
  }
  if (malformed || (chunked_ && length_)) frame.framing = Framing::Malformed;
  return frame;
}

// The chunks after the head, with the trailer lines after the last one,
// from where the last call stopped.
RequestFrame RequestFramer::FrameChunks(std::string_view held) {
  const std::size_t start = frame_.headSize;
  auto tooLarge = [&](std::size_t end) { return end - start > maxBody_; };
  for (;;) {
    const std::size_t lineEnd = held.find(kLineEnd, std::max(searchFrom_, chunkAt_));
    if (lineEnd == std::string_view::npos) {
      searchFrom_ = std::max(chunkAt_, held.empty() ? 0 : held.size() - 1);
      if (tooLarge(held.size()))
        frame_.framing = Framing::BodyTooLarge;
      else if (held.size() - chunkAt_ > kMaxChunkLine)
        frame_.framing = Framing::Malformed;
      return frame_;
    }
    if (tooLarge(lineEnd + kLineEnd.size())) {
      frame_.framing = Framing::BodyTooLarge;
      return frame_;
    }
    const std::string_view line = held.substr(chunkAt_, lineEnd - chunkAt_);
    if (lastChunk_) {
      // Trailer lines up to the blank one.
      chunkAt_ = searchFrom_ = lineEnd + kLineEnd.size();
      if (!line.empty()) continue;
      frame_.framing = Framing::Ready;
      frame_.size = chunkAt_;
      return frame_;
    }
    const auto size = ParseNumber(rtl::TrimView(line.substr(0, line.find(';'))), 16, 12);
    if (!size) {
      frame_.framing = Framing::Malformed;
      return frame_;
    }
    const std::size_t dataStart = lineEnd + kLineEnd.size();
    if (*size == 0) {
      lastChunk_ = true;
      chunkAt_ = searchFrom_ = dataStart;
      continue;
    }
    const std::size_t dataEnd = dataStart + *size;
    if (tooLarge(dataEnd + kLineEnd.size())) {
      frame_.framing = Framing::BodyTooLarge;
      return frame_;
    }
    if (held.size() < dataEnd + kLineEnd.size()) {
      // Only the size line is read again once more has come.
      searchFrom_ = lineEnd;
      return frame_;
    }
    if (held.substr(dataEnd, kLineEnd.size()) != kLineEnd) {
      frame_.framing = Framing::Malformed;
      return frame_;
    }
    chunkAt_ = searchFrom_ = dataEnd + kLineEnd.size();
  }
}

RequestFrame FrameRequest(std::string_view held, std::size_t maxHead, std::size_t maxBody) {
  return RequestFramer(maxHead, maxBody).Frame(held);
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
