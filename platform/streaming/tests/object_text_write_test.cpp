// The object-text writer: parsed forms written back byte for byte, built trees, value formats and indentation.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "vexa/streaming/object_text.h"

namespace vexa::streaming {
namespace {

const std::string kFixtures = VEXA_SOURCE_DIR "/platform/streaming/tests/fixtures/";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

Property Prop(std::string name, Value value) {
  Property p;
  p.name = std::move(name);
  p.value = std::move(value);
  return p;
}

ObjectNode Node(ObjectKeyword keyword, std::string name, std::string className) {
  ObjectNode n;
  n.keyword = keyword;
  n.name = std::move(name);
  n.className = std::move(className);
  return n;
}

TEST(ObjectTextWrite, ParsedFormWritesBackByteForByte) {
  const std::string form = ReadBytes(kFixtures + "varied.dfm");
  ASSERT_FALSE(form.empty());
  ParseResult r = ParseObjectText(form);
  ASSERT_TRUE(r.ok()) << r.error->line << ": " << r.error->message;
  EXPECT_EQ(WriteObjectText(r.root), form);
}

// A tree built in code comes out in the class library's own layout.
TEST(ObjectTextWrite, BuiltTreeUsesTheClassLibraryLayout) {
  const std::string x64(64, 'x');
  std::string bytes40;
  for (int i = 0; i < 40; ++i) bytes40 += static_cast<char>(i);

  ObjectNode form = Node(ObjectKeyword::Object, "Form1", "TForm1");
  form.properties = {
      Prop("Left", IntegerValue(-8)),
      Prop("Scale", FloatValue(1.5)),
      Prop("Caption", StringValue("it's \"quoted\"")),
      Prop("Text", StringValue("a\r\nb\xE9")),
      Prop("Symbol", WideStringValue("\xE2\x8F\xB7 \xF0\x9F\x98\x80")),
      Prop("Exactly64", StringValue(x64)),
      Prop("Hint", StringValue(x64 + x64 + "yz")),
      Prop("Anchors", SetValue({"akLeft", "akTop"})),
      Prop("Font.Style", SetValue({})),
      Prop("Color", IdentifierValue("clBtnFace")),
      Prop("Glyph.Data", BinaryValue(std::string("\x03\x00\xFF", 3))),
      Prop("Picture.Data", BinaryValue(bytes40)),
      Prop("Lines.Strings", ListValue({StringValue("one"), StringValue(x64 + "abcdef"), IntegerValue(3)})),
      Prop("Empty", ListValue({})),
  };
  CollectionItem sum;
  sum.properties = {Prop("Value", StringValue("Sum"))};
  CollectionItem first;
  first.properties = {Prop("Width", IntegerValue(64)), Prop("Footers", CollectionValue({sum}))};
  CollectionItem second;
  second.index = 2;
  form.properties.push_back(Prop("Columns", CollectionValue({first, second})));
  form.properties.push_back(Prop("Rows", CollectionValue({})));
  form.children.push_back(Node(ObjectKeyword::Object, "", "TMenuItem"));
  ObjectNode frame = Node(ObjectKeyword::Inherited, "Frame1", "TFrame1");
  frame.index = 1;
  frame.children.push_back(Node(ObjectKeyword::Inline, "Side1", "TSide"));
  form.children.push_back(frame);

  const std::string expected = CrLf({
      "object Form1: TForm1",
      "  Left = -8",
      "  Scale = 1.500000000000000000",
      "  Caption = 'it'#39's \"quoted\"'",
      "  Text = 'a'#13#10'b'#233",
      "  Symbol = #9207' '#55357#56832",
      "  Exactly64 = '" + x64 + "'",
      "  Hint = ",
      "    '" + x64 + "' +",
      "    '" + x64 + "' +",
      "    'yz'",
      "  Anchors = [akLeft, akTop]",
      "  Font.Style = []",
      "  Color = clBtnFace",
      "  Glyph.Data = {0300FF}",
      "  Picture.Data = {",
      "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
      "    2021222324252627}",
      "  Lines.Strings = (",
      "    'one'",
      "    ",
      "      '" + x64 + "' +",
      "      'abcdef'",
      "    3)",
      "  Empty = ()",
      "  Columns = <",
      "    item",
      "      Width = 64",
      "      Footers = <",
      "        item",
      "          Value = 'Sum'",
      "        end>",
      "    end",
      "    item [2]",
      "    end>",
      "  Rows = <>",
      "  object TMenuItem",
      "  end",
      "  inherited Frame1: TFrame1 [1]",
      "    inline Side1: TSide",
      "    end",
      "  end",
      "end",
  });
  EXPECT_EQ(WriteObjectText(form), expected);

  ParseResult r = ParseObjectText(expected);
  ASSERT_TRUE(r.ok()) << r.error->line << ": " << r.error->message;
  EXPECT_TRUE(SameTree(r.root, form));
}

TEST(ObjectTextWrite, ValueFormats) {
  struct Case {
    Value value;
    int indent;
    std::string text;
    bool readsBack = true;
  };
  const std::string x65(65, 'x');
  // clang-format off
  const Case cases[] = {
      {StringValue(""), 2, "''"},
      {StringValue("'"), 2, "#39"},
      {StringValue("\x01" "ab\x7F"), 2, "#1'ab'#127"},
      {StringValue(x65), 4, "\r\n      '" + x65.substr(0, 64) + "' +\r\n      'x'"},
      {StringValue(std::string(63, 'y') + "\r\n"), 0, "\r\n  '" + std::string(63, 'y') + "'#13 +\r\n  #10"},
      // A byte outside UTF-8 stands for itself; with no code above 255 the
      // text reads back as an 8-bit string.
      {WideStringValue("\xC3\xA9\xFF"), 0, "#233#255", false},
      {FloatValue(0), 0, "0.000000000000000000"},
      {FloatValue(0.1), 0, "0.100000000000000000"},
      {FloatValue(1e-20), 0, "0.000000000000000000", false},  // below the last decimal
      {FloatValue(123456789012.25), 0, "123456789012.250000000000000000"},
      {FloatValue(-2.5), 0, "-2.500000000000000000"},
      {FloatValue(1e20), 0, "1.000000000000000000e+20"},
      {BinaryValue(""), 0, "{}"},
      {BinaryValue(std::string(31, '\xAB')), 0, Cat({"{", Repeat("AB", 31), "}"})},
      {BinaryValue(std::string(32, '\x01')), 2, Cat({"{\r\n    ", Repeat("01", 32), "}"})},
      {IdentifierValue("DataModule1.Source1"), 0, "DataModule1.Source1"},
      {ListValue({ListValue({IntegerValue(1), IntegerValue(2)})}), 0, "(\r\n  (\r\n    1\r\n    2))"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(FormatValue(c.value, c.indent), c.text);
    // What the writer prints reads back as the same value.
    std::string text = "object A: TA\r\n  P = " + FormatValue(c.value, 2) + "\r\nend\r\n";
    ParseResult r = ParseObjectText(text);
    ASSERT_TRUE(r.ok()) << text;
    if (c.readsBack) {
      EXPECT_TRUE(SameValue(r.root.properties[0].value, c.value)) << text;
    }
  }
}

// Parsed values keep their own line breaks and the offsets of their lines
// from the property, wherever the writer puts the property; a value whose
// layout was cleared is written afresh.
TEST(ObjectTextWrite, ParsedValuesKeepTheirLayoutUnderNewIndentation) {
  const std::string input =
      "\xEF\xBB\xBF"
      "object A: TA\n"
      "    Hint =\n"
      "        'first piece' +\n"
      "        'second piece'\n"
      "    Lines.Strings = (\n"
      "      'a'\n"
      "      'b')\n"
      "    Left=1\n"
      "    Tag =   $10\n"
      "    object B: TB\n"
      "        Data = {\n"
      "            0A0B\n"
      "            0C0D}\n"
      "        Items = <\n"
      "            item\n"
      "                Caption = 'x' +\n"
      "                  'y'\n"
      "            end>\n"
      "    end\n"
      "end\n";
  ParseResult r = ParseObjectText(input);
  ASSERT_TRUE(r.ok()) << r.error->line << ": " << r.error->message;
  EXPECT_TRUE(r.byteOrderMark);
  EXPECT_EQ(WriteObjectText(r.root), CrLf({
                                         "object A: TA",
                                         "  Hint = ",
                                         "      'first piece' +",
                                         "      'second piece'",
                                         "  Lines.Strings = (",
                                         "    'a'",
                                         "    'b')",
                                         "  Left = 1",
                                         "  Tag = $10",
                                         "  object B: TB",
                                         "    Data = {",
                                         "        0A0B",
                                         "        0C0D}",
                                         "    Items = <",
                                         "      item",
                                         "        Caption = 'x' +",
                                         "          'y'",
                                         "      end>",
                                         "  end",
                                         "end",
                                     }));

  ObjectNode edited = r.root;
  edited.properties[0].value.raw.clear();
  edited.properties[3].value.raw.clear();
  edited.children[0].properties[1].value.collection[0].properties[0].value.raw.clear();
  EXPECT_EQ(WriteObjectText(edited), CrLf({
                                         "object A: TA",
                                         "  Hint = 'first piecesecond piece'",
                                         "  Lines.Strings = (",
                                         "    'a'",
                                         "    'b')",
                                         "  Left = 1",
                                         "  Tag = 16",
                                         "  object B: TB",
                                         "    Data = {",
                                         "        0A0B",
                                         "        0C0D}",
                                         "    Items = <",
                                         "      item",
                                         "        Caption = 'xy'",
                                         "      end>",
                                         "  end",
                                         "end",
                                     }));
}

}  // namespace
}  // namespace vexa::streaming
