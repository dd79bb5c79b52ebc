// Where one HTTP request ends in the bytes read from a connection, so that
// the guarded server hands a worker only whole requests and refuses the
// rest before any worker sees them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vexa::service {

enum class Framing {
  Incomplete,    // more bytes are needed
  Ready,         // a whole request: `size` bytes
  HeadTooLarge,  // no end of the head within the limit: 431
  BodyTooLarge,  // a body beyond the limit: 413
  Malformed,     // a length or chunk that cannot be read the one way every reader would: 400
};

struct RequestFrame {
  Framing framing = Framing::Incomplete;
  std::size_t headSize = 0;  // with its blank line; 0 while the head is incomplete
  std::size_t size = 0;      // of the whole request, once Ready
  bool expectsContinue = false;
};

// Frames the request at the start of the bytes a connection sent, as they
// come: its head (at most `maxHead` bytes) and its body, by one
// Content-Length or in chunks (at most `maxBody` bytes as sent). Two
// lengths, a length beside chunks or another transfer coding are
// Malformed: a reader taking the other one would wait for bytes that never
// come. Each call goes on where the last one stopped, so a request sent a
// byte at a time costs no more than one sent whole.
class RequestFramer {
 public:
  RequestFramer(std::size_t maxHead, std::size_t maxBody) : maxHead_(maxHead), maxBody_(maxBody) {}

  // `held`: the bytes of the last call with those come since appended.
  RequestFrame Frame(std::string_view held);

 private:
  RequestFrame ReadHead(std::string_view head);
  RequestFrame FrameChunks(std::string_view held);

  std::size_t maxHead_;
  std::size_t maxBody_;
  RequestFrame frame_;
  std::size_t searchFrom_ = 0;  // where the search for the end of the head or of a line goes on
  std::optional<std::size_t> length_;
  bool chunked_ = false;
  std::size_t chunkAt_ = 0;  // where the next chunk-size line, or trailer line, begins
  bool lastChunk_ = false;
};

// The request at the start of `held`, framed in one go.
RequestFrame FrameRequest(std::string_view held, std::size_t maxHead, std::size_t maxBody);

// Takes the "Expect: 100-continue" line out of the head of `held` (of
// `headSize` bytes); true when there was one. The server answers it itself
// before the body comes, so the request's reader must not answer it again.
bool TakeExpectContinue(std::string& held, std::size_t headSize);

// The whole reply that refuses a request for `framing`, closing the
// connection.
std::string_view RefusalReply(Framing framing);

}  // namespace vexa::service
