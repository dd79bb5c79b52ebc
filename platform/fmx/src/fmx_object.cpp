// FMX objects: style names, the style host, weak pointers cleared on free.
#include "vexa/fmx/fmx_object.h"

#include <algorithm>

#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

void FreeNotifyLink::Attach(TFmxObject* target) {
  target_ = target;
  if (target_) target_->links_.push_back(this);
}

void FreeNotifyLink::Detach() {
  if (target_) std::erase(target_->links_, this);
  target_ = nullptr;
}

TFmxObject::~TFmxObject() {
  for (FreeNotifyLink* link : links_) link->target_ = nullptr;
}

TFmxObject* TFmxObject::ParentObject() const { return styleHost_ ? styleHost_ : dynamic_cast<TFmxObject*>(parent()); }

TFmxObject* TFmxObject::FindByStyleName(std::string_view styleName) {
  if (!StyleName.empty() && streaming::EqualsNoCase(StyleName, styleName)) return this;
  for (const auto& child : children())
    if (auto* object = dynamic_cast<TFmxObject*>(child.get()))
      if (TFmxObject* found = object->FindByStyleName(styleName)) return found;
  return nullptr;
}

TFmxObject& TFmxObject::AddObject(std::unique_ptr<TFmxObject> child) {
  auto& added = static_cast<TFmxObject&>(AddChild(std::move(child)));
  Realign();
  return added;
}

}  // namespace vexa::fmx
