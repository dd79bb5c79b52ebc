// Layout: docked children in child order, then Client; Contents over the
// whole bounds; Center keeping its size; margins, padding, hidden children,
// and a new layout after every change.
#include <gtest/gtest.h>

#include <vector>

#include "vexa/fmx/classes.h"
#include "vexa/fmx/shapes.h"
#include "vexa/fmx/testing/fmx_testing.h"

namespace vexa::fmx {
namespace {

using testing::Box;
using testing::Create;
using testing::ToBox;

struct ChildSetup {
  TAlignLayout align;
  double width, height;
  double margin = 0;
  bool visible = true;
};

// A 100 x 60 layout with a padding of 2 holding the children.
std::unique_ptr<TLayout> Parent(const std::vector<ChildSetup>& setups) {
  auto parent = Create<TLayout>(kLayoutClass);
  parent->SetWidth(100);
  parent->SetHeight(60);
  parent->Padding.SetRect(2, 2, 2, 2);
  for (const ChildSetup& s : setups) {
    auto child = Create<TLayout>(kLayoutClass);
    child->SetWidth(s.width);
    child->SetHeight(s.height);
    child->Margins.SetRect(s.margin, s.margin, s.margin, s.margin);
    child->SetVisible(s.visible);
    child->SetAlign(s.align);
    parent->AddObject(std::move(child));
  }
  return parent;
}

TEST(Layout, ChildrenTakeTheirPlacesByAlignment) {
  using A = TAlignLayout;
  struct Case {
    const char* name;
    std::vector<ChildSetup> children;
    std::vector<Box> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"docked sides in child order, then client",
       {{A::Top, 0, 10}, {A::Left, 20, 0}, {A::Bottom, 0, 5}, {A::Right, 15, 0}, {A::Client, 0, 0}},
       {{2, 2, 98, 12}, {2, 12, 22, 58}, {22, 53, 98, 58}, {83, 12, 98, 53}, {22, 12, 83, 53}}},
      {"client first in the list still comes after the docked",
       {{A::Client, 0, 0}, {A::Left, 20, 0}},
       {{22, 2, 98, 58}, {2, 2, 22, 58}}},
      {"margins are room the docked child takes",
       {{A::Left, 20, 0, 3}, {A::Client, 0, 0, 1}},
       {{5, 5, 25, 55}, {29, 3, 97, 57}}},
      {"a hidden child takes no room and is not moved",
       {{A::Left, 20, 7, 0, false}, {A::Client, 0, 0}},
       {{0, 0, 20, 7}, {2, 2, 98, 58}}},
      {"contents takes the whole bounds, padding and siblings aside",
       {{A::Left, 20, 0}, {A::Contents, 0, 0}},
       {{2, 2, 22, 58}, {0, 0, 100, 60}}},
      {"center keeps its size in the middle of the content",
       {{A::Left, 20, 0}, {A::Center, 30, 20}},
       {{2, 2, 22, 58}, {35, 20, 65, 40}}},
      {"none stays where it is",
       {{A::None, 30, 20}},
       {{0, 0, 30, 20}}},
      {"what is left is never less than nothing",
       {{A::Left, 70, 0}, {A::Left, 70, 0}, {A::Client, 0, 0}},
       {{2, 2, 72, 58}, {72, 2, 142, 58}, {142, 2, 142, 58}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = Parent(c.children);
    const std::vector<TControl*> children = parent->LayoutChildren();
    ASSERT_EQ(children.size(), c.expected.size());
    for (std::size_t i = 0; i < children.size(); ++i) EXPECT_EQ(ToBox(children[i]->BoundsRect()), c.expected[i]) << i;
  }
}

TEST(Layout, EveryChangeLaysTheParentOutAgain) {
  auto parent = Parent({{TAlignLayout::Left, 20, 0}, {TAlignLayout::Client, 0, 0}});
  TControl& left = *parent->LayoutChildren()[0];
  TControl& client = *parent->LayoutChildren()[1];
  auto grandchild = Create<TLayout>(kLayoutClass);
  grandchild->SetAlign(TAlignLayout::Client);
  TControl& inner = static_cast<TControl&>(client.AddObject(std::move(grandchild)));

  left.SetWidth(30);
  EXPECT_EQ(ToBox(client.BoundsRect()), (Box{32, 2, 98, 58}));
  EXPECT_EQ(ToBox(inner.BoundsRect()), (Box{0, 0, 66, 56}));  // a child follows its parent's size
  left.Margins.SetLeft(4);
  EXPECT_EQ(ToBox(client.BoundsRect()), (Box{36, 2, 98, 58}));
  left.SetVisible(false);
  EXPECT_EQ(ToBox(client.BoundsRect()), (Box{2, 2, 98, 58}));
  parent->Padding.SetRect(0, 0, 0, 0);
  EXPECT_EQ(ToBox(client.BoundsRect()), (Box{0, 0, 100, 60}));
  parent->SetHeight(40);
  EXPECT_EQ(ToBox(inner.AbsoluteRect()), (Box{0, 0, 100, 40}));
  left.SetVisible(true);
  left.SetAlign(TAlignLayout::Top);
  left.SetHeight(10);
  EXPECT_EQ(ToBox(left.BoundsRect()), (Box{4, 0, 100, 10}));
  EXPECT_EQ(ToBox(inner.AbsoluteRect()), (Box{0, 10, 100, 40}));
}

}  // namespace
}  // namespace vexa::fmx
