// FM_ConvertImageList: PNG image lists straight to FireMonkey image lists, and
// the class map row that runs it with the unit's declaration.
#include "vexa/engine/png_image_list.h"

#include <gtest/gtest.h>

#include <deque>

#include "pictures_test_support.h"
#include "vexa/engine/class_map.h"

namespace vexa::engine {
namespace {

using namespace picturetest;
using graphics::testing::Encoded;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<int> draws) : draws_(std::move(draws)) {}
  int Next(int upper) override {
    EXPECT_EQ(upper, 999999);
    if (draws_.empty()) return 0;
    const int v = draws_.front();
    draws_.pop_front();
    return v;
  }

 private:
  std::deque<int> draws_;
};

std::string PngItem(std::string_view nameLine, int seed) {
  std::string item = "      item\r\n        Background = clWindow\r\n";
  if (!nameLine.empty()) item += "        " + std::string(nameLine) + "\r\n";
  return item + BinaryLine(8, "PngImage.Data", Encoded(Picture(seed), "PNG"));
}

std::string PngList(const std::vector<std::string>& items) {
  std::string list =
      "  object PngImageList1: TPngImageList\r\n    Height = 24\r\n    Width = 24\r\n    PngImages = <\r\n";
  for (std::size_t i = 0; i < items.size(); ++i)
    list += items[i] + (i + 1 < items.size() ? "      end\r\n" : "      end>\r\n");
  return list + "    Left = 16\r\n    Top = 8\r\n" + BinaryLine(4, "Bitmap", std::string(40, '\x11')) + "  end\r\n";
}

TEST(FmConvertImageList, Goldens) {
  // A list as the form's last object, two named items.
  const std::string plain = "object Form1: TForm1\r\n  object Button1: TButton\r\n    Caption = 'Go'\r\n  end\r\n" +
                            PngList({PngItem("Name = 'open'", 1), PngItem("Name = 'save'", 2)}) + "end\r\n";
  // Another list before a button: an unnamed item, one without data, a name
  // the first draw makes that an object already has, a name ending in a code,
  // a PNG whose header is broken.
  const std::string odd =
      "object Form1: TForm1\r\n  object open_5: TLabel\r\n  end\r\n" +
      PngList({PngItem("Name = 'open'", 3), "      item\r\n        Background = clWindow\r\n        Name = 'blank'\r\n",
               PngItem("", 4), PngItem("Name = 'caf'#233", 5),
               "      item\r\n        Name = 'broken'\r\n" +
                   BinaryLine(8, "PngImage.Data", graphics::testing::BuildPng({.colourType = 7}))}) +
      "  object Button1: TButton\r\n  end\r\nend\r\n";
  struct Case {
    const char* golden;
    std::string form;
    std::deque<int> draws;
    std::vector<int> seeds;  // the pictures of the source items, in order
    const char* log;
  };
  // clang-format off
  const Case cases[] = {
      {"pnglist.txt", plain, {5, 7}, {1, 2}, ""},
      {"pnglist.odd_items.txt", odd, {5, 9, 11, 13}, {3, 4, 5},
       "     Image list item without picture data left out : {form} : object PngImageList1: TPngImageList item 1\r\n"
       "     Error Importing Image : {form} : object PngImageList1: TPngImageList item 4 (the PNG header is damaged: "
       "unknown colour type 7)\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    PictureServices s;
    ScriptedRandom random(c.draws);
    std::vector<QImage> pictures;
    for (int seed : c.seeds) pictures.push_back(Picture(seed));
    std::string form;
    ExpectPictureGolden(
        c.form,
        [&](const std::string& path) {
          form = path;
          FM_ConvertImageList(s.services, path, "TPNGImageList", random);
        },
        c.golden, pictures);
    std::string log = c.log;
    for (std::size_t at = log.find("{form}"); at != std::string::npos; at = log.find("{form}", at))
      log.replace(at, 6, form);
    EXPECT_EQ(s.Log(), log);
  }
}

TEST(FmConvertImageList, LeavesFormsWithoutTheClassAlone) {
  PictureServices s;
  TempDir dir;
  const std::string form = dir / "Form.dfm";
  const std::string text = "object Form1: TForm1\n  object ImageList1: TImageList\n  end\nend\n";
  WriteFile(form, text);
  FM_ConvertImageList(s.services, form, "TPNGImageList");
  EXPECT_EQ(ReadFile(form), text);
  FM_ConvertImageList(s.services, dir / "Missing.dfm", "TPNGImageList");
  EXPECT_FALSE(testing::Exists(dir / "Missing.dfm"));
}

// The class map's row turns the form's list and the unit's declaration into
// TImageList together, and neither without its pack box.
TEST(FmConvertImageList, TheClassMapRowChangesFormAndUnitTogether) {
  const std::string form = "object Form1: TForm1\r\n" + PngList({PngItem("Name = 'open'", 1)}) + "end\r\n";
  const std::string unit = "type\r\n  TForm1 = class(TForm)\r\n    PngImageList1: TPngImageList;\r\n  end;\r\n";
  for (const bool pngBox : {true, false}) {
    SCOPED_TRACE(pngBox);
    PictureServices s;
    s.context.K_VEXA_IDE_OUTPUT = "DX103";
    s.context.K_VEXA_IDE_OUTPUT_FMX = true;
    ui::AddEngineControls(s.options);
    s.options.SetChecked("cbAdd_PNG_Button", pngBox);
    TempDir dir;
    WriteFile(dir / "Form.dfm", form);
    WriteFile(dir / "Form.pas", unit);
    ScriptedRandom random({1});
    ClassMap_Stage(s.services, 2, dir / "Form.dfm", dir / "Form.pas", "TStringGrid", random);
    const std::string formOut = ReadFile(dir / "Form.dfm"), unitOut = ReadFile(dir / "Form.pas");
    EXPECT_EQ(formOut.find("TPngImageList") == std::string::npos, pngBox) << formOut;
    EXPECT_EQ(formOut.find("object PngImageList1: TImageList\r\n") != std::string::npos, pngBox) << formOut;
    EXPECT_EQ(unitOut.find("PngImageList1: TImageList;") != std::string::npos, pngBox) << unitOut;
  }
}

}  // namespace
}  // namespace vexa::engine
