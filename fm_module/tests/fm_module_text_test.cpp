// The image control's text cut down to its PNG block, and the image count read from the command line.
#include <gtest/gtest.h>

#include <string>

#include "vexa/fm_module/fm_module.h"
#include "vexa/fm_module/fmx_objects.h"

namespace vexa::fm_module {
namespace {

std::string PngBytes(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(i);
  return s;
}

TEST(BlankImageText, LeavesThePngBlockOfEveryLayout) {
  FmxImage image;
  image.bitmap = {16, 12, PngBytes(40)};
  const std::string block =
      "PNG = {\r\n"
      "        000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r\n"
      "        2021222324252627}";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // clang-format off
  const Case cases[] = {
      {"the module's own control text", MyComponentToStringProc(image), block},
      {"a control without its own size",
       "object TImage\r\n  MultiResBitmap = <\r\n    item\r\n      Width = 16\r\n      Height = 12\r\n"
       "      PNG = {\r\n        000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r\n"
       "        2021222324252627}\r\n    end>\r\nend\r\n", block},
      // Other line ends: the lines are joined with CR LF all the same.
      {"a control text with LF line ends",
       "object TImage\n  MultiResBitmap = <\n    item\n      Width = 16\n      Height = 12\n"
       "      PNG = {\n        000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r"
       "        2021222324252627}\n    end>\nend", block},
      {"the last line without its line end",
       "object TImage\r\n  MultiResBitmap = <\r\n    item\r\n      PNG = {0102}\r\n    end>\r\nend", "PNG = {0102}"},
      {"an empty bitmap",               MyComponentToStringProc(FmxImage{}), ""},
      {"an empty bitmap, no own size",  "object TImage\r\n  MultiResBitmap = <\r\n    item\r\n    end>\r\nend\r\n", ""},
      {"no text",                       "", ""},
      {"one line",                      "object TImage\r\n", ""},
      {"three lines",                   "a\r\nb\r\nend>\r\n", ""},
      {"four lines",                    "a\r\nb\r\nc\r\n  Width = 3\r\n", ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(BlankImageText(c.text), c.expected) << c.name;
}

TEST(ImageCount, ReadsIntegersAsTheClassLibraryDoes) {
  struct Case {
    const char* argument;
    int count;
  };
  // clang-format off
  const Case cases[] = {
      {"3", 3}, {"0", 0}, {"12", 12}, {"+4", 4}, {"-2", -2}, {"  7", 7}, {"$1F", 31}, {"0x10", 16},
      {"abc", 1}, {"", 1}, {"3a", 1}, {"7 ", 1}, {"$", 1}, {"-", 1}, {"2147483647", 2147483647},
      {"2147483648", 1}, {"-2147483648", -2147483647 - 1}, {"99999999999999999999", 1},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ImageCount(c.argument), c.count) << "'" << c.argument << "'";
}

}  // namespace
}  // namespace vexa::fm_module
