// Styles: where a control's style comes from, what changing the lookup
// frees, and what a button hands to the "text" part of its style.
#include <gtest/gtest.h>

#include <string>

#include "vexa/fmx/button.h"
#include "vexa/fmx/classes.h"
#include "vexa/fmx/form.h"
#include "vexa/fmx/testing/fmx_testing.h"

namespace vexa::fmx {
namespace {

// A form with a style book holding `book` (style lines, each quoted here)
// and one object `control`.
std::unique_ptr<TForm> FormWith(const std::string& book, const std::string& control) {
  std::string text = "object F: TForm1\n  StyleBook = Book\n  object Book: TStyleBook\n    Resource.Strings = (\n";
  text += book.empty() ? "      'object TLayout'\n      'end'" : book;
  text += ")\n  end\n" + control + "end\n";
  std::unique_ptr<TForm> form = LoadForm(text);
  form->ApplyStyleLookups();
  return form;
}

TStyledControl& Styled(TForm& form, const char* name) {
  return dynamic_cast<TStyledControl&>(*form.FindComponent(name));
}

// A book with a style "Button1Style1" and its own "buttonstyle", both
// rectangles (only the first with a caption), and a style written in the
// first FMX version's layout.
const std::string kBook =
    "      'object _1: TLayout'\n"
    "      '  object TRectangle'\n"
    "      '    StyleName = '#39'Button1Style1'#39\n"
    "      '    object TText'\n"
    "      '      StyleName = '#39'text'#39\n"
    "      '    end'\n"
    "      '  end'\n"
    "      '  object TRectangle'\n"
    "      '    StyleName = '#39'buttonstyle'#39\n"
    "      '  end'\n"
    "      '  object TLayout'\n"
    "      '    StyleName = '#39'OldStyle'#39\n"
    "      '    Position.Point = '#39'(376,375)'#39\n"
    "      '    object TText'\n"
    "      '      StyleName = '#39'text'#39\n"
    "      '      Align = alClient'\n"
    "      '      Padding.Rect = '#39'(5,3,5,3)'#39\n"
    "      '      Fill.Color = xFFFF0000'\n"
    "      '    end'\n"
    "      '  end'\n"
    "      'end'";

TEST(Styles, AStyleComesFromTheLookupThenTheClassInTheBookThenTheDefaults) {
  struct Case {
    const char* name;
    std::string book;
    const char* control;
    const char* styleName;   // of the style's root
    const char* styleClass;  // of the style's root
  };
  // clang-format off
  const Case cases[] = {
      {"no book style: the default", "",
       "  object B: TButton\n  end\n",                                      "buttonstyle",      "TLayout"},
      {"the lookup, found in the book", kBook,
       "  object B: TButton\n    StyleLookup = 'button1style1'\n  end\n",  "Button1Style1",    "TRectangle"},
      {"a lookup the book lacks: the class's style", "",
       "  object B: TButton\n    StyleLookup = 'Missing'\n  end\n",        "buttonstyle",      "TLayout"},
      {"the book's style of the class comes before the default", kBook,
       "  object B: TButton\n  end\n",                                      "buttonstyle",      "TRectangle"},
      {"a speed button's own default", "",
       "  object B: TSpeedButton\n  end\n",                                 "speedbuttonstyle", "TLayout"},
      {"a style in the first layout", kBook,
       "  object B: TButton\n    StyleLookup = 'OldStyle'\n  end\n",       "OldStyle",         "TLayout"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TForm> form = FormWith(c.book, c.control);
    TControl* style = Styled(*form, "B").ResourceLink();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->StyleName, c.styleName);
    EXPECT_EQ(style->ClassName(), c.styleClass);
  }
}

TEST(Styles, ChangingTheLookupFreesTheStyleAndItsPartsAndTheNextLookupLoadsTheNew) {
  std::unique_ptr<TForm> form =
      FormWith(kBook, "  object B: TButton\n    StyleLookup = 'Button1Style1'\n    Text = 'Go'\n  end\n");
  auto& button = dynamic_cast<TButton&>(Styled(*form, "B"));
  ObserverPtr<TText> text;
  text = dynamic_cast<TText*>(button.FindStyleResource("text"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "Go");
  EXPECT_EQ(text->Color, claBlack);

  button.SetStyleLookup("OldStyle");
  EXPECT_FALSE(text);  // freed with the old style
  EXPECT_EQ(button.ResourceLink(), nullptr);
  EXPECT_EQ(button.FindStyleResource("text"), nullptr);
  button.ApplyStyleLookup();
  text = dynamic_cast<TText*>(button.FindStyleResource("text"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "Go");
  EXPECT_EQ(text->Color, TAlphaColor{0xFFFF0000});  // the first layout's text colour
  button.ApplyStyleLookup();                        // already there: kept
  EXPECT_TRUE(text);
}

TEST(Styles, AButtonShowsItsCaptionAndTheFontSettingsTheStyleLeavesToIt) {
  std::unique_ptr<TForm> form = FormWith("",
                                         "  object B: TButton\n"
                                         "    Width = 100\n"
                                         "    Text = 'One'\n"
                                         "    Font.Size = 20\n"
                                         "    FontColor = xFF0000FF\n"
                                         "    StyledSettings = [Family, Style, Other]\n"
                                         "  end\n"
                                         "  object C: TButton\n"
                                         "    Font.Size = 20\n"
                                         "  end\n");
  auto& b = dynamic_cast<TButton&>(Styled(*form, "B"));
  auto* text = dynamic_cast<TText*>(b.FindStyleResource("text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "One");
  EXPECT_EQ(text->Font.Size, 20);
  EXPECT_EQ(text->Color, TAlphaColor{0xFF0000FF});
  // The caption's part lies inside the button, less the style's margins.
  EXPECT_EQ(testing::ToBox(text->AbsoluteRect()), (testing::Box{5, 3, 95, 19}));
  b.SetText("Two");
  EXPECT_EQ(text->Text(), "Two");

  auto* styledText = dynamic_cast<TText*>(Styled(*form, "C").FindStyleResource("text"));
  ASSERT_NE(styledText, nullptr);
  EXPECT_EQ(styledText->Font.Size, 12);  // every setting from the style
}

TEST(Styles, TheDefaultStylesLoadWithTheirParts) {
  for (const char* name : {"buttonstyle", "speedbuttonstyle"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TControl> style = DefaultStyles().Find(name);
    ASSERT_NE(style, nullptr);
    EXPECT_NE(dynamic_cast<TRectangle*>(style->FindByStyleName("background")), nullptr);
    EXPECT_NE(dynamic_cast<TText*>(style->FindByStyleName("text")), nullptr);
  }
  EXPECT_EQ(DefaultStyles().Find("labelstyle"), nullptr);
}

}  // namespace
}  // namespace vexa::fmx
