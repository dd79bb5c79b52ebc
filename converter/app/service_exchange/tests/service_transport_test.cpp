// The two transports and the locator, and the shipped rule data loaded
// through the real client code over each transport.
#include "vexa/app/service_transport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "exchange_fixture.h"
#include "vexa/app/service_exchange.h"
#include "vexa/service/rule_data.h"
#include "vexa/testing/local_http_server.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app {
namespace {

using exchange_testing::ExchangeHarness;

const std::string kShippedData = VEXA_BIN_DIR "/vexa_rules.txt";

TEST(ResolveServiceConfig, EmbeddedUnlessAnAddressIsConfigured) {
  struct Case {
    const char* name;
    std::optional<std::string> env;
    std::string setting;
    ServiceMode mode;
    std::string address;
    bool problem;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing configured", std::nullopt, "", ServiceMode::Embedded, "http://127.0.0.1:47650/firemon/", false},
      {"blank environment", std::string("  "), "", ServiceMode::Embedded, "http://127.0.0.1:47650/firemon/", false},
      {"environment", std::string("http://127.0.0.1:8123/firemon/"), "", ServiceMode::Http,
       "http://127.0.0.1:8123/firemon/", false},
      {"slash added", std::string("https://rules.example/firemon"), "", ServiceMode::Http,
       "https://rules.example/firemon/", false},
      {"environment wins", std::string("http://a/x/"), "http://b/y/", ServiceMode::Http, "http://a/x/", false},
      {"setting", std::nullopt, " http://b/y/ ", ServiceMode::Http, "http://b/y/", false},
      {"not http", std::string("file:///etc/"), "", ServiceMode::Http, "file:///etc/", true},
      {"with a query", std::string("http://a/x/?q=1"), "", ServiceMode::Http, "http://a/x/?q=1", true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceConfig config = ResolveServiceConfig({"/opt/vexa/", c.env, c.setting, ""});
    EXPECT_EQ(config.mode, c.mode);
    EXPECT_EQ(config.serverAddress, c.address);
    EXPECT_EQ(!config.problem.empty(), c.problem) << config.problem;
    EXPECT_EQ(config.dataFile, "/opt/vexa/vexa_rules.txt");
  }
}

TEST(ResolveServiceConfig, ReadsTheEnvironmentVariable) {
  ::unsetenv("VEXA_SERVICE_URL");
  EXPECT_FALSE(EnvironmentServiceUrl());
  ::setenv("VEXA_SERVICE_URL", "", 1);
  EXPECT_FALSE(EnvironmentServiceUrl());
  ::setenv("VEXA_SERVICE_URL", "http://127.0.0.1:9/firemon/", 1);
  EXPECT_EQ(EnvironmentServiceUrl(), "http://127.0.0.1:9/firemon/");
  ::unsetenv("VEXA_SERVICE_URL");
}

TEST(EmbeddedServiceTransport, AnswersTheUpdatePageFromTheDataFile) {
  std::vector<std::string> diagnostics;
  EmbeddedServiceTransport embedded(kShippedData, [&](const std::string& d) { diagnostics.push_back(d); });
  net::HttpRequestSettings settings;
  auto reply = embedded.Post("http://127.0.0.1:47650/firemon/vexa_update104.asp", "Version=2",
                             "application/x-www-form-urlencoded", settings);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, service::RenderReply(service::LoadRuleDataFile(kShippedData)));

  auto other = embedded.Post("http://127.0.0.1:47650/firemon/xvexa_update104.asp", "", "", settings);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);
  EXPECT_FALSE(embedded.Post("file:///firemon/vexa_update104.asp", "", "", settings));
  EXPECT_FALSE(embedded.Get("http://127.0.0.1:47650/vexa3.txt", settings));

  settings.maxResponseBytes = 1000;
  EXPECT_FALSE(embedded.Post("http://h/firemon/vexa_update104.asp", "", "", settings)) << "the reply cap holds";
  EXPECT_TRUE(diagnostics.empty());
}

TEST(EmbeddedServiceTransport, UnusableDataMeansNoServiceAndOneDiagnostic) {
  vexa::testing::TempDir dir;
  vexa::testing::WriteFile(dir / "vexa_rules.txt", "[Conversion-Clear]\nTEdit: Ctl3D\n");
  for (const std::string& file : {dir / "vexa_rules.txt", dir / "missing.txt"}) {
    SCOPED_TRACE(file);
    std::vector<std::string> diagnostics;
    EmbeddedServiceTransport embedded(file, [&](const std::string& d) { diagnostics.push_back(d); });
    ExchangeHarness h(embedded, std::string(kLocalServiceAddress));
    EXPECT_EQ(h.Run(), ServiceOutcome::Stopped);
    EXPECT_EQ(h.transport.posts, 2);
    ASSERT_EQ(h.Boxes().size(), 1u);
    const std::string box = h.Boxes()[0];
    EXPECT_TRUE(
        box.starts_with("Vexa Server is offline - check internet connection\n"
                        "http://127.0.0.1:47650/firemon/vexa_update104.asp: rule data not usable: "))
        << box;
    EXPECT_NE(box.find(file), std::string::npos) << "the box names the data file: " << box;
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find(file), std::string::npos) << diagnostics[0];
  }
}

// Every row of the shipped file arrives in the tables, numbered from 1.
void ExpectShippedRows(const MemoryServiceTables& tables) {
  const service::RuleData data = service::LoadRuleDataFile(kShippedData);
  ASSERT_EQ(tables.clearProperties.size(), data.clear.size());
  ASSERT_EQ(tables.positions.size(), data.positions.size());
  for (std::size_t i = 0; i < data.clear.size(); ++i) {
    const ClearPropertyRow& row = tables.clearProperties[i];
    const service::ClearRule& rule = data.clear[i];
    ASSERT_EQ(row, (ClearPropertyRow{static_cast<std::int64_t>(i + 1), true, rule.className, rule.propertyName,
                                     rule.flags.xe2, rule.flags.xe3, rule.flags.xe4}))
        << "row " << i + 1;
  }
  for (std::size_t i = 0; i < data.positions.size(); ++i) {
    const service::PositionRule& rule = data.positions[i];
    ASSERT_EQ(tables.positions[i], (PositionRow{static_cast<std::int64_t>(i + 1), true, rule.className, rule.flags.xe2,
                                                rule.flags.xe3, rule.flags.xe4}))
        << "row " << i + 1;
  }
}

TEST(ShippedRuleDataOverTheClient, LoadsThroughTheEmbeddedTransport) {
  ServiceConfig config = ResolveServiceConfig({VEXA_BIN_DIR "/", std::nullopt, "", ""});
  ASSERT_EQ(config.mode, ServiceMode::Embedded);
  auto transport = MakeServiceTransport(config);
  ExchangeHarness h(*transport, config.serverAddress);
  EXPECT_EQ(h.Run(), ServiceOutcome::Loaded);
  EXPECT_EQ(h.batches, 1);
  EXPECT_TRUE(h.Boxes().empty());
  EXPECT_TRUE(h.options.Visible("lblTwitterTitle"));
  ExpectShippedRows(h.tables);
}

TEST(ShippedRuleDataOverTheClient, LoadsThroughTheHttpTransport) {
  const std::string reply = service::RenderReply(service::LoadRuleDataFile(kShippedData));
  vexa::testing::LocalHttpServer server(
      [&](const httplib::Request&, httplib::Response& res) { res.set_content(reply, "text/html; charset=utf-8"); });
  ServiceConfig config = ResolveServiceConfig({VEXA_BIN_DIR "/", server.Url("/firemon"), "", ""});
  ASSERT_EQ(config.mode, ServiceMode::Http);
  auto transport = MakeServiceTransport(config);
  ExchangeHarness h(*transport, config.serverAddress);
  EXPECT_EQ(h.Run(), ServiceOutcome::Loaded);
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/firemon/vexa_update104.asp");
  ExpectShippedRows(h.tables);
}

TEST(AcceptLocatorAnswer, TakesOnlyAServiceBaseAddress) {
  for (const char* ok : {"http://rules.example/firemon/", "https://10.0.0.2:8443/a/b/", "HTTP://h/"})
    EXPECT_EQ(AcceptLocatorAnswer(ok), std::string(ok)) << ok;
  for (const std::string& bad :
       {std::string(""), std::string("http://h/firemon"), std::string("file:///etc/"), std::string("ftp://h/"),
        std::string("javascript:alert(1)//"), std::string("http://h/?a=/"), std::string("http://h/#x/"),
        std::string("http://h/a b/"), std::string("//h/x/"), "http://h/" + std::string(300, 'x') + "/"})
    EXPECT_FALSE(AcceptLocatorAnswer(bad)) << bad;
}

TEST(Apply_LocatorPage, ReplacesTheAddressOnlyWithAnAcceptedAnswer) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    const char* failure;  // "" when the answer is taken
  };
  // clang-format off
  const Case cases[] = {
      {"address", 200, "<HTML><BODY>\r\nhttp://127.0.0.1:9/firemon/\r\n</BODY></HTML>", ""},
      {"not an address", 200, "<BODY>file:///etc/passwd/</BODY>",
       "the answer is not a service address: file:///etc/passwd/"},
      {"empty answer", 200, "<BODY></BODY>", "the reply holds no text between <BODY> and </BODY>"},
      {"missing page", 404, "<BODY>http://127.0.0.1:9/firemon/</BODY>", "HTTP status 404"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vexa::testing::LocalHttpServer locator([&](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "text/html");
    });
    const bool changed = std::string(c.failure).empty();
    ui::OptionControls options;
    AddServiceExchangeControls(options);
    net::NetworkHttpTransport http;
    std::string address(kLocalServiceAddress);
    EXPECT_EQ(Apply_LocatorPage(options, http, locator.Url("/vexa3.txt"), address), changed);
    EXPECT_EQ(address, changed ? "http://127.0.0.1:9/firemon/" : std::string(kLocalServiceAddress));
    EXPECT_EQ(options.Caption("Label1"), changed ? "Blog and info" : "Blog and Info");
    ASSERT_EQ(locator.RequestCount(), 1u);
    EXPECT_EQ(locator.Requests()[0].Header("ContentType"), "application/x-www-form-urlencoded");

    std::string failure = "?";
    EXPECT_EQ(AskLocatorPage(http, locator.Url("/vexa3.txt"), &failure).has_value(), changed);
    EXPECT_EQ(failure, c.failure);
  }
  ui::OptionControls options;
  net::NetworkHttpTransport http;
  std::string address = "kept";
  EXPECT_FALSE(Apply_LocatorPage(options, http, "", address));
  EXPECT_EQ(address, "kept");
}

TEST(ResolveLocatorUrl, TheEnvironmentWinsInEitherMode) {
  struct Case {
    std::optional<std::string> environment;
    std::string setting;
    std::optional<std::string> serviceUrl;
    std::string locator;
  };
  // clang-format off
  const Case cases[] = {
      {std::nullopt, "", std::nullopt, ""},
      {std::nullopt, " http://h/vexa3.txt ", std::nullopt, "http://h/vexa3.txt"},
      {std::string("http://e/vexa3.txt"), "http://h/vexa3.txt", std::nullopt, "http://e/vexa3.txt"},
      {std::string("  "), "http://h/vexa3.txt", std::nullopt, "http://h/vexa3.txt"},
      {std::string("http://e/vexa3.txt"), "", std::string("http://s/firemon/"), "http://e/vexa3.txt"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ServiceSettings settings{"/opt/vexa/", c.serviceUrl, "", c.setting, c.environment};
    EXPECT_EQ(ResolveLocatorUrl(settings), c.locator) << c.setting;
    EXPECT_EQ(ResolveServiceConfig(settings).locatorUrl, c.locator) << c.setting;
  }
  ::setenv("VEXA_LOCATOR_URL", "http://127.0.0.1:9/vexa3.txt", 1);
  EXPECT_EQ(EnvironmentLocatorUrl(), "http://127.0.0.1:9/vexa3.txt");
  ::setenv("VEXA_LOCATOR_URL", "", 1);
  EXPECT_FALSE(EnvironmentLocatorUrl());
  ::unsetenv("VEXA_LOCATOR_URL");
}

TEST(Open_DownloadPage, OpensOnlyAWebAddress) {
  ui::NullEventPump pump;
  std::vector<std::string> opened;
  std::vector<bool> cursor;
  auto open = [&](const std::string& url) { opened.push_back(url); };
  auto busy = [&](bool b) { cursor.push_back(b); };
  Open_DownloadPage("https://vexa.example/download/", open, pump, busy);
  EXPECT_EQ(opened, std::vector<std::string>{"https://vexa.example/download/"});
  EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
  EXPECT_EQ(pump.calls, 1);
  for (const char* bad : {"", "file:///home/user/.bashrc", "/usr/bin/xterm", "javascript:x"})
    Open_DownloadPage(bad, open, pump, busy);
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace vexa::app
