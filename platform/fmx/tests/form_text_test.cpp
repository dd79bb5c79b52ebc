// Form text: every class of the layer read, written back without its
// defaults and read again; older spellings; faults with their line and cause.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vexa/fmx/button.h"
#include "vexa/fmx/classes.h"
#include "vexa/fmx/effects.h"
#include "vexa/fmx/form.h"
#include "vexa/fmx/image.h"
#include "vexa/fmx/shapes.h"
#include "vexa/fmx/testing/fmx_testing.h"

namespace vexa::fmx {
namespace {

using testing::Create;
using testing::ExpectGolden;
using testing::ReadText;

const std::string kFixtures = std::string(VEXA_SOURCE_DIR) + "/platform/fmx/tests/fixtures/";

// A 2 x 2 PNG: red and blue on the diagonals.
constexpr const char* kPng =
    "{89504E470D0A1A0A0000000D494844520000000200000002080600000072B60D24000000124944415478DA63F8CFC00042400C24402C00"
    "43CE07F9E906D5190000000049454E44AE426082}";

template <class T>
T& Child(TForm& form, const char* name) {
  auto* found = dynamic_cast<T*>(form.FindComponent(name));
  EXPECT_NE(found, nullptr) << name;
  return *found;
}

TEST(FormText, EveryClassIsReadWrittenWithoutItsDefaultsAndReadAgain) {
  const std::string text = ReadText(kFixtures + "every_class.fmx");
  std::unique_ptr<TForm> form = LoadForm(text);
  EXPECT_EQ(form->FormClassName, "TForm1");
  EXPECT_EQ(form->ClientWidth(), 200);
  EXPECT_EQ(form->Position, TFormPosition::ScreenCenter);
  EXPECT_EQ(form->Events[0], "FormCreate");
  EXPECT_EQ(form->StyleBook.target, &Child<TStyleBook>(*form, "StyleBook1"));
  EXPECT_NE(form->StyleBook.target->Styles().Find("redstyle"), nullptr);

  auto& panel = Child<TRectangle>(*form, "Panel");
  EXPECT_EQ(panel.Fill.Kind, TBrushKind::Gradient);
  ASSERT_EQ(panel.Fill.Gradient.Points.items.size(), 2u);
  EXPECT_EQ(panel.Fill.Gradient.Points.items[1]->Color, TAlphaColor{0xFF0000FF});
  EXPECT_EQ(panel.Fill.Gradient.Points.items[1]->Offset, 1.0);
  EXPECT_EQ(panel.Stroke.Thickness, 2.0);
  EXPECT_EQ(panel.Stroke.Color, claBlack);  // the declared default
  // Docked at the top of the 200 x 120 client area, less its left margin.
  EXPECT_EQ(testing::ToBox(panel.BoundsRect()), (testing::Box{4, 0, 200, 40}));

  auto& caption = Child<TText>(*form, "Caption");
  EXPECT_EQ(caption.Text(), "Caf\xC3\xA9");
  EXPECT_EQ(caption.Color, claWhite);
  EXPECT_TRUE(caption.Font.Style.Has(TFontStyle::Bold));
  EXPECT_EQ(caption.Font.Family, kDefaultFontFamily);
  EXPECT_EQ(caption.HorzTextAlign, TTextAlign::Leading);

  const QImage picture = Child<TImage>(*form, "Picture").Bitmap().Image();
  ASSERT_EQ(picture.size(), QSize(2, 2));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(1, 0), qRgb(0, 0, 255));

  auto& ok = Child<TButton>(*form, "OK");
  EXPECT_EQ(ok.StyleLookup(), "RedStyle");
  EXPECT_TRUE(ok.Default);
  EXPECT_EQ(ok.ModalResult, 1);
  EXPECT_EQ(ok.Events[0], "OKClick");
  EXPECT_EQ(Child<TSpeedButton>(*form, "Go").GroupName, "g");

  const std::string saved = SaveForm(*form);
  ExpectGolden(testing::MaskPngData(saved), kFixtures + "every_class.saved.fmx");
  EXPECT_EQ(SaveForm(*LoadForm(saved)), saved);
}

TEST(FormText, NewObjectsWriteOnlyWhatHasNoDeclaredDefault) {
  auto form = Create<TForm>(kFormClass);
  auto button = Create<TButton>(kButtonClass);
  button->Name = "Button1";
  form->AddObject(std::move(button));
  EXPECT_EQ(SaveForm(*form),
            "object TForm\r\n"
            "  ClientHeight = 480\r\n"
            "  ClientWidth = 640\r\n"
            "  object Button1: TButton\r\n"
            "    Position.X = 0.000000000000000000\r\n"
            "    Position.Y = 0.000000000000000000\r\n"
            "    Width = 80.000000000000000000\r\n"
            "    Height = 22.000000000000000000\r\n"
            "  end\r\n"
            "end\r\n");
}

TEST(FormText, OlderAndShorterSpellingsAreRead) {
  struct Case {
    const char* object;  // one object of the form
    std::function<void(TForm&)> check;
  };
  // clang-format off
  const Case cases[] = {
      {"object A: TLayout\n  Align = Client\nend",
       [](TForm& f) { EXPECT_EQ(Child<TLayout>(f, "A").Align(), TAlignLayout::Client); }},
      {"object A: TLayout\n  Position.Point = '(3,4.5)'\nend",
       [](TForm& f) { EXPECT_EQ(Child<TLayout>(f, "A").BoundsRect().topLeft(), QPointF(3, 4.5)); }},
      {"object A: TLayout\n  Padding.Rect = '(1,2,3,4)'\nend",
       [](TForm& f) {
         const TBounds& p = Child<TLayout>(f, "A").Padding;
         EXPECT_EQ((std::array{p.Left(), p.Top(), p.Right(), p.Bottom()}), (std::array{1.0, 2.0, 3.0, 4.0}));
       }},
      {"object A: TText\n  Fill.Color = claRed\nend",
       [](TForm& f) { EXPECT_EQ(Child<TText>(f, "A").Color, TAlphaColor{0xFFFF0000}); }},
      {"object A: TRectangle\n  Fill.Kind = Gradient\n  Stroke.Color = -16777216\nend",
       [](TForm& f) {
         EXPECT_EQ(Child<TRectangle>(f, "A").Fill.Kind, TBrushKind::Gradient);
         EXPECT_EQ(Child<TRectangle>(f, "A").Stroke.Color, claBlack);
       }},
      {"object A: TButton\n  StyledSettings = [Family, ssSize]\nend",
       [](TForm& f) { EXPECT_EQ(Child<TButton>(f, "A").StyledSettings.bits, 0b11u); }},
      // The single bitmap of older image controls is written back as a multi-resolution one.
      {"object A: TImage\n  Bitmap.PNG = ",
       [](TForm& f) {
         EXPECT_EQ(Child<TImage>(f, "A").Bitmap().Width(), 2);
         const std::string saved = SaveForm(f);
         EXPECT_EQ(saved.find("Bitmap.PNG"), std::string::npos) << saved;
         EXPECT_NE(saved.find("MultiResBitmap = <"), std::string::npos) << saved;
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    std::string object = c.object;
    if (object.ends_with("= ")) object += std::string(kPng) + "\nend";
    std::unique_ptr<TForm> form = LoadForm("object F: TForm1\n" + object + "\nend\n");
    c.check(*form);
  }
}

TEST(FormText, FaultsNameTheLineAndTheCause) {
  struct Case {
    const char* object;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"object A: TChart\nend",                              "line 2: Class TChart not found"},
      {"object A: TButton\n  Caption = 'x'\nend",            "line 3: A.Caption: Property Caption does not exist"},
      {"object A: TButton\n  Font.Colour = 1\nend",          "line 3: A.Font.Colour: Property Colour does not exist"},
      {"object A: TRectangle\n  Fill.Color = xGG\nend",      "line 3: A.Fill.Color: 'xGG' is not a colour"},
      {"object A: TLayout\n  Align = alCustom\nend",         "line 3: A.Align: 'alCustom' is not one of its values"},
      {"object A: TLayout\n  Position.Point = '(3;4)'\nend",
       "line 3: A.Position.Point: '(3;4)' is not a list of 2 numbers in brackets"},
      {"object A: TImage\n  MultiResBitmap = <\n    item\n      PNG = {0102}\n    end>\nend",
       "line 3: A.MultiResBitmap: item 0.PNG: the picture cannot be read: "},
      {"object S: TStyleBook\n  Resource.Strings = (\n    'object TLayout'\n    '  Depth = 1'\n    'end')\nend",
       "line 3: S.Resource.Strings: the style text does not load: "
       "line 2: TLayout.Depth: Property Depth does not exist"},
      {"object A: TLayout\n  Width = \nend",                  "line 4: "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    try {
      LoadForm(std::string("object F: TForm1\n") + c.object + "\nend\n");
      ADD_FAILURE() << "no error";
    } catch (const streaming::ReadError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, std::strlen(c.message)), c.message) << e.what();
    }
  }
}

}  // namespace
}  // namespace vexa::fmx
