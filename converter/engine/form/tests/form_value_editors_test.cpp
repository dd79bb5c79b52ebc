// The value editors: position goldens, position lines, and unclosed values that drop only themselves.
#include "vexa/engine/form_value_editors.h"

#include <gtest/gtest.h>

#include "form_test_support.h"

namespace vexa::engine {
namespace {

using testsupport::GoldenCase;
using testsupport::RunGoldenCase;
using testsupport::RunOnCopy;
using testsupport::Services;

TEST(FormValueEditors, PositionGoldens) {
  Services xe7("XE7"), xe8("XE8");
  // clang-format off
  const GoldenCase cases[] = {
      // Left 8 / Top 16 in place; a lone Left -4 before the end line (a
      // caption holding "end" does not stop the search); a placed object only
      // loses Left and Top; a Top that is no integer stays; ExplicitLeft and
      // a longer class name are left alone.
      {"buttons, XE7", "positions.dfm", [&](const std::string& p) { FM_ConvertPosition(xe7.services, p, "TButton"); },
       "positions.button_xe7.dfm"},
      {"buttons, XE8, class ignoring case", "positions.dfm",
       [&](const std::string& p) { FM_ConvertPosition(xe8.services, p, "tbutton"); }, "positions.button_xe8.dfm"},
      // A child of the class right after its parent's Left and Top is
      // positioned too.
      {"nested panels, XE8", "positions.dfm",
       [&](const std::string& p) { FM_ConvertPosition(xe8.services, p, "TPanel"); }, "positions.panel_xe8.dfm"},
      // An inline frame is an object like any other.
      {"inline frame, XE8", "inherited.dfm",
       [&](const std::string& p) { FM_ConvertPosition(xe8.services, p, "TfraAddress"); }, "inherited.position_xe8.dfm"},
      {"class absent", "positions.dfm", [&](const std::string& p) { FM_ConvertPosition(xe8.services, p, "TCheckBox"); },
       nullptr},
      // One line, several lines, a value starting with a char code, an
      // empty text, pieces from the property line on; "HelpText" is another
      // property.
      {"text to strings", "textview.dfm", [](const std::string& p) { FM_ConvertTextToStrings(p, "TDPFJTextView"); },
       "textview.strings.dfm"},
      {"text to strings, class absent", "textview.dfm",
       [](const std::string& p) { FM_ConvertTextToStrings(p, "TDPFTextView"); }, nullptr},
      // At every level, collection items included; list items that only
      // look like the opening line stay.
      {"design sizes", "values.dfm", [](const std::string& p) { FM_RemoveListProperty(p, "  DesignSize = ("); },
       "values.no_designsize.dfm"},
      {"design sizes, none", "textview.dfm", [](const std::string& p) { FM_RemoveListProperty(p, "DesignSize = ("); },
       nullptr},
      {"multi-line hints", "values.dfm", [](const std::string& p) { FM_RemoveMultilineHint(p); },
       "values.no_multiline_hint.dfm"},
      {"multi-line hints, none", "positions.dfm", [](const std::string& p) { FM_RemoveMultilineHint(p); }, nullptr},
      // A list whose last item ends with a char code ends at its ")".
      {"hint lists", "values.dfm", [](const std::string& p) { FM_RemoveHintsStrings(p); },
       "values.no_hints_strings.dfm"},
      {"hint lists, none", "objects.dfm", [](const std::string& p) { FM_RemoveHintsStrings(p); }, nullptr},
      // Defaults for a label without lines; "WordWrap = True" gives no line;
      // a labeled edit counts as a label, a caption naming TLabel does not.
      {"word wrap and auto size", "values.dfm",
       [](const std::string& p) { FM_ConvertWordWrapAutoSize(p, "TLabel", "False", "True"); }, "values.wordwrap.dfm"},
      {"word wrap, class absent", "objects.dfm",
       [](const std::string& p) { FM_ConvertWordWrapAutoSize(p, "TLabel", "False", "True"); }, nullptr},
  };
  // clang-format on
  for (const auto& c : cases) RunGoldenCase(c);
}

// The position lines for a few values, on both layouts.
TEST(FormValueEditors, PositionLines) {
  struct Case {
    const char* target;
    const char* props;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"XE7", "    Left = 8\n    Top = 16\n", "Position.Point = '(8,16)'\r\n"},
      {"XE8", "    Left = 8\n    Top = 16\n",
       "Position.X = 8.000000000000000000\r\nPosition.Y = 16.000000000000000000\r\n"},
      {"DX103", "    Top = 16\n", "Position.X = 0.000000000000000000\r\nPosition.Y = 16.000000000000000000\r\n"},
      {"XE2", "    Left = -4\n    Top = 0\n", "Position.Point = '(-4,0)'\r\n"},
      // Both zero and stored: still written; neither stored: nothing.
      {"XE5", "    Left = 0\n    Top = 0\n", "Position.Point = '(0,0)'\r\n"},
      {"XE5", "", ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    Services s(c.target);
    auto r = RunOnCopy(std::string("object B: TButton\n") + c.props + "end\n",
                       [&](const std::string& p) { FM_ConvertPosition(s.services, p, "TButton"); });
    EXPECT_EQ(r.after, std::string("object B: TButton\r\n") + c.expected + "end\r\n") << c.target << " " << c.props;
  }
}

// Only the controls of the class get a position: objects with their own
// Width and Height. A component without them, an image list (whose Width and
// Height are its images') and the form itself keep Left and Top.
TEST(FormValueEditors, ControlPositionsOnlyForControls) {
  Services s("DX103");
  auto r = RunOnCopy(
      "object F: TMyItem\n  Left = 1\n  Top = 2\n  Width = 300\n  Height = 200\n"
      "  object Edit1: TMyItem\n    Left = 8\n    Top = 16\n    Width = 121\n    Height = 21\n"
      "    Items.Strings = (\n      'Width = 5')\n  end\n"
      "  object Timer1: TMyItem\n    Left = 40\n    Top = 48\n  end\n"
      "  object Images1: TMyItem\n    Left = 72\n    Top = 48\n  end\n"
      "  object ImageList1: TMyImageList\n    Left = 104\n    Top = 48\n    Width = 24\n    Height = 24\n  end\n"
      "end\n",
      [&](const std::string& p) {
        FM_ConvertControlPosition(s.services, p, "TMyItem");
        FM_ConvertControlPosition(s.services, p, "TMyImageList");
      });
  EXPECT_EQ(r.after,
            "object F: TMyItem\r\n  Left = 1\r\n  Top = 2\r\n  Width = 300\r\n  Height = 200\r\n"
            "  object Edit1: TMyItem\r\nPosition.X = 8.000000000000000000\r\n"
            "Position.Y = 16.000000000000000000\r\n    Width = 121\r\n    Height = 21\r\n"
            "    Items.Strings = (\r\n      'Width = 5')\r\n  end\r\n"
            "  object Timer1: TMyItem\r\n    Left = 40\r\n    Top = 48\r\n  end\r\n"
            "  object Images1: TMyItem\r\n    Left = 72\r\n    Top = 48\r\n  end\r\n"
            "  object ImageList1: TMyImageList\r\n    Left = 104\r\n    Top = 48\r\n    Width = 24\r\n"
            "    Height = 24\r\n  end\r\nend\r\n");
}

// Values that never close: only the broken value goes, the object and the
// rest of the form stay.
TEST(FormValueEditors, UnclosedValuesDropOnlyThemselves) {
  auto r = RunOnCopy("object F: TForm\n  DesignSize = (\n    10\n  object B: TButton\n  end\nend\n",
                     [](const std::string& p) { FM_RemoveListProperty(p, "DesignSize = ("); });
  EXPECT_EQ(r.after, "object F: TForm\r\n  object B: TButton\r\n  end\r\nend\r\n");
  r = RunOnCopy("object F: TForm\n  Hint = \nend\n", [](const std::string& p) { FM_RemoveMultilineHint(p); });
  EXPECT_EQ(r.after, "object F: TForm\r\nend\r\n");
  // A text the file ends in is not turned into a list.
  r = RunOnCopy("object F: TForm\n  object T: TDPFJTextView\n    Text = \n      'a' +\n",
                [](const std::string& p) { FM_ConvertTextToStrings(p, "TDPFJTextView"); });
  EXPECT_EQ(r.after, "object F: TForm\r\n  object T: TDPFJTextView\r\n    Text = \r\n      'a' +\r\n");
}

}  // namespace
}  // namespace vexa::engine
