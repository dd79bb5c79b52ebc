#include "vexa/engine/form_files.h"

#include <gtest/gtest.h>

namespace vexa::engine {
namespace {

TEST(FormFiles, StreamedFormsAreKnownByTheirFirstBytes) {
  struct Case {
    std::string bytes;
    bool streamed;
  };
  const Case cases[] = {
      {std::string("\xFF\x0A\x00\x46\x52\x4D\x00\x30\x10", 9), true},  // resource header
      {"TPF0\x06TForm1", true},
      {"object Form1: TForm1\r\nend\r\n", false},
      {"\xEF\xBB\xBFobject Form1: TForm1\r\nend\r\n", false},  // text with a byte-order mark
      {std::string("\xFF\xFEo\0b\0", 6), false},                // UTF-16 text
      {std::string("\xFF\x0A", 2), false},
      {"\xFF", false},
      {"TPF", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksStreamed(c.bytes), c.streamed) << c.bytes;
}

}  // namespace
}  // namespace vexa::engine
