// The text of the exchange files: the Windows code page both ways, the
// choice of encoding on writing and reading, and values that keep their
// blanks and quotes through a file read by the INI rules of Windows.
#include "vexa/app/exchange_text.h"

#include <gtest/gtest.h>

#include "vexa/rtl/ini.h"

namespace vexa::app {
namespace {

TEST(Windows1252, EveryCharacterBothWays) {
  struct Row {
    std::string bytes;  // Windows-1252
    std::string utf8;
  };
  // clang-format off
  const Row rows[] = {
      {"Plain ASCII 0-9 ;=[]", "Plain ASCII 0-9 ;=[]"},
      {"Caf\xE9 \xC0\xFF", "Caf\xC3\xA9 \xC3\x80\xC3\xBF"},
      {"\x80 \x8A \x9F", "\xE2\x82\xAC \xC5\xA0 \xC5\xB8"},  // euro, S caron, Y diaeresis
      {"\x93q\x94 \x96", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // the five free bytes
      {std::string("\0\x7F\xA0", 3), std::string("\0\x7F\xC2\xA0", 4)},
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_EQ(Windows1252ToUtf8(r.bytes), r.utf8);
    EXPECT_EQ(Utf8ToWindows1252(r.utf8), r.bytes);
  }
  EXPECT_EQ(Utf8ToWindows1252("\xCE\xA9 omega"), std::nullopt);
  EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80"), std::nullopt);
  // Bytes that are no UTF-8 are 8-bit text already.
  EXPECT_EQ(Utf8ToWindows1252("caf\xE9"), "caf\xE9");
}

TEST(ExchangeEncoding, WritesTheCodePageWhereItCanAndReadsEitherBack) {
  {
    const auto text = EncodeExchangeLines({"[S]", "A=Caf\xC3\xA9 \xE2\x82\xAC"});
    EXPECT_TRUE(text.windows1252);
    EXPECT_EQ(text.bytes, "[S]\r\nA=Caf\xE9 \x80\r\n");
    EXPECT_EQ(DecodeExchangeBytes(text.bytes), "[S]\r\nA=Caf\xC3\xA9 \xE2\x82\xAC\r\n");
  }
  {
    // One character the code page lacks: the whole file is UTF-8, and a
    // value held as 8-bit text comes into UTF-8 with it.
    const auto text = EncodeExchangeLines({"A=Caf\xC3\xA9", "B=\xCE\xA9", "C=old \xE9"});
    EXPECT_FALSE(text.windows1252);
    EXPECT_EQ(text.bytes, "A=Caf\xC3\xA9\r\nB=\xCE\xA9\r\nC=old \xC3\xA9\r\n");
    EXPECT_EQ(DecodeExchangeBytes(text.bytes), text.bytes);
  }
  EXPECT_EQ(DecodeExchangeBytes("\xEF\xBB\xBF[S]\r\nA=\xC3\xA9"), "[S]\r\nA=\xC3\xA9") << "byte-order mark dropped";
}

TEST(ExchangeValues, KeepTheirEndsThroughTheFileAsWindowsReadsIt) {
  const char* values[] = {"plain",      "",  " := nil", "indented  ", "\tTab",    "'quoted'",
                          "\"double\"", "'", "\"",      "a = b ; c",  "\"mixed'", " 'both' "};
  for (const char* v : values) {
    const std::string text = "[S]\r\n" + ExchangeKeyLine("Key_1", v) + "\r\n";
    EXPECT_EQ(ExchangeIni(text).Read("S", "Key_1"), v) << text;
    EXPECT_EQ(rtl::IniFile::FromText(text).ReadString("S", "Key_1"), v) << text;
  }
  EXPECT_EQ(ExchangeKeyLine("K", "plain"), "K=plain") << "quotes only where needed";
}

TEST(ExchangeIni, FindsNamesIgnoringCaseAndTheFirstOfEach) {
  const ExchangeIni ini(
      "; comment\r\n[Classes]\r\nsource_class_1 = TButton \r\nSource_Class_1=second\r\n"
      "no key line\r\n=value\r\n[CLASSES]\r\nSource_Class_2=ignored\r\n[Other]\r\nSource_Class_2=x\r\n");
  EXPECT_EQ(ini.Find("CLASSES", "Source_Class_1"), "TButton");
  EXPECT_EQ(ini.Find("classes", "SOURCE_CLASS_2"), std::nullopt) << "a second section of a name is not read";
  EXPECT_EQ(ini.Find("Missing", "A"), std::nullopt);
  EXPECT_EQ(ini.Read("Other", "Source_Class_2"), "x");
  EXPECT_EQ(ExchangeIni(std::string("\x89PNG\r\n\x1A\n\0\0[\xFF", 13)).Find("CLASSES", "Source_Class_1"), std::nullopt);
}

}  // namespace
}  // namespace vexa::app
