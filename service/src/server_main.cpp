// vexa-rules-service: the rule-data service of Vexa over HTTP.
//
//   vexa-rules-service [--bind ADDRESS] [--port N] [--port-file FILE]
//                      [--data FILE] [--status S] [--message TEXT]
//                      [--link URL] [--locator URL] [--request-log FILE]
//
// POST <any path>/vexa_update104.asp answers the rule data; GET <any
// path>/vexa3.txt answers the locator page (the service's base address, or
// the address --locator names). It listens on 127.0.0.1 unless told
// otherwise; port 0 takes any free port. The port is printed on stdout (one
// line) and, with --port-file, written to that file once the server accepts
// connections. --status, --message and --link replace the data file's
// [Update] values (for tests of the client). --request-log appends one line
// per request answered: method, path, status and, for a post, its form.
// Connections idle or slow beyond a few seconds are closed (a request head
// must be whole within 2 s), and a head past 16 KB is refused with 431, so
// that held connections cannot keep others from an answer. SIGINT or
// SIGTERM ends it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "vexa/rtl/paths.h"
#include "vexa/service/guarded_server.h"
#include "vexa/service/rule_data.h"

namespace {

using namespace vexa;

constexpr int kDefaultPort = 47650;
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

struct Options {
  std::string bind = "127.0.0.1";
  int port = kDefaultPort;
  std::string portFile;
  std::string dataFile;
  std::optional<std::string> locator;
  std::string requestLog;
  service::ReplyOverrides overrides;
};

constexpr const char* kUsage =
    "usage: vexa-rules-service [--bind ADDRESS] [--port N] [--port-file FILE] [--data FILE]\n"
    "                          [--status S] [--message TEXT] [--link URL] [--locator URL]\n"
    "                          [--request-log FILE]\n";

int Usage(const std::string& why) {
  std::cerr << "vexa-rules-service: " << why << "\n" << kUsage;
  return 2;
}

std::optional<int> ParsePort(const std::string& text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port > 65535) return std::nullopt;
  return port;
}

// Request text in the log: control characters would let a client forge log lines.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text.substr(0, 200)) out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
  return out;
}

bool WritePortFile(const std::string& path, int port) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << port << "\n";
    if (!out) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

// One line per request, appended whole; never through a symbolic link.
class RequestLog {
 public:
  bool Open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd_ >= 0;
  }
  ~RequestLog() {
    if (fd_ >= 0) ::close(fd_);
  }
  void Write(const httplib::Request& req, const httplib::Response& res) {
    if (fd_ < 0) return;
    std::string line = Printable(req.method) + " " + Printable(req.path) + " " + std::to_string(res.status);
    if (req.method == "POST") line += " " + Printable(req.body);
    line += "\n";
    std::lock_guard<std::mutex> lock(mutex_);
    [[maybe_unused]] const ssize_t n = ::write(fd_, line.data(), line.size());
  }

 private:
  int fd_ = -1;
  std::mutex mutex_;
};

// Held connections each take a file descriptor: the soft limit is raised
// as far as the hard one allows.
rlim_t RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  return limit.rlim_cur;
}

std::string HostForUrl(const std::string& bind) {
  if (bind == "0.0.0.0" || bind.empty()) return "127.0.0.1";
  if (bind == "::") return "[::1]";
  if (bind.find(':') != std::string::npos) return "[" + bind + "]";
  return bind;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg != "--bind" && arg != "--port" && arg != "--port-file" && arg != "--data" && arg != "--status" &&
        arg != "--message" && arg != "--link" && arg != "--locator" && arg != "--request-log")
      return Usage("unknown option " + arg);
    if (!(v = value())) return Usage(arg + " needs a value");
    if (arg == "--bind") {
      opt.bind = *v;
    } else if (arg == "--port") {
      auto port = ParsePort(*v);
      if (!port) return Usage("--port needs a number from 0 to 65535");
      opt.port = *port;
    } else if (arg == "--port-file") {
      opt.portFile = *v;
    } else if (arg == "--data") {
      opt.dataFile = *v;
    } else if (arg == "--status") {
      opt.overrides.status = *v;
    } else if (arg == "--message") {
      opt.overrides.message = *v;
    } else if (arg == "--link") {
      opt.overrides.link = *v;
    } else if (arg == "--locator") {
      opt.locator = *v;
    } else if (arg == "--request-log") {
      opt.requestLog = *v;
    }
  }
  for (const auto* text : {&opt.overrides.status, &opt.overrides.message, &opt.overrides.link, &opt.locator})
    if (*text && !service::IsValidReplyText(**text))
      return Usage("texts must be one line of UTF-8 without \"<\" or \">\"");
  if (opt.overrides.status && opt.overrides.status->empty()) return Usage("--status must not be empty");
  if (opt.dataFile.empty()) opt.dataFile = rtl::ProgramFolder() + std::string(service::kRuleDataFileName);

  service::RuleData data;
  try {
    data = service::LoadRuleDataFile(opt.dataFile);
  } catch (const service::RuleDataError& e) {
    std::cerr << "vexa-rules-service: " << e.what() << "\n";
    return 2;
  }
  const std::string reply = service::RenderReply(data, opt.overrides);

  // The signals are taken by sigwait below, in this thread only.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  RequestLog log;
  if (!opt.requestLog.empty() && !log.Open(opt.requestLog)) {
    std::cerr << "vexa-rules-service: cannot open the request log " << opt.requestLog << ": " << std::strerror(errno)
              << "\n";
    return 2;
  }

  service::ServerLimits limits;
  limits.maxBodyBytes = kMaxRequestBytes;
  const rlim_t files = RaiseOpenFileLimit();
  limits.maxConnections = files > 128 ? std::min<std::size_t>(limits.maxConnections, files - 64) : 64;
  service::GuardedServer server(limits);
  server.set_logger([&log](const httplib::Request& req, const httplib::Response& res) { log.Write(req, res); });

  int port = opt.port;
  if (port == 0) {
    port = server.bind_to_any_port(opt.bind);
  } else if (!server.bind_to_port(opt.bind, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "vexa-rules-service: cannot listen on " << opt.bind << ":" << opt.port << "\n";
    return 1;
  }
  const std::string base = "http://" + HostForUrl(opt.bind) + ":" + std::to_string(port) + "/firemon/";
  const std::string locatorReply = service::RenderLocatorReply(opt.locator.value_or(base));

  server.Post(R"(.*/vexa_update104\.asp)", [&](const httplib::Request& req, httplib::Response& res) {
    std::cerr << "POST " << Printable(req.path) << " " << Printable(req.body) << "\n";
    res.set_content(reply, "text/html; charset=utf-8");
  });
  server.Get(R"(.*/vexa3\.txt)", [&](const httplib::Request& req, httplib::Response& res) {
    std::cerr << "GET " << Printable(req.path) << "\n";
    res.set_content(locatorReply, "text/html; charset=utf-8");
  });

  std::thread listener([&] {
    if (!server.Serve()) kill(getpid(), SIGTERM);
  });

  // The socket already listens: connections made from now on are served.
  std::cout << port << std::endl;
  std::cerr << "vexa-rules-service: " << data.clear.size() << " clear rows, " << data.positions.size()
            << " position rows, serving " << base << "\n";
  if (!opt.portFile.empty() && !WritePortFile(opt.portFile, port))
    std::cerr << "vexa-rules-service: cannot write " << opt.portFile << "\n";

  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  listener.join();
  return 0;
}
