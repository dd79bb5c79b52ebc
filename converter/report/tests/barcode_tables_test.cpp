// Self-checks of the symbology tables (sizes, widths, the relations between
// the EAN sets) and the encoders' choices: Code 128 code sets and shifts,
// check digits, and the characters each symbology refuses.
#include "vexa/report/barcode_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <set>

namespace vexa::report::barcodes {
namespace {

int Count(std::string_view s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }

TEST(BarcodeTables, SizesWidthsAndUniqueness) {
  ASSERT_EQ(Code39Table().size(), 44u);
  std::set<std::string_view> patterns;
  for (const Code39Row& row : Code39Table()) {
    EXPECT_EQ(row.elements.size(), 9u) << row.character;
    EXPECT_EQ(Count(row.elements, '1'), 3) << row.character;  // three wide of nine
    patterns.insert(row.elements);
  }
  EXPECT_EQ(patterns.size(), 44u);

  ASSERT_EQ(TwoOfFiveTable().size(), 10u);
  for (std::string_view p : TwoOfFiveTable()) EXPECT_EQ(Count(p, '1'), 2) << p;
  EXPECT_EQ(std::set(TwoOfFiveTable().begin(), TwoOfFiveTable().end()).size(), 10u);

  ASSERT_EQ(Code128Table().size(), 106u);
  for (std::size_t v = 0; v < Code128Table().size(); ++v) {
    const std::string_view w = Code128Table()[v];
    ASSERT_EQ(w.size(), 6u) << v;
    int modules = 0, bars = 0;
    for (std::size_t i = 0; i < 6; ++i) {
      modules += w[i] - '0';
      if (i % 2 == 0) bars += w[i] - '0';
    }
    EXPECT_EQ(modules, 11) << v;
    EXPECT_EQ(bars % 2, 0) << v;  // the bars of every symbol character are even
  }
  EXPECT_EQ(std::set(Code128Table().begin(), Code128Table().end()).size(), 106u);

  ASSERT_EQ(PostnetTable().size(), 10u);
  for (std::string_view p : PostnetTable()) EXPECT_EQ(Count(p, '1'), 2) << p;

  ASSERT_EQ(EanSetA().size(), 10u);
  ASSERT_EQ(EanParity().size(), 10u);
  for (std::size_t d = 0; d < 10; ++d) {
    EXPECT_EQ(EanSetC()[d], EanSetA()[d] ^ 0x7F) << d;  // C is A inverted
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 7; ++bit) reversed |= ((EanSetC()[d] >> bit) & 1) << (6 - bit);
    EXPECT_EQ(EanSetB()[d], reversed) << d;  // B is C mirrored
    EXPECT_EQ(std::bitset<6>(EanParity()[d]).count(), d == 0 ? 0u : 3u) << d;
  }
  ASSERT_EQ(FimTable().size(), 3u);
}

TEST(BarcodeTables, Code128CodeSetsAndShifts) {
  struct Case {
    const char* what;
    std::string text;
    bool ean128;
    std::vector<int> values;  // without the check value
  };
  // clang-format off
  const Case cases[] = {
      {"four digits start in C",           "1234",          false, {105, 12, 34}},
      {"odd digits end in B",              "12345",         false, {105, 12, 34, 100, 21}},
      {"lower case starts in B",           "ab12345",       false, {104, 65, 66, 99, 12, 34, 100, 21}},
      {"three digits stay in B",           "A123",          false, {104, 33, 17, 18, 19}},
      {"control character starts in A",    "\x01" "A",      false, {103, 65, 33}},
      {"one control character is shifted", "a\tb",          false, {104, 65, 98, 73, 66}},
      {"two control characters switch",    "a\t\tb",        false, {104, 65, 101, 73, 73, 98, 66}},
      {"EAN-128 puts FNC1 after the start","0112345",       true,  {105, 102, 1, 12, 34, 100, 21}},
      {"empty",                            "",              false, {104}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::vector<int>> values = Code128Values(c.text, c.ean128);
    ASSERT_TRUE(values);
    std::vector<int> data(values->begin(), values->end() - 1);
    EXPECT_EQ(data, c.values);
    int sum = data[0];
    for (std::size_t i = 1; i < data.size(); ++i) sum += static_cast<int>(i) * data[i];
    EXPECT_EQ(values->back(), sum % 103);
  }
  EXPECT_FALSE(Code128Values("caf\xC3\xA9", false));
}

TEST(BarcodeTables, CheckDigitsAndRefusedCharacters) {
  EXPECT_EQ(EanCheckDigit("400638133393"), '1');
  EXPECT_EQ(EanCheckDigit("200123456789"), '3');
  EXPECT_EQ(EanCheckDigit("9638507"), '4');
  EXPECT_EQ(EanCheckDigit("123456789012"), '8');
  EXPECT_EQ(PostnetCheckDigit("12345"), '5');
  EXPECT_EQ(PostnetCheckDigit("55555"), '5');
  EXPECT_EQ(PostnetCheckDigit("0"), '0');

  EXPECT_TRUE(Code39Elements("CODE 39-$/+%."));
  EXPECT_FALSE(Code39Elements("code"));
  EXPECT_FALSE(Code39Elements("A\xC9"));
  EXPECT_TRUE(Interleaved2Of5Elements("1234"));
  EXPECT_FALSE(Interleaved2Of5Elements("123"));
  EXPECT_FALSE(Interleaved2Of5Elements("12-4"));
  EXPECT_FALSE(EncodeEan("20012345678A3"));
  EXPECT_FALSE(EncodeEan("200123456789"));
  const std::optional<EanSymbol> ean8 = EncodeEan("96385074");
  ASSERT_TRUE(ean8);
  EXPECT_EQ(ean8->modules.size(), 67u);
  EXPECT_EQ(ean8->digitStarts, (std::vector<int>{3, 10, 17, 24, 36, 43, 50, 57}));
}

}  // namespace
}  // namespace vexa::report::barcodes
