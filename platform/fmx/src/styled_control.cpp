// Styled controls: finding, laying over and freeing their style.
#include <cctype>

#include "vexa/fmx/classes.h"
#include "vexa/fmx/form.h"
#include "vexa/fmx/styles.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

constexpr st::PropertyInfo kStyledControlProps[] = {
    st::Accessor<&TStyledControl::StyleLookup, &TStyledControl::SetStyleLookup>("StyleLookup", "''"),
};

}  // namespace

constexpr st::ClassInfo kStyledControlClass{"TStyledControl", &kControlClass, nullptr, kStyledControlProps};

void TStyledControl::SetStyleLookup(std::string name) {
  if (name == styleLookup_) return;
  styleLookup_ = std::move(name);
  if (styleLoaded_) NeedStyleLookup();
}

void TStyledControl::NeedStyleLookup() {
  FreeStyle();
  styleLoaded_ = false;
  Repaint();
}

void TStyledControl::FreeStyle() { resourceLink_.reset(); }

void TStyledControl::ApplyStyleLookup() {
  if (styleLoaded_) return;
  styleLoaded_ = true;
  std::unique_ptr<TControl> style = GetStyleObject();
  if (!style) return;
  FreeStyle();
  style->SetAlign(TAlignLayout::Contents);
  style->SetStyleHost(this);
  resourceLink_ = std::move(style);
  Realign();
  ApplyStyle();
  Repaint();
}

TFmxObject* TStyledControl::FindStyleResource(std::string_view styleName) const {
  return resourceLink_ ? resourceLink_->FindByStyleName(styleName) : nullptr;
}

std::vector<TControl*> TStyledControl::LayoutChildren() const {
  std::vector<TControl*> out = TControl::LayoutChildren();
  if (resourceLink_) out.insert(out.begin(), resourceLink_.get());
  return out;
}

std::vector<std::string> TStyledControl::StyleNames() const {
  std::vector<std::string> names;
  if (!styleLookup_.empty()) names.push_back(styleLookup_);
  for (const st::ClassInfo* c = classInfo(); c; c = c->parent) {
    std::string name(c->name);
    if (!name.empty() && (name[0] == 'T' || name[0] == 't')) name.erase(0, 1);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    names.push_back(name + "style");
  }
  return names;
}

std::unique_ptr<TControl> TStyledControl::LookupStyle(std::string_view name) const {
  for (const TFmxObject* p = ParentObject(); p; p = p->ParentObject()) {
    if (const auto* form = dynamic_cast<const TForm*>(p)) {
      if (form->StyleBook.target)
        if (std::unique_ptr<TControl> style = form->StyleBook.target->Styles().Find(name)) return style;
      break;
    }
  }
  return DefaultStyles().Find(name);
}

std::unique_ptr<TControl> TStyledControl::GetStyleObject() {
  for (const std::string& name : StyleNames())
    if (std::unique_ptr<TControl> style = LookupStyle(name)) return style;
  return nullptr;
}

}  // namespace vexa::fmx
