// The server program started as a separate process on a free port of
// 127.0.0.1, asked over HTTP, and stopped with SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "raw_connection.h"
#include "vexa/net/http_client.h"
#include "vexa/service/rule_data.h"
#include "vexa/testing/temp_dir.h"

extern char** environ;

namespace vexa::service {
namespace {

using namespace std::chrono_literals;

const std::string kProgram = VEXA_BIN_DIR "/vexa-rules-service";
const std::string kDataFile = VEXA_SOURCE_DIR "/service/data/vexa_rules.txt";

class ServerProcess {
 public:
  ServerProcess(std::vector<std::string> args, const testing::TempDir& dir)
      : portFile_(dir / "port.txt"), stdout_(dir / "stdout.txt"), stderr_(dir / "stderr.txt") {
    args.insert(args.begin(), kProgram);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdout_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, stderr_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int rc = posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) pid_ = -1;
  }
  ~ServerProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  const std::string& portFile() const { return portFile_; }
  bool started() const { return pid_ > 0; }

  // The port from the port file, once the server wrote it; 0 when it never
  // did within the bound or the process ended first.
  int WaitForPort() {
    for (int i = 0; i < 200; ++i) {
      if (testing::Exists(portFile_)) return std::stoi(testing::ReadFile(portFile_));
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        exitStatus_ = status;
        return 0;
      }
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }

  // Ends the process (SIGTERM unless it ended already) and gives its exit
  // code; -1 when it does not end within the bound.
  int Stop(bool terminate = true) {
    if (!exited_) {
      if (terminate) kill(pid_, SIGTERM);
      for (int i = 0; i < 200 && !exited_; ++i) {
        if (waitpid(pid_, &exitStatus_, WNOHANG) == pid_)
          exited_ = true;
        else
          std::this_thread::sleep_for(50ms);
      }
    }
    if (!exited_ || !WIFEXITED(exitStatus_)) return -1;
    return WEXITSTATUS(exitStatus_);
  }

  std::string Stdout() const { return testing::ReadFile(stdout_); }
  std::string Stderr() const { return testing::ReadFile(stderr_); }

 private:
  std::string portFile_, stdout_, stderr_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitStatus_ = 0;
};

net::HttpRequestSettings Quick() {
  net::HttpRequestSettings s;
  s.connectTimeout = 3000ms;
  s.responseTimeout = 3000ms;
  return s;
}

TEST(RulesServerProgram, ServesTheRuleDataAndTheLocatorOnAFreePort) {
  testing::TempDir dir;
  ServerProcess server({"--port", "0", "--port-file", dir / "port.txt", "--data", kDataFile}, dir);
  ASSERT_TRUE(server.started());
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Stderr();
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  net::NetworkHttpTransport http;
  auto reply = http.Post(base + "/firemon/vexa_update104.asp",
                         "Version=2&Build=650&IDE_OUT=", "application/x-www-form-urlencoded", Quick());
  ASSERT_TRUE(reply) << http.LastError();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, RenderReply(LoadRuleDataFile(kDataFile)));

  auto locator = http.Get(base + "/vexa3.txt", Quick());
  ASSERT_TRUE(locator);
  EXPECT_EQ(locator->status, 200);
  EXPECT_EQ(locator->body, "<HTML><BODY>" + base + "/firemon/</BODY></HTML>\r\n");

  auto other = http.Get(base + "/firemon/other.asp", Quick());
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);

  EXPECT_EQ(server.Stop(), 0);
  EXPECT_EQ(server.Stdout(), std::to_string(port) + "\n");
  EXPECT_NE(server.Stderr().find("POST /firemon/vexa_update104.asp Version=2&Build=650&IDE_OUT="), std::string::npos);
}

TEST(RulesServerProgram, AnswersTheStatusAndMessageItIsGiven) {
  testing::TempDir dir;
  ServerProcess server({"--port", "0", "--port-file", dir / "port.txt", "--data", kDataFile, "--status", "X",
                        "--message", "Service closed for maintenance", "--locator", "http://example.com/firemon/"},
                       dir);
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Stderr();
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  net::NetworkHttpTransport http;
  auto reply = http.Post(base + "/vexa_update104.asp", "", "application/x-www-form-urlencoded", Quick());
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->body.find("[Update]\r\nValue=X\r\nLink=\r\nMsg=Service closed for maintenance\r\n"),
            std::string::npos);
  auto locator = http.Get(base + "/vexa3.txt", Quick());
  ASSERT_TRUE(locator);
  EXPECT_EQ(locator->body, "<HTML><BODY>http://example.com/firemon/</BODY></HTML>\r\n");
  EXPECT_EQ(server.Stop(), 0);
}

TEST(RulesServerProgram, WritesARequestLog) {
  testing::TempDir dir;
  ServerProcess server(
      {"--port", "0", "--port-file", dir / "port.txt", "--data", kDataFile, "--request-log", dir / "requests.log"},
      dir);
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Stderr();
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  net::NetworkHttpTransport http;
  ASSERT_TRUE(http.Get(base + "/vexa3.txt", Quick()));
  ASSERT_TRUE(http.Post(base + "/firemon/vexa_update104.asp", "Version=2&Build=650&IDE_OUT=\r\nforged",
                        "application/x-www-form-urlencoded", Quick()));
  ASSERT_TRUE(http.Get(base + "/nothing", Quick()));
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_EQ(testing::ReadFile(dir / "requests.log"),
            "GET /vexa3.txt 200\n"
            "POST /firemon/vexa_update104.asp 200 Version=2&Build=650&IDE_OUT=??forged\n"
            "GET /nothing 404\n");
}

// 500 connections opened and left idle and 300 that send their requests a
// byte at a time take no answer from anyone else: a valid request still
// gets its reply within 2 seconds.
TEST(RulesServerProgram, KeepsAnsweringWhileConnectionsAreHeld) {
  if (!testing::AllowOpenFiles(2048)) GTEST_SKIP() << "fewer than 2048 open files allowed";
  testing::TempDir dir;
  ServerProcess server({"--port", "0", "--port-file", dir / "port.txt", "--data", kDataFile}, dir);
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Stderr();

  using testing::RawConnection;
  std::vector<std::unique_ptr<RawConnection>> idle;
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 500; ++i) idle.push_back(std::make_unique<RawConnection>(port));
  for (int i = 0; i < 300; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port));
    // Half stall in the head, half in the body.
    slow.back()->Send(i % 2 ? "POST /firemon/vexa_update104.asp HTTP/1.1\r\nX-Slow: "
                            : "POST /firemon/vexa_update104.asp HTTP/1.1\r\nContent-Length: 900\r\n\r\nV");
  }
  std::atomic<bool> holding{true};
  std::thread trickler([&] {
    while (holding) {
      for (auto& c : slow) c->Send("a");
      std::this_thread::sleep_for(200ms);
    }
  });

  net::NetworkHttpTransport http;
  net::HttpRequestSettings bound;
  bound.connectTimeout = bound.responseTimeout = bound.totalTimeout = 2000ms;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  auto reply = http.Post(base + "/firemon/vexa_update104.asp",
                         "Version=2&Build=650&IDE_OUT=", "application/x-www-form-urlencoded", bound);
  auto locator = http.Get(base + "/vexa3.txt", bound);
  holding = false;
  trickler.join();

  ASSERT_TRUE(reply) << http.LastError();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, RenderReply(LoadRuleDataFile(kDataFile)));
  ASSERT_TRUE(locator) << http.LastError();
  EXPECT_EQ(locator->status, 200);
  EXPECT_EQ(server.Stop(), 0);
}

// Heads past 8 KB that then trickle a header line every half second, more of
// them than the server has workers, leave every post its answer within the
// client's own time; a head of megabytes is refused, not read.
TEST(RulesServerProgram, KeepsAnsweringWhileBigHeadsTrickle) {
  testing::TempDir dir;
  ServerProcess server({"--port", "0", "--port-file", dir / "port.txt", "--data", kDataFile}, dir);
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Stderr();

  using testing::RawConnection;
  std::string bigHead = "POST /firemon/vexa_update104.asp HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (int i = 0; bigHead.size() < 9 * 1024; ++i) bigHead += "X-Pad-" + std::to_string(i) + ": " + std::string(500, 'p') + "\r\n";
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 16; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port));
    slow.back()->Send(bigHead);
  }
  std::atomic<bool> holding{true};
  std::thread trickler([&] {
    for (int line = 0; holding; ++line) {
      for (auto& c : slow) c->Send("X-Slow-" + std::to_string(line) + ": a\r\n");
      for (int i = 0; i < 10 && holding; ++i) std::this_thread::sleep_for(50ms);
    }
  });

  // A head of 6 MB that never ends, sent while the others trickle.
  constexpr std::size_t kHugeHead = 6 * 1024 * 1024;
  RawConnection huge(port);
  std::atomic<std::size_t> hugeSent{0};
  std::thread hugeSender([&] {
    std::string piece = "GET /vexa3.txt HTTP/1.1\r\n";
    while (piece.size() < 64 * 1024) piece += "X-Huge: " + std::string(1000, 'h') + "\r\n";
    while (hugeSent < kHugeHead && huge.Send(piece)) hugeSent += piece.size();
  });

  // The converter's own bound on a post is 4 s.
  net::NetworkHttpTransport http;
  net::HttpRequestSettings clientBound;
  clientBound.connectTimeout = clientBound.responseTimeout = clientBound.totalTimeout = 4000ms;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  std::vector<std::optional<net::HttpResponse>> replies;
  for (int i = 0; i < 4; ++i) {
    replies.push_back(http.Post(base + "/firemon/vexa_update104.asp", "Version=2&Build=650&IDE_OUT=",
                                "application/x-www-form-urlencoded", clientBound));
    std::this_thread::sleep_for(300ms);
  }
  const RawConnection::Received hugeEnd = huge.Read(4000ms, "431");
  hugeSender.join();
  holding = false;
  trickler.join();

  for (const auto& reply : replies) {
    ASSERT_TRUE(reply) << http.LastError();
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, RenderReply(LoadRuleDataFile(kDataFile)));
  }
  EXPECT_TRUE(hugeEnd.closed || hugeEnd.data.starts_with("HTTP/1.1 431 ")) << hugeEnd.data;
  EXPECT_LT(hugeSent, kHugeHead) << "the server stopped reading the huge head";
  // The trickled heads were ended by the server, not answered.
  for (auto& c : slow) EXPECT_EQ(c->Read(100ms).data.find("200 OK"), std::string::npos);
  EXPECT_EQ(server.Stop(), 0);
}

TEST(RulesServerProgram, RefusesBadDataAndBadOptions) {
  testing::TempDir dir;
  testing::WriteFile(dir / "bad.txt", "[Conversion-Clear]\nTEdit: Ctl3D\n[Conversion-Position]\nTTimer\n");
  {
    ServerProcess server({"--port", "0", "--data", dir / "bad.txt"}, dir);
    EXPECT_EQ(server.Stop(false), 2);
    EXPECT_NE(server.Stderr().find("TTimer is not a visual control"), std::string::npos) << server.Stderr();
  }
  {
    ServerProcess server({"--port", "0", "--data", kDataFile, "--message", "<script>"}, dir);
    EXPECT_EQ(server.Stop(false), 2);
  }
  {
    ServerProcess server({"--port", "70000"}, dir);
    EXPECT_EQ(server.Stop(false), 2);
  }
  {
    std::filesystem::create_symlink(dir / "elsewhere.log", dir / "link.log");
    ServerProcess server({"--port", "0", "--data", kDataFile, "--request-log", dir / "link.log"}, dir);
    EXPECT_EQ(server.Stop(false), 2);
    EXPECT_NE(server.Stderr().find("cannot open the request log " + dir / "link.log"), std::string::npos)
        << server.Stderr();
    EXPECT_FALSE(testing::Exists(dir / "elsewhere.log")) << "nothing is written through a link";
  }
}

}  // namespace
}  // namespace vexa::service
