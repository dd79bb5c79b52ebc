// The built program, headless, on a project whose pictures are made as real
// projects make them: button glyphs holding strips of states on olive with
// the glyph above or right of the caption, a 32-bit image list that mixes
// images drawn with alpha and masked ones, PNG pictures with broken headers.
// The pictures go through the real FM module; the converted buttons are drawn
// by vexa-fmx-render.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "pass_test_support.h"
#include "vexa/graphics/hex_block.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/testing/picture_builders.h"
#include "vexa/rtl/text.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/headless_run.h"

namespace vexa::app {
namespace {

using namespace pass_test;
using graphics::testing::SamePixels;

constexpr QRgb kOlive = qRgb(128, 128, 0);

std::string WithLength(const std::string& bytes) {
  std::string s;
  graphics::testing::Put32(s, static_cast<std::uint32_t>(bytes.size()));
  return s + bytes;
}

std::string Binary(int indent, std::string_view name, const std::string& bytes) {
  return std::string(indent, ' ') + std::string(name) + " = " + graphics::HexBlockText(bytes, indent) + "\r\n";
}

std::string GlyphLines(int states) {
  return Binary(4, "Glyph.Data",
                WithLength(graphics::testing::BuildBmp(graphics::testing::GlyphStrip(states, 16, kOlive), {})));
}

std::string PngPicture(std::string_view object, const std::string& png) {
  return "  object " + std::string(object) + ": TImage\r\n    Left = 8\r\n" +
         Binary(4, "Picture.Data", "\x09TPngImage" + png) + "  end\r\n";
}

std::string Unit(std::string_view name, std::string_view form, std::string_view fields) {
  return "unit " + std::string(name) + ";\r\n\r\ninterface\r\n\r\nuses\r\n  Windows, Forms, Buttons, ExtCtrls, "
         "Controls, ImgList, Classes;\r\n\r\ntype\r\n  " +
         std::string(form) + " = class(TForm)\r\n" + std::string(fields) +
         "  end;\r\n\r\nimplementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";
}

// The images of the list: the first and the last drawn with alpha, the middle
// one stored without alpha, its clear pixels in the mask.
std::vector<QImage> ListImages() {
  std::vector<QImage> images;
  for (int i = 0; i < 3; ++i) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(qRgb(60 * i, 200 - 50 * i, 90));
    for (int k = 0; k < 16; ++k) img.setPixel(k, 15 - k, qRgba(0, 0, 0, 0));
    if (i != 1) img.setPixel(3, 0, qRgba(60 * i, 10, 90, 120));
    images.push_back(img);
  }
  return images;
}

// A project of two forms: the buttons (which the renderer can draw) and the
// other pictures.
void WriteProject(const std::string& folder) {
  std::filesystem::create_directories(folder);
  WriteFile(folder + "/Buttons.dfm",
            "object frmButtons: TfrmButtons\r\n  Left = 0\r\n  Top = 0\r\n  Caption = 'Buttons'\r\n"
            "  ClientHeight = 176\r\n  ClientWidth = 152\r\n"
            "  object btnGo: TBitBtn\r\n    Left = 16\r\n    Top = 16\r\n    Width = 120\r\n    Height = 64\r\n"
            "    Caption = 'Go'\r\n" +
                GlyphLines(2) +
                "    Layout = blGlyphTop\r\n    NumGlyphs = 2\r\n    TabOrder = 0\r\n  end\r\n"
                "  object sbGo: TSpeedButton\r\n    Left = 16\r\n    Top = 96\r\n    Width = 120\r\n"
                "    Height = 64\r\n    Caption = 'Go'\r\n" +
                GlyphLines(4) + "    Layout = blGlyphRight\r\n    NumGlyphs = 4\r\n  end\r\nend\r\n");
  WriteFile(folder + "/Buttons.pas",
            Unit("Buttons", "TfrmButtons", "    btnGo: TBitBtn;\r\n    sbGo: TSpeedButton;\r\n"));
  WriteFile(folder + "/Pictures.dfm",
            "object frmPictures: TfrmPictures\r\n  Caption = 'Pictures'\r\n"
            "  object ilMixed: TImageList\r\n    Left = 16\r\n    Top = 8\r\n" +
                Binary(4, "Bitmap", graphics::testing::BuildImageList(ListImages(), 16, 16, 4, true, 32, {1})) +
                "  end\r\n" + PngPicture("imgBadChecksum", graphics::testing::BuildPng({.badChecksum = true})) +
                PngPicture("imgNoWidth", graphics::testing::BuildPng({.width = 0})) +
                PngPicture("imgBadData", graphics::testing::BuildPng({}, "not deflate data")) + "end\r\n");
  WriteFile(folder + "/Pictures.pas", Unit("Pictures", "TfrmPictures",
                                           "    ilMixed: TImageList;\r\n    imgBadChecksum: TImage;\r\n"
                                           "    imgNoWidth: TImage;\r\n    imgBadData: TImage;\r\n"));
}

struct Converted {
  std::string out;  // the destination folder, with a trailing separator
  std::string log;
};

// How the buttons' glyphs travel: as images inside the buttons, as the
// pictures of the package's buttons, or not at all.
enum class Glyphs { InsideButtons, PackageButtons, Dropped };

// Converts the project with the batch's picture options for `glyphs`.
Converted Convert(const TempDir& dir, Glyphs glyphs) {
  WriteProject(dir / "src");
  const std::string out = dir / "out/";
  const auto flag = [](bool on) { return std::string(on ? "TRUE" : "FALSE"); };
  WriteFile(dir / "batch.ini", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Option]\r\n"
                               "Image_Conversion=TRUE\r\nTImage_Button=" +
                                   flag(glyphs == Glyphs::InsideButtons) +
                                   "\r\nVexa_Pack_Buttons=" + flag(glyphs == Glyphs::PackageButtons) +
                                   "\r\n[Vexa_Path]\r\nSource_Path_001=" + (dir / "src") +
                                   "\r\nDestination_Path_001=" + out + "\r\n");
  const int code = vexa::testing::RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")},
                                              dir.path(), dir.path(), dir / "output.txt");
  EXPECT_EQ(code, 0) << ReadFile(dir / "output.txt");
  return {out, testing::Exists(out + "VEXA_log.txt") ? ReadFile(out + "VEXA_log.txt") : std::string()};
}

// The project converted with images inside buttons, once for the tests that
// read it.
struct InsideButtons {
  TempDir dir;
  Converted run = Convert(dir, Glyphs::InsideButtons);
};
const InsideButtons& ConvertedWithImagesInsideButtons() {
  static const InsideButtons converted;
  return converted;
}

streaming::ObjectNode Parsed(const std::string& path) {
  streaming::ParseResult parsed = streaming::ParseObjectText(ReadFile(path));
  EXPECT_TRUE(parsed.ok()) << path << ": " << (parsed.ok() ? "" : parsed.error->message);
  return parsed.root;
}

const streaming::ObjectNode* Child(const streaming::ObjectNode& node, std::string_view name) {
  for (const auto& child : node.children) {
    if (child.name == name) return &child;
    if (const auto* found = Child(child, name)) return found;
  }
  return nullptr;
}

std::string Text(const std::vector<streaming::Property>& properties, std::string_view name) {
  const auto* p = streaming::FindProperty(properties, name);
  return p ? p->value.text : "(none)";
}

double Number(const std::vector<streaming::Property>& properties, std::string_view name) {
  const auto* p = streaming::FindProperty(properties, name);
  return p ? p->value.number : -1;
}

QImage BitmapPng(const std::vector<streaming::Property>& properties) {
  const auto* bitmap = streaming::FindProperty(properties, "MultiResBitmap");
  if (!bitmap || bitmap->value.collection.size() != 1) return {};
  const auto* png = streaming::FindProperty(bitmap->value.collection[0].properties, "PNG");
  return png ? graphics::DecodePicture(png->value.text).image : QImage();
}

TEST(PicturesEndToEnd, GlyphsOfOneStateWithoutTheirBackgroundSitOnTheirSideOfTheCaption) {
  const auto& [dir, run] = ConvertedWithImagesInsideButtons();
  const streaming::ObjectNode form = Parsed(run.out + "Buttons.fmx");
  struct Case {
    const char* image;
    const char* align;
  };
  for (const Case& c : {Case{"btnGo_SubImage", "Top"}, Case{"sbGo_SubImage", "Right"}}) {
    SCOPED_TRACE(c.image);
    const auto* image = Child(form, c.image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Text(image->properties, "Align"), c.align);
    EXPECT_TRUE(SamePixels(BitmapPng(image->properties), graphics::testing::GlyphFirstState(16)));
  }

  // Drawn: no olive and no later state anywhere; the first state's red above
  // the first caption and right of the second.
  const int code = vexa::testing::RunHeadless(std::string(VEXA_BIN_DIR) + "/vexa-fmx-render",
                                              {run.out + "Buttons.fmx", dir / "buttons.png"}, dir.path(), dir.path(),
                                              dir / "render.txt");
  ASSERT_EQ(code, 0) << ReadFile(dir / "render.txt");
  const QImage drawn(QString::fromStdString(dir / "buttons.png"));
  ASSERT_FALSE(drawn.isNull());
  for (const QRgb absent : {kOlive, qRgb(195, 0, 60), qRgb(135, 0, 120), qRgb(75, 0, 180)})
    EXPECT_TRUE(graphics::testing::PixelsNear(drawn, absent, drawn.rect(), 24).isEmpty()) << std::hex << absent;
  const QRect buttons[] = {QRect(16, 16, 120, 64), QRect(16, 96, 120, 64)};
  const QRect red0 = graphics::testing::PixelsNear(drawn, qRgb(255, 0, 0), buttons[0], 24);
  const QRect caption0 = graphics::testing::PixelsNear(drawn, qRgb(0, 0, 0), buttons[0].adjusted(3, 3, -3, -3), 80);
  ASSERT_FALSE(red0.isEmpty());
  ASSERT_FALSE(caption0.isEmpty());
  EXPECT_LT(red0.bottom(), caption0.top());
  const QRect red1 = graphics::testing::PixelsNear(drawn, qRgb(255, 0, 0), buttons[1], 24);
  const QRect caption1 = graphics::testing::PixelsNear(drawn, qRgb(0, 0, 0), buttons[1].adjusted(3, 3, -3, -3), 80);
  ASSERT_FALSE(red1.isEmpty());
  ASSERT_FALSE(caption1.isEmpty());
  EXPECT_GT(red1.left(), caption1.right());
}

TEST(PicturesEndToEnd, AnImageListKeepsEachImagesTransparencyAndADestinationForEach) {
  const Converted& run = ConvertedWithImagesInsideButtons().run;
  const streaming::ObjectNode form = Parsed(run.out + "Pictures.fmx");
  const auto* list = Child(form, "ilMixed");
  ASSERT_NE(list, nullptr);
  const auto* source = streaming::FindProperty(list->properties, "Source");
  const auto* destination = streaming::FindProperty(list->properties, "Destination");
  ASSERT_TRUE(source && destination);
  const std::vector<QImage> expected = ListImages();
  ASSERT_EQ(source->value.collection.size(), expected.size());
  ASSERT_EQ(destination->value.collection.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& item = source->value.collection[i];
    EXPECT_TRUE(SamePixels(BitmapPng(item.properties), expected[i]));
    const auto* layers = streaming::FindProperty(destination->value.collection[i].properties, "Layers");
    ASSERT_TRUE(layers && layers->value.collection.size() == 1);
    const auto& layer = layers->value.collection[0].properties;
    EXPECT_EQ(Text(layer, "Name"), Text(item.properties, "Name"));
    EXPECT_EQ(Number(layer, "SourceRect.Right"), 16);
    EXPECT_EQ(Number(layer, "SourceRect.Bottom"), 16);
  }
}

TEST(PicturesEndToEnd, APngWithABrokenHeaderIsReportedAndTheObjectGoesOnWithoutIt) {
  const Converted& run = ConvertedWithImagesInsideButtons().run;
  const streaming::ObjectNode form = Parsed(run.out + "Pictures.fmx");
  struct Case {
    const char* object;
    const char* cause;
  };
  // clang-format off
  const Case cases[] = {
      {"imgBadChecksum", "the PNG chunk IHDR is damaged (its checksum is wrong)"},
      {"imgNoWidth",     "the PNG header is damaged: a picture of 0 x 2 pixels"},
      {"imgBadData",     "the PNG cannot be read"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    EXPECT_NE(run.log.find("     Error Importing Image : object " + std::string(c.object) + ": TImage (" + c.cause),
              std::string::npos)
        << run.log;
    const auto* image = Child(form, c.object);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(streaming::FindProperty(image->properties, "MultiResBitmap"), nullptr);
    EXPECT_EQ(streaming::FindProperty(image->properties, "Picture.Data"), nullptr);
  }
}

// The package's buttons: the buttons drawn by vexa-fmx-render show each
// glyph at its own size on its side of the caption.
TEST(PicturesEndToEnd, PackageButtonsTakeTheGlyphsSideAndSize) {
  TempDir dir;
  const Converted run = Convert(dir, Glyphs::PackageButtons);
  const std::string fmx = run.out + "Buttons.fmx";
  const streaming::ObjectNode form = Parsed(fmx);
  struct Case {
    const char* object;
    const char* cls;
    const char* align;
  };
  for (const Case& b : {Case{"btnGo", "TImageButton", "baTop"}, Case{"sbGo", "TImageSpeedButton", "baRight"}}) {
    SCOPED_TRACE(b.object);
    const auto* button = Child(form, b.object);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->className, b.cls);
    EXPECT_EQ(Text(button->properties, "BitmapAlign"), b.align);
    EXPECT_EQ(Number(button->properties, "BitmapWidth"), 16);
    EXPECT_EQ(Number(button->properties, "BitmapHeight"), 16);
    EXPECT_TRUE(SamePixels(BitmapPng(button->properties), graphics::testing::GlyphFirstState(16)));
  }

  const int code = vexa::testing::RunHeadless(std::string(VEXA_BIN_DIR) + "/vexa-fmx-render",
                                              {fmx, dir / "buttons.png"}, dir.path(), dir.path(), dir / "render.txt");
  ASSERT_EQ(code, 0) << ReadFile(dir / "render.txt");
  const QImage drawn(QString::fromStdString(dir / "buttons.png"));
  EXPECT_TRUE(graphics::testing::PixelsNear(drawn, kOlive, drawn.rect(), 24).isEmpty());
  // The first state's red square: 8 x 8 of the 16 x 16 glyph, drawn 1:1.
  const QRect above = graphics::testing::PixelsNear(drawn, qRgb(255, 0, 0), QRect(16, 16, 120, 64), 24);
  const QRect right = graphics::testing::PixelsNear(drawn, qRgb(255, 0, 0), QRect(16, 96, 120, 64), 24);
  EXPECT_EQ(above.size(), QSize(8, 8));
  EXPECT_EQ(right.size(), QSize(8, 8));
  EXPECT_NEAR(above.center().x(), 16 + 60, 1);
  EXPECT_LT(above.bottom(), 16 + 32);
  EXPECT_GT(right.left(), 16 + 60);
  EXPECT_NEAR(right.center().y(), 96 + 32, 1);
}

TEST(PicturesEndToEnd, WithoutImagesInsideButtonsEachDroppedGlyphIsLogged) {
  TempDir dir;
  const Converted run = Convert(dir, Glyphs::Dropped);
  const std::string form = run.out + "Buttons.fmx";
  for (const char* line :
       {"     Picture dropped : {form} : object btnGo: TBitBtn (its Glyph.Data: a TButton holds no picture)\r\n",
        "     Picture dropped : {form} : object sbGo: TSpeedButton (its Glyph.Data: a TSpeedButton holds no "
        "picture)\r\n"}) {
    std::string expected = line;
    expected.replace(expected.find("{form}"), 6, form);
    EXPECT_NE(run.log.find(expected), std::string::npos) << expected << run.log;
  }
  EXPECT_EQ(ReadFile(form).find("Glyph.Data"), std::string::npos);
}

}  // namespace
}  // namespace vexa::app
