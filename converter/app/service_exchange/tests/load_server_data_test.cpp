// Load_ServerData against a real HTTP server in the test process (127.0.0.1,
// a port the system picks), through the real network transport.
#include <gtest/gtest.h>
#include <zlib.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "exchange_fixture.h"
#include "vexa/app/service_exchange.h"
#include "vexa/testing/local_http_server.h"

namespace vexa::app {
namespace {

using exchange_testing::ExchangeHarness;

// Answers each post with the next scripted reply; the last one repeats.
class ScriptedService {
 public:
  struct Reply {
    int status;
    std::string body;
  };
  explicit ScriptedService(std::deque<Reply> replies)
      : replies_(std::move(replies)), server_([this](const httplib::Request&, httplib::Response& res) {
          std::lock_guard<std::mutex> lock(mutex_);
          const Reply r = replies_.front();
          if (replies_.size() > 1) replies_.pop_front();
          res.status = r.status;
          res.set_content(r.body, "text/html; charset=utf-8");
        }) {}

  std::string Address() const { return server_.Url("/firemon/"); }
  std::vector<vexa::testing::RecordedRequest> Requests() const { return server_.Requests(); }

 private:
  std::mutex mutex_;
  std::deque<Reply> replies_;
  vexa::testing::LocalHttpServer server_;
};

std::string Html(const std::string& ini) { return "<HTML><BODY>\r\n" + ini + "</BODY></HTML>\r\n"; }

const std::string kClearRows =
    "[Conversion-Clear]\r\n"
    "Class_1=TEdit\r\nProperty_1=Ctl3D\r\nIdeXE2Out_1=1\r\nIdeXE3Out_1=1\r\nIdeXE4Out_1=1\r\n";
const std::string kPositionRows =
    "[Conversion-Position]\r\n"
    "Class_1=TLabel\r\nIdeXE2Out_1=1\r\nIdeXE3Out_1=1\r\nIdeXE4Out_1=1\r\n";

std::string StatusReply(const std::string& value, const std::string& extra = "") {
  return Html("[Update]\r\nValue=" + value + "\r\n" + extra + kClearRows + kPositionRows);
}

net::NetworkHttpTransport network;

TEST(Load_ServerData, LoadsTheRowsOfAnAReply) {
  const std::string longClass(55, 'C');
  const std::string longProperty = std::string(50, 'P') + "XYZ";
  ScriptedService service({{200, Html("[Update]\r\nValue=A\r\nLink=\r\nMsg=\r\n"
                                      "[Twitter]\r\nRowTitle=Vexa news\r\nRow1=caf\xC3\xA9 open\r\nRow2=\r\n"
                                      "[Conversion-Clear]\r\n"
                                      "Class_1=TButton\r\nProperty_1=Action\r\n"
                                      "IdeXE2Out_1=1\r\nIdeXE3Out_1=0\r\nIdeXE4Out_1=\r\n"
                                      "Class_2=" +
                                      longClass + "\r\nProperty_2=" + longProperty +
                                      "\r\n"
                                      "IdeXE2Out_2=true\r\nIdeXE3Out_2= 1 \r\nIdeXE4Out_2=11\r\n"
                                      "Class_3=TEdit\r\n"
                                      "Property_4=Ctl3D\r\n"
                                      "Class_6=TAfterTheGap\r\nProperty_6=Ctl3D\r\n"
                                      "[Conversion-Position]\r\n"
                                      "Class_1=TLabel\r\nIdeXE2Out_1=0\r\nIdeXE3Out_1=1\r\nIdeXE4Out_1=1\r\n"
                                      "Class_2=TMemo\r\n"
                                      "Class_4=TAfterTheGap\r\n")}});
  ExchangeHarness h(network, service.Address());
  EXPECT_EQ(h.Run(), ServiceOutcome::Loaded);

  const std::vector<ClearPropertyRow> clear = {
      {1, true, "TButton", "Action", true, false, false},
      {2, true, std::string(50, 'C'), std::string(50, 'P'), false, true, false},
      {3, true, "TEdit", "", false, false, false},
      {4, true, "", "Ctl3D", false, false, false},
  };
  EXPECT_EQ(h.tables.clearProperties, clear);
  const std::vector<PositionRow> positions = {
      {1, true, "TLabel", false, true, true},
      {2, true, "TMemo", false, false, false},
  };
  EXPECT_EQ(h.tables.positions, positions);

  EXPECT_TRUE(h.Boxes().empty());
  EXPECT_EQ(h.batches, 1);
  EXPECT_EQ(h.stops + h.terminates, 0);
  EXPECT_TRUE(h.options.Visible("btnConvertFM"));
  EXPECT_EQ(h.options.Caption("lblTwitterTitle"), "Vexa news");
  EXPECT_EQ(h.options.Caption("lblTwitter1"), "caf\xE9 open");
  EXPECT_TRUE(h.options.Visible("lblTwitterTitle"));
  EXPECT_EQ(h.statuses,
            (std::vector<std::string>{"Connecting Vexa Server...", "Loading from Vexa Server...", "Importing data...",
                                      "Importing data... done.", "Select directory and press Convert"}));
  EXPECT_EQ(h.cursor, (std::vector<bool>{true, false, true, false}));

  // The service saw the three fields in their order, with the custom header.
  auto seen = service.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/firemon/vexa_update104.asp");
  EXPECT_EQ(seen[0].body, "Version=2&Build=650&IDE_OUT=");
  EXPECT_EQ(seen[0].Header("ContentType"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(Load_ServerData, TheNewsTitleShowsOnlyWithNews) {
  ScriptedService service({{200, StatusReply("A", "[Twitter]\r\nRowTitle=Title only\r\n")}});
  ExchangeHarness h(network, service.Address());
  EXPECT_EQ(h.Run(), ServiceOutcome::Loaded);
  EXPECT_EQ(h.options.Caption("lblTwitterTitle"), "Title only");
  EXPECT_FALSE(h.options.Visible("lblTwitterTitle"));
}

TEST(Load_ServerData, ANumberingGapEndsEachTable) {
  ScriptedService service({{200, Html("[Update]\r\nValue=A\r\n[Conversion-Clear]\r\n"
                                      "Class_1=A\r\nClass_2=B\r\nClass_3=C\r\nClass_5=E\r\n"
                                      "[Conversion-Position]\r\nClass_1=P\r\nClass_3=R\r\n")}});
  ExchangeHarness h(network, service.Address());
  EXPECT_EQ(h.Run(), ServiceOutcome::Loaded);
  ASSERT_EQ(h.tables.clearProperties.size(), 3u);
  EXPECT_EQ(h.tables.clearProperties.back().className, "C");
  ASSERT_EQ(h.tables.positions.size(), 1u);
}

TEST(Load_ServerData, CapsTheRowsOfEachTable) {
  ScriptedService service({{200, Html("[Update]\r\nValue=A\r\n[Conversion-Clear]\r\n"
                                      "Class_1=A\r\nClass_2=B\r\nClass_3=C\r\nClass_4=D\r\n"
                                      "[Conversion-Position]\r\nClass_1=P\r\nClass_2=Q\r\nClass_3=R\r\n")}});
  ExchangeHarness h(network, service.Address());
  ServiceExchangeHost host = h.Host();
  host.maxRowsPerTable = 2;
  EXPECT_EQ(Load_ServerData(host), ServiceOutcome::Loaded);
  EXPECT_EQ(h.tables.clearProperties.size(), 2u);
  EXPECT_EQ(h.tables.positions.size(), 2u);
}

TEST(Load_ServerData, UpdateNoticeWithAndWithoutLink) {
  for (const bool withLink : {true, false}) {
    SCOPED_TRACE(withLink ? "with link" : "without link");
    ScriptedService service({{200, StatusReply("U", withLink ? "Link=http://example.com/download\r\n" : "")}});
    ExchangeHarness h(network, service.Address());
    EXPECT_EQ(h.Run(), ServiceOutcome::NewVersion);
    EXPECT_EQ(h.Boxes(), std::vector<std::string>{"A new version of VEXA is available for download"});
    EXPECT_EQ(h.messages.shown[0].caption, "Info");
    EXPECT_EQ(h.messages.shown[0].icon, ui::MessageIcon::Warning);
    EXPECT_EQ(h.downloads, withLink ? 1 : 0);
    EXPECT_TRUE(h.tables.clearProperties.empty()) << "rows of a U reply are not loaded";
    EXPECT_TRUE(h.tables.positions.empty());
    EXPECT_EQ(h.batches, 0);
    EXPECT_EQ(h.stops + h.terminates, 0);
    EXPECT_TRUE(h.options.Visible("btnConvertFM"));
    EXPECT_EQ(h.statuses.back(), "Importing data... done.");
  }
}

TEST(Load_ServerData, AStopMessageComesBeforeTheStatus) {
  ScriptedService service({{200, StatusReply("A", "Msg=Service closed\tfor maintenance\r\n")}});
  ExchangeHarness h(network, service.Address());
  EXPECT_EQ(h.Run(), ServiceOutcome::Stopped);
  EXPECT_EQ(h.Boxes(), std::vector<std::string>{"Service closed for maintenance"});
  EXPECT_EQ(h.stops, 1);
  EXPECT_EQ(h.batches, 0);
  EXPECT_TRUE(h.tables.clearProperties.empty());
  EXPECT_TRUE(h.tables.positions.empty());
}

TEST(Load_ServerData, AnyOtherStatusTerminates) {
  for (const char* status : {"X", "a", ""}) {
    SCOPED_TRACE(status);
    ScriptedService service({{200, StatusReply(status)}});
    ExchangeHarness h(network, service.Address());
    EXPECT_EQ(h.Run(), ServiceOutcome::Terminated);
    EXPECT_EQ(h.Boxes(), std::vector<std::string>{"There is any connection problem with Vexa Server"});
    EXPECT_EQ(h.terminates, 1);
    EXPECT_EQ(h.stops, 0) << "the refused path skips the close steps";
    EXPECT_EQ(h.batches, 0);
    EXPECT_FALSE(h.options.Visible("btnConvertFM"));
    EXPECT_TRUE(h.tables.clearProperties.empty());
  }
}

TEST(Load_ServerData, MissingFirstRowsStopAfterBothTablesWereRead) {
  struct Case {
    const char* name;
    std::string ini;
    std::vector<std::string> boxes;
    std::size_t clearRows;
    std::size_t positionRows;
  };
  const std::string c101 = "[C101] There is any connection problem with online DataBase Conversion\n";
  const std::string c102 = "[C102] There is any connection problem with online DataBase Conversion\n";
  // clang-format off
  const Case cases[] = {
      {"clear rows after a gap", "[Update]\r\nValue=A\r\n[Conversion-Clear]\r\nClass_12=TEdit\r\nProperty_3=Ctl3D\r\n" +
       kPositionRows, {c101 + "[Conversion-Clear] has no row 1: its rows begin at row 3, after a gap"}, 0, 1},
      {"a clear row 1 without names",
       "[Update]\r\nValue=A\r\n[Conversion-Clear]\r\nClass_1=\r\nIdeXE2Out_1=1\r\nClass_2=TEdit\r\n" + kPositionRows,
       {c101 + "row 1 of [Conversion-Clear] has no Class_1 or Property_1 value"}, 0, 1},
      {"a clear section without rows", "[Update]\r\nValue=A\r\n[Conversion-Clear]\r\nClass=TEdit\r\n" + kPositionRows,
       {c101 + "[Conversion-Clear] holds no numbered row"}, 0, 1},
      {"no position rows", "[Update]\r\nValue=A\r\n" + kClearRows,
       {c102 + "the reply has no [Conversion-Position] section"}, 1, 0},
      {"a position row 1 without its class",
       "[Update]\r\nValue=A\r\n" + kClearRows + "[Conversion-Position]\r\nIdeXE2Out_1=1\r\n",
       {c102 + "row 1 of [Conversion-Position] has no Class_1 value"}, 1, 0},
      {"neither", "[Update]\r\nValue=A\r\n",
       {c101 + "the reply has no [Conversion-Clear] section", c102 + "the reply has no [Conversion-Position] section"},
       0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedService service({{200, Html(c.ini)}});
    ExchangeHarness h(network, service.Address());
    EXPECT_EQ(h.Run(), ServiceOutcome::Stopped);
    EXPECT_EQ(h.Boxes(), c.boxes);
    EXPECT_EQ(h.tables.clearProperties.size(), c.clearRows);
    EXPECT_EQ(h.tables.positions.size(), c.positionRows);
    EXPECT_EQ(h.stops, 1);
    EXPECT_EQ(h.batches, 0);
    EXPECT_FALSE(h.options.Visible("btnConvertFM"));
  }
}

const std::string kOffline = "Vexa Server is offline - check internet connection\n";

TEST(Load_ServerData, ARefusedConnectionIsTriedTwiceThenTheProgramStops) {
  vexa::testing::RefusingLocalPort refusing;
  ExchangeHarness h(network, refusing.Url("/firemon/"));
  const auto start = h.clock.Now();
  EXPECT_EQ(h.Run(), ServiceOutcome::Stopped);
  EXPECT_EQ(h.transport.posts, 2);
  EXPECT_EQ(h.Boxes(),
            std::vector<std::string>{kOffline + refusing.Url("/firemon/vexa_update104.asp") + ": cannot connect"});
  EXPECT_EQ(h.messages.shown[0].icon, ui::MessageIcon::Warning);
  EXPECT_EQ(h.stops, 1);
  EXPECT_EQ(h.terminates + h.batches, 0);
  EXPECT_FALSE(h.options.Visible("btnConvertFM"));
  EXPECT_EQ(h.statuses, (std::vector<std::string>{"Connecting Vexa Server...", "Connection Retry..."}));
  EXPECT_GE(h.clock.Now() - start, std::chrono::milliseconds(864)) << "one pause before the retry";
  EXPECT_EQ(h.cursor, (std::vector<bool>{true, false}));
}

TEST(Load_ServerData, OneRetryAfterAFailedFirstPost) {
  struct Case {
    const char* name;
    ScriptedService::Reply first;
  };
  // clang-format off
  const Case cases[] = {
      {"server error", {500, StatusReply("A")}},
      {"empty body", {200, "<HTML><BODY>  </BODY></HTML>"}},
      {"no body tags", {200, "[Update]\r\nValue=A\r\n"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedService service({c.first, {200, StatusReply("A")}});
    ExchangeHarness h(network, service.Address());
    h.targetCode = "XE7";
    EXPECT_EQ(h.Run(), ServiceOutcome::Loaded);
    EXPECT_TRUE(h.Boxes().empty());
    auto seen = service.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].body, "Version=2&Build=650&IDE_OUT=XE7");
    EXPECT_EQ(h.tables.clearProperties.size(), 1u);
    EXPECT_EQ(h.batches, 1);
  }
}

TEST(Load_ServerData, ASecondFailureIsNotRetried) {
  ScriptedService service({{503, ""}});
  ExchangeHarness h(network, service.Address());
  EXPECT_EQ(h.Run(), ServiceOutcome::Stopped);
  EXPECT_EQ(service.Requests().size(), 2u);
  EXPECT_EQ(h.Boxes(), std::vector<std::string>{kOffline + service.Address() + "vexa_update104.asp: HTTP status 503"});
}

// `size` zero bytes, gzip-compressed: a few kilobytes that inflate far
// beyond the reply cap.
std::string GzipZeros(std::size_t size) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string zeros(64 * 1024, '\0');
  std::string out;
  char buffer[16 * 1024];
  for (std::size_t fed = 0; fed <= size; fed += zeros.size()) {
    const bool last = fed + zeros.size() > size;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = last ? 0 : static_cast<uInt>(zeros.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

TEST(Load_ServerData, TheOfflineBoxNamesTheAddressAndTheCause) {
  const std::string bomb = GzipZeros(64u * 1024u * 1024u);
  ASSERT_LT(bomb.size(), 200u * 1024u);
  vexa::testing::RefusingLocalPort refusing;
  using Reply = std::function<void(httplib::Response&)>;
  struct Case {
    const char* name;
    Reply reply;          // what a loopback service answers; none: `address` is asked
    std::string address;  // the base address when no service answers
    std::string cause;
  };
  // clang-format off
  const Case cases[] = {
      {"missing page", [](httplib::Response& r) { r.status = 404, r.set_content("<BODY>A</BODY>", "text/html"); },
       "", "HTTP status 404"},
      {"server error", [](httplib::Response& r) { r.status = 500; }, "", "HTTP status 500"},
      {"oversized", [](httplib::Response& r) { r.set_content("<BODY>" + std::string(4u << 20, 'x'), "text/html"); },
       "", "the reply is larger than 4194304 bytes"},
      {"compressed bomb",
       [&](httplib::Response& r) {
         r.set_header("Content-Encoding", "gzip");
         r.set_content(bomb, "application/octet-stream");
       },
       "", "the reply is larger than 4194304 bytes"},
      {"no body text", [](httplib::Response& r) { r.set_content("<HTML></HTML>", "text/html"); }, "",
       "the reply holds no text between <BODY> and </BODY>"},
      {"not a web address", nullptr, "file:///srv/firemon/", "not an http or https address"},
      {"nobody listening", nullptr, refusing.Url("/firemon/"), "cannot connect"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<vexa::testing::LocalHttpServer> server;
    std::string address = c.address;
    if (c.reply) {
      server.emplace([&](const httplib::Request&, httplib::Response& res) { c.reply(res); });
      address = server->Url("/firemon/");
    }
    ExchangeHarness h(network, address);
    EXPECT_EQ(h.Run(), ServiceOutcome::Stopped);
    EXPECT_EQ(h.transport.posts, 2);
    EXPECT_EQ(h.Boxes(), std::vector<std::string>{kOffline + address + "vexa_update104.asp: " + c.cause});
    EXPECT_EQ(h.messages.shown[0].caption, "Info");
    EXPECT_EQ(h.stops, 1);
  }
}

TEST(Load_ServerData, AThrowingTransportCountsAsNoReply) {
  ScriptedService service({{200, StatusReply("A")}});
  ExchangeHarness h(network, service.Address());
  h.transport.throwOnPost = 1;
  EXPECT_EQ(h.Run(), ServiceOutcome::Loaded);
  EXPECT_EQ(h.transport.posts, 2);
  EXPECT_EQ(service.Requests().size(), 1u);
}

TEST(Load_ServerData, TheWindowCannotCloseWhileTheExchangeHandlesMessages) {
  ScriptedService service({{200, StatusReply("A")}});
  ExchangeHarness h(network, service.Address());
  EXPECT_EQ(h.Run(), ServiceOutcome::Loaded);
  // Pumps under the guard: loading, importing, done. None before the reply.
  EXPECT_EQ(h.pump.tags, (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(h.options.Tag("lblInfoImage"), 0);

  // A failure inside the pump still gives the close back.
  ExchangeHarness failing(network, service.Address());
  failing.pump.onPump = [] { throw std::runtime_error("event handler failed"); };
  EXPECT_THROW(failing.Run(), std::runtime_error);
  EXPECT_EQ(failing.options.Tag("lblInfoImage"), 0);
}

}  // namespace
}  // namespace vexa::app
