// Framing of requests: where each form of request ends, which are refused
// and why, and the "Expect: 100-continue" line taken out of a head.
#include "vexa/service/request_framing.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa::service {
namespace {

constexpr std::size_t kMaxHead = 200;
constexpr std::size_t kMaxBody = 50;

std::string Post(const std::string& headers, const std::string& body = "") {
  return "POST /x HTTP/1.1\r\nHost: t\r\n" + headers + "\r\n" + body;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(RequestFraming, FindsTheEndOfEachFormOrTheReasonToRefuse) {
  struct Case {
    const char* name;
    std::string held;
    Framing framing;
    std::size_t size;  // of the request, when Ready
  };
  const std::string get = "GET / HTTP/1.1\r\nHost: t\r\n\r\n";
  const std::string five = Post("Content-Length: 5\r\n", "abcde");
  const std::string chunks = Post("Transfer-Encoding: chunked\r\n", "3;ext=1\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
  // clang-format off
  const Case cases[] = {
      {"no bytes", "", Framing::Incomplete, 0},
      {"a head without its end", "GET / HTTP/1.1\r\nHost: t\r\n", Framing::Incomplete, 0},
      {"a head without a body", get, Framing::Ready, get.size()},
      {"the next request after it", get + "GET /", Framing::Ready, get.size()},
      {"a head at the limit", "GET / HTTP/1.1\r\nX: " + std::string(kMaxHead - 23, 'x') + "\r\n\r\n", Framing::Ready,
       kMaxHead},
      {"a head one byte beyond", "GET / HTTP/1.1\r\nX: " + std::string(kMaxHead - 22, 'x') + "\r\n\r\n",
       Framing::HeadTooLarge, 0},
      {"an unfinished head beyond the limit", "GET / HTTP/1.1\r\n" + std::string(kMaxHead, 'x'),
       Framing::HeadTooLarge, 0},
      {"a body by its length", five, Framing::Ready, five.size()},
      {"a body still coming", Post("Content-Length: 5\r\n", "abc"), Framing::Incomplete, 0},
      {"a length in another case with blanks", Post("content-LENGTH:\t5 \r\n", "abcde"), Framing::Ready,
       five.size() + 1},
      {"the same length twice", Post("Content-Length: 5\r\nContent-Length: 5\r\n", "abcde"), Framing::Ready,
       five.size() + 19},
      {"two lengths", Post("Content-Length: 5\r\nContent-Length: 0\r\n", "abcde"), Framing::Malformed, 0},
      {"a length that is no number", Post("Content-Length: 5x\r\n"), Framing::Malformed, 0},
      {"a negative length", Post("Content-Length: -1\r\n"), Framing::Malformed, 0},
      {"a body beyond the limit", Post("Content-Length: 51\r\n"), Framing::BodyTooLarge, 0},
      {"a length beyond any number", Post("Content-Length: 99999999999999999999999\r\n"), Framing::Malformed, 0},
      {"chunks", chunks, Framing::Ready, chunks.size()},
      {"chunks with a trailer", Post("Transfer-Encoding: chunked\r\n", "1\r\na\r\n0\r\nX-T: 1\r\n\r\nnext"),
       Framing::Ready, Post("Transfer-Encoding: chunked\r\n").size() + 19},
      {"chunks still coming", Post("Transfer-Encoding: chunked\r\n", "3\r\nab"), Framing::Incomplete, 0},
      {"no last chunk yet", Post("Transfer-Encoding: chunked\r\n", "3\r\nabc\r\n"), Framing::Incomplete, 0},
      {"a chunk size that is no number", Post("Transfer-Encoding: chunked\r\n", "zz\r\n"), Framing::Malformed, 0},
      {"a chunk longer than its size", Post("Transfer-Encoding: chunked\r\n", "1\r\nab\r\n"), Framing::Malformed, 0},
      {"chunks beyond the limit", Post("Transfer-Encoding: chunked\r\n", "33\r\n"), Framing::BodyTooLarge, 0},
      {"small chunks beyond the limit as sent", Post("Transfer-Encoding: chunked\r\n", Repeat("1\r\na\r\n", 10)),
       Framing::BodyTooLarge, 0},
      {"a chunk size beyond any number", Post("Transfer-Encoding: chunked\r\n", std::string(13, '1') + "\r\n"),
       Framing::Malformed, 0},
      {"an endless chunk-size line", Post("Transfer-Encoding: chunked\r\n", std::string(60, '0')),
       Framing::BodyTooLarge, 0},
      {"another coding", Post("Transfer-Encoding: gzip, chunked\r\n"), Framing::Malformed, 0},
      {"chunks and a length", Post("Transfer-Encoding: chunked\r\nContent-Length: 3\r\n", "0\r\n\r\n"),
       Framing::Malformed, 0},
      {"a header whose name only begins the same", Post("Content-Lengthy: 9\r\n"), Framing::Ready,
       Post("Content-Lengthy: 9\r\n").size()},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RequestFrame frame = FrameRequest(c.held, kMaxHead, kMaxBody);
    EXPECT_EQ(frame.framing, c.framing);
    if (c.framing == Framing::Ready) {
      EXPECT_EQ(frame.size, c.size);
    }
    // The same bytes coming one at a time to one framer: it goes on where it
    // stopped and ends the same way, as soon as the bytes decide it.
    RequestFramer framer(kMaxHead, kMaxBody);
    RequestFrame last;
    std::size_t decided = 0;
    for (std::size_t n = 0; n <= c.held.size(); ++n) {
      last = framer.Frame(std::string_view(c.held).substr(0, n));
      if (last.framing == Framing::Incomplete) decided = n + 1;
    }
    EXPECT_EQ(last.framing, frame.framing);
    EXPECT_EQ(last.size, frame.size);
    if (c.framing == Framing::Ready) {
      EXPECT_EQ(decided, c.size) << "ready with its last byte";
    }
  }
}

TEST(RequestFraming, TakesTheContinueExpectationOutOfTheHead) {
  std::string held = Post("EXPECT: 100-Continue\r\nContent-Length: 2\r\n");
  RequestFrame frame = FrameRequest(held, kMaxHead, kMaxBody);
  EXPECT_TRUE(frame.expectsContinue);
  EXPECT_EQ(frame.framing, Framing::Incomplete);
  ASSERT_TRUE(TakeExpectContinue(held, frame.headSize));
  EXPECT_EQ(held, Post("Content-Length: 2\r\n"));
  EXPECT_FALSE(FrameRequest(held, kMaxHead, kMaxBody).expectsContinue);

  std::string other = Post("Expect: something\r\n");
  EXPECT_FALSE(FrameRequest(other, kMaxHead, kMaxBody).expectsContinue);
  EXPECT_FALSE(TakeExpectContinue(other, other.size()));
  EXPECT_EQ(other, Post("Expect: something\r\n"));
}

TEST(RequestFraming, RefusalsCloseTheConnection) {
  for (auto [framing, status] : {std::pair{Framing::HeadTooLarge, "HTTP/1.1 431 "},
                                 std::pair{Framing::BodyTooLarge, "HTTP/1.1 413 "},
                                 std::pair{Framing::Malformed, "HTTP/1.1 400 "}}) {
    const std::string reply(RefusalReply(framing));
    EXPECT_TRUE(reply.starts_with(status)) << reply;
    EXPECT_NE(reply.find("\r\nConnection: close\r\n"), std::string::npos);
    EXPECT_TRUE(reply.ends_with("\r\n\r\n"));
  }
}

}  // namespace
}  // namespace vexa::service
