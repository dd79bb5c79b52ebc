// The guarded HTTP server: one watcher thread holds every connection until a whole request has come, workers answer.
#include "vexa/service/guarded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

namespace vexa::service {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Milliseconds left until `deadline`, for poll: 0 once it has passed.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left + 1, 0, 60 * 1000));
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (n > 0) return true;
    if (n == 0) {
      if (Clock::now() >= deadline) return false;
      continue;
    }
    if (errno != EINTR) return false;
  }
}

// Sends a short reply without waiting: the socket's buffer is empty when
// the watcher sends one, and a client that does not read loses it.
void SendNow(int fd, std::string_view text) {
  [[maybe_unused]] const ssize_t n = ::send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

std::string AddressText(const sockaddr_storage& addr, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  port = 0;
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  return text;
}

// Runs the hand-over of an accepted connection in the accepting thread: it
// only queues the connection for the watcher.
class HandOverQueue final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

}  // namespace

// cpp-httplib's view of one request on a connection: first the bytes the
// watcher already read, then the socket, each wait bounded by the request's
// deadline (reading) or the reply's (writing).
class GuardedServer::Stream final : public httplib::Stream {
 public:
  Stream(int fd, std::string held, Clock::time_point readDeadline, Clock::time_point writeDeadline)
      : fd_(fd), held_(std::move(held)), readDeadline_(readDeadline), writeDeadline_(writeDeadline) {}

  bool is_readable() const override { return pos_ < held_.size() || WaitFor(fd_, POLLIN, readDeadline_); }
  bool is_writable() const override { return WaitFor(fd_, POLLOUT, writeDeadline_); }

  ssize_t read(char* ptr, size_t size) override {
    if (pos_ < held_.size()) {
      const std::size_t n = std::min(size, held_.size() - pos_);
      std::copy_n(held_.data() + pos_, n, ptr);
      pos_ += n;
      return static_cast<ssize_t>(n);
    }
    for (;;) {
      if (!WaitFor(fd_, POLLIN, readDeadline_)) return -1;
      const ssize_t n = ::recv(fd_, ptr, size, MSG_DONTWAIT);
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return n;
    }
  }

  ssize_t write(const char* ptr, size_t size) override {
    for (;;) {
      if (!WaitFor(fd_, POLLOUT, writeDeadline_)) return -1;
      const ssize_t n = ::send(fd_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ip = ::getpeername(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0 ? AddressText(addr, port) : "";
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ip = ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0 ? AddressText(addr, port) : "";
  }
  socket_t socket() const override { return fd_; }

  // What was read beyond the request: the start of the next one.
  std::string Unread() const { return held_.substr(std::min(pos_, held_.size())); }

 private:
  int fd_;
  std::string held_;
  std::size_t pos_ = 0;
  Clock::time_point readDeadline_;
  Clock::time_point writeDeadline_;
};

GuardedServer::GuardedServer(ServerLimits limits) : limits_(limits) {
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  new_task_queue = [] { return new HandOverQueue(); };
  set_keep_alive_max_count(limits_.keepAliveRequests);
  set_keep_alive_timeout(
      std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count()));
  set_payload_max_length(limits_.maxBodyBytes);
}

GuardedServer::~GuardedServer() {
  Stop();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool GuardedServer::Serve() {
  serving_ = true;
  if (stopRequested_ || wakeFd_ < 0) {
    serving_ = false;
    return wakeFd_ >= 0;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
  }
  // cpp-httplib listens with a backlog of five: a burst of connections
  // would be refused before the accepting thread takes them.
  const socket_t listener = svr_sock_;
  if (listener != INVALID_SOCKET) ::listen(listener, limits_.listenBacklog);
  workers_ = std::make_unique<httplib::ThreadPool>(limits_.workers);
  watcher_ = std::thread([this] { Watch(); });

  const bool listened = listen_after_bind();

  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  Wake();
  watcher_.join();
  workers_->shutdown();
  workers_.reset();
  serving_ = false;
  return listened;
}

void GuardedServer::Stop() {
  stopRequested_ = true;
  // cpp-httplib's stop acts only once its accepting loop runs.
  while (serving_ && !is_running()) std::this_thread::sleep_for(milliseconds(1));
  stop();
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  ++open_;
  Connection c;
  c.fd = sock;
  c.deadline = Clock::now() + limits_.idleTimeout;
  Wait(std::move(c));
  return true;
}

void GuardedServer::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void GuardedServer::Close(int fd) {
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
  --open_;
}

void GuardedServer::Wait(Connection connection) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) {
      arrivals_.push_back(std::move(connection));
      connection.fd = -1;
    }
  }
  if (connection.fd >= 0) {
    Close(connection.fd);
    return;
  }
  Wake();
}

void GuardedServer::Watch() {
  std::map<int, Connection> waiting;
  std::vector<pollfd> fds;
  char buffer[16 * 1024];
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      for (Connection& c : arrivals_) waiting.emplace(c.fd, std::move(c));
      arrivals_.clear();
    }
    // At the limit, the connections nearest their end make room.
    while (open_ > limits_.maxConnections && !waiting.empty()) {
      auto oldest = std::min_element(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
        return a.second.deadline < b.second.deadline;
      });
      Close(oldest->first);
      waiting.erase(oldest);
    }

    Clock::time_point next = Clock::now() + std::chrono::seconds(1);
    fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
    for (const auto& [fd, c] : waiting) {
      fds.push_back(pollfd{fd, POLLIN, 0});
      next = std::min(next, c.deadline);
    }
    const int ready = ::poll(fds.data(), fds.size(), MillisecondsLeft(next));
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
    }

    const Clock::time_point now = Clock::now();
    for (std::size_t i = 1; i < fds.size(); ++i) {
      auto it = waiting.find(fds[i].fd);
      Connection& c = it->second;
      if (fds[i].revents != 0) {
        const std::size_t room = limits_.maxHeadBytes + limits_.maxBodyBytes + 1 -
                                 std::min(c.held.size(), limits_.maxHeadBytes + limits_.maxBodyBytes);
        const ssize_t n = ::recv(c.fd, buffer, std::min(sizeof buffer, room), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          Close(c.fd);
          waiting.erase(it);
          continue;
        }
        if (n > 0) {
          c.held.append(buffer, static_cast<std::size_t>(n));
          Framing refusal = Framing::Incomplete;
          const Next next = Route(c, now, refusal);
          if (next == Next::Answer) {
            workers_->enqueue([this, ready = std::move(c)]() mutable { Answer(std::move(ready)); });
            waiting.erase(it);
            continue;
          }
          if (next == Next::Refuse) {
            Refuse(c.fd, refusal);
            waiting.erase(it);
            continue;
          }
        }
      }
      if (now >= c.deadline) {
        Close(c.fd);
        waiting.erase(it);
      }
    }
  }
  for (auto& [fd, c] : waiting) Close(fd);
  std::lock_guard<std::mutex> lock(mutex_);
  for (Connection& c : arrivals_) Close(c.fd);
  arrivals_.clear();
}

GuardedServer::Next GuardedServer::Route(Connection& c, Clock::time_point now, Framing& refusal) {
  if (c.held.empty()) {
    c.started = false;
    c.deadline = now + limits_.idleTimeout;
    return Next::Wait;
  }
  if (!c.started) {
    c.started = true;
    c.startedAt = now;
    c.framer = RequestFramer(limits_.maxHeadBytes, limits_.maxBodyBytes);
  }
  RequestFrame frame = c.framer.Frame(c.held);
  if (frame.expectsContinue && TakeExpectContinue(c.held, frame.headSize)) {
    // The head changed: framed anew, once.
    c.framer = RequestFramer(limits_.maxHeadBytes, limits_.maxBodyBytes);
    frame = c.framer.Frame(c.held);
    if (frame.framing == Framing::Incomplete) SendNow(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
  }
  switch (frame.framing) {
    case Framing::Ready:
      return Next::Answer;
    case Framing::Incomplete:
      // A head has less time than the whole request: trickled header lines
      // are the cheapest way to hold a connection.
      c.deadline = c.startedAt + (frame.headSize > 0 ? limits_.requestTimeout
                                                     : std::min(limits_.headTimeout, limits_.requestTimeout));
      return Next::Wait;
    default:
      refusal = frame.framing;
      return Next::Refuse;
  }
}

void GuardedServer::Refuse(int fd, Framing refusal) {
  SendNow(fd, RefusalReply(refusal));
  Close(fd);
}

void GuardedServer::Answer(Connection c) {
  const Clock::time_point now = Clock::now();
  // The whole request is held: reading never waits for the client.
  Stream stream(c.fd, std::move(c.held), now, now + limits_.replyTimeout);
  const bool last = c.answered + 1 >= limits_.keepAliveRequests || stopRequested_;
  bool closedByClient = false;
  const bool answered = process_request(stream, last, closedByClient, nullptr);
  if (!answered || last || closedByClient) {
    Close(c.fd);
    return;
  }
  // Kept open for the next request, whose start may already be here.
  c.held = stream.Unread();
  c.answered += 1;
  c.started = false;
  Framing refusal = Framing::Incomplete;
  switch (Route(c, Clock::now(), refusal)) {
    case Next::Answer:
      Answer(std::move(c));
      return;
    case Next::Refuse:
      Refuse(c.fd, refusal);
      return;
    case Next::Wait:
      Wait(std::move(c));
      return;
  }
}

}  // namespace vexa::service
