// A plain TCP connection to a server on 127.0.0.1, for tests that hold
// connections open, send requests a byte at a time or read raw replies.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vexa::testing {

class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      if (fd_ >= 0) ::close(fd_);
      throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
  }
  ~RawConnection() { ::close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed the connection.
  bool Send(std::string_view data) {
    while (!data.empty()) {
      const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // What arrives within `wait`, stopping early when the server closes the
  // connection (`closed`) or `until` has come.
  struct Received {
    std::string data;
    bool closed = false;
  };
  Received Read(std::chrono::milliseconds wait, std::string_view until = {}) {
    Received r;
    const auto end = std::chrono::steady_clock::now() + wait;
    char buffer[16 * 1024];
    while (until.empty() || r.data.find(until) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        r.closed = true;
        break;
      }
      r.data.append(buffer, static_cast<std::size_t>(n));
    }
    return r;
  }

  // Sends `data` one byte every `pause`, then keeps sending blanks, until
  // the server closes the connection (true) or `bound` has passed (false).
  bool TrickleUntilClosed(std::string_view data, std::chrono::milliseconds pause, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (std::size_t i = 0; std::chrono::steady_clock::now() < end; ++i) {
      const char c = i < data.size() ? data[i] : ' ';
      if (!Send(std::string_view(&c, 1))) return true;
      if (Read(pause).closed) return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
};

// Raises the limit of open files to the hard limit; true when `needed` fit.
inline bool AllowOpenFiles(rlim_t needed) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur < needed && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= needed;
}

}  // namespace vexa::testing
