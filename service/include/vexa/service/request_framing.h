// Where one HTTP request ends in the bytes read from a connection, so that
// the guarded server hands a worker only whole requests and refuses the
// rest before any worker sees them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexa::service {

enum class Framing {
  Incomplete,        // more bytes are needed
  Ready,             // a whole request: `size` bytes
  HeadTooLarge,      // no end of the head within the limit: 431
  BodyTooLarge,      // a body beyond the limit: 413
  Malformed,         // a length or chunk that cannot be read the one way every reader would: 400
};

struct RequestFrame {
  Framing framing = Framing::Incomplete;
  std::size_t headSize = 0;  // with its blank line; 0 while the head is incomplete
  std::size_t size = 0;      // of the whole request, once Ready
  bool expectsContinue = false;
};

// Frames the request at the start of `held`: its head (at most `maxHead`
// bytes) and its body, by one Content-Length or in chunks (at most
// `maxBody` bytes as sent). Two lengths, a length beside chunks or another
// transfer coding are Malformed: a reader taking the other one would wait
// for bytes that never come.
RequestFrame FrameRequest(std::string_view held, std::size_t maxHead, std::size_t maxBody);

// Takes the "Expect: 100-continue" line out of the head of `held` (of
// `headSize` bytes); true when there was one. The server answers it itself
// before the body comes, so the request's reader must not answer it again.
bool TakeExpectContinue(std::string& held, std::size_t headSize);

// The whole reply that refuses a request for `framing`, closing the
// connection.
std::string_view RefusalReply(Framing framing);

}  // namespace vexa::service
