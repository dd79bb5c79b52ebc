// Every symbology of the barcode controls drawn on an image and read back:
// the bar and space widths of one scanned row are looked up in the
// symbology's table to recover the text, and zbarimg, where it knows the
// symbology, decodes the picture to the same text. POSTNET and the facing
// identification marks are measured column by column.
#include <gtest/gtest.h>

#include <algorithm>

#include "barcode_test_support.h"
#include "vexa/graphics/qt_image_canvas.h"
#include "vexa/report/barcode_tables.h"
#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"

namespace vexa::report {
namespace {

using barqr5::TBarCodeType;
using namespace testsupport;
namespace bc = barcodes;

// The runs between the leading and trailing light runs.
std::vector<PixelRun> SymbolRuns(std::vector<PixelRun> runs) {
  if (!runs.empty() && !runs.front().dark) runs.erase(runs.begin());
  if (!runs.empty() && !runs.back().dark) runs.pop_back();
  return runs;
}

int Narrowest(const std::vector<PixelRun>& runs) {
  int narrow = 1 << 30;
  for (const PixelRun& r : runs) narrow = std::min(narrow, r.length);
  return narrow;
}

// Wide and narrow elements of runs[from, from + count) as '1' and '0'.
std::string WideNarrow(const std::vector<PixelRun>& runs, std::size_t from, std::size_t count, int narrow) {
  std::string out;
  for (std::size_t i = from; i < from + count && i < runs.size(); ++i) out += runs[i].length > narrow ? '1' : '0';
  return out;
}

std::string ReadCode39(const std::vector<PixelRun>& row) {
  const std::vector<PixelRun> runs = SymbolRuns(row);
  const int narrow = Narrowest(runs);
  std::string text;
  for (std::size_t i = 0; i < runs.size(); i += 10) {
    const std::string elements = WideNarrow(runs, i, 9, narrow);
    if (i + 9 < runs.size() && runs[i + 9].length != narrow) return "gap of " + std::to_string(runs[i + 9].length);
    char found = '?';
    for (const bc::Code39Row& r : bc::Code39Table())
      if (r.elements == elements) found = r.character;
    text += found;
  }
  return text;
}

std::string ReadTwoOfFive(const std::vector<PixelRun>& row) {
  const std::vector<PixelRun> runs = SymbolRuns(row);
  const int narrow = Narrowest(runs);
  if (runs.size() < 7 || WideNarrow(runs, 0, 4, narrow) != "0000" ||
      WideNarrow(runs, runs.size() - 3, 3, narrow) != "100")
    return "no start or stop";
  const auto digit = [](const std::string& pattern) {
    const auto table = bc::TwoOfFiveTable();
    const auto at = std::find(table.begin(), table.end(), pattern);
    return at == table.end() ? '?' : static_cast<char>('0' + (at - table.begin()));
  };
  std::string text;
  for (std::size_t i = 4; i + 10 <= runs.size() - 3; i += 10) {
    std::string bars, spaces;
    for (std::size_t k = 0; k < 10; ++k) (k % 2 ? spaces : bars) += runs[i + k].length > narrow ? '1' : '0';
    text += digit(bars);
    text += digit(spaces);
  }
  return text;
}

// The symbol values of a Code 128 row, start to check, and whether the stop closes it.
std::vector<int> ReadCode128(const std::vector<PixelRun>& row, int module, bool& stopFound) {
  const std::vector<PixelRun> runs = SymbolRuns(row);
  std::vector<int> values;
  stopFound = false;
  for (std::size_t i = 0; i + 6 <= runs.size(); i += 6) {
    std::string widths;
    for (std::size_t k = 0; k < 6 && i + k < runs.size(); ++k)
      widths += static_cast<char>('0' + runs[i + k].length / module);
    if (i + 7 == runs.size()) {
      stopFound = widths + static_cast<char>('0' + runs.back().length / module) == bc::kCode128Stop;
      break;
    }
    const auto table = bc::Code128Table();
    const auto at = std::find(table.begin(), table.end(), widths);
    values.push_back(at == table.end() ? -1 : static_cast<int>(at - table.begin()));
  }
  return values;
}

// The digits of an EAN row: modules from the runs, each digit looked up in
// sets A, B and C, the first EAN-13 digit from the parity of the left half.
std::string ReadEan(const std::vector<PixelRun>& row, int module) {
  std::string modules;
  for (const PixelRun& r : SymbolRuns(row)) modules.append(r.length / module, r.dark ? '1' : '0');
  const bool ean13 = modules.size() == 95;
  if (!ean13 && modules.size() != 67) return "modules: " + std::to_string(modules.size());
  const auto lookup = [&](std::size_t at, std::span<const std::uint8_t> set) {
    const int bits = std::stoi(modules.substr(at, 7), nullptr, 2);
    const auto found = std::find(set.begin(), set.end(), bits);
    return found == set.end() ? -1 : static_cast<int>(found - set.begin());
  };
  const std::size_t half = ean13 ? 6 : 4, centre = 3 + 7 * half;
  std::string left, right;
  int parity = 0;
  for (std::size_t k = 0; k < half; ++k) {
    int d = lookup(3 + 7 * k, bc::EanSetA());
    if (d < 0) {
      d = lookup(3 + 7 * k, bc::EanSetB());
      parity |= 1 << (5 - k);
    }
    left += d < 0 ? '?' : static_cast<char>('0' + d);
  }
  for (std::size_t k = 0; k < half; ++k) {
    const int d = lookup(centre + 5 + 7 * k, bc::EanSetC());
    right += d < 0 ? '?' : static_cast<char>('0' + d);
  }
  if (!ean13) return left + right;
  const auto rows = bc::EanParity();
  const auto first = std::find(rows.begin(), rows.end(), parity);
  return (first == rows.end() ? std::string("?") : std::string(1, static_cast<char>('0' + (first - rows.begin())))) +
         left + right;
}

struct Drawn {
  Drawn(TBarCodeType type, const std::string& text, int width, int height, bool clearZone = true)
      : canvas(width, height) {
    control.SetBarCodeType(type);
    control.SetText(text);
    control.Width = width;
    control.Height = height;
    control.ClearZone = clearZone;
    control.Canvas = &canvas;
    control.Paint();
  }
  const QImage& image() const { return canvas.image(); }
  TQRBarcode control;
  graphics::QtImageCanvas canvas;
};

TEST(BarcodeRendering, WidthsOfOneRowFollowTheSymbologyTables) {
  struct Case {
    const char* what;
    TBarCodeType type;
    std::string text;
    int width, height;
    bool clearZone;
    std::string read;  // the text recovered through the tables
  };
  // clang-format off
  const Case cases[] = {
      {"Code 39, pair 8/3",                 TBarCodeType::Code39,          "CODE-39", 600, 60, true,  "*CODE-39*"},
      {"Code 39, scaled modules",           TBarCodeType::Code39,          "1",       700, 60, true,  "*1*"},
      {"Code 39, scaled module 0 avoided",  TBarCodeType::Code39,          "1",       450, 60, false, "*1*"},
      {"Code 39, smallest fall-back pair",  TBarCodeType::Code39,          "12",      120, 60, true,  "*12*"},
      {"Interleaved 2 of 5",                TBarCodeType::Interleaved2Of5, "123456",  400, 60, true,  "123456"},
      {"2 of 5, odd count gets a 0",        TBarCodeType::Interleaved2Of5, "12345",   400, 60, true,  "012345"},
      {"2 of 5, scaled module 0 avoided",   TBarCodeType::Interleaved2Of5, "12",      300, 60, false, "12"},
      {"ITF-14 of 13 digits",               TBarCodeType::ITF14,           "1234567890123", 500, 60, true, "01234567890123"},
      {"ITF-14 of 12 digits and check",     TBarCodeType::ITF14,           "123456789012",  500, 60, true, "01234567890128"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Drawn d(c.type, c.text, c.width, c.height, c.clearZone);
    const std::vector<PixelRun> row = Runs(d.image(), c.height / 2);
    const bool twoOfFive = c.type != TBarCodeType::Code39;
    EXPECT_EQ(twoOfFive ? ReadTwoOfFive(row) : ReadCode39(row), c.read);
    // Inside the control, light at both edges.
    EXPECT_FALSE(row.front().dark);
    EXPECT_FALSE(row.back().dark);
  }
}

TEST(BarcodeRendering, Code128ValuesAndStopInOneRow) {
  struct Case {
    std::string text;
    bool ean128;
    std::vector<int> values;  // start to check
  };
  // clang-format off
  const Case cases[] = {
      {"ab12345",  false, {104, 65, 66, 99, 12, 34, 100, 21, 18}},
      {"1234",     false, {105, 12, 34, 82}},
      {"\x01" "A", false, {103, 65, 33, 28}},
      {"1234",     true,  {105, 102, 12, 34, 24}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int modules = 11 * static_cast<int>(c.values.size()) + 13;
    const int width = 3 * modules + 37;  // module 3 and a rest of 37 pixels
    const Drawn d(c.ean128 ? TBarCodeType::EAN128 : TBarCodeType::Code128, c.text, width, 50);
    const std::vector<PixelRun> row = Runs(d.image(), 25);
    bool stop = false;
    EXPECT_EQ(ReadCode128(row, 3, stop), c.values);
    EXPECT_TRUE(stop);
    // The rest is shared as quiet space, so the stop ends inside the control.
    EXPECT_EQ(row.front(), (PixelRun{false, 18}));
    EXPECT_EQ(row.back(), (PixelRun{false, 19}));
  }
}

TEST(BarcodeRendering, EanUpcDigitsFromTheNumberSets) {
  struct Case {
    std::string text;
    int module;
    std::string read;
  };
  // clang-format off
  const Case cases[] = {
      {"2001234567893", 3, "2001234567893"},
      {"400638133393", 2, "4006381333931"},  // check digit added
      {"0012345678905", 2, "0012345678905"},  // UPC-A
      {"9638507", 3, "96385074"},             // EAN-8 with its check digit
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const bool ean8 = c.read.size() == 8;
    const Drawn d(TBarCodeType::EAN, c.text, (ean8 ? 81 : 113) * c.module, 40 * c.module);
    EXPECT_EQ(ReadEan(Runs(d.image(), 10 * c.module), c.module), c.read);
    // Guard bars reach 5 modules below the others.
    const int guardX = (ean8 ? 7 : 11) * c.module, digitX = guardX + 3 * c.module;
    int firstDigitBar = digitX;
    while (!Dark(d.image(), firstDigitBar, 10 * c.module)) ++firstDigitBar;
    const auto guard = DarkSpans(d.image(), guardX), bar = DarkSpans(d.image(), firstDigitBar);
    ASSERT_FALSE(guard.empty());
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(guard[0].first, c.module);
    EXPECT_EQ(guard[0].second - bar[0].second, 5 * c.module);
  }
}

// A control wider than tall: the module follows the height, so the bars keep
// at least half of it and the digits are still read from them.
TEST(BarcodeRendering, EanBarsKeepAVisibleHeight) {
  struct Case {
    int width, height;
    int module;
  };
  // clang-format off
  const Case cases[] = {
      {600, 60, 2},   // its width alone gives 5 modules: bars of 60 - 60 = 0
      {1130, 48, 2},
      {339, 20, 1},   // lower than 24: one module, bars of half the height
      {339, 120, 3},  // tall enough: the module of the width
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Drawn d(TBarCodeType::EAN13, "2001234567893", c.width, c.height);
    EXPECT_EQ(ReadEan(Runs(d.image(), c.module + 1), c.module), "2001234567893");
    const int guardX = 11 * c.module;
    const auto guard = DarkSpans(d.image(), guardX);
    ASSERT_FALSE(guard.empty());
    EXPECT_GE(guard[0].second, c.height / 2);
  }
}

TEST(BarcodeRendering, ZbarDecodesWhatWasDrawn) {
  VEXA_REQUIRE_ZBARIMG(zbarimg);
  struct Case {
    TBarCodeType type;
    std::string text;
    int width, height;
    std::string decoded;
  };
  // clang-format off
  const Case cases[] = {
      {TBarCodeType::Code39,          "CODE-39",        600, 80, "CODE-39"},
      {TBarCodeType::Code39,          "1",              450, 80, "1"},
      {TBarCodeType::Interleaved2Of5, "123456",         400, 80, "123456"},
      {TBarCodeType::ITF14,           "123456789012",   500, 80, "01234567890128"},
      {TBarCodeType::Code128,         "ab12345",        400, 80, "ab12345"},
      {TBarCodeType::Code128,         "Vexa 6.5",       400, 80, "Vexa 6.5"},
      {TBarCodeType::EAN13,           "2001234567893",  339, 120, "2001234567893"},
      {TBarCodeType::EAN13,           "2001234567893",  600, 60,  "2001234567893"},   // wider than tall
      {TBarCodeType::EAN,             "400638133393",   339, 120, "4006381333931"},
      {TBarCodeType::EAN8,            "9638507",        243, 120, "96385074"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Drawn d(c.type, c.text, c.width, c.height);
    EXPECT_EQ(ZbarDecode(zbarimg, d.image()).value_or("<nothing decoded>"), c.decoded);
  }
  // The form control: the symbol of a new TBarCod, made wider to be read.
  TBarCod form;
  form.SetAutoSize(true);
  form.Width = 3 * 95 + 20;
  graphics::QtImageCanvas canvas(form.Width, form.Height);
  form.Canvas = &canvas;
  form.Paint();
  EXPECT_EQ(ZbarDecode(zbarimg, canvas.image()).value_or("<nothing decoded>"), "2001234567893");
}

TEST(BarcodeRendering, PostnetAndFacingMarksByColumn) {
  struct Case {
    TBarCodeType type;
    std::string text;
    int dpi;
    int bars;        // frame bars included
    int pitch, bar;  // pixels
    int full, half;  // bar heights
    bool checkDigit;
  };
  // clang-format off
  const Case cases[] = {
      {TBarCodeType::PostNet,         "12345",       96,  2 + 5 * 6,  4,  2,  12, 5,  true},
      {TBarCodeType::PostNet,         "123456789",   96,  2 + 5 * 10, 4,  2,  12, 5,  true},
      {TBarCodeType::PostNet,         "1234567890",  96,  2 + 5 * 11, 4,  2,  12, 5,  true},
      {TBarCodeType::PostnetZip,      "123456789",   96,  2 + 5 * 9,  4,  2,  12, 5,  false},
      {TBarCodeType::PostNetZipPlus4, "12345",       300, 2 + 5 * 6,  14, 7,  38, 15, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.dpi));
    graphics::QtImageCanvas printer(1200, 100, c.dpi, c.dpi);
    TQRBarcode control;
    control.SetBarCodeType(c.type);
    control.SetText(c.text);
    control.Width = 1200;
    control.Height = 100;
    control.DrawBarCode(&printer, c.dpi);
    std::vector<int> heights;
    int lastX = -1, pitch = 0;
    const std::vector<PixelRun> bottom = Runs(printer.image(), c.full - 1);
    int x = 0;
    for (const PixelRun& r : bottom) {
      if (r.dark) {
        EXPECT_EQ(r.length, c.bar);
        const auto spans = DarkSpans(printer.image(), x);
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0].first + spans[0].second, c.full);  // bars stand on one line
        heights.push_back(spans[0].second);
        if (lastX >= 0) pitch = x - lastX;
        lastX = x;
      }
      x += r.length;
    }
    ASSERT_EQ(static_cast<int>(heights.size()), c.bars);
    EXPECT_EQ(pitch, c.pitch);
    EXPECT_EQ(heights.front(), c.full);
    EXPECT_EQ(heights.back(), c.full);
    // Each digit after the frame bar from the table: the check digit makes the sum a multiple of 10.
    int sum = 0;
    for (std::size_t d = 1; d + 5 <= heights.size() - 1; d += 5) {
      std::string pattern;
      for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(heights[d + k] == c.full || heights[d + k] == c.half);
        pattern += heights[d + k] == c.full ? '1' : '0';
      }
      const auto table = bc::PostnetTable();
      const auto at = std::find(table.begin(), table.end(), pattern);
      ASSERT_NE(at, table.end()) << pattern;
      sum += static_cast<int>(at - table.begin());
    }
    if (c.checkDigit) {
      EXPECT_EQ(sum % 10, 0);
    }
  }

  // Facing identification marks: bars of 1/32 inch, 5/8 inch high, nine positions.
  // clang-format off
  const std::pair<TBarCodeType, std::string> marks[] = {
      {TBarCodeType::FIMA, "110010011"}, {TBarCodeType::FIMB, "101101101"}, {TBarCodeType::FIMC, "110101011"}};
  for (const auto& [type, pattern] : marks) {
    for (const int dpi : {96, 300}) {
      graphics::QtImageCanvas canvas(400, 200, dpi, dpi);
      TQRBarcode control;
      control.SetBarCodeType(type);
      control.Width = 400;
      control.Height = 200;
      control.DrawBarCode(&canvas, dpi);
      const int bar = (dpi + 16) / 32, height = (5 * dpi + 4) / 8;
      std::string read;
      for (int p = 0; p < 9; ++p) {
        const bool dark = Dark(canvas.image(), 2 * p * bar, 0);
        read += dark ? '1' : '0';
        if (dark) {
          EXPECT_EQ(DarkSpans(canvas.image(), 2 * p * bar + bar - 1), (std::vector<std::pair<int, int>>{{0, height}}));
        }
        EXPECT_FALSE(Dark(canvas.image(), 2 * p * bar + bar, 0));
      }
      EXPECT_EQ(read, pattern) << dpi;
    }
  }
  // clang-format on
}

}  // namespace
}  // namespace vexa::report
