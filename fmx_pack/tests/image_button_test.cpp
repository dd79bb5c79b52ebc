// TImageButton and TImageSpeedButton: constructor values, the layout of the
// picture in the package's styles, where the style comes from, pointers into
// freed styles, the converter's glyph block, round trips and registration.
#include "vexa/fmx_pack/image_button.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <string>
#include <vector>

#include "vexa/fmx/classes.h"
#include "vexa/fmx/form.h"
#include "vexa/fmx/registry.h"
#include "vexa/fmx/testing/fmx_testing.h"
#include "vexa/fmx_pack/image_speed_button.h"
#include "vexa/fmx_pack/package.h"

namespace vexa::fmx_pack {
namespace {

using fmx::testing::Box;
using fmx::testing::Create;
using fmx::testing::ToBox;

const std::string kFixtures = std::string(VEXA_SOURCE_DIR) + "/fmx_pack/tests/fixtures/";

class ImageButtons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadPackage(); }
};

// A red square picture; empty for size 0.
std::unique_ptr<fmx::TBitmap> Picture(int size) {
  auto bitmap = std::make_unique<fmx::TBitmap>();
  if (size > 0) bitmap->SetImage(fmx::testing::Solid(size, size, qRgb(255, 0, 0)));
  return bitmap;
}

// The parts both classes share, through the class of either.
struct Kind {
  const char* name;
  const streaming::ClassInfo* cls;
  const char* layoutName;
  const char* imageName;
};
const Kind kImageButton{"TImageButton", &kImageButtonClass, "Vexa_TImagebutton_imagelayout", "Vexa_TImagebutton_image"};
const Kind kImageSpeedButton{"TImageSpeedButton", &kImageSpeedButtonClass, "Vexa_TImageSpeedbutton_imagelayout",
                             "Vexa_TImageSpeedbutton_image"};

// Calls f with the object as the image button it is.
template <class F>
void WithButton(streaming::Component& object, F&& f) {
  if (auto* b = dynamic_cast<TImageButton*>(&object))
    f(*b);
  else if (auto* s = dynamic_cast<TImageSpeedButton*>(&object))
    f(*s);
  else
    ADD_FAILURE() << object.Name << " is not an image button";
}

// A new control of the kind, named B.
std::unique_ptr<fmx::TFmxObject> NewButton(const Kind& kind) {
  std::unique_ptr<streaming::Persistent> created = streaming::CreateObject(*kind.cls);
  std::unique_ptr<fmx::TFmxObject> button(dynamic_cast<fmx::TFmxObject*>(created.release()));
  button->Name = "B";
  return button;
}

// A form F holding a new control of the kind.
std::unique_ptr<fmx::TForm> FormWithButton(const Kind& kind) {
  auto form = Create<fmx::TForm>(fmx::kFormClass);
  form->Name = "F";
  form->AddObject(NewButton(kind));
  return form;
}

TEST_F(ImageButtons, NewControlsHaveTheirConstructorValuesAndWriteOnlyWhatHasNoDefault) {
  struct Case {
    const Kind& kind;
    double width, height;
    const char* saved;
  };
  // clang-format off
  const Case cases[] = {
      {kImageButton, 75, 32,
       "object F: TForm\r\n  ClientHeight = 480\r\n  ClientWidth = 640\r\n  object B: TImageButton\r\n"
       "    Position.X = 0.000000000000000000\r\n    Position.Y = 0.000000000000000000\r\n"
       "    Width = 75.000000000000000000\r\n    Height = 32.000000000000000000\r\n"
       "    TextVisible = True\r\n  end\r\nend\r\n"},
      {kImageSpeedButton, 80, 22,
       "object F: TForm\r\n  ClientHeight = 480\r\n  ClientWidth = 640\r\n  object B: TImageSpeedButton\r\n"
       "    Position.X = 0.000000000000000000\r\n    Position.Y = 0.000000000000000000\r\n"
       "    Width = 80.000000000000000000\r\n    Height = 22.000000000000000000\r\n"
       "    TextVisible = True\r\n  end\r\nend\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.name);
    std::unique_ptr<fmx::TForm> form = FormWithButton(c.kind);
    WithButton(*form->FindComponent("B"), [&](auto& b) {
      EXPECT_EQ(b.Width(), c.width);
      EXPECT_EQ(b.Height(), c.height);
      EXPECT_EQ(b.BitmapAlign(), TBitmapAlign::baLeft);
      EXPECT_EQ(b.BitmapWidth(), 24);
      EXPECT_EQ(b.BitmapHeight(), 24);
      EXPECT_EQ(b.BitmapPadding(), 2);
      EXPECT_TRUE(b.TextVisible());
      EXPECT_EQ(b.Text(), "");
      EXPECT_TRUE(b.Bitmap().IsEmpty());
      EXPECT_EQ(b.GetClassStyleName(), std::string(c.kind.name).substr(1) + "style");
    });
    const std::string saved = fmx::SaveForm(*form);
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(fmx::SaveForm(*fmx::LoadForm(saved)), saved);  // the values left out come back the same
  }
}

// The picture is drawn BitmapWidth x BitmapHeight (its own size unless they
// are set), centred in a layout that adds BitmapPadding around it.
TEST_F(ImageButtons, ThePictureLiesBesideAboveBelowOrBehindTheCaption) {
  using enum TBitmapAlign;
  struct Size {
    double width = 0, height = 0, padding = -1;  // set after the picture; 0 and -1: as they are
  };
  struct Case {
    const Kind& kind;
    const char* name;
    double height;                     // 0: the class's own
    int picture;                       // side of a square picture; 0: none
    std::vector<TBitmapAlign> aligns;  // set in turn; a row named "... at once" sets them before the style
    Box layout;
    bool visible;
    Box text;
    Box image;
    Size size = {};
  };
  // clang-format off
  const Case cases[] = {
      {kImageButton, "no picture",         0,  0, {},                 {0, 0, 28, 32},          false, {5, 3, 70, 29},  {}},
      {kImageButton, "left",               0, 24, {baLeft},           {0, 0, 28, 32},          true,  {33, 3, 70, 29}, {2, 4, 26, 28}},
      {kImageButton, "right",              0, 24, {baRight},          {47, 0, 75, 32},         true,  {5, 3, 42, 29},  {49, 4, 73, 28}},
      {kImageButton, "top",               64, 24, {baTop},            {0, 0, 75, 28},          true,  {5, 31, 70, 61}, {25.5, 2, 49.5, 26}},
      {kImageButton, "bottom",            64, 24, {baBottom},         {0, 36, 75, 64},         true,  {5, 3, 70, 33},  {25.5, 38, 49.5, 62}},
      {kImageButton, "larger picture",     0, 48, {baLeft},           {0, 0, 52, 32},          true,  {57, 3, 70, 29}, {2, -8, 50, 40}},
      {kImageButton, "centre after left",  0, 24, {baLeft, baCenter}, {23.5, 0, 51.5, 32},     true,  {5, 3, 70, 29},  {25.5, 4, 49.5, 28}},
      {kImageButton, "centre at once",     0, 24, {baCenter},         {12.5, 2.5, 62.5, 29.5}, true,  {5, 3, 70, 29},  {25.5, 4, 49.5, 28}},
      {kImageButton, "padding 10",         0, 24, {baLeft},           {0, 0, 44, 32},          true,  {49, 3, 70, 29}, {10, 4, 34, 28},
       {.padding = 10}},
      {kImageButton, "drawn 16 x 12",      0, 24, {baLeft},           {0, 0, 20, 32},          true,  {25, 3, 70, 29}, {2, 10, 18, 22},
       {.width = 16, .height = 12}},
      {kImageButton, "drawn 30 x 20 above", 64, 24, {baTop},          {0, 0, 75, 30},          true,  {5, 33, 70, 61}, {22.5, 5, 52.5, 25},
       {.width = 30, .height = 20, .padding = 5}},
      {kImageSpeedButton, "no picture",        0,  0, {},                 {0, 0, 28, 22},   false, {6, 2, 74, 20},  {}},
      {kImageSpeedButton, "left",              0, 24, {baLeft},           {0, 0, 28, 22},   true,  {34, 2, 74, 20}, {2, -1, 26, 23}},
      {kImageSpeedButton, "right",             0, 24, {baRight},          {52, 0, 80, 22},  true,  {6, 2, 46, 20},  {54, -1, 78, 23}},
      {kImageSpeedButton, "top",              64, 24, {baTop},            {0, 0, 80, 28},   true,  {6, 30, 74, 62}, {28, 2, 52, 26}},
      {kImageSpeedButton, "bottom",           64, 24, {baBottom},         {0, 36, 80, 64},  true,  {6, 2, 74, 34},  {28, 38, 52, 62}},
      {kImageSpeedButton, "larger picture",    0, 48, {baLeft},           {0, 0, 52, 22},   true,  {58, 2, 74, 20}, {2, -13, 50, 35}},
      {kImageSpeedButton, "centre after left", 0, 24, {baLeft, baCenter}, {26, 0, 54, 22},  true,  {6, 2, 74, 20},  {28, -1, 52, 23}},
      {kImageSpeedButton, "centre at once",    0, 24, {baCenter},         {28, -1, 52, 23}, true,  {6, 2, 74, 20},  {28, -1, 52, 23}},
      {kImageSpeedButton, "drawn 16 x 16 right", 0, 24, {baRight},        {60, 0, 80, 22},  true,  {6, 2, 54, 20},  {62, 3, 78, 19},
       {.width = 16, .height = 16}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind.name) + ", " + c.name);
    std::unique_ptr<fmx::TFmxObject> control = NewButton(c.kind);
    WithButton(*control, [&](auto& b) {
      const bool atOnce = std::string(c.name).ends_with("at once");
      if (c.height > 0) b.SetHeight(c.height);
      for (TBitmapAlign a : c.aligns)
        if (atOnce) b.SetBitmapAlign(a);
      b.ApplyStyleLookup();
      if (c.picture > 0) b.SetBitmap(*Picture(c.picture));
      for (TBitmapAlign a : c.aligns)
        if (!atOnce) b.SetBitmapAlign(a);
      if (c.size.width > 0) b.SetBitmapWidth(c.size.width);
      if (c.size.height > 0) b.SetBitmapHeight(c.size.height);
      if (c.size.padding >= 0) b.SetBitmapPadding(c.size.padding);
      auto* layout = dynamic_cast<fmx::TLayout*>(b.FindStyleResource(c.kind.layoutName));
      auto* image = dynamic_cast<fmx::TImage*>(b.FindStyleResource(c.kind.imageName));
      auto* text = dynamic_cast<fmx::TText*>(b.FindStyleResource("text"));
      ASSERT_TRUE(layout && image && text);
      EXPECT_EQ(ToBox(layout->AbsoluteRect()), c.layout);
      EXPECT_EQ(layout->Visible(), c.visible);
      EXPECT_EQ(ToBox(text->AbsoluteRect()), c.text);
      if (!c.visible) return;
      EXPECT_EQ(ToBox(image->AbsoluteRect()), c.image);
      EXPECT_EQ(b.BitmapWidth(), c.size.width > 0 ? c.size.width : c.picture);  // else the picture's own size
      EXPECT_EQ(image->Bitmap().Image(), b.Bitmap().Image());
    });
  }
}

// A book whose "imagebuttonstyle" and "Plain" styles have no picture parts,
// and whose "Pictured" style has them.
std::unique_ptr<fmx::TForm> FormWithBook(const std::string& buttonLines) {
  return fmx::LoadForm(
      "object F: TForm1\n"
      "  StyleBook = Book\n"
      "  object Book: TStyleBook\n"
      "    Resource.Strings = (\n"
      "      'object TLayout'\n"
      "      '  object TRectangle'\n"
      "      '    StyleName = '#39'imagebuttonstyle'#39\n"
      "      '  end'\n"
      "      '  object TRectangle'\n"
      "      '    StyleName = '#39'Plain'#39\n"
      "      '  end'\n"
      "      '  object TLayout'\n"
      "      '    StyleName = '#39'Pictured'#39\n"
      "      '    object TLayout'\n"
      "      '      StyleName = '#39'Vexa_TImagebutton_imagelayout'#39\n"
      "      '      object TImage'\n"
      "      '        StyleName = '#39'Vexa_TImagebutton_image'#39\n"
      "      '        Align = alClient'\n"
      "      '      end'\n"
      "      '    end'\n"
      "      '  end'\n"
      "      'end')\n"
      "  end\n"
      "  object B: TImageButton\n" +
      buttonLines +
      "  end\n"
      "end\n");
}

TEST_F(ImageButtons, TheStyleIsTheLookedUpOneOrElseThePackagesWhateverTheBookHolds) {
  std::unique_ptr<fmx::TForm> form = FormWithBook("");
  form->ApplyStyleLookups();
  auto& b = dynamic_cast<TImageButton&>(*form->FindComponent("B"));
  EXPECT_EQ(b.ResourceLink()->StyleName, "imagebuttonstyle");
  EXPECT_EQ(b.ResourceLink()->ClassName(), "TLayout");  // the package's, not the book's rectangle
  EXPECT_NE(b.FindStyleResource("Vexa_TImagebutton_imagelayout"), nullptr);

  b.SetStyleLookup("Pictured");
  b.ApplyStyleLookup();
  EXPECT_EQ(b.ResourceLink()->StyleName, "Pictured");
  b.SetBitmap(*Picture(16));
  EXPECT_EQ(b.BitmapWidth(), 16);
  EXPECT_TRUE(b.FindStyleResource("Vexa_TImagebutton_imagelayout") != nullptr);
  // The book's image fills its layout; the picture is still drawn at its size.
  auto* image = dynamic_cast<fmx::TImage*>(b.FindStyleResource("Vexa_TImagebutton_image"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ToBox(image->AbsoluteRect()), (Box{2, 8, 18, 24}));

  // A style without the parts leaves a plain button: the picture is kept
  // and every change of it sets the picture size back to 24.
  b.SetStyleLookup("Plain");
  b.ApplyStyleLookup();
  EXPECT_EQ(b.ResourceLink()->StyleName, "Plain");
  b.SetBitmap(*Picture(48));
  EXPECT_EQ(b.Bitmap().Width(), 48);
  EXPECT_EQ(b.BitmapWidth(), 24);
  EXPECT_EQ(b.BitmapHeight(), 24);
}

// A descendant without a style resource of its own.
class TMyImageButton : public TImageButton {};
constexpr streaming::ClassInfo kMyImageButtonClass{
    "TMyImageButton", &kImageButtonClass, &streaming::MakeObject<TMyImageButton>, {}};

TEST_F(ImageButtons, ADescendantWithoutItsOwnResourceShowsItsBasesStyle) {
  auto b = Create<TMyImageButton>(kMyImageButtonClass);
  EXPECT_EQ(b->GetClassStyleName(), "MyImageButtonstyle");
  b->ApplyStyleLookup();
  ASSERT_NE(b->ResourceLink(), nullptr);
  EXPECT_EQ(b->ResourceLink()->StyleName, "imagebuttonstyle");
  b->SetBitmap(*Picture(24));
  EXPECT_TRUE(b->FindStyleResource("Vexa_TImagebutton_imagelayout") != nullptr);
}

// Sees the pointers into the style.
class Probe : public TImageButton {
 public:
  using TImageButton::FImage;
  using TImageButton::FImageLayout;
};

TEST_F(ImageButtons, NoPointerOutlivesTheStyleItPointsInto) {
  Probe b;                    // made without its class table: it still finds its resource
  b.SetBitmap(*Picture(24));  // no style yet: kept, sizes set back to 24
  EXPECT_FALSE(b.FImage);
  EXPECT_EQ(b.BitmapWidth(), 24);
  b.ApplyStyleLookup();
  ASSERT_TRUE(b.FImage && b.FImageLayout);
  const Box connected = ToBox(b.FImageLayout->AbsoluteRect());
  b.SetBitmap(*Picture(24));  // applying the style again changes nothing
  EXPECT_EQ(ToBox(b.FImageLayout->AbsoluteRect()), connected);

  for (int round = 0; round < 2; ++round) {
    if (round == 0)
      b.SetStyleLookup("NoSuchStyle");  // frees the style, the next lookup finds a plain button's
    else
      b.NeedStyleLookup();
    EXPECT_FALSE(b.FImage);
    EXPECT_FALSE(b.FImageLayout);
    b.SetBitmapHeight(30);
    b.SetBitmapAlign(TBitmapAlign::baTop);
    b.SetBitmap(*Picture(16));
    b.ApplyStyleLookup();
    b.SetBitmapAlign(TBitmapAlign::baLeft);
    b.SetStyleLookup("");
  }
  b.ApplyStyleLookup();
  b.SetBitmap(*Picture(24));
  ASSERT_TRUE(b.FImageLayout);
  EXPECT_EQ(ToBox(b.FImageLayout->AbsoluteRect()), connected);
}

TEST_F(ImageButtons, TheConvertersGlyphBlockBecomesTheBitmapAndIsNeverWrittenBack) {
  std::unique_ptr<fmx::TForm> form = fmx::LoadForm(fmx::testing::ReadText(kFixtures + "converted_buttons.fmx"));
  auto& save = dynamic_cast<TImageButton&>(*form->FindComponent("btnSave"));
  auto& open = dynamic_cast<TImageSpeedButton&>(*form->FindComponent("sbOpen"));
  for (const fmx::TBitmap* glyph : {&save.Bitmap(), &open.Bitmap()}) {
    ASSERT_EQ(glyph->Image().size(), QSize(24, 24));
    EXPECT_EQ(glyph->Image().pixel(12, 12), qRgb(255, 0, 0));
  }
  EXPECT_EQ(save.Text(), "Save");
  EXPECT_EQ(open.Text(), "Open");
  EXPECT_EQ(save.Events[0], "btnSaveClick");
  const std::string saved = fmx::SaveForm(*form);
  EXPECT_EQ(saved.find("MultiResBitmap"), std::string::npos);
  EXPECT_NE(saved.find("    Bitmap.PNG = {"), std::string::npos);
}

TEST_F(ImageButtons, ASavedButtonReloadsWithTheSameValues) {
  struct Case {
    const Kind& kind;
    TBitmapAlign align;
    double width, height, padding;
    bool textVisible;
    int picture;
  };
  // clang-format off
  const Case cases[] = {
      {kImageButton,      TBitmapAlign::baCenter, 0,  7,  0, false, 16},
      {kImageButton,      TBitmapAlign::baLeft,  24, 24,  2, true,   0},
      {kImageSpeedButton, TBitmapAlign::baBottom, 40, 0, 5.5, false, 24},
      {kImageSpeedButton, TBitmapAlign::baTop,   24, 24,  0, true,  48},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.name);
    std::unique_ptr<fmx::TForm> form = FormWithButton(c.kind);
    auto check = [&](fmx::TForm& f, bool set) {
      WithButton(*f.FindComponent("B"), [&](auto& button) {
        if (set) {
          button.SetBitmap(*Picture(c.picture));
          button.SetBitmapAlign(c.align);
          button.SetBitmapWidth(c.width);
          button.SetBitmapHeight(c.height);
          button.SetBitmapPadding(c.padding);
          button.SetTextVisible(c.textVisible);
          button.SetText("Caption");
        }
        EXPECT_EQ(button.BitmapAlign(), c.align);
        EXPECT_EQ(button.BitmapWidth(), c.width);
        EXPECT_EQ(button.BitmapHeight(), c.height);
        EXPECT_EQ(button.BitmapPadding(), c.padding);
        EXPECT_EQ(button.TextVisible(), c.textVisible);
        EXPECT_EQ(button.Text(), "Caption");
        EXPECT_EQ(button.Bitmap().Image(), Picture(c.picture)->Image());
      });
    };
    check(*form, true);
    const std::string saved = fmx::SaveForm(*form);
    std::unique_ptr<fmx::TForm> reloaded = fmx::LoadForm(saved);
    check(*reloaded, false);
    EXPECT_EQ(fmx::SaveForm(*reloaded), saved);
    // TextVisible is kept, never shown: the caption stays on screen.
    reloaded->ApplyStyleLookups();
    auto& styled = dynamic_cast<fmx::TStyledControl&>(*reloaded->FindComponent("B"));
    auto* text = dynamic_cast<fmx::TText*>(styled.FindStyleResource("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->Visible());
    EXPECT_EQ(text->Text(), "Caption");
  }
}

TEST_F(ImageButtons, TheUnitsRegisterTheirClassesOnceOnThePalettePageAndWithTheFmxClasses) {
  const std::size_t registered = fmx::FmxClasses().size();
  LoadPackage();
  EXPECT_EQ(fmx::FmxClasses().size(), registered);
  EXPECT_EQ(fmx::FmxClasses().Find("timagebutton"), &kImageButtonClass);
  EXPECT_EQ(fmx::FmxClasses().Find("TImageSpeedButton"), &kImageSpeedButtonClass);
  RegisterPackage();
  RegisterPackage();
  EXPECT_EQ(fmx::PaletteClasses("Vexa Pack FireMonkey"),
            (std::vector<std::string>{"TImageButton", "TImageSpeedButton"}));
}

}  // namespace
}  // namespace vexa::fmx_pack
