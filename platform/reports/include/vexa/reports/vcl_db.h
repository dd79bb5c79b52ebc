// Data-set stand-in for data-aware report controls: fields with a type and a
// value, data sets that own them, data sources and field data links.
//
// References between these objects and to them from controls are weak: when
// a data set (with its fields) or a data source is freed, every reference to
// it turns null, as the class library's free notification makes it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/streaming/property_binding.h"

namespace vexa::reports {

// Base of every object that weak references may point at.
class FreeNotifier {
 public:
  FreeNotifier() : cell_(std::make_shared<FreeNotifier*>(this)) {}
  virtual ~FreeNotifier() { *cell_ = nullptr; }
  FreeNotifier(const FreeNotifier&) = delete;
  FreeNotifier& operator=(const FreeNotifier&) = delete;

 private:
  template <class T>
  friend class Watched;
  std::shared_ptr<FreeNotifier*> cell_;
};

// A pointer that reads null once its target is freed.
template <class T>
class Watched {
 public:
  Watched() = default;
  Watched(T* target) : cell_(target ? static_cast<FreeNotifier*>(target)->cell_ : nullptr) {}
  T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::shared_ptr<FreeNotifier*> cell_;
};

// A published reference to a component, resolved by name after reading and
// weak from then on.
template <class T>
struct WeakComponentRef : streaming::RefBase {
  bool Bind(streaming::Component* component) override {
    target = dynamic_cast<T*>(component);
    return target.get() != nullptr;
  }
  // Points at the component, or at nothing; the name written follows.
  void Set(T* component) {
    target = component;
    name = component ? component->Name : "";
  }
  Watched<T> target;
};

template <class T>
bool FromValue(const streaming::Value& value, WeakComponentRef<T>& out, streaming::LoadContext& context,
               std::string& error) {
  if (!streaming::ReadReferenceName(value, out, context, error)) return false;
  out.target = nullptr;
  return true;
}

enum class TFieldType { ftUnknown, ftString, ftInteger, ftBoolean, ftFloat };

class TField : public FreeNotifier {
 public:
  TField(std::string name, TFieldType type) : FieldName(std::move(name)), DataType(type) {}
  std::string FieldName;
  TFieldType DataType;
  std::string AsString;  // the value as text; a Boolean field holds "True" or "False"
  bool AsBoolean() const { return AsString == "True"; }
};

class TDataSource;

class TDataSet : public streaming::Component, public FreeNotifier {
 public:
  TField& AddField(const std::string& name, TFieldType type);
  // The field of that name, ignoring ASCII case; nullptr when none.
  TField* FindField(std::string_view name) const;
  TField* Field(std::size_t index) const { return index < fields_.size() ? fields_[index].get() : nullptr; }
  std::size_t FieldCount() const { return fields_.size(); }
  // Fields made from the table's structure rather than declared in the form.
  bool DefaultFields = true;
  // Sets a field's value and tells every data source (a record change).
  void SetValue(std::string_view fieldName, const std::string& value);
  void DataChanged();

 private:
  friend class TDataSource;
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<Watched<TDataSource>> sources_;
};

class TFieldDataLink;

class TDataSource : public streaming::Component, public FreeNotifier {
 public:
  ~TDataSource() override;
  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return dataSet_.get(); }

 private:
  friend class TDataSet;
  friend class TFieldDataLink;
  void DataChanged();
  Watched<TDataSet> dataSet_;
  std::vector<TFieldDataLink*> links_;
};

// Follows one field of a data source's data set and calls OnDataChange when
// the record changes or the link is pointed at another field.
class TFieldDataLink : public FreeNotifier {
 public:
  ~TFieldDataLink() override;
  void SetDataSource(TDataSource* source);
  TDataSource* DataSource() const { return source_.get(); }
  void SetFieldName(const std::string& name);
  const std::string& FieldName() const { return fieldName_; }
  // The linked field; nullptr when there is none (or its data set is gone).
  TField* Field() const;

  std::function<void()> OnDataChange;

 private:
  friend class TDataSource;
  void DataChanged();
  Watched<TDataSource> source_;
  std::string fieldName_;
};

}  // namespace vexa::reports
