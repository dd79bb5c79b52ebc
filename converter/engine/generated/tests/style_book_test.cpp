// Font lines, styles and the StyleBook of labels, panels and buttons.
#include "vexa/engine/style_book.h"

#include <gtest/gtest.h>

#include "generated_test_support.h"
#include "vexa/engine/style_defaults.h"
#include "vexa/rtl/text.h"
#include "vexa/streaming/object_text.h"

namespace vexa::engine {
namespace {

using gensupport::ExpectGolden;
using gensupport::ExpectWellFormed;
using gensupport::FormAndUnit;
using gensupport::GenServices;
using gensupport::Holds;

// The style text a StyleBook of the form holds: its Resource.Strings items,
// one line each. Empty when the form has no StyleBook.
std::string StyleTextOf(const std::string& form) {
  streaming::ParseResult parsed = streaming::ParseObjectText(form);
  if (!parsed.ok()) return {};
  for (const auto& child : parsed.root.children) {
    if (child.className != "TStyleBook") continue;
    const streaming::Property* strings = streaming::FindProperty(child.properties, "Resource.Strings");
    if (!strings) return {};
    std::string text;
    for (const auto& item : strings->value.items) text += item.text + "\r\n";
    return text;
  }
  return {};
}

// Every style text parses as object text; with Windows 8 output it holds the
// Windows 8 style first, then the root layout, each a root object of its own.
void ExpectStyleTextParses(const std::string& form, int roots) {
  const std::string text = StyleTextOf(form);
  ASSERT_FALSE(text.empty()) << "no StyleBook";
  std::size_t from = 0;
  for (int i = 0; i < roots; ++i) {
    std::size_t next = i + 1 < roots ? text.find("\r\nobject _1: TLayout\r\n", from) : std::string::npos;
    std::string part = text.substr(from, next == std::string::npos ? std::string::npos : next + 2 - from);
    std::string error;
    EXPECT_TRUE(streaming::IsWellFormedObjectText(part, &error)) << "style text " << i << ": " << error << "\n" << part;
    from = next + 2;
  }
}

// The form through each layout, with the default button style: labels get
// font lines (XE3 layout) or styles (XE2), the button a style, panels with a
// colour a style on every target; clNone and clDefault make nothing; the
// StyleBook is declared in the Delphi unit or the C++ header.
TEST(StyleBook, GoldenPerLayout) {
  struct Case {
    const char* target;
    const char* golden;
    const char* language;
    const char* unitFixture;
    const char* unitName;
    const char* unitGolden;
  };
  // clang-format off
  const Case cases[] = {
      {"DX103", "styles.DX103.fmx", "D", "styles.pas", "Styles.pas", "styles.book.pas"},
      {"DX103", "styles.DX103.fmx", "C", "styles.h", "Styles.h", "styles.book.h"},
      {"XE5", "styles.XE5.fmx", "D", "styles.pas", "Styles.pas", "styles.book.pas"},
      {"XE2", "styles.XE2.fmx", "D", "styles.pas", "Styles.pas", "styles.book.pas"},
      {"", "styles.other.fmx", "D", "styles.pas", "Styles.pas", "styles.book.pas"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.unitName);
    GenServices s(c.target);
    s.options.SetText("mmStyleTButton", DefaultButtonStyleText());
    FormAndUnit f("styles.dfm", c.unitFixture, c.unitName);
    CreateStyleBook(s.services, f.form, f.unit, c.language);
    ExpectGolden(f.Form(), c.golden);
    ExpectGolden(f.Unit(), c.unitGolden);
    ExpectWellFormed(f.Form(), c.golden);
    ExpectStyleTextParses(f.Form(), 1);
    EXPECT_EQ(s.log.lines(), std::vector<std::string>{"     TStyleBook Created"});
  }
}

// Windows 8 style output puts the Windows 8 style before the root layout.
TEST(StyleBook, WindowsEightStyleComesFirst) {
  GenServices s("XE7");
  s.context.K_VEXA_IDE_OUTPUT_METRO = true;
  s.options.SetText("mmStyleTButton", DefaultButtonStyleText());
  s.options.SetText("mmStyle_Metro", DefaultMetroStyleText());
  FormAndUnit f("styles.dfm", "styles.pas", "Styles.pas");
  CreateStyleBook(s.services, f.form, f.unit, "D");
  const std::string form = f.Form();
  EXPECT_TRUE(
      Holds(form, "    Resource.Strings = (\r\n      'object TLayout'\r\n      '  StyleName = '#39'Windows8Style'#39"));
  ExpectWellFormed(form, "Windows 8");
  ExpectStyleTextParses(form, 2);
}

// Tablet output that keeps the original iOS look: font lines with Family as
// the only styled setting, no StyleLookup, no StyleBook, no log, no unit edit.
TEST(StyleBook, ForcedIosStyleDropsTheStyles) {
  GenServices s("DX103", {"cbStyle_IPAD_ColoriOriginaliApple"});
  s.context.K_VEXA_IDE_OUTPUT_IOS_IPAD = true;
  FormAndUnit f("styles.dfm", "styles.pas", "Styles.pas");
  CreateStyleBook(s.services, f.form, f.unit, "D");
  const std::string form = f.Form();
  EXPECT_TRUE(Holds(form, "  FontColor = xFFFFFFE1\r\n  StyledSettings = [ssFamily]\r\n    Font.Color = clInfoBk"));
  EXPECT_TRUE(Holds(form, "  StyledSettings = [ssFamily]\r\n    Font.Color = clRed"));
  EXPECT_FALSE(Holds(form, "StyleLookup"));
  EXPECT_FALSE(Holds(form, "TStyleBook"));
  EXPECT_TRUE(s.log.lines().empty());
  EXPECT_EQ(f.Unit(), gensupport::ReadGenFixture("styles.pas"));
}

// A font height that is no number keeps its line and is logged with the
// file and the line; the rest of the form is still converted.
TEST(StyleBook, AFontHeightThatIsNoNumberIsLoggedAndKept) {
  GenServices s("DX103");
  FormAndUnit f("", "");
  vexa::testing::WriteFile(f.form,
                           "object frmA: TfrmA\n  object Label1: TLabel\n    Font.Height = 'abc'\n  end\n"
                           "  object Label2: TLabel\n    Font.Height = -9\n    Font.Name = 'Arial'\n  end\nend\n");
  CreateStyleBook(s.services, f.form, f.unit, "D");
  EXPECT_EQ(f.Form(), gensupport::Crlf("object frmA: TfrmA\n  object Label1: TLabel\n    Font.Height = 'abc'\n  end\n"
                                       "  object Label2: TLabel\nFont.Size = 9\n    Font.Height = -9\n"
                                       "    Font.Family = 'Arial'\n  end\nend\n"));
  EXPECT_EQ(s.log.lines(), std::vector<std::string>{"     Error converting Font.Height for : Label1 (" + f.form +
                                                    " line 3: Font.Height = 'abc')"});
}

// Nothing to style: the form keeps its bytes, nothing is logged, the unit
// stays as it is.
TEST(StyleBook, NothingToStyle) {
  GenServices s("XE2");
  FormAndUnit f("", "styles.pas", "Styles.pas");
  const std::string plain =
      "object frmA: TfrmA\n  object Label1: TLabel\n    Text = 'Font.Color = clRed'\n  end\nend\n";
  vexa::testing::WriteFile(f.form, plain);
  CreateStyleBook(s.services, f.form, f.unit, "D");
  EXPECT_EQ(f.Form(), plain);
  EXPECT_TRUE(s.log.lines().empty());
  EXPECT_EQ(f.Unit(), gensupport::ReadGenFixture("styles.pas"));
}

TEST(StyleBook, ResourceLines) {
  EXPECT_EQ(StyleResourceLine("    StyleName = 'Label1Style1'"), "      '    StyleName = '#39'Label1Style1'#39");
  EXPECT_EQ(StyleResourceLine("object _1: TLayout"), "      'object _1: TLayout'");
  EXPECT_EQ(StyleResourceLine("'a''b"), "      #39'a'#39#39'b'");
  EXPECT_EQ(StyleResourceLine(""), "      ''");
}

}  // namespace
}  // namespace vexa::engine
