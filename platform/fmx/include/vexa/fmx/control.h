// Controls: position, size, alignment in the parent, padding and margins,
// visibility, and the layout of children.
//
// Layout works in the parent's content rectangle (its bounds less its
// Padding), visible children only: the docked children (Top, Left, Right,
// Bottom) in child order, each taking its height or width plus its Margins
// from the side of what is left; then every Client child fills what is left,
// less its Margins. A Contents child takes the parent's full bounds and a
// Center child keeps its size, centred in the content rectangle; neither
// takes room from the others. Every change of size, alignment, spacing or
// visibility lays the parent out again.
#pragma once

#include <QRectF>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/fmx/fmx_object.h"

class QPainter;

namespace vexa::fmx {

enum class TAlignLayout { None, Top, Left, Right, Bottom, Client, Contents, Center };
std::span<const std::string_view> EnumNames(TAlignLayout);
constexpr std::string_view EnumPrefix(TAlignLayout) { return "al"; }

class TControl;

// Padding or margins: four distances, the owner laid out again on change.
class TBounds : public streaming::Persistent {
 public:
  explicit TBounds(TFmxObject* owner = nullptr) : owner_(owner) {}
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Right() const { return right_; }
  double Bottom() const { return bottom_; }
  void SetLeft(double v) { Set(left_, v); }
  void SetTop(double v) { Set(top_, v); }
  void SetRight(double v) { Set(right_, v); }
  void SetBottom(double v) { Set(bottom_, v); }
  void SetRect(double left, double top, double right, double bottom);
  QRectF Inset(const QRectF& r) const { return r.adjusted(left_, top_, -right_, -bottom_); }

 private:
  void Set(double& field, double v);
  TFmxObject* owner_;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

class TPosition : public streaming::Persistent {
 public:
  explicit TPosition(TFmxObject* owner = nullptr) : owner_(owner) {}
  double X() const { return x_; }
  double Y() const { return y_; }
  void SetX(double v);
  void SetY(double v);

 private:
  friend class TControl;
  TFmxObject* owner_;
  double x_ = 0, y_ = 0;
};

class TControl : public TFmxObject {
 public:
  TControl();

  TPosition Position{this};
  TBounds Padding{this};
  TBounds Margins{this};
  bool HitTest = true;
  bool Locked = false;
  bool Enabled = true;
  bool DesignVisible = true;
  double Opacity = 1;
  int TabOrder = -1;
  std::string Hint;
  bool ShowHint = false;
  // Handler names of the events a form text may name; kept, never called.
  std::array<std::string, 12> Events;

  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetWidth(double v);
  void SetHeight(double v);
  TAlignLayout Align() const { return align_; }
  void SetAlign(TAlignLayout v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);

  // (0, 0, Width, Height).
  QRectF LocalRect() const { return QRectF(0, 0, width_, height_); }
  // In the parent's coordinates.
  QRectF BoundsRect() const { return QRectF(Position.X(), Position.Y(), width_, height_); }
  // In the coordinates of the form (or of the outermost control).
  QRectF AbsoluteRect() const;

  void Realign() override;
  // Lays out the parent again (the control alone when it has none) and repaints.
  void GeometryChanged() override;
  // The children laid out and drawn, in order: for a styled control its
  // style first, then the child controls.
  virtual std::vector<TControl*> LayoutChildren() const;
  // Draws the control itself, in its own coordinates; children are drawn after.
  virtual void Paint(QPainter&) {}

  // Asks for the control to be drawn again; counted, for the tests.
  void Repaint() { ++repaintRequests_; }
  int RepaintRequests() const { return repaintRequests_; }

 private:
  friend void AlignChildren(std::span<TControl* const>, const QRectF&, const QRectF&);
  void Place(const QRectF& r);  // from the layout: no new layout of the parent

  double width_ = 0, height_ = 0;
  TAlignLayout align_ = TAlignLayout::None;
  bool visible_ = true;
  int repaintRequests_ = 0;
};

extern const streaming::ClassInfo kBoundsClass;  // the table of padding and margins

// Lays `children` out by the rules above in a parent whose full bounds are
// `bounds` and whose content rectangle is `content`, then each child's own.
void AlignChildren(std::span<TControl* const> children, const QRectF& bounds, const QRectF& content);

}  // namespace vexa::fmx
