// The native target maps: one form through each block, the shape of the
// tables, and the forms that get no wrapper.
#include "vexa/engine/native_target_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "form_maps_test_support.h"
#include "vexa/engine/form_text.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {
namespace {

using mapsupport::Crlf;
using mapsupport::ExpectMapGolden;
using mapsupport::ExpectWellFormed;
using mapsupport::FormAndUnit;
using mapsupport::Holds;
using mapsupport::MapServices;
using mapsupport::ReadMapFixture;

constexpr NativeTarget kTargets[] = {NativeTarget::DpfIos, NativeTarget::DpfAndroid, NativeTarget::IclIos,
                                     NativeTarget::MclMac};

// One form holding a control of most mapped classes: buttons of three kinds
// (one inside a toolbar), a label with font lines, a label whose text runs
// over several lines, a progress bar, a check box, a radio button, a tab item
// named with a text that holds "Text", an edit inside it, an image with PNG
// data, an image and a package button with the picture block the picture
// step writes, and a timer. Each block's form and unit are goldens.
TEST(NativeTargetMap, EachBlockGolden) {
  struct Case {
    NativeTarget target;
    const char* formGolden;
    const char* unitGolden;
  };
  // clang-format off
  const Case cases[] = {
      {NativeTarget::DpfIos, "native.dpf_ios.fmx", "native.dpf_ios.pas"},
      {NativeTarget::DpfAndroid, "native.dpf_android.fmx", "native.dpf_android.pas"},
      {NativeTarget::IclIos, "native.icl_ios.fmx", "native.icl_ios.pas"},
      {NativeTarget::MclMac, "native.mcl_mac.fmx", "native.mcl_mac.pas"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formGolden);
    MapServices s("DX103");
    FormAndUnit f("native.fmx", "native.pas", "Native.pas");
    NativeTargetMap(s.services, c.target, f.form, f.unit);
    ExpectMapGolden(f.Form(), c.formGolden);
    ExpectMapGolden(f.Unit(), c.unitGolden);
    ExpectWellFormed(f.Form(), c.formGolden);
    EXPECT_TRUE(s.messages.shown.empty());
  }
}

// With two blocks on, the first takes the classes: the buttons are D.P.F
// buttons and the iCL block finds none left; its removals do not touch them.
TEST(NativeTargetMap, AnEarlierBlockTakesTheClass) {
  MapServices s("DX103");
  FormAndUnit f("native.fmx", "native.pas", "Native.pas");
  NativeTargetMap(s.services, NativeTarget::DpfIos, f.form, f.unit);
  const std::string afterIos = f.Form();
  NativeTargetMap(s.services, NativeTarget::IclIos, f.form, f.unit);
  EXPECT_EQ(f.Form(), afterIos);
  EXPECT_FALSE(Holds(f.Unit(), "TTMSFMX"));
  EXPECT_TRUE(Holds(f.Unit(), "    Button1: TDPFButton;"));
}

// A root without children gets no wrapper and no end line of one. A root
// whose children are all inherited ones gets a wrapper that is closed again;
// a blank line after the root's end does not move the wrapper's end past it.
// Every result parses.
TEST(NativeTargetMap, WrapperOnlyAroundChildren) {
  struct Case {
    const char* name;
    const char* input;
    const char* expected;  // nullptr: the bytes stay
  };
  // clang-format off
  const Case cases[] = {
      {"root without children", "object Form1: TForm1\r\n  Caption = 'Empty'\r\nend\r\n", nullptr},
      {"root without properties or children", "object Form1: TForm1\r\nend\r\n", nullptr},
      {"only inherited children",
       "inherited Form2: TForm2\r\n  Caption = 'Child'\r\n  inherited Button1: TButton\r\n    Text = 'Go'\r\n"
       "  end\r\nend\r\n",
       "inherited Form2: TForm2\r\n  Caption = 'Child'\r\nobject DPFJView1: TDPFJRelativeLayout\r\n"
       "  Alpha = 1.000000000000000000\r\n  BackgroundColor1 = claWhite\r\n  BackgroundColor2 = claSilver\r\n"
       "  Align = alClient\r\n  inherited Button1: TDPFJButton\r\n    Text = 'Go'\r\n  end\r\n  end\r\nend\r\n"},
      {"blank line after the root's end", "object Form1: TForm1\r\n  object Edit1: TEdit\r\n  end\r\nend\r\n\r\n",
       "object Form1: TForm1\r\nobject DPFJView1: TDPFJRelativeLayout\r\n  Alpha = 1.000000000000000000\r\n"
       "  BackgroundColor1 = claWhite\r\n  BackgroundColor2 = claSilver\r\n  Align = alClient\r\n"
       "  object Edit1: TDPFJEditText\r\n  end\r\n  end\r\nend\r\n\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapServices s("DX103");
    vexa::testing::TempDir dir;
    const std::string form = dir / "Form.fmx";
    vexa::testing::WriteFile(form, c.input);
    NativeTargetMap(s.services, NativeTarget::DpfAndroid, form, dir / "Form.pas");
    const std::string out = vexa::testing::ReadFile(form);
    EXPECT_EQ(out, c.expected ? c.expected : c.input);
    ExpectWellFormed(out, c.name);
  }
}

// A form without any mapped class keeps its bytes under the blocks without
// a wrapper, and so does its unit.
TEST(NativeTargetMap, FormWithoutMappedClassesKeepsItsBytes) {
  for (NativeTarget target : {NativeTarget::IclIos, NativeTarget::MclMac}) {
    MapServices s("DX103");
    FormAndUnit f("none.dfm", "none.pas", "None.pas");
    NativeTargetMap(s.services, target, f.form, f.unit);
    EXPECT_EQ(f.Form(), ReadMapFixture("none.dfm"));
    EXPECT_EQ(f.Unit(), ReadMapFixture("none.pas"));
  }
}

// ---- The tables --------------------------------------------------------------

std::size_t Col(NativeTarget t) { return static_cast<std::size_t>(t); }

// The classes a block's class rows produce.
std::set<std::string_view> Produced(NativeTarget t) {
  std::set<std::string_view> out;
  for (const auto& row : native::ClassRows())
    if (row.block == t) out.insert(row.native);
  return out;
}

template <typename Rows>
std::ptrdiff_t CountOf(Rows rows, NativeTarget t) {
  return std::count_if(rows.begin(), rows.end(), [t](const auto& r) { return r.block == t; });
}

// Counts per block (22 FireMonkey classes, 66 class rows), blocks in their
// order, no FireMonkey class twice in a block.
TEST(NativeTargetTables, Shape) {
  const std::ptrdiff_t classes[] = {18, 16, 15, 17};
  const std::ptrdiff_t renames[] = {2, 4, 0, 3};
  const std::ptrdiff_t removals[] = {10, 8, 7, 11};
  for (NativeTarget t : kTargets) {
    SCOPED_TRACE(Col(t));
    EXPECT_EQ(CountOf(native::ClassRows(), t), classes[Col(t)]);
    EXPECT_EQ(CountOf(native::RenameRows(), t), renames[Col(t)]);
    EXPECT_EQ(CountOf(native::RemovalRows(), t), removals[Col(t)]);
  }
  auto ordered = [](auto rows) {
    return std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.block < b.block; });
  };
  EXPECT_TRUE(ordered(native::ClassRows()));
  EXPECT_TRUE(ordered(native::RenameRows()));
  EXPECT_TRUE(ordered(native::RemovalRows()));
  std::set<std::string_view> fmx;
  std::set<std::pair<NativeTarget, std::string_view>> perBlock;
  for (const auto& row : native::ClassRows()) {
    fmx.insert(row.fmx);
    EXPECT_TRUE(perBlock.insert({row.block, row.fmx}).second) << row.fmx;
  }
  EXPECT_EQ(fmx.size(), 22u);
  // Only the D.P.F blocks open a wrapper.
  EXPECT_TRUE(rtl::StartsWith(native::WrapperBlock(NativeTarget::DpfIos), "object DPFUIView1: TDPFUIView\r\n"));
  EXPECT_TRUE(
      rtl::StartsWith(native::WrapperBlock(NativeTarget::DpfAndroid), "object DPFJView1: TDPFJRelativeLayout\r\n"));
  EXPECT_TRUE(native::WrapperBlock(NativeTarget::IclIos).empty());
  EXPECT_TRUE(native::WrapperBlock(NativeTarget::MclMac).empty());
}

// A rename or removal row names a class that its own block produces: a
// misspelt class would silently never match. Four removal classes come from
// no row on purpose (objects a user rule gave that class).
TEST(NativeTargetTables, RowsNameTheirBlocksClasses) {
  const std::set<std::string_view> fromNoRow = {"TDPFUIPageControl", "TTMSFMXNativeUIPageViewController",
                                                "TTMSFMXNativeNSPageViewController", "TTMSFMXNativeNSProgressView"};
  for (const auto& row : native::RenameRows()) EXPECT_TRUE(Produced(row.block).count(row.cls)) << row.cls;
  for (const auto& row : native::RemovalRows()) {
    EXPECT_NE(Produced(row.block).count(row.cls) != 0, fromNoRow.count(row.cls) != 0) << row.cls;
    EXPECT_FALSE(row.properties[0].empty()) << row.cls;
  }
}

// The picture step gives images and picture buttons a "MultiResBitmap"
// block; every native class made of them drops it, as none has one.
TEST(NativeTargetTables, ImagesAndButtonsDropThePictureBlock) {
  const std::set<std::string_view> pictureHolders = {"TImage",       "TImageControl", "TButton",
                                                     "TSpeedButton", "TImageButton",  "TImageSpeedButton"};
  for (const auto& row : native::ClassRows()) {
    if (!pictureHolders.count(row.fmx)) continue;
    bool dropped = false;
    for (const auto& removal : native::RemovalRows())
      if (removal.block == row.block && removal.cls == row.native)
        dropped = std::find(removal.properties.begin(), removal.properties.end(), "MultiResBitmap") !=
                  removal.properties.end();
    EXPECT_TRUE(dropped) << row.native;
  }
}

// The rows of one block must not feed one another: no class a row produces
// is taken by the object-line match of another row.
TEST(NativeTargetTables, RowsDoNotFeedOneAnother) {
  for (NativeTarget t : kTargets)
    for (std::string_view produced : Produced(t))
      for (const auto& row : native::ClassRows()) {
        const std::string line = "  object X: " + std::string(produced);
        EXPECT_FALSE(ClassSuffixMatch(line, ": " + std::string(row.fmx), FindCase::IgnoreCase))
            << produced << " taken by the row of " << row.fmx;
      }
}

}  // namespace
}  // namespace vexa::engine
