// Streamed forms built byte by byte: detection, every value type, object
// headers, 80-bit floats and the faults of broken streams.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "vexa/streaming/streamed_form.h"
#include "vexa/testing/streamed_form_writer.h"

namespace vexa::streaming {
namespace {

std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}
std::string Le(std::uint64_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
std::string Short(std::string_view s) { return static_cast<char>(s.size()) + std::string(s); }
std::string Long(int type, std::string_view s) { return B({type}) + Le(s.size(), 4) + std::string(s); }
std::string Extended(std::uint64_t mantissa, unsigned signExponent) { return Le(mantissa, 8) + Le(signExponent, 2); }

// "TPF0", the root object "Form1: TForm1" and its property P.
const std::string kHead = "TPF0" + Short("TForm1") + Short("Form1");
const std::size_t kValueAt = kHead.size() + 2;  // after the name "P"
std::string FormWithValue(const std::string& value) { return kHead + Short("P") + value + B({0, 0}); }
std::string TextWithValue(const std::string& value) { return "object Form1: TForm1\r\n  P = " + value + "\r\nend\r\n"; }

std::string ReadText(const std::string& stream) {
  StreamedFormText t = StreamedFormToText(stream);
  return t.ok() ? t.text : "error " + t.error->ToString();
}

TEST(StreamedFormRead, Detection) {
  struct Case {
    std::string bytes;
    bool streamed;
  };
  // clang-format off
  const Case cases[] = {
      {testing::ResourceHeader("TFORM1", 4) + "TPF0", true},
      {B({0xFF, 0x0A, 0x00}), true},  // the header's first bytes decide
      {"TPF0", true},
      {"TPF0" + Short("TForm1"), true},
      {"object Form1: TForm1\r\nend\r\n", false},
      {"\xEF\xBB\xBFobject Form1: TForm1\r\nend\r\n", false},  // UTF-8 byte-order mark
      {B({0xFF, 0xFE, 'o', 0, 'b', 0}), false},                 // UTF-16 text
      {B({0xFE, 0xFF, 0, 'o'}), false},
      {"\xEF\xBB\xBFTPF0", false},  // text that merely holds the signature
      {"", false},
      {B({0xFF}), false},
      {B({0xFF, 0x0A}), false},
      {B({0xFF, 0x0A, 0x01}), false},  // another resource type
      {B({0xFF, 0x0E, 0x00}), false},
      {"TPF", false},
      {"tpf0", false},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(IsStreamedForm(c.bytes), c.streamed) << ::testing::PrintToString(c.bytes);
}

TEST(StreamedFormRead, ValueTypes) {
  struct Case {
    const char* what;
    std::string value;  // the value's bytes, type first
    std::string text;   // as it follows "P = "
  };
  const std::string long70(70, 'x');
  std::string bytes33;
  for (int i = 0; i < 33; ++i) bytes33 += static_cast<char>(i);
  // clang-format off
  const Case cases[] = {
      {"int8", B({2, 5}), "5"},
      {"negative int8", B({2, 0xFF}), "-1"},
      {"int16", B({3}) + Le(static_cast<std::uint16_t>(-300), 2), "-300"},
      {"int32", B({4}) + Le(2147483647, 4), "2147483647"},
      {"negative int32", B({4}) + Le(0x80000000u, 4), "-2147483648"},
      {"int64", B({19}) + Le(0x7FFFFFFFFFFFFFFFu, 8), "9223372036854775807"},
      {"negative int64", B({19}) + Le(0x8000000000000000u, 8), "-9223372036854775808"},
      {"extended", B({5}) + Extended(0xC000000000000000u, 0x3FFF), "1.500000000000000000"},
      {"double", B({21}) + Le(0x4004000000000000u, 8), "2.500000000000000000"},
      {"single", B({15}) + Le(0x3E800000u, 4), "0.250000000000000000s"},
      {"currency", B({16}) + Le(12500, 8), "12500.000000000000000000c"},
      {"date", B({17}) + Le(0x40E5F91000000000u, 8), "45000.500000000000000000d"},
      {"string", B({6}) + Short("abc"), "'abc'"},
      {"empty string", B({6, 0}), "''"},
      {"quote and control codes", B({6}) + Short("it's\r\n"), "'it'#39's'#13#10"},
      {"Latin-1 byte", B({6}) + Short("caf\xE9"), "'caf'#233"},
      {"Windows-1252 euro sign", B({6}) + Short("5\x80"), "'5'#8364"},
      {"long string", Long(12, long70),
       "\r\n    '" + std::string(64, 'x') + "' +\r\n    '" + std::string(6, 'x') + "'"},
      {"wide string", B({18}) + Le(2, 4) + Le(0x3A9, 2) + Le('x', 2), "#937'x'"},
      {"wide string of Latin-1", B({18}) + Le(1, 4) + Le(0xE9, 2), "#233"},
      {"surrogate pair", B({18}) + Le(2, 4) + Le(0xD83D, 2) + Le(0xDE00, 2), "#55357#56832"},
      {"UTF-8 string", Long(20, "\xC3\xA9\xE2\x82\xAC"), "#233#8364"},
      {"UTF-8 beyond the BMP", Long(20, "\xF0\x9F\x98\x80"), "#55357#56832"},
      {"identifier", B({7}) + Short("clRed"), "clRed"},
      {"dotted identifier", B({7}) + Short("DataModule1.Table1"), "DataModule1.Table1"},
      {"false", B({8}), "False"},
      {"true", B({9}), "True"},
      {"nil", B({13}), "nil"},
      {"short binary", Long(10, B({1, 2, 0xAB})), "{0102AB}"},
      {"empty binary", Long(10, ""), "{}"},
      {"long binary", Long(10, bytes33),
       "{\r\n    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r\n    20}"},
      {"set", B({11}) + Short("akLeft") + Short("akTop") + B({0}), "[akLeft, akTop]"},
      {"empty set", B({11, 0}), "[]"},
      {"list", B({1, 2, 1}) + B({6}) + Short("a") + B({0}), "(\r\n    1\r\n    'a')"},
      {"empty list", B({1, 0}), "()"},
      {"nested list", B({1, 1, 2, 7, 0, 0}), "(\r\n    (\r\n      7))"},
      {"empty collection", B({14, 0}), "<>"},
      {"collection", B({14, 1}) + Short("Width") + B({2, 5, 0}) + B({2, 2, 1}) + Short("Caption") + B({6}) +
                         Short("b") + B({0, 0}),
       "<\r\n    item\r\n      Width = 5\r\n    end\r\n    item [2]\r\n      Caption = 'b'\r\n    end>"},
      {"item without properties", B({14, 1, 0, 0}), "<\r\n    item\r\n    end>"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ReadText(FormWithValue(c.value)), TextWithValue(c.text)) << c.what;
}

TEST(StreamedFormRead, ObjectHeadersAndNesting) {
  struct Case {
    const char* what;
    std::string stream;
    std::string text;
  };
  const std::string end2 = B({0, 0});
  // clang-format off
  const Case cases[] = {
      {"nameless", "TPF0" + Short("TMenuItem") + Short("") + end2, "object TMenuItem\r\nend\r\n"},
      {"inherited with position", "TPF0" + B({0xF3, 2, 2}) + Short("TFrame1") + Short("Frame1") + end2,
       "inherited Frame1: TFrame1 [2]\r\nend\r\n"},
      {"inherited", "TPF0" + B({0xF1}) + Short("TForm2") + Short("Form2") + end2, "inherited Form2: TForm2\r\nend\r\n"},
      {"inline", "TPF0" + B({0xF4}) + Short("TFrame2") + Short("Frame2") + end2, "inline Frame2: TFrame2\r\nend\r\n"},
      {"position of 16 bits", "TPF0" + B({0xF2, 3}) + Le(300, 2) + Short("TA") + Short("A") + end2,
       "object A: TA [300]\r\nend\r\n"},
      {"children", kHead + Short("Left") + B({2, 8, 0}) + Short("TPanel") + Short("Panel1") + Short("Top") +
                       B({2, 4, 0}) + B({0xF7, 2, 0}) + Short("TFrame3") + Short("Frame3") + end2 + B({0}) +
                       Short("TButton") + Short("") + end2 + B({0}),
       "object Form1: TForm1\r\n  Left = 8\r\n  object Panel1: TPanel\r\n    Top = 4\r\n"
       "    inherited Frame3: TFrame3 [0]\r\n    end\r\n  end\r\n  object TButton\r\n  end\r\nend\r\n"},
      {"named resource", testing::ResourceHeader("TFORM1", static_cast<std::uint32_t>(kHead.size() + 2)) + kHead + end2,
       "object Form1: TForm1\r\nend\r\n"},
      {"numbered resource",
       B({0xFF, 0x0A, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10}) + Le(kHead.size() + 2, 4) + kHead + end2,
       "object Form1: TForm1\r\nend\r\n"},
      {"what follows the resource is ignored",
       testing::ResourceHeader("TFORM1", static_cast<std::uint32_t>(kHead.size() + 2)) + kHead + end2 + "junk",
       "object Form1: TForm1\r\nend\r\n"},
      {"zero padding after the root", kHead + end2 + B({0, 0, 0}), "object Form1: TForm1\r\nend\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ReadText(c.stream), c.text) << c.what;
}

// 80-bit floats decoded by hand: exact values, rounding to the nearest
// double (half to even), the denormal ranges of both formats, and the values
// a double cannot hold.
TEST(StreamedFormRead, ExtendedFloats) {
  struct Case {
    const char* what;
    std::uint64_t mantissa;
    unsigned signExponent;
    double value;            // when `error` is empty
    const char* error = "";  // part of the message otherwise
  };
  // clang-format off
  const Case cases[] = {
      {"zero", 0, 0, 0.0},
      {"negative zero", 0, 0x8000, -0.0},
      {"one", 0x8000000000000000u, 0x3FFF, 1.0},
      {"negative", 0xA000000000000000u, 0xC000, -2.5},
      {"one third, rounded", 0xAAAAAAAAAAAAAAABu, 0x3FFD, 1.0 / 3.0},
      {"tie rounds to even, down", 0x8000000000000400u, 0x3FFF, 1.0},
      {"tie rounds to even, up", 0x8000000000000C00u, 0x3FFF, 1.0 + std::ldexp(1.0, -51)},
      {"above the tie rounds up", 0x8000000000000401u, 0x3FFF, 1.0 + std::ldexp(1.0, -52)},
      {"big", 0x8000000000000000u, 16383 + 1000, std::ldexp(1.0, 1000)},
      {"small", 0x8000000000000000u, 16383 - 1000, std::ldexp(1.0, -1000)},
      {"largest double", 0xFFFFFFFFFFFFF800u, 16383 + 1023, DBL_MAX},
      {"smallest double", 0x8000000000000000u, 16383 - 1074, std::ldexp(1.0, -1074)},
      {"half the smallest double: tie to zero", 0x8000000000000000u, 16383 - 1075, 0.0},
      {"above half the smallest double", 0xC000000000000000u, 16383 - 1075, std::ldexp(1.0, -1074)},
      {"double subnormal", 0xC000000000000000u, 16383 - 1060, std::ldexp(3.0, -1061)},
      {"extended denormal", 1, 0, 0.0},
      {"largest extended denormal", 0x7FFFFFFFFFFFFFFFu, 0x8000, -0.0},
      {"rounds past the largest double", 0xFFFFFFFFFFFFFC00u, 16383 + 1023, 0, "beyond the range of a double"},
      {"beyond the double range", 0x8000000000000000u, 16383 + 1024, 0, "beyond the range of a double"},
      {"largest extended", 0xFFFFFFFFFFFFFFFFu, 0x7FFE, 0, "beyond the range of a double"},
      {"infinity", 0x8000000000000000u, 0x7FFF, 0, "infinite or not a number"},
      {"negative infinity", 0x8000000000000000u, 0xFFFF, 0, "infinite or not a number"},
      {"not a number", 0xC000000000000000u, 0x7FFF, 0, "infinite or not a number"},
  };
  // clang-format on
  for (const Case& c : cases) {
    StreamedFormResult r = ReadStreamedForm(FormWithValue(B({5}) + Extended(c.mantissa, c.signExponent)));
    if (*c.error) {
      ASSERT_FALSE(r.ok()) << c.what;
      EXPECT_EQ(r.error->offset, kValueAt) << c.what;
      EXPECT_NE(r.error->message.find(c.error), std::string::npos) << c.what << ": " << r.error->message;
      continue;
    }
    ASSERT_TRUE(r.ok()) << c.what << ": " << r.error->ToString();
    const Value& v = r.root.properties.at(0).value;
    EXPECT_EQ(v.kind, ValueKind::Float) << c.what;
    EXPECT_EQ(v.number, c.value) << c.what;
    EXPECT_EQ(std::signbit(v.number), std::signbit(c.value)) << c.what;
    EXPECT_EQ(v.text, FloatValue(c.value).text) << c.what;
  }
}

TEST(StreamedFormRead, TheTestWriterEncodesExtendedFloatsExactly) {
  for (double x : {0.1, -123.456, 1e300, 1e-300, 5e-324, DBL_MAX, 0.499000012874603300}) {
    StreamedFormResult r = ReadStreamedForm(FormWithValue(B({5}) + testing::ExtendedBytes(x)));
    ASSERT_TRUE(r.ok()) << x;
    EXPECT_EQ(r.root.properties.at(0).value.number, x);
  }
}

// Broken streams give the offset of the faulty part and the reason, and no
// tree.
TEST(StreamedFormRead, Faults) {
  struct Case {
    const char* what;
    std::string stream;
    std::size_t offset;
    const char* reason;
  };
  const std::size_t at = kValueAt;
  const std::string header = testing::ResourceHeader("TFORM1", 100);
  std::string deep = kHead + Short("P");
  for (int i = 0; i < 300; ++i) deep += B({1});
  // clang-format off
  const Case cases[] = {
      {"empty", "", 0, "ends inside the signature"},
      {"short signature", "TPF", 0, "ends inside the signature"},
      {"no signature", "TPFX" + Short("TForm1"), 0, "no \"TPF0\" signature"},
      {"another resource type", B({0xFF, 0x0B, 0x00, 0x41, 0x00}), 1, "resource type 11"},
      {"resource name without end", B({0xFF, 0x0A, 0x00}) + "TFORM1", 3, "no terminating zero"},
      {"resource size past the end", header + "TPF0", header.size() - 4, "runs past the end of the file"},
      {"header cut short", B({0xFF, 0x0A, 0x00, 'A', 0, 0x30}), 5, "ends inside the resource flags"},
      {"signature not in the resource data", testing::ResourceHeader("X", 4) + "TPX0", 11, "no \"TPF0\" signature"},
      {"cut in the class name", "TPF0" + B({6}) + "TFo", 4, "ends inside class name"},
      {"cut before the end of the properties", kHead, kHead.size(),
       "ends inside the properties of object Form1: TForm1"},
      {"cut before the end of the children", kHead + B({0}), kHead.size() + 1,
       "ends inside the children of object Form1: TForm1"},
      {"cut in a value", kHead + Short("P") + B({4, 1, 2}), at, "ends inside the value of property P"},
      {"string past the end", kHead + Short("P") + B({6, 10}) + "abc", at + 1, "ends inside the value of property P"},
      {"negative length", kHead + Short("P") + B({12}) + Le(0xFFFFFFFFu, 4), at + 1, "negative length -1"},
      {"long string past the end", FormWithValue(B({12}) + Le(0x7FFFFFFF, 4)), at + 1, "runs past the end"},
      {"wide string past the end", FormWithValue(B({18}) + Le(0x40000000, 4) + "ab"), at + 1, "runs past the end"},
      {"binary past the end", FormWithValue(B({10}) + Le(5, 4) + "ab"), at + 1, "runs past the end"},
      {"unknown value type", FormWithValue(B({22})), at, "unknown value type 22"},
      {"end-of-list mark as a value", kHead + Short("P") + B({0, 0, 0}), at, "end-of-list mark"},
      {"property name not an identifier", kHead + Short("1abc") + B({9, 0, 0}), kHead.size(),
       "'1abc' is not a valid property name"},
      {"property named end", kHead + Short("End") + B({9, 0, 0}), kHead.size(), "'End' is not a valid property name"},
      {"empty class name", "TPF0" + Short("") + Short("A") + B({0, 0}), 4, "'' is not a valid class name"},
      {"class name with a blank", "TPF0" + Short("T A") + Short("A") + B({0, 0}), 4, "'T A' is not a valid class name"},
      {"class name neither UTF-8 nor Windows-1252", "TPF0" + Short("TA\x81") + Short("A") + B({0, 0}), 4,
       "'TA#129' is not a valid class name"},
      {"object name with a control code", "TPF0" + Short("TA") + Short("A\nB") + B({0, 0}), 7,
       "'A#10B' is not a valid object name"},
      {"identifier with a blank", FormWithValue(B({7}) + Short("cl Red")), at + 1, "is not a valid identifier"},
      {"set element not an identifier", FormWithValue(B({11}) + Short("a]") + B({0})), at + 1,
       "is not a valid set element"},
      {"child position not an integer", "TPF0" + B({0xF2, 6}) + Short("1") + Short("TA") + Short("A") + B({0, 0}), 5,
       "the child position of an object is not an integer (value type 6)"},
      {"collection item without a list mark", FormWithValue(B({14, 6}) + Short("x") + B({0})), at + 1,
       "does not open with a list mark (value type 6)"},
      {"invalid UTF-8", FormWithValue(Long(20, "ab\xC3(")), at + 7, "invalid UTF-8"},
      {"surrogate in UTF-8", FormWithValue(Long(20, "\xED\xA0\x80")), at + 5, "invalid UTF-8"},
      {"infinite double", FormWithValue(B({21}) + Le(0x7FF0000000000000u, 8)), at, "infinite or not-a-number"},
      {"not-a-number single", FormWithValue(B({15}) + Le(0x7FC00000u, 4)), at, "infinite or not-a-number"},
      {"bytes after the root", kHead + B({0, 0, 0, 'x'}), kHead.size() + 3, "unexpected bytes after the end"},
      {"nested too deep", deep, kValueAt + 255, "nested deeper than 256 levels"},
  };
  // clang-format on
  for (const Case& c : cases) {
    StreamedFormResult r = ReadStreamedForm(c.stream);
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error->offset, c.offset) << c.what << ": " << r.error->message;
    EXPECT_NE(r.error->message.find(c.reason), std::string::npos) << c.what << ": " << r.error->message;
    EXPECT_TRUE(r.root.className.empty() && r.root.properties.empty()) << c.what;
    EXPECT_FALSE(StreamedFormToText(c.stream).ok()) << c.what;
  }
}

TEST(StreamedFormRead, SizeIsCapped) {
  std::string stream = kHead;
  for (int i = 0; i < 1000; ++i) stream += Short("P") + B({13});
  stream += B({0, 0});
  EXPECT_TRUE(StreamedFormToText(stream, 200000).ok());
  StreamedFormText small = StreamedFormToText(stream, 20000);
  ASSERT_FALSE(small.ok());
  EXPECT_NE(small.error->message.find("would be larger than 20000 bytes"), std::string::npos) << small.error->message;
  EXPECT_TRUE(small.text.empty());
  StreamedFormText input = StreamedFormToText(stream, 1000);
  ASSERT_FALSE(input.ok());
  EXPECT_EQ(input.error->ToString(), "byte 0: the stream is larger than 1000 bytes");
}

}  // namespace
}  // namespace vexa::streaming
