// An HTTP server on cpp-httplib that keeps answering while clients hold
// connections open without a request or send their requests slowly.
//
// cpp-httplib gives every connection a worker thread for its whole life and
// bounds each read, not the request, so a few hundred idle or trickling
// connections take every worker, and it reads a head of any size. Here one
// thread waits on all connections at once until a whole request has come
// (or its time is up: idle connections and slow requests are closed; a head
// or body beyond its limit is refused), and only then does a worker run it
// through cpp-httplib's request handling and routing: no worker ever waits
// for a client's bytes.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vexa/service/request_framing.h"

namespace vexa::service {

struct ServerLimits {
  // A connection with no request under way is closed after this.
  std::chrono::milliseconds idleTimeout{5000};
  // From the first byte of a request to the end of its head.
  std::chrono::milliseconds headTimeout{2000};
  // From the first byte of a request to its last.
  std::chrono::milliseconds requestTimeout{5000};
  // To write the reply.
  std::chrono::milliseconds replyTimeout{10000};
  std::size_t workers = 8;
  // Open connections at most; at the limit the waiting one nearest its
  // time-out is dropped for a newcomer.
  std::size_t maxConnections = 4000;
  // The longest request head (beyond it: 431), and the largest body taken
  // (beyond it: 413).
  std::size_t maxHeadBytes = 16 * 1024;
  std::size_t maxBodyBytes = 64 * 1024;
  // Requests answered on one connection before it is closed.
  std::size_t keepAliveRequests = 5;
  int listenBacklog = 1024;
};

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(ServerLimits limits = {});
  ~GuardedServer() override;
  GuardedServer(const GuardedServer&) = delete;
  GuardedServer& operator=(const GuardedServer&) = delete;

  // After bind_to_port or bind_to_any_port: serves until Stop. False when
  // listening failed.
  bool Serve();
  // Ends Serve, from any thread; also before Serve has begun.
  void Stop();

  // Connections open now: waiting for a request or being answered.
  std::size_t OpenConnections() const { return open_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    int fd = -1;
    std::string held;              // bytes read and not yet handled
    bool started = false;          // a byte of the next request has come
    Clock::time_point startedAt;   // when it came
    Clock::time_point deadline;    // of the idle wait, of the head, or of the whole request
    std::size_t answered = 0;      // requests answered on it
    RequestFramer framer{0, 0};    // of the request under way
  };
  class Stream;
  enum class Next { Wait, Answer, Refuse };

  // cpp-httplib hands every accepted connection here.
  bool process_and_close_socket(socket_t sock) override;

  void Watch();
  void Wake();
  // Gives the connection back to the watcher, or closes it when stopping.
  void Wait(Connection connection);
  // What comes next for a connection whose held bytes changed: wait for
  // more (its deadline set), answer a whole request, or refuse it
  // (`refusal` says why). Answers "Expect: 100-continue" itself.
  Next Route(Connection& connection, Clock::time_point now, Framing& refusal);
  void Answer(Connection connection);
  void Refuse(int fd, Framing refusal);
  void Close(int fd);

  const ServerLimits limits_;
  std::atomic<bool> serving_{false};
  std::atomic<bool> stopRequested_{false};
  std::atomic<std::size_t> open_{0};
  int wakeFd_ = -1;

  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<Connection> arrivals_;  // handed over, not yet watched

  std::unique_ptr<httplib::ThreadPool> workers_;
  std::thread watcher_;
};

}  // namespace vexa::service
