// The object-text parser: headers, values, nesting, positions, and damaged or truncated forms that fail cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "vexa/streaming/object_text.h"
#include "vexa/streaming/streamed_form.h"
#include "vexa/testing/streamed_form_writer.h"

namespace vexa::streaming {
namespace {

const std::string kFixtures = VEXA_SOURCE_DIR "/platform/streaming/tests/fixtures/";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ErrorOf(const ParseResult& r) {
  return r.error ? "line " + std::to_string(r.error->line) + ": " + r.error->message : "no error";
}

TEST(ObjectTextParse, ObjectHeaders) {
  struct Case {
    std::string text;
    ObjectKeyword keyword;
    std::string name, className;
    std::optional<std::int64_t> index;
  };
  // clang-format off
  const Case cases[] = {
      {"object Form1: TForm1\nend\n", ObjectKeyword::Object, "Form1", "TForm1", {}},
      {"inherited Frame1: TFrame1 [0]\r\nend\r\n", ObjectKeyword::Inherited, "Frame1", "TFrame1", 0},
      {"inline Frame2: TFrame2\nend", ObjectKeyword::Inline, "Frame2", "TFrame2", {}},
      {"object TMenuItem\nend\n", ObjectKeyword::Object, "", "TMenuItem", {}},      // nameless
      {"object : TPage\nend\n", ObjectKeyword::Object, "", "TPage", {}},            // nameless with colon
      {"OBJECT Form1 :TForm1[12]\nEnd\n", ObjectKeyword::Object, "Form1", "TForm1", 12},
      {"  Inherited\tA:TB [ 3 ]  \n  END  \n\n", ObjectKeyword::Inherited, "A", "TB", 3},
      {"object Form1: Unit1.TForm1\nend\n", ObjectKeyword::Object, "Form1", "Unit1.TForm1", {}},
      {"object Fen\xEAtre: TFen\xEAtre\nend\n", ObjectKeyword::Object, "Fen\xEAtre", "TFen\xEAtre", {}},  // Windows-1252
      {"object Fen\xC3\xAAtre: T\xD0\x9E\xD0\xBA\nend\n", ObjectKeyword::Object, "Fen\xC3\xAAtre", "T\xD0\x9E\xD0\xBA", {}},  // UTF-8
  };
  // clang-format on
  for (const Case& c : cases) {
    ParseResult r = ParseObjectText(c.text);
    ASSERT_TRUE(r.ok()) << c.text << " -> " << ErrorOf(r);
    EXPECT_EQ(r.root.keyword, c.keyword) << c.text;
    EXPECT_EQ(r.root.name, c.name) << c.text;
    EXPECT_EQ(r.root.className, c.className) << c.text;
    EXPECT_EQ(r.root.index, c.index) << c.text;
    EXPECT_TRUE(r.root.properties.empty() && r.root.children.empty()) << c.text;
  }
}

TEST(ObjectTextParse, ScalarValues) {
  struct Case {
    std::string value;  // as it follows "P = "
    ValueKind kind;
    std::string text;  // decoded string or bytes, identifier, literal
    std::int64_t integer = 0;
    double number = 0;
    bool wide = false;
    std::vector<std::string> elements = {};
  };
  using K = ValueKind;
  // clang-format off
  const Case cases[] = {
      {"12", K::Integer, "12", 12, 12},
      {"-2147483648", K::Integer, "-2147483648", -2147483648LL, -2147483648.0},
      {"9223372036854775807", K::Integer, "9223372036854775807", INT64_MAX, 9223372036854775807.0},
      {"$7F", K::Integer, "$7F", 127, 127},
      {"-$10", K::Integer, "-$10", -16, -16},
      {"1.5", K::Float, "1.5", 0, 1.5},
      {"-2.000000000000000000", K::Float, "-2.000000000000000000", 0, -2},
      {"1e10", K::Float, "1e10", 0, 1e10},
      {"2.5E-3", K::Float, "2.5E-3", 0, 2.5e-3},
      {"1.000000000000000000E+020", K::Float, "1.000000000000000000E+020", 0, 1e20},
      {"0.25s", K::Float, "0.25s", 0, 0.25},  // a float with its type letter
      {"'abc'", K::String, "abc"},
      {"''", K::String, ""},
      {"'it''s'", K::String, "it's"},
      {"''''", K::String, "'"},
      {"'a'#13#10'b'", K::String, "a\r\nb"},
      {"#39", K::String, "'"},
      {"#$41'x'#0", K::String, std::string("Ax\0", 3)},
      {"'caf\xE9 cr\xE8me'", K::String, "caf\xE9 cr\xE8me"},  // quoted bytes pass through
      {"'Gr\xC3\xB6\xC3\x9F" "e'", K::String, "Gr\xC3\xB6\xC3\x9F" "e"},  // UTF-8 as FMX files hold it
      {"#233", K::String, "\xE9"},                             // a code up to 255 is that byte
      {"#9207", K::String, "\xE2\x8F\xB7", 0, 0, true},        // above 255: UTF-8
      {"'caf'#233' '#8364", K::String, "caf\xC3\xA9 \xE2\x82\xAC", 0, 0, true},
      {"#55357#56832", K::String, "\xF0\x9F\x98\x80", 0, 0, true},  // surrogate pair
      {"\n    'abc' +\n    'def'", K::String, "abcdef"},
      {"'a' + #13 +\n'b'", K::String, "a\rb"},
      {"'object B: TB'", K::String, "object B: TB"},
      {"'end'", K::String, "end"},
      {"'  end>'#13#10'end'", K::String, "  end>\r\nend"},
      {"clBtnFace", K::Identifier, "clBtnFace"},
      {"DataModule1.DataSource1", K::Identifier, "DataModule1.DataSource1"},
      {"True", K::Identifier, "True"},
      {"nil", K::Identifier, "nil"},
      {"item", K::Identifier, "item"},
      {"[akLeft, akTop]", K::Set, "", 0, 0, false, {"akLeft", "akTop"}},
      {"[]", K::Set, "", 0, 0, false, {}},
      {"[ fsBold ,\n fsItalic ]", K::Set, "", 0, 0, false, {"fsBold", "fsItalic"}},
      {"{0300}", K::Binary, std::string("\x03\x00", 2)},
      {"{}", K::Binary, ""},
      {"{\n      0A0b  \n      ff}", K::Binary, "\x0A\x0B\xFF"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string text = "object A: TA\n  P = " + c.value + "\nend\n";
    ParseResult r = ParseObjectText(text);
    ASSERT_TRUE(r.ok()) << c.value << " -> " << ErrorOf(r);
    ASSERT_EQ(r.root.properties.size(), 1u) << c.value;
    const Value& v = r.root.properties[0].value;
    EXPECT_EQ(v.kind, c.kind) << c.value;
    EXPECT_EQ(v.text, c.text) << c.value;
    EXPECT_EQ(v.wide, c.wide) << c.value;
    EXPECT_EQ(v.elements, c.elements) << c.value;
    if (c.kind == K::Integer) {
      EXPECT_EQ(v.integer, c.integer) << c.value;
    }
    if (c.kind == K::Integer || c.kind == K::Float) {
      EXPECT_DOUBLE_EQ(v.number, c.number) << c.value;
    }
  }
}

// Single, currency and date values carry their type letter, after any
// number: the reader takes each as a float, the writer gives the text back as
// it stood, and a streamed form stores the value in its own type.
TEST(ObjectTextParse, TypedNumbers) {
  struct Case {
    std::string literal;
    double number;
    char type;  // the letter, lower case
  };
  // clang-format off
  const Case cases[] = {
      {"45000d", 45000, 'd'},        // a date without a time
      {"34700D", 34700, 'd'},
      {"45000.75d", 45000.75, 'd'},  // with its time of day
      {"401s", 401, 's'},
      {"0.25S", 0.25, 's'},
      {"1.5E3s", 1500, 's'},
      {"-2.5e-3S", -0.0025, 's'},
      {"12.5c", 12.5, 'c'},          // ten-thousandths of a currency unit
      {"34700C", 34700, 'c'},
      {"-1E2c", -100, 'c'},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    const std::string text = "object A: TA\r\n  P = " + c.literal + "\r\nend\r\n";
    ParseResult r = ParseObjectText(text);
    ASSERT_TRUE(r.ok()) << ErrorOf(r);
    const Value& v = r.root.properties.at(0).value;
    EXPECT_EQ(v.kind, ValueKind::Float);
    EXPECT_EQ(v.text, c.literal);
    EXPECT_DOUBLE_EQ(v.number, c.number);
    EXPECT_EQ(WriteObjectText(r.root), text);

    // Streamed with its type, read back with the same value and letter.
    StreamedFormResult back = ReadStreamedForm(testing::WriteStreamedForm(r.root));
    ASSERT_TRUE(back.ok()) << back.error->ToString();
    const Value& streamed = back.root.properties.at(0).value;
    EXPECT_EQ(streamed.kind, ValueKind::Float);
    EXPECT_EQ(streamed.text.back(), c.type);
    if (c.type == 'c') {
      EXPECT_DOUBLE_EQ(streamed.number, std::round(c.number));  // a whole count
    } else if (c.type == 's') {
      EXPECT_DOUBLE_EQ(streamed.number, static_cast<float>(c.number));
    } else {
      EXPECT_DOUBLE_EQ(streamed.number, c.number);
    }
    std::string error;
    EXPECT_TRUE(IsWellFormedObjectText(StreamedFormToText(testing::WriteStreamedForm(r.root)).text, &error)) << error;
  }
  // A letter that runs on into a name, or a second letter, is no type.
  for (const char* bad : {"401sx", "1.5dd", "12d.5", "45000f", "12.5cm"}) {
    ParseResult r = ParseObjectText("object A: TA\n  P = " + std::string(bad) + "\nend\n");
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_NE(r.error->message.find("bad number"), std::string::npos) << bad << " -> " << ErrorOf(r);
  }
}

TEST(ObjectTextParse, ListsAndCollectionsNest) {
  const std::string text =
      "object A: TA\n"             // 1
      "  Lines.Strings = (\n"      // 2
      "    'one'\n"                // 3
      "    \n"                     // 4
      "      'two, long ' +\n"     // 5
      "      'string'\n"           // 6
      "    3 -4.5 clRed\n"         // 7
      "    (1 2)\n"                // 8
      "    [x]\n"                  // 9
      "    {00})\n"                // 10
      "  Empty = ()\n"             // 11
      "  Columns = <\n"            // 12
      "    item\n"                 // 13
      "      Width = 64\n"         // 14
      "      Footers = <\n"        // 15
      "        item\n"             // 16
      "          Value = 'Sum'\n"  // 17
      "        end\n"              // 18
      "        item [7]\n"         // 19
      "        end>\n"             // 20
      "    end\n"                  // 21
      "    item\n"                 // 22
      "      Width = 10\n"         // 23
      "    end >\n"                // 24
      "  Rows = <>\n"              // 25
      "end\n";
  ParseResult r = ParseObjectText(text);
  ASSERT_TRUE(r.ok()) << ErrorOf(r);
  const auto& props = r.root.properties;
  ASSERT_EQ(props.size(), 4u);

  const Value& list = props[0].value;
  ASSERT_EQ(list.kind, ValueKind::List);
  ASSERT_EQ(list.items.size(), 8u);
  EXPECT_EQ(list.items[0].text, "one");
  EXPECT_EQ(list.items[1].text, "two, long string");
  EXPECT_EQ(list.items[1].line, 5);
  EXPECT_EQ(list.items[2].integer, 3);
  EXPECT_EQ(list.items[3].kind, ValueKind::Float);
  EXPECT_EQ(list.items[4].text, "clRed");
  ASSERT_EQ(list.items[5].kind, ValueKind::List);
  EXPECT_EQ(list.items[5].items.size(), 2u);
  EXPECT_EQ(list.items[6].kind, ValueKind::Set);
  EXPECT_EQ(list.items[7].text, std::string(1, '\0'));
  EXPECT_EQ(props[1].value.kind, ValueKind::List);
  EXPECT_TRUE(props[1].value.items.empty());

  const Value& columns = props[2].value;
  ASSERT_EQ(columns.kind, ValueKind::Collection);
  ASSERT_EQ(columns.collection.size(), 2u);
  const CollectionItem& first = columns.collection[0];
  EXPECT_EQ(first.line, 13);
  EXPECT_EQ(first.endLine, 21);
  ASSERT_EQ(first.properties.size(), 2u);
  EXPECT_EQ(first.properties[0].name, "Width");
  EXPECT_EQ(first.properties[0].line, 14);
  const Value& footers = first.properties[1].value;
  ASSERT_EQ(footers.collection.size(), 2u);
  EXPECT_EQ(footers.collection[0].properties[0].value.text, "Sum");
  EXPECT_EQ(footers.collection[1].index, 7);
  EXPECT_TRUE(footers.collection[1].properties.empty());
  EXPECT_EQ(columns.collection[1].endLine, 24);
  EXPECT_EQ(props[3].value.kind, ValueKind::Collection);
  EXPECT_TRUE(props[3].value.collection.empty());
}

TEST(ObjectTextParse, TreeAndLinePositions) {
  const std::string text =
      "object Form1: TForm1\r\n"                // 1
      "  Caption = 'object Fake: TFake'\r\n"    // 2
      "  Hint = \r\n"                           // 3
      "    'end' +\r\n"                         // 4
      "    'end'\r\n"                           // 5
      "  object Panel1: TPanel\r\n"             // 6
      "    Caption = 'end'\r\n"                 // 7
      "    inline Frame1: TFrame1\r\n"          // 8
      "    end\r\n"                             // 9
      "    inherited Button1: TButton [2]\r\n"  // 10
      "      Item = 1\r\n"                      // 11
      "    end\r\n"                             // 12
      "  end\r\n"                               // 13
      "  object TMenuItem\r\n"                  // 14
      "  end\r\n"                               // 15
      "end\r\n";                                // 16
  ParseResult r = ParseObjectText(text);
  ASSERT_TRUE(r.ok()) << ErrorOf(r);
  const ObjectNode& form = r.root;
  EXPECT_EQ(form.line, 1);
  EXPECT_EQ(form.endLine, 16);
  ASSERT_EQ(form.properties.size(), 2u);
  EXPECT_EQ(form.properties[0].value.text, "object Fake: TFake");
  EXPECT_EQ(form.properties[1].line, 3);
  EXPECT_EQ(form.properties[1].value.line, 4);
  EXPECT_EQ(form.properties[1].value.text, "endend");
  ASSERT_EQ(form.children.size(), 2u);

  const ObjectNode& panel = form.children[0];
  EXPECT_EQ(panel.name, "Panel1");
  EXPECT_EQ(panel.line, 6);
  EXPECT_EQ(panel.endLine, 13);
  ASSERT_EQ(panel.properties.size(), 1u);
  EXPECT_EQ(panel.properties[0].line, 7);
  ASSERT_EQ(panel.children.size(), 2u);
  EXPECT_EQ(panel.children[0].keyword, ObjectKeyword::Inline);
  EXPECT_EQ(panel.children[0].line, 8);
  EXPECT_EQ(panel.children[0].endLine, 9);
  const ObjectNode& button = panel.children[1];
  EXPECT_EQ(button.keyword, ObjectKeyword::Inherited);
  EXPECT_EQ(button.index, 2);
  EXPECT_EQ(button.line, 10);
  EXPECT_EQ(button.endLine, 12);
  ASSERT_EQ(button.properties.size(), 1u);
  EXPECT_EQ(button.properties[0].name, "Item");

  EXPECT_EQ(form.children[1].name, "");
  EXPECT_EQ(form.children[1].className, "TMenuItem");
  EXPECT_EQ(form.children[1].line, 14);
  EXPECT_EQ(form.children[1].endLine, 15);

  ASSERT_NE(FindProperty(form.properties, "HINT"), nullptr);
  EXPECT_EQ(FindProperty(form.properties, "HINT")->line, 3);
  EXPECT_EQ(FindProperty(form.properties, "Hin"), nullptr);
}

TEST(ObjectTextParse, MalformedTextGivesTheLineOfTheFault) {
  struct Case {
    std::string text;
    int line;
    std::string message;  // a part of the message
  };
  // clang-format off
  const Case cases[] = {
      {"", 1, "no object"},
      {"Left = 1\n", 1, "expected object, inherited or inline"},
      {"object A: TA\n  Left = 1\n", 2, "inside object 'A: TA' of line 1 (no end)"},
      {"object A: TA\n  object B: TB\n    Left = 1\nend\n", 4, "inside object 'A: TA'"},
      {"object A: TA\n  Caption = 'abc\nend\n", 2, "unclosed string"},
      {"object A: TA\n  Caption = 'abc\r\nend\n", 2, "unclosed string"},
      {"object A: TA\n  Caption = 'x' +\n", 2, "expected a string after '+'"},
      {"object A: TA\n  Caption = 'x' + Foo\nend\n", 2, "expected a string after '+'"},
      {"object A: TA\n  Caption = #\nend\n", 2, "character code after '#'"},
      {"object A: TA\n  Caption = #1114112\nend\n", 2, "character code out of range"},
      {"object A: TA\n  Data = {\n    0AZZ\n  }\nend\n", 3, "bad character 'Z' in the binary data opened at line 2"},
      {"object A: TA\n  Data = {\n    0A0}\nend\n", 3, "odd number of hex digits"},
      {"object A: TA\n  Data = {\n    0A0B\n", 3, "ends inside the binary data opened at line 2"},
      {"object A: TA\n  Lines.Strings = (\n    'a'\nend\n", 4, "list opened at line 2 is not closed"},
      {"object A: TA\n  Lines.Strings = (\n    'a'\n", 3, "ends inside the list opened at line 2"},
      {"object A: TA\n  Columns = <\n    item\n      Width = 1\n    end\nend\n", 6,
       "collection opened at line 2 is not closed"},
      {"object A: TA\n  Columns = <\n    Width = 1\n  end>\nend\n", 3, "expected item or end>"},
      {"object A: TA\n  Columns = <\n    item\n      Width = 1\n", 4, "ends inside the collection item of line 3"},
      {"object A: TA\n  Columns = <\n    item\n      object B: TB\n", 4, "expected a property or end"},
      {"object A: TA\n  Anchors = [akLeft, akTop\n  Left = 1\nend\n", 3, "set of property 'Anchors'"},
      {"object A: TA\n  Anchors = [akLeft,]\nend\n", 2, "expected an element of the set"},
      {"object A: TA\n  Anchors = [0, 3]\nend\n", 2, "expected an element of the set"},
      {"object A: TA\n  Object = 1\nend\n", 2, "expected an object name or a class name, found '='"},
      {"object A: TA\n  End = 1\nend\n", 2, "text after the end of the root object"},
      {"object A: TA\n  Kind = end\nend\n", 2, "expected a value of property 'Kind', found 'end'"},
      {"object A: TA\n  Left = 1\n  %%%\nend\n", 3, "unexpected character '%'"},
      {std::string("object A: TA\n\0\nend\n", 19), 2, "unexpected character #0"},
      {"object A: TA\n  Left 1\nend\n", 2, "expected '=' after property name 'Left'"},
      {"object A: TA\n  Left =\nend\n", 3, "expected a value of property 'Left', found 'end'"},
      {"object A: TA\n  Left =\n", 2, "expected a value of property 'Left', found the end of the text"},
      {"object A: TA\n  Left = 99999999999999999999\nend\n", 2, "integer out of range"},
      {"object A: TA\n  Left = $11112222333344445\nend\n", 2, "integer out of range"},
      {"object A: TA\n  Left = 12px\nend\n", 2, "bad number '12px'"},
      {"object A: TA\n  Left = 1.\nend\n", 2, "bad number"},
      {"object A: TA\n  object B: TB\n  end\n  Left = 1\nend\n", 4, "property 'Left' after a child object"},
      {"object A: TA\nend\nobject B: TB\nend\n", 3, "text after the end of the root object"},
      {"object A: TA\n  = 1\nend\n", 2, "expected a property, an object or end"},
      {"object\nend\n", 2, "expected an object name or a class name, found 'end'"},
      {"object A:\nend\n", 2, "expected a class name after ':'"},
      {"inherited A: TA [1\nend\n", 2, "lacks ']'"},
      {"inherited A: TA [x]\nend\n", 1, "expected the index of the object"},
      {"TPF0\x06" "TForm1\x05" "Form1", 1, "binary form stream (TPF0)"},
      {std::string("\xFF\x0A\x00TFORM1\x00", 10), 1, "binary form stream (resource header)"},
      {std::string("\xFF\xFEo\x00", 4), 1, "UTF-16"},
      // Names whose bytes are neither UTF-8 nor Windows-1252 (81 hex is
      // undefined in both when it stands alone).
      {"object A: TBtn\x81\nend\n", 1, "the name 'TBtn\\x81' holds bytes that are neither UTF-8 nor Windows-1252"},
      {"object A\x90\xC3: TA\nend\n", 1, "the name 'A\\x90\\xC3'"},
      {"object A: TA\n  Font.N\x9Dme = 1\nend\n", 2, "the name 'Font.N\\x9Dme'"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ParseResult r = ParseObjectText(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error->line, c.line) << c.text << " -> " << ErrorOf(r);
    EXPECT_NE(r.error->message.find(c.message), std::string::npos) << c.text << " -> " << ErrorOf(r);
    EXPECT_TRUE(r.root.properties.empty() && r.root.children.empty() && r.root.className.empty()) << c.text;
  }
}

TEST(ObjectTextParse, NestingIsCapped) {
  // Objects: the cap is met at the first object below it, not by the stack.
  std::string deep;
  const int kDepth = kMaxNesting + 50;
  for (int i = 0; i < kDepth; ++i) deep += "object O" + std::to_string(i) + ": TPanel\n";
  for (int i = 0; i < kDepth; ++i) deep += "end\n";
  ParseResult r = ParseObjectText(deep);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->line, kMaxNesting + 1);
  EXPECT_NE(r.error->message.find("nested deeper than"), std::string::npos);

  // At the cap itself the text is fine.
  std::string atCap;
  for (int i = 0; i < kMaxNesting; ++i) atCap += "object O" + std::to_string(i) + ": TPanel\n";
  for (int i = 0; i < kMaxNesting; ++i) atCap += "end\n";
  EXPECT_TRUE(ParseObjectText(atCap).ok());

  // Lists and collections count too, and a huge nesting stays cheap.
  std::string lists = "object A: TA\n  P = " + std::string(100000, '(') + "\n";
  r = ParseObjectText(lists);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error->message.find("nested deeper than"), std::string::npos);
  std::string collections = "object A: TA\n";
  for (int i = 0; i < kDepth; ++i) collections += "P = < item\n";
  r = ParseObjectText(collections);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error->message.find("nested deeper than"), std::string::npos);
}

// Only LF ends a line. A file with CR alone between its lines (or no line
// breaks at all) is one long line of tokens; it must still parse, and in
// time proportional to its length.
TEST(ObjectTextParse, TextOnOneLineParses) {
  const int kCount = 50000;
  std::string text = "object A: TA\r";
  for (int i = 0; i < kCount; ++i) text += "  P" + std::to_string(i) + " = 'v'\r";
  text += "  object B: TB Left = 1 end\rend\r";
  ParseResult r = ParseObjectText(text);
  ASSERT_TRUE(r.ok()) << ErrorOf(r);
  ASSERT_EQ(r.root.properties.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(r.root.properties.back().line, 1);
  EXPECT_EQ(r.root.properties.back().value.raw, (Layout{{0, "'v'"}}));
  ASSERT_EQ(r.root.children.size(), 1u);
  EXPECT_EQ(r.root.children[0].properties[0].name, "Left");
  EXPECT_EQ(r.root.endLine, 1);
  const std::string written = WriteObjectText(r.root);
  EXPECT_EQ(written.substr(0, 30), "object A: TA\r\n  P0 = 'v'\r\n  P1");
  const std::string tail = "'v'\r\n  object B: TB\r\n    Left = 1\r\n  end\r\nend\r\n";
  EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
}

TEST(ObjectTextParse, EveryTruncationOfAFormFailsCleanly) {
  const std::string form = ReadBytes(kFixtures + "varied.dfm");
  ASSERT_FALSE(form.empty());
  ASSERT_TRUE(ParseObjectText(form).ok());
  const std::size_t lastEnd = form.rfind("end");
  for (std::size_t n = 0; n <= lastEnd; ++n) {
    // Each prefix is its own allocation so that a read past its end is caught.
    std::string prefix = form.substr(0, n);
    ParseResult r = ParseObjectText(prefix);
    ASSERT_FALSE(r.ok()) << "prefix of " << n << " bytes parsed";
    int lines = 1;
    for (char c : prefix) lines += c == '\n';
    EXPECT_GE(r.error->line, 1);
    EXPECT_LE(r.error->line, lines);
  }
}

// Whatever a damaged form parses to, writing it gives text that parses to
// the same tree and writes to the same bytes.
TEST(ObjectTextParse, DamagedFormsNeverCrashAndWhatParsesWritesBackStably) {
  const std::string form = ReadBytes(kFixtures + "varied.dfm");
  ASSERT_FALSE(form.empty());
  const std::string damage[] = {
      "'", "#", "{", "}", "(", ")", "<", ">", "[", "]", "+", "=", "\n", std::string(1, '\0'), "\xFF", " item "};
  const std::size_t kinds = std::size(damage);
  int parsed = 0;
  // Two kinds of damage per byte, so that each kind meets every construct.
  for (std::size_t pos = 0; pos < form.size(); ++pos) {
    for (std::size_t k = 0; k < kinds; ++k) {
      if ((pos + k) % (kinds / 2) != 0) continue;
      const std::string& d = damage[k];
      std::string text = form;
      text.replace(pos, 1, d);
      ParseResult r = ParseObjectText(text);
      if (!r.ok()) {
        ASSERT_GE(r.error->line, 1);
        continue;
      }
      ++parsed;
      std::string written = WriteObjectText(r.root);
      ParseResult again = ParseObjectText(written);
      ASSERT_TRUE(again.ok()) << ErrorOf(again) << "\n" << written;
      ASSERT_TRUE(SameTree(r.root, again.root)) << "byte " << pos << " -> " << d << "\n" << written;
      ASSERT_EQ(WriteObjectText(again.root), written);
    }
  }
  EXPECT_GT(parsed, 0);
}

TEST(ObjectTextParse, WellFormedCheckAndFiles) {
  std::string error;
  EXPECT_TRUE(IsWellFormedObjectText("object A: TA\nend\n", &error));
  EXPECT_TRUE(IsWellFormedObjectText("object A: TA\nend\n"));
  EXPECT_FALSE(IsWellFormedObjectText("object A: TA\n  Left = 1\n", &error));
  EXPECT_EQ(error, "line 2: the text ends inside object 'A: TA' of line 1 (no end)");

  ParseResult r = ParseObjectTextFile(kFixtures + "varied.dfm");
  ASSERT_TRUE(r.ok()) << ErrorOf(r);
  EXPECT_EQ(r.root.name, "FormMain");
  EXPECT_FALSE(r.byteOrderMark);

  for (const std::string& path : {kFixtures + "no-such-form.dfm", kFixtures}) {
    r = ParseObjectTextFile(path);
    ASSERT_FALSE(r.ok()) << path;
    EXPECT_EQ(r.error->line, 0);
    EXPECT_NE(r.error->message.find("cannot read the file"), std::string::npos);
  }

  r = ParseObjectText("\xEF\xBB\xBFobject A: TA\n  Left = 1\nend\n");
  ASSERT_TRUE(r.ok()) << ErrorOf(r);
  EXPECT_TRUE(r.byteOrderMark);
  EXPECT_EQ(r.root.properties[0].line, 2);
}

}  // namespace
}  // namespace vexa::streaming
