// The guarded server in the test process, with short limits: whole requests
// are answered in every form they may come in, idle and slow connections are
// closed, and at the connection limit a newcomer is served.
#include "vexa/service/guarded_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_connection.h"

namespace vexa::service {
namespace {

using namespace std::chrono_literals;
using testing::RawConnection;

class RunningServer {
 public:
  explicit RunningServer(ServerLimits limits) : server_(limits) {
    server_.Get("/hello",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("echo:" + req.body, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a test server on 127.0.0.1");
    thread_ = std::thread([this] { server_.Serve(); });
  }
  ~RunningServer() {
    server_.Stop();
    thread_.join();
  }
  int port() const { return port_; }
  GuardedServer& server() { return server_; }

 private:
  GuardedServer server_;
  int port_ = 0;
  std::thread thread_;
};

ServerLimits Short() {
  ServerLimits limits;
  limits.idleTimeout = 300ms;
  limits.headTimeout = 400ms;
  limits.requestTimeout = 500ms;
  limits.maxHeadBytes = 1024;
  limits.replyTimeout = 2000ms;
  limits.workers = 2;
  limits.keepAliveRequests = 3;
  return limits;
}

std::string Get(const std::string& path, const std::string& extra = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: t\r\n" + extra + "\r\n";
}

TEST(GuardedServer, AnswersRequestsInEveryFormTheyCome) {
  struct Case {
    const char* name;
    std::vector<std::string> parts;    // sent one after the other, with a short pause
    std::vector<std::string> replies;  // each must show, in this order
  };
  const std::string head = "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 5\r\n\r\n";
  // clang-format off
  const Case cases[] = {
      {"plain", {Get("/hello")}, {"HTTP/1.1 200 OK", "hello"}},
      {"head and body apart", {head, "abcde"}, {"HTTP/1.1 200 OK", "echo:abcde"}},
      {"head in pieces",
       {"POST /ec", "ho HTTP/1.1\r\nHost: t\r\nContent-Le", "ngth: 5\r\n\r\nab", "cde"},
       {"echo:abcde"}},
      {"chunked body",
       {"POST /echo HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", "3\r\nabc\r\n", "0\r\n\r\n"},
       {"HTTP/1.1 200 OK", "echo:abc"}},
      {"two at once", {Get("/hello") + head + "12345"}, {"hello", "echo:12345"}},
      {"continue asked",
       {"POST /echo HTTP/1.1\r\nHost: t\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n", "abcde"},
       {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK", "echo:abcde"}},
      {"body too large", {"POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 999999\r\n\r\n"}, {"HTTP/1.1 413"}},
      {"head too large", {Get("/hello", "X-Padding: " + std::string(1024, 'p') + "\r\n")}, {"HTTP/1.1 431"}},
      {"endless head", {"GET /hello HTTP/1.1\r\n" + std::string(1100, 'p')}, {"HTTP/1.1 431"}},
      {"two lengths", {"POST /echo HTTP/1.1\r\nContent-Length: 9\r\nContent-Length: 1\r\n\r\na"}, {"HTTP/1.1 400"}},
      {"not a request", {"HELLO there\r\n\r\n"}, {"HTTP/1.1 400"}},
      {"unknown page", {Get("/missing")}, {"HTTP/1.1 404"}},
  };
  // clang-format on
  RunningServer running(Short());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(running.port());
    for (const std::string& part : c.parts) {
      ASSERT_TRUE(connection.Send(part));
      std::this_thread::sleep_for(20ms);
    }
    const std::string replies = connection.Read(2000ms, c.replies.back()).data;
    std::size_t at = 0;
    for (const std::string& reply : c.replies) {
      at = replies.find(reply, at);
      ASSERT_NE(at, std::string::npos) << reply << " missing from:\n" << replies;
    }
  }
}

TEST(GuardedServer, KeepsAConnectionForAFewRequestsOnly) {
  RunningServer running(Short());
  RawConnection connection(running.port());
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(connection.Send(Get("/hello")));
    const RawConnection::Received r = connection.Read(2000ms, "hello");
    EXPECT_NE(r.data.find("HTTP/1.1 200 OK"), std::string::npos) << r.data;
    EXPECT_EQ(r.data.find("Connection: close") != std::string::npos, i == 3) << r.data;
  }
  EXPECT_TRUE(connection.Read(2000ms).closed) << "the third answer ends the connection";
}

TEST(GuardedServer, ClosesIdleAndSlowConnections) {
  struct Case {
    const char* name;
    std::string trickle;  // sent a byte at a time; empty: nothing is ever sent
  };
  // clang-format off
  const Case cases[] = {
      {"idle", ""},
      {"head trickles", Get("/hello", "X-Padding: " + std::string(200, 'p') + "\r\n")},
      {"body trickles", "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: 300\r\n\r\n" + std::string(300, 'b')},
      {"idle after an answer", "-"},
  };
  // clang-format on
  RunningServer running(Short());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(running.port());
    if (c.trickle.empty()) {
      EXPECT_TRUE(connection.Read(3000ms).closed);
    } else if (c.trickle == "-") {
      ASSERT_TRUE(connection.Send(Get("/hello")));
      const RawConnection::Received r = connection.Read(3000ms);
      EXPECT_NE(r.data.find("hello"), std::string::npos);
      EXPECT_TRUE(r.closed);
    } else {
      // A byte every 50 ms keeps every single read short of any time-out;
      // only the bound of the whole request ends it.
      EXPECT_TRUE(connection.TrickleUntilClosed(c.trickle, 50ms, 3000ms));
      EXPECT_EQ(connection.Read(100ms).data.find("200 OK"), std::string::npos) << "no answer to a late request";
    }
  }
  for (int i = 0; i < 100 && running.server().OpenConnections() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(running.server().OpenConnections(), 0u);
}

// Every slow form a request can take waits with the watcher, never with a
// worker: two workers, each slow form once at the same time, and a plain
// request is still answered long before the slow ones' time is up.
TEST(GuardedServer, SlowRequestsHoldNoWorker) {
  ServerLimits limits = Short();
  limits.headTimeout = limits.requestTimeout = 10000ms;
  RunningServer running(limits);
  // clang-format off
  const std::string starts[] = {
      "GET /hello HTTP/1.1\r\nX-Big: " + std::string(900, 'b') + "\r\n",
      "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n",
      "POST /echo HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 900\r\n\r\n",
      "POST /echo HTTP/1.1\r\nContent-Length: 900\r\n\r\nabc",
  };
  // clang-format on
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (const std::string& start : starts) {
    slow.push_back(std::make_unique<RawConnection>(running.port()));
    ASSERT_TRUE(slow.back()->Send(start));
  }
  std::this_thread::sleep_for(100ms);
  for (auto& c : slow) c->Send("x");
  RawConnection plain(running.port());
  ASSERT_TRUE(plain.Send(Get("/hello")));
  EXPECT_NE(plain.Read(3000ms, "hello").data.find("hello"), std::string::npos);
}

TEST(GuardedServer, AtTheLimitTheOneNearestItsTimeOutMakesRoom) {
  ServerLimits limits = Short();
  limits.idleTimeout = 10000ms;
  limits.maxConnections = 3;
  RunningServer running(limits);
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 3; ++i) {
    idle.push_back(std::make_unique<RawConnection>(running.port()));
    std::this_thread::sleep_for(20ms);
  }
  RawConnection newcomer(running.port());
  ASSERT_TRUE(newcomer.Send(Get("/hello")));
  EXPECT_NE(newcomer.Read(2000ms, "hello").data.find("hello"), std::string::npos);
  EXPECT_TRUE(idle[0]->Read(2000ms).closed) << "the first idle connection made room";
  EXPECT_FALSE(idle[2]->Read(100ms).closed);
}

}  // namespace
}  // namespace vexa::service
