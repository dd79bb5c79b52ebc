// The texts of a service reply: the HTML body, the status, the INI values, Latin-1 and one plain line of bounded text.
#include <gtest/gtest.h>

#include <string>

#include "vexa/app/service_http.h"

namespace vexa::app {
namespace {

TEST(Html_BodyText, TakesTheTrimmedTextBetweenTheFirstTags) {
  struct Case {
    std::string text;
    std::string body;
  };
  // clang-format off
  const Case cases[] = {
      {"<HTML><BODY>\r\n[Update]\r\nValue=A\r\n</BODY></HTML>", "[Update]\r\nValue=A"},
      {"<html><body> lower case </body></html>", "lower case"},
      {"<Body>mixed</bODY>", "mixed"},
      {"<BODY>a</BODY><BODY>b</BODY>", "a"},
      {"<BODY>a<BODY>b</BODY>", "a<BODY>b"},
      {"<BODY>\t \r\n</BODY>", ""},
      {"<BODY>no closing tag", ""},
      {"no opening tag</BODY>", ""},
      {"</BODY>closing first<BODY>x", ""},
      {"<BODY bgcolor=white>attributes</BODY>", ""},
      {"", ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Html_BodyText(c.text), c.body) << c.text;
}

TEST(Http_StatusOk, AcceptsOnlyTwoHundreds) {
  for (int ok : {200, 201, 204, 299}) EXPECT_TRUE(Http_StatusOk(ok)) << ok;
  for (int bad : {-1, 0, 199, 300, 302, 404, 500}) EXPECT_FALSE(Http_StatusOk(bad)) << bad;
}

TEST(Ini_TextValue, FollowsTheReplyRules) {
  const IniText ini(
      "Value=before any section\r\n"
      "[update]\r\n"
      " Value = A \r\n"
      "Msg =  hello = world  \r\n"
      "value=second wins nothing\r\n"
      "a line without equals\r\n"
      "Flag=true\r\n"
      "[Update] \r\n"
      "Link=in a header with a trailing blank\r\n"
      "[Update]\r\n"
      "Link=in a second header of the same name\r\n"
      " [Twitter]\r\n"
      "Row0=after a header with a leading blank\r\n"
      "[Twitter]\n"
      "Row1=x\n"
      "[\n"
      "Row2=after a lone bracket\r"
      "[Conversion-Clear]\r"
      "Class_1=TEdit\r");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // clang-format off
  const Case cases[] = {
      {"Update", "Value", "A"},           // header in lower case, blanks around the key and value
      {"UPDATE", "value", "A"},           // the first key wins, names ignore case
      {"Update", "Msg", "hello = world"},  // only the first "=" splits
      {"Update", "Flag", "true"},
      {"Update", "Link", ""},    // "[Update] " ends the section; a later header is not looked at
      {"Twitter", "Row0", ""},   // " [Twitter]" is no header of Twitter
      {"Twitter", "Row1", "x"},
      {"Twitter", "Row2", ""},   // "[" ends the section
      {"Conversion-Clear", "Class_1", "TEdit"},  // lone CR line ends
      {"Missing", "Value", ""},
      {"Update", "Missing", ""},
      {"Update", "a line without equals", ""},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(Ini_TextValue(ini, c.section, c.key), c.value) << "[" << c.section << "] " << c.key;
}

TEST(Ini_TextValue, ASectionWithNoLinesAfterItIsEmpty) {
  EXPECT_EQ(Ini_TextValue(IniText("[Update]"), "Update", "Value"), "");
  EXPECT_EQ(Ini_TextValue(IniText(""), "Update", "Value"), "");
  EXPECT_EQ(Ini_TextValue(IniText("[\xC9t\xE9]\nK=v"), "\xE9T\xC9", "k"), "v") << "Latin-1 letters fold";
}

TEST(Utf8ToLatin1, KeepsWhatLatin1HoldsAndMarksTheRest) {
  EXPECT_EQ(Utf8ToLatin1("plain"), "plain");
  EXPECT_EQ(Utf8ToLatin1("caf\xC3\xA9 \xC3\xBF"), "caf\xE9 \xFF");
  EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC 5"), "? 5");    // the euro sign lies beyond Latin-1
  EXPECT_EQ(Utf8ToLatin1("\xF0\x9F\x98\x80!"), "?!");  // four-byte character
  EXPECT_EQ(Utf8ToLatin1("caf\xE9"), "caf?");          // a Latin-1 byte is no UTF-8
  EXPECT_EQ(Utf8ToLatin1("\xC0\xAF"), "?");            // overlong form
  EXPECT_EQ(Utf8ToLatin1("\xE2\x82"), "??");           // cut short
  EXPECT_EQ(Utf8ToLatin1("\xED\xA0\x80"), "?");        // surrogate
}

TEST(PlainServerText, MakesOneLineOfBoundedText) {
  EXPECT_EQ(PlainServerText("a\tb\x01"
                            "c\x7F"
                            "d\x85"),
            "a b c d ");
  EXPECT_EQ(PlainServerText(std::string(600, 'x')).size(), 500u);
  EXPECT_EQ(PlainServerText("caf\xE9", 3), "caf");
}

}  // namespace
}  // namespace vexa::app
