// Controls: geometry, alignment and the layout of children.
#include "vexa/fmx/control.h"

#include <algorithm>
#include <cstdlib>

#include "vexa/fmx/classes.h"
#include "vexa/fmx/property_helpers.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

constexpr std::array<std::string_view, 8> kAlignNames{"alNone",   "alTop",    "alLeft",     "alRight",
                                                      "alBottom", "alClient", "alContents", "alCenter"};

// "(1,2,3,4)" as the old layouts wrote rectangles and points.
bool ParseNumbers(const st::Value& value, std::span<double> out, std::string& error) {
  const std::string& text = value.text;
  bool ok = value.kind == st::ValueKind::String && text.size() > 2 && text.front() == '(' && text.back() == ')';
  const char* p = text.c_str() + 1;
  for (std::size_t i = 0; ok && i < out.size(); ++i) {
    char* end = nullptr;
    out[i] = std::strtod(p, &end);
    ok = end != p && *end == (i + 1 == out.size() ? ')' : ',');
    p = end + 1;
  }
  if (!ok) error = "'" + text + "' is not a list of " + std::to_string(out.size()) + " numbers in brackets";
  return ok;
}

bool SetBoundsRect(st::Persistent& object, const st::Value& value, st::LoadContext&, std::string& error) {
  std::array<double, 4> n{};
  if (!ParseNumbers(value, n, error)) return false;
  dynamic_cast<TBounds&>(object).SetRect(n[0], n[1], n[2], n[3]);
  return true;
}

bool SetPoint(st::Persistent& object, const st::Value& value, st::LoadContext&, std::string& error) {
  std::array<double, 2> n{};
  if (!ParseNumbers(value, n, error)) return false;
  auto& position = dynamic_cast<TPosition&>(object);
  position.SetX(n[0]);
  position.SetY(n[1]);
  return true;
}

// clang-format off
constexpr st::PropertyInfo kBoundsProps[] = {
    st::Accessor<&TBounds::Left, &TBounds::SetLeft>("Left", "0"),
    st::Accessor<&TBounds::Top, &TBounds::SetTop>("Top", "0"),
    st::Accessor<&TBounds::Right, &TBounds::SetRight>("Right", "0"),
    st::Accessor<&TBounds::Bottom, &TBounds::SetBottom>("Bottom", "0"),
    {"Rect", &SetBoundsRect},  // the older layouts' "(left,top,right,bottom)"
};

constexpr st::PropertyInfo kPositionProps[] = {
    st::Accessor<&TPosition::X, &TPosition::SetX>("X"),
    st::Accessor<&TPosition::Y, &TPosition::SetY>("Y"),
    {"Point", &SetPoint},  // the older layouts' "(x,y)"
};
constexpr st::ClassInfo kPositionClass{"TPosition", nullptr, nullptr, kPositionProps};

constexpr st::PropertyInfo kFmxObjectProps[] = {
    st::Prop<&TFmxObject::StyleName>("StyleName", "''"),
};

constexpr st::PropertyInfo kControlProps[] = {
    st::Nested<&TControl::Position>("Position", kPositionClass),
    st::Accessor<&TControl::Width, &TControl::SetWidth>("Width"),
    st::Accessor<&TControl::Height, &TControl::SetHeight>("Height"),
    st::Accessor<&TControl::Align, &TControl::SetAlign>("Align", "alNone"),
    st::Nested<&TControl::Padding>("Padding", kBoundsClass),
    st::Nested<&TControl::Margins>("Margins", kBoundsClass),
    st::Accessor<&TControl::Visible, &TControl::SetVisible>("Visible", "True"),
    st::Prop<&TControl::Enabled>("Enabled", "True"),
    st::Prop<&TControl::HitTest>("HitTest", "True"),
    st::Prop<&TControl::Locked>("Locked", "False"),
    st::Prop<&TControl::DesignVisible>("DesignVisible", "True"),
    st::Prop<&TControl::Opacity>("Opacity", "1"),
    st::Prop<&TControl::TabOrder>("TabOrder", "-1"),
    st::Prop<&TControl::Hint>("Hint", "''"),
    st::Prop<&TControl::ShowHint>("ShowHint", "False"),
    EventProp<&TControl::Events, 0>("OnClick"),
    EventProp<&TControl::Events, 1>("OnDblClick"),
    EventProp<&TControl::Events, 2>("OnEnter"),
    EventProp<&TControl::Events, 3>("OnExit"),
    EventProp<&TControl::Events, 4>("OnKeyDown"),
    EventProp<&TControl::Events, 5>("OnKeyUp"),
    EventProp<&TControl::Events, 6>("OnMouseDown"),
    EventProp<&TControl::Events, 7>("OnMouseMove"),
    EventProp<&TControl::Events, 8>("OnMouseUp"),
    EventProp<&TControl::Events, 9>("OnMouseEnter"),
    EventProp<&TControl::Events, 10>("OnMouseLeave"),
    EventProp<&TControl::Events, 11>("OnResize"),
};
// clang-format on

}  // namespace

constexpr st::ClassInfo kBoundsClass{"TBounds", nullptr, nullptr, kBoundsProps};
constexpr st::ClassInfo kFmxObjectClass{"TFmxObject", nullptr, nullptr, kFmxObjectProps};
constexpr st::ClassInfo kControlClass{"TControl", &kFmxObjectClass, nullptr, kControlProps};

std::span<const std::string_view> EnumNames(TAlignLayout) { return kAlignNames; }

void TBounds::Set(double& field, double v) {
  if (field == v) return;
  field = v;
  if (owner_) owner_->GeometryChanged();
}

void TBounds::SetRect(double left, double top, double right, double bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  if (owner_) owner_->GeometryChanged();
}

void TPosition::SetX(double v) {
  if (x_ == v) return;
  x_ = v;
  if (owner_) owner_->GeometryChanged();
}

void TPosition::SetY(double v) {
  if (y_ == v) return;
  y_ = v;
  if (owner_) owner_->GeometryChanged();
}

TControl::TControl() = default;

void TControl::SetWidth(double v) {
  v = std::max(0.0, v);
  if (width_ == v) return;
  width_ = v;
  GeometryChanged();
}

void TControl::SetHeight(double v) {
  v = std::max(0.0, v);
  if (height_ == v) return;
  height_ = v;
  GeometryChanged();
}

void TControl::SetAlign(TAlignLayout v) {
  if (align_ == v) return;
  align_ = v;
  GeometryChanged();
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  GeometryChanged();
}

QRectF TControl::AbsoluteRect() const {
  QRectF r = BoundsRect();
  for (const TFmxObject* p = ParentObject(); p; p = p->ParentObject()) {
    const auto* control = dynamic_cast<const TControl*>(p);
    if (!control) break;
    r.translate(control->Position.X(), control->Position.Y());
  }
  return r;
}

void TControl::GeometryChanged() {
  if (TFmxObject* parent = ParentObject())
    parent->Realign();
  else
    Realign();
  Repaint();
}

void TControl::Place(const QRectF& r) {
  Position.x_ = r.x();
  Position.y_ = r.y();
  width_ = std::max(0.0, r.width());
  height_ = std::max(0.0, r.height());
}

std::vector<TControl*> TControl::LayoutChildren() const {
  std::vector<TControl*> out;
  for (const auto& child : children())
    if (auto* control = dynamic_cast<TControl*>(child.get())) out.push_back(control);
  return out;
}

void TControl::Realign() {
  const std::vector<TControl*> children = LayoutChildren();
  AlignChildren(children, LocalRect(), Padding.Inset(LocalRect()));
}

void AlignChildren(std::span<TControl* const> children, const QRectF& bounds, const QRectF& content) {
  QRectF rest = content;
  for (TControl* c : children) {
    if (!c->Visible()) continue;
    const TBounds& m = c->Margins;
    const double w = c->Width() + m.Left() + m.Right();
    const double h = c->Height() + m.Top() + m.Bottom();
    switch (c->Align()) {
      case TAlignLayout::Top:
        c->Place(m.Inset(QRectF(rest.left(), rest.top(), rest.width(), h)));
        rest.setTop(rest.top() + h);
        break;
      case TAlignLayout::Bottom:
        c->Place(m.Inset(QRectF(rest.left(), rest.bottom() - h, rest.width(), h)));
        rest.setBottom(rest.bottom() - h);
        break;
      case TAlignLayout::Left:
        c->Place(m.Inset(QRectF(rest.left(), rest.top(), w, rest.height())));
        rest.setLeft(rest.left() + w);
        break;
      case TAlignLayout::Right:
        c->Place(m.Inset(QRectF(rest.right() - w, rest.top(), w, rest.height())));
        rest.setRight(rest.right() - w);
        break;
      default:
        break;
    }
  }
  for (TControl* c : children) {
    if (!c->Visible()) continue;
    switch (c->Align()) {
      case TAlignLayout::Client:
        c->Place(c->Margins.Inset(rest));
        break;
      case TAlignLayout::Contents:
        c->Place(bounds);
        break;
      case TAlignLayout::Center:
        c->Place(QRectF(content.center().x() - c->Width() / 2, content.center().y() - c->Height() / 2, c->Width(),
                        c->Height()));
        break;
      default:
        break;
    }
  }
  for (TControl* c : children) c->Realign();
}

}  // namespace vexa::fmx
