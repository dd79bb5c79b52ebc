// The form-text scanner: object recognition, property lines, values that never cut an object short, real forms.
#include "vexa/engine/form_text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "form_test_support.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/testing/shared_data.h"

namespace vexa::engine {
namespace {

using rtl::StringList;

TEST(FormRecognition, ClassSuffixAndColonClassRules) {
  struct Case {
    const char* line;
    const char* cls;
    bool suffixExact, suffixIgnore, colonExact, colonIgnore;
  };
  // clang-format off
  const Case cases[] = {
      {"  object Image1: TImage", "TImage", true, true, true, true},
      {"  inherited Image1: TImage", "TImage", true, true, true, true},
      {"  inline Frame1: TImage", "TImage", true, true, true, true},
      // A longer class ending in the name: suffix only.
      {"  object X: TMyTImage", "TImage", true, true, false, false},
      {"  object X: TImageList", "TImage", false, false, false, false},
      // The object name holds the class first: the first occurrence decides.
      {"  object TImageA: TImage", "TImage", false, false, true, true},
      // An order index after the class is left out of the match.
      {"  object B: TButton [2]", "TButton", true, true, true, true},
      {"    inherited B: TBitBtn [12]  ", "TBitBtn", true, true, true, true},
      {"  inline F: TFrame1 [0]", ": TFrame1", true, true, false, false},
      {"object TPage [1]", "object TPage", true, true, false, false},
      {"  object B: TButtonX [2]", "TButton", false, false, false, false},
      {"  object B: TButton [x]", "TButton", false, false, false, false},
      {"  object B: TButton []", "TButton", false, false, false, false},
      // Found exactly or ignoring case, compared ignoring case.
      {"  object B: TBUTTON", "TButton", false, true, false, true},
      {"  object B: TButton  ", "TButton", true, true, true, true},
      {"object TPage", "object TPage", true, true, false, false},
      {"  object P: TPage", ": TPage", true, true, false, false},
      {"  object TPageX: TPanel", "TPage", false, false, false, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.cls);
    EXPECT_EQ(ClassSuffixMatch(c.line, c.cls, FindCase::Exact), c.suffixExact);
    EXPECT_EQ(ClassSuffixMatch(c.line, c.cls, FindCase::IgnoreCase), c.suffixIgnore);
    EXPECT_EQ(ColonClassMatch(c.line, c.cls, FindCase::Exact), c.colonExact);
    EXPECT_EQ(ColonClassMatch(c.line, c.cls, FindCase::IgnoreCase), c.colonIgnore);
  }
}

TEST(FormRecognition, ObjectLinesAndNames) {
  struct Case {
    const char* line;
    bool object;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
      {"object Form1: TForm1", true, "Form1"},
      {"    inherited btnOK: TButton [0]", true, "btnOK"},
      {"  inline Frame2 : TFrame2", true, "Frame2"},
      {"  object TPage", true, ""},
      {"  Object Panel1: TPanel", true, "Panel1"},
      {"  Caption = 'object Foo: TButton'", false, ""},
      {"  Inline = True", false, ""},   // a property of that name
      {"  objects: TList", false, ""},  // no keyword
      {"      'object Foo: TButton' +", false, ""},
      {"  end", false, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IsObjectLineText(c.line), c.object);
    EXPECT_EQ(ObjectNameOf(c.line), c.name);
  }
}

TEST(FormRecognition, PropertyLineHelpers) {
  EXPECT_EQ(PropertyNameOf("    Font.Name = 'Tahoma'"), "Font.Name");
  EXPECT_EQ(PropertyValueOf("    Caption = 'a = b'"), "'a = b'");
  EXPECT_TRUE(PropertyNameEndsWith("  ClientWidth = 400", "Width"));
  EXPECT_TRUE(PropertyNameEndsWith("  Width  = 400", "Width"));
  // The value is never searched.
  EXPECT_FALSE(PropertyNameEndsWith("  Caption = 'Width = 5'", "Width"));
  EXPECT_FALSE(PropertyNameEndsWith("  Width=400", "Width"));
  EXPECT_EQ(WithPropertyValue("    Align = daRight", "Right"), "    Align = Right");
  EXPECT_TRUE(IsIdentifier("NameNotebook_12"));
  EXPECT_FALSE(IsIdentifier("12Name"));
  EXPECT_FALSE(IsIdentifier("Name-1"));
  EXPECT_FALSE(IsIdentifier(""));
}

// The kind of every line, one letter each: O object, E end, P property,
// p property of a collection item, V value line, - other.
std::string Kinds(const StringList& lines) {
  FormScan scan(lines);
  std::string r;
  for (std::size_t i = 0; i < scan.size(); ++i) {
    switch (scan.Kind(i)) {
      case FormLineKind::Object:
        r += 'O';
        break;
      case FormLineKind::End:
        r += 'E';
        break;
      case FormLineKind::Property:
        r += scan.InItem(i) ? 'p' : 'P';
        break;
      case FormLineKind::Value:
        r += 'V';
        break;
      case FormLineKind::Other:
        r += '-';
        break;
    }
  }
  return r;
}

TEST(FormScanner, ValuesNeverCutAnObjectShort) {
  struct Case {
    const char* name;
    const char* text;
    const char* kinds;
  };
  // clang-format off
  const Case cases[] = {
      {"quoted object and end", "object F: TForm\n  Caption = 'object X: TButton'\n  Hint = 'end'\n  Tag = 1\nend\n",
       "OPPPE"},
      {"string pieces holding object and end",
       "object F: TForm\n  Caption = \n    'object X: TButton' +\n    'end'\n  Tag = 1\nend\n", "OPVVPE"},
      {"list with a quoted bracket",
       "object F: TForm\n  Items.Strings = (\n    'a)'\n    'end'\n    'b')\n  Tag = 1\nend\n", "OPVVVPE"},
      {"binary data", "object F: TForm\n  Glyph.Data = {\n    0A0B\n    0C}\n  Tag = 1\nend\n", "OPVVPE"},
      {"collection with item properties and a nested list",
       "object F: TForm\n  Columns = <\n    item\n      Caption = 'end'\n      Lines.Strings = (\n"
       "        'x')\n      Width = 5\n    end\n    item\n      Width = 6\n    end>\n  Tag = 1\n"
       "  object C: TButton\n  end\nend\n",
       "OPVppVpVVpVPOEE"},
      {"empty collection and one-line set", "object F: TForm\n  Panels = <>\n  Anchors = [akLeft, akTop]\nend\n",
       "OPPE"},
      {"doubled quotes and char codes", "object F: TForm\n  Caption = 'It''s (' + #13#10 +\n    'end'\nend\n", "OPVE"},
      {"blank lines and a marker", "object F: TForm\n\n  [_VEXA_MARKER_BEGIN_POINT_]\nend\n", "O--E"},
      // A value never closed is broken off by the next object or end line.
      {"unclosed list", "object F: TForm\n  DesignSize = (\n    10\n  object B: TButton\n  end\nend\n", "OPVOEE"},
      {"unclosed string pieces", "object F: TForm\n  Hint = \nend\n", "OPE"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Kinds(rtl::SplitLines(c.text)), c.kinds);
  }
}

TEST(FormScanner, OwnLinesValueExtentsAndObjectEnds) {
  StringList lines = rtl::SplitLines(testsupport::ReadFixture("objects.dfm"));
  FormScan scan(lines);
  auto find = [&](std::string_view text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (rtl::Trim(lines[i]) == text) return i;
    ADD_FAILURE() << "no line " << text;
    return std::size_t{0};
  };
  // The root's own lines stop at its first child.
  EXPECT_EQ(scan.Root(), 0u);
  EXPECT_EQ(scan.OwnLinesStop(0), find("object btnSave: TButton"));
  EXPECT_EQ(scan.ObjectEnd(0), lines.size() - 1);
  // A caption holding "object " and a two-line hint stay inside the object.
  std::size_t note = find("object btnNote: TButton");
  std::size_t hint = find("Hint =");
  EXPECT_EQ(scan.ValueLast(hint), hint + 2);
  EXPECT_TRUE(scan.ValueClosed(hint));
  EXPECT_EQ(scan.OwnLinesStop(note), find("TabOrder = 1") + 1);
  EXPECT_TRUE(scan.IsEnd(scan.OwnLinesStop(note)));
  // A panel's own lines stop at its child; its end comes after the child's.
  std::size_t panel = find("object pnlTools: TPanel");
  EXPECT_EQ(scan.OwnLinesStop(panel), find("object btnInner: TButton"));
  EXPECT_EQ(scan.ObjectEnd(panel), scan.ObjectEnd(find("object btnInner: TButton")) + 1);
  // A collection is one value; its item end lines do not end the object.
  std::size_t panels = find("Panels = <");
  EXPECT_EQ(scan.ValueLast(panels), find("end>"));
  EXPECT_EQ(scan.OwnLinesStop(find("object sbMain: TStatusBar")), find("SimplePanel = False") + 1);
}

TEST(FormScanner, RootSkipsLeadingBlankLines) {
  StringList lines = rtl::SplitLines("\n\nobject F: TForm\nend\n");
  FormScan scan(lines);
  EXPECT_EQ(scan.Root(), 2u);
  EXPECT_EQ(scan.ObjectEnd(2), 3u);
  EXPECT_EQ(FormScan(StringList{}).Root(), 0u);
}

// Every real form: objects and end lines pair up, the root closes on the last
// line, and no value is left open.
TEST(FormScanner, RealFormsScanBalanced) {
  const std::string corpus = vexa::testing::SharedPath("corpus/heidisql");
  VEXA_REQUIRE_SHARED(corpus);
  auto forms = rtl::ListFiles(corpus, "*.dfm");
  ASSERT_FALSE(forms.empty());
  for (const auto& form : forms) {
    SCOPED_TRACE(form);
    StringList lines = LoadFormLines(form);
    FormScan scan(lines);
    int depth = 0, objects = 0;
    for (std::size_t i = 0; i < scan.size(); ++i) {
      if (scan.IsObject(i)) {
        ++depth;
        ++objects;
        EXPECT_LT(scan.ObjectEnd(i), scan.size()) << "line " << i + 1;
      }
      if (scan.IsEnd(i)) --depth;
      EXPECT_GE(depth, 0) << "line " << i + 1;
      if (scan.IsProperty(i)) {
        EXPECT_TRUE(scan.ValueClosed(i)) << "line " << i + 1 << ": " << lines[i];
      }
      EXPECT_NE(scan.Kind(i), FormLineKind::Other) << "line " << i + 1 << ": " << lines[i];
    }
    EXPECT_EQ(depth, 0);
    EXPECT_GT(objects, 0);
    EXPECT_EQ(scan.ObjectEnd(scan.Root()), lines.size() - 1);
  }
}

}  // namespace
}  // namespace vexa::engine
