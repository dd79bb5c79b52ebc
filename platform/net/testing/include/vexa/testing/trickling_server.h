// A raw HTTP server inside a test process that answers slowly: each reply
// goes out at once up to a point and from there one byte at a time with a
// pause between bytes, the way a stalled or hostile server keeps a client
// waiting without ever letting one read time out. Listens on 127.0.0.1 on a
// port the system picks; every connection has its own thread.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vexa::testing {

class TricklingServer {
 public:
  struct Reply {
    std::string text;                             // status line, headers and body
    std::size_t trickleFrom = std::string::npos;  // bytes before this go at once
  };

  // A reply whose header lines (after the status line) trickle.
  static Reply HeadersTrickle(const std::string& body) {
    const std::string status = "HTTP/1.1 200 OK\r\n";
    return {status + Head(body), status.size()};
  }
  // A reply whose headers come at once and whose body trickles.
  static Reply BodyTrickle(const std::string& body) {
    const std::string head = "HTTP/1.1 200 OK\r\n" + Head(body);
    return {head + body, head.size()};
  }
  // A reply sent whole.
  static Reply Whole(const std::string& body) { return {"HTTP/1.1 200 OK\r\n" + Head(body) + body}; }

  // `plan` gives the reply to each request, from its head (request line
  // and headers).
  TricklingServer(std::function<Reply(const std::string& requestHead)> plan, std::chrono::milliseconds pause)
      : plan_(std::move(plan)), pause_(pause) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      if (listener_ >= 0) ::close(listener_);
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~TricklingServer() {
    stop_ = true;
    acceptor_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
  }
  TricklingServer(const TricklingServer&) = delete;
  TricklingServer& operator=(const TricklingServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // How many replies went out whole, the client waiting to the end.
  int WholeReplies() const { return wholeReplies_; }
  // The request line of every request, in the order they came.
  std::vector<std::string> RequestLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestLines_;
  }

 private:
  static std::string Head(const std::string& body) {
    return "Content-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n";
  }

  // Waits up to `wait` for the socket to become readable, in short slices
  // so that the server can stop.
  bool WaitReadable(int fd, std::chrono::milliseconds wait) {
    using namespace std::chrono;
    const auto end = steady_clock::now() + wait;
    while (!stop_) {
      const auto left = duration_cast<milliseconds>(end - steady_clock::now()).count();
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(std::clamp<long long>(left, 0, 20))) > 0) return true;
      if (steady_clock::now() >= end) return false;
    }
    return false;
  }

  void Accept() {
    while (!stop_) {
      if (!WaitReadable(listener_, std::chrono::milliseconds(50))) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      connections_.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }

  void Serve(int fd) {
    std::string request;
    std::size_t headEnd = std::string::npos;
    char buffer[4096];
    while (headEnd == std::string::npos) {
      if (!WaitReadable(fd, std::chrono::seconds(5))) return;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
      headEnd = request.find("\r\n\r\n");
    }
    const std::string head = request.substr(0, headEnd + 4);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requestLines_.push_back(head.substr(0, head.find("\r\n")));
    }
    const Reply reply = plan_(head);
    const std::size_t atOnce = std::min(reply.trickleFrom, reply.text.size());
    if (!SendAll(fd, reply.text.data(), atOnce)) return;
    for (std::size_t i = atOnce; i < reply.text.size(); ++i) {
      // A client that gave up closes the connection: its end shows as readable.
      if (WaitReadable(fd, pause_) && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return;
      if (stop_ || !SendAll(fd, reply.text.data() + i, 1)) return;
    }
    ++wholeReplies_;
  }

  static bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  std::function<Reply(const std::string&)> plan_;
  std::chrono::milliseconds pause_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> wholeReplies_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requestLines_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace vexa::testing
