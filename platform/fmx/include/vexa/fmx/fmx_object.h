// The base of every FMX object: a component with a style name, and weak
// pointers that the object clears when it is freed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/streaming/object_model.h"

namespace vexa::fmx {

class TFmxObject;

// The part of a weak pointer that the object it points to can clear.
class FreeNotifyLink {
 public:
  FreeNotifyLink() = default;
  FreeNotifyLink(const FreeNotifyLink&) = delete;
  FreeNotifyLink& operator=(const FreeNotifyLink&) = delete;

 protected:
  ~FreeNotifyLink() { Detach(); }
  void Attach(TFmxObject* target);
  void Detach();
  TFmxObject* target_ = nullptr;

 private:
  friend class TFmxObject;
};

// A pointer to an object owned elsewhere (a part of a style) that becomes
// null when that object is freed.
template <class T>
class ObserverPtr : public FreeNotifyLink {
 public:
  ObserverPtr& operator=(T* target) {
    Detach();
    Attach(target);
    return *this;
  }
  T* get() const { return static_cast<T*>(target_); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return target_ != nullptr; }
};

class TFmxObject : public streaming::Component {
 public:
  ~TFmxObject() override;

  std::string StyleName;

  // The object this one is laid out and drawn in: its parent, or for the
  // root of a style, the control that shows the style.
  TFmxObject* ParentObject() const;
  // This object or the first descendant whose StyleName matches, ignoring
  // case, depth first.
  TFmxObject* FindByStyleName(std::string_view styleName);

  // Adds a child and lays the children out again.
  TFmxObject& AddObject(std::unique_ptr<TFmxObject> child);

  // Lays out the children (and, for a styled control, its style); objects
  // that are not laid out do nothing.
  virtual void Realign() {}
  // Position, size, spacing or visibility changed: lay out what depends on it.
  virtual void GeometryChanged() { Realign(); }

  // Makes this object the root of the style of `host` (set by the host).
  void SetStyleHost(TFmxObject* host) { styleHost_ = host; }

 private:
  friend class FreeNotifyLink;
  std::vector<FreeNotifyLink*> links_;
  TFmxObject* styleHost_ = nullptr;
};

}  // namespace vexa::fmx
