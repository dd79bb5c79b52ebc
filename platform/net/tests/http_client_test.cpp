// The HTTP client against a local server: addresses, form bodies, redirects, time-outs and deadlines.
#include "vexa/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "vexa/testing/local_http_server.h"
#include "vexa/testing/trickling_server.h"

namespace vexa::net {
namespace {

using namespace std::chrono_literals;

struct UrlCase {
  std::string text;
  bool valid;
  std::string origin;  // when valid
  std::string target;  // when valid
};

TEST(ParseHttpUrl, AcceptsOnlyPlainHttpAddresses) {
  // clang-format off
  const UrlCase cases[] = {
      {"http://127.0.0.1:47650/firemon/", true, "http://127.0.0.1:47650", "/firemon/"},
      {"HTTPS://Example.com", true, "https://Example.com:443", "/"},
      {"http://host.example/a/b?x=1#top", true, "http://host.example:80", "/a/b?x=1"},
      {"http://host?q", true, "http://host:80", "/?q"},
      {"http://[::1]:8080/x", true, "http://[::1]:8080", "/x"},
      {"http://h:65535/", true, "http://h:65535", "/"},
      {"file:///etc/passwd", false, "", ""},
      {"ftp://host/", false, "", ""},
      {"javascript:alert(1)", false, "", ""},
      {"http:/host/", false, "", ""},
      {"http://", false, "", ""},
      {"http:///path", false, "", ""},
      {"http://user:pw@host/", false, "", ""},
      {"http://host:0/", false, "", ""},
      {"http://host:65536/", false, "", ""},
      {"http://host:/", false, "", ""},
      {"http://host:8x/", false, "", ""},
      {"http://ho st/", false, "", ""},
      {"http://host/a b", false, "", ""},
      {"http://host/\r\nX: y", false, "", ""},
      {" http://host/", false, "", ""},
      {"http://[::1/", false, "", ""},
      {"", false, "", ""},
  };
  // clang-format on
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto url = ParseHttpUrl(c.text);
    ASSERT_EQ(url.has_value(), c.valid);
    if (!url) continue;
    EXPECT_EQ(url->Origin(), c.origin);
    EXPECT_EQ(url->target, c.target);
  }
}

TEST(FormEncoding, KeepsFieldOrderAndEncodesEachPart) {
  EXPECT_EQ(EncodeFormLines({"Version=2", "Build=650", "IDE_OUT="}), "Version=2&Build=650&IDE_OUT=");
  EXPECT_EQ(EncodeFormLines({"Build=650", "Version=2"}), "Build=650&Version=2");
  EXPECT_EQ(EncodeFormLines({"a b=c&d", "x=1=2", "bare"}), "a+b=c%26d&x=1%3D2&bare=");
  EXPECT_EQ(FormEncode("A-z_0.9*~/\xE9"), "A-z_0.9*%7E%2F%E9");
  EXPECT_EQ(EncodeFormLines({}), "");
}

class NetworkTransportTest : public ::testing::Test {
 protected:
  HttpRequestSettings Quick() {
    HttpRequestSettings s;
    s.connectTimeout = 2000ms;
    s.responseTimeout = 2000ms;
    return s;
  }
  NetworkHttpTransport transport;
};

TEST_F(NetworkTransportTest, PostSendsTheBodyAndHeadersAsGiven) {
  testing::LocalHttpServer server([](const httplib::Request&, httplib::Response& res) {
    res.status = 201;
    res.set_content("<BODY>ok</BODY>", "text/html");
  });
  HttpRequestSettings s = Quick();
  s.headers.push_back({"ContentType", "application/x-www-form-urlencoded"});
  auto reply = transport.Post(server.Url("/firemon/vexa_update104.asp"),
                              "Version=2&Build=650&IDE_OUT=", "application/x-www-form-urlencoded", s);
  ASSERT_TRUE(reply) << transport.LastError();
  EXPECT_EQ(reply->status, 201);
  EXPECT_EQ(reply->body, "<BODY>ok</BODY>");

  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/firemon/vexa_update104.asp");
  EXPECT_EQ(seen[0].body, "Version=2&Build=650&IDE_OUT=");
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].Header("ContentType"), "application/x-www-form-urlencoded");
}

TEST_F(NetworkTransportTest, GetReturnsAnyStatusWithItsBody) {
  testing::LocalHttpServer server([](const httplib::Request& req, httplib::Response& res) {
    res.status = req.path == "/missing" ? 404 : 200;
    res.set_content(req.path, "text/plain");
  });
  auto ok = transport.Get(server.Url("/vexa3.txt"), Quick());
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "/vexa3.txt");
  auto missing = transport.Get(server.Url("/missing"), Quick());
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST_F(NetworkTransportTest, FollowsRedirectsWhenAsked) {
  testing::LocalHttpServer server([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/old") {
      res.set_redirect("/new");
    } else {
      res.set_content("moved here", "text/plain");
    }
  });
  auto followed = transport.Get(server.Url("/old"), Quick());
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->status, 200);
  EXPECT_EQ(followed->body, "moved here");

  HttpRequestSettings stay = Quick();
  stay.followRedirects = false;
  auto kept = transport.Get(server.Url("/old"), stay);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 302);
}

TEST_F(NetworkTransportTest, NoResponseCases) {
  testing::LocalHttpServer big(
      [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(3000, 'x'), "text/plain"); });
  HttpRequestSettings capped = Quick();
  capped.maxResponseBytes = 1000;
  EXPECT_FALSE(transport.Get(big.Url("/"), capped));
  EXPECT_FALSE(transport.LastError().empty());
  capped.maxResponseBytes = 3000;
  EXPECT_TRUE(transport.Get(big.Url("/"), capped)) << "a reply of exactly the cap is whole";

  testing::RefusingLocalPort refusing;
  EXPECT_FALSE(transport.Post(refusing.Url("/x"), "a=1", "application/x-www-form-urlencoded", Quick()));
  EXPECT_EQ(transport.LastError(), "cannot connect");

  EXPECT_FALSE(transport.Get("file:///etc/hostname", Quick()));
  EXPECT_EQ(transport.LastError(), "not an http or https address");
  EXPECT_FALSE(transport.Get("not a url", Quick()));
}

TEST(ResolveRedirect, FormsOfTheLocation) {
  const HttpUrl from = *ParseHttpUrl("http://h:8080/a/b/page.asp?x=1");
  struct Case {
    const char* location;
    const char* target;
  };
  // clang-format off
  const Case cases[] = {
      {"https://other.example/x", "https://other.example/x"},
      {"HTTP://Other/x", "HTTP://Other/x"},
      {"file:///etc/passwd", "file:///etc/passwd"},
      {"//cdn.example/y", "http://cdn.example/y"},
      {"/root", "http://h:8080/root"},
      {"next.asp", "http://h:8080/a/b/next.asp"},
      {"../up", "http://h:8080/a/b/../up"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ResolveRedirect(from, c.location), c.target) << c.location;
}

TEST_F(NetworkTransportTest, RedirectsStayWithinLimits) {
  testing::LocalHttpServer server([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/loop") {
      res.set_redirect("/loop");
    } else if (req.path == "/see-other") {
      res.set_redirect("/landing", 303);
    } else if (req.path == "/elsewhere") {
      res.set_redirect("file:///etc/passwd");
    } else {
      res.set_content(req.method + " " + req.body, "text/plain");
    }
  });
  EXPECT_FALSE(transport.Get(server.Url("/loop"), Quick()));
  EXPECT_EQ(transport.LastError(), "more than 10 redirects");
  EXPECT_EQ(server.RequestCount(), 11u);

  auto landed = transport.Post(server.Url("/see-other"), "a=1", "application/x-www-form-urlencoded", Quick());
  ASSERT_TRUE(landed) << transport.LastError();
  EXPECT_EQ(landed->body, "GET ") << "a 303 is followed with a GET";

  EXPECT_FALSE(transport.Get(server.Url("/elsewhere"), Quick()));
  EXPECT_EQ(transport.LastError(), "redirected to an address that is not http(s)");
}

// A reply that keeps trickling in ends at the deadline of the whole
// exchange, although no single read ever waits long; one that trickles but
// completes in time is taken.
TEST(NetworkTransportDeadline, EndsATricklingReply) {
  using Reply = testing::TricklingServer::Reply;
  const std::string body = "<HTML><BODY>" + std::string(40, 'x') + "</BODY></HTML>";
  struct Case {
    const char* name;
    Reply reply;
    std::chrono::milliseconds pause;
    std::chrono::milliseconds deadline;
    bool complete;
  };
  // The slow replies need seconds; the quick one well under its deadline,
  // which leaves room for a busy machine.
  // clang-format off
  const Case cases[] = {
      {"headers trickle", testing::TricklingServer::HeadersTrickle(body), 50ms, 400ms, false},
      {"body trickles", testing::TricklingServer::BodyTrickle(body), 50ms, 400ms, false},
      {"quick trickle", testing::TricklingServer::BodyTrickle(body), 1ms, 3000ms, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (const char* method : {"GET", "POST"}) {
      SCOPED_TRACE(std::string(c.name) + " " + method);
      testing::TricklingServer server([&](const std::string&) { return c.reply; }, c.pause);
      HttpRequestSettings s;
      s.connectTimeout = 2000ms;
      s.responseTimeout = 2000ms;
      s.totalTimeout = c.deadline;
      NetworkHttpTransport transport;
      auto reply = std::string(method) == "GET"
                       ? transport.Get(server.Url("/vexa3.txt"), s)
                       : transport.Post(server.Url("/vexa_update104.asp"), "a=1", "text/plain", s);
      EXPECT_EQ(reply.has_value(), c.complete) << transport.LastError();
      if (reply) {
        EXPECT_EQ(reply->body, body);
      } else {
        EXPECT_EQ(transport.LastError(), "no complete reply within 400 ms");
        EXPECT_EQ(server.WholeReplies(), 0) << "the client gave up before the reply was whole";
      }
    }
  }
}

TEST_F(NetworkTransportTest, ResponseTimeOutGivesNoResponse) {
  testing::LocalHttpServer slow([](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(600ms);
    res.set_content("late", "text/plain");
  });
  HttpRequestSettings s = Quick();
  s.responseTimeout = 100ms;
  EXPECT_FALSE(transport.Get(slow.Url("/"), s));
}

}  // namespace
}  // namespace vexa::net
