// Live objects read from object text: classes described by property tables,
// a registry of the classes one reading may create, and the reader that
// turns a parsed form into a tree of objects.
//
// A class is a constexpr `ClassInfo`: its name, its base, a factory and a
// table of published properties. A property is either a plain value (set by
// a `PropertySetter`) or a nested object with a table of its own (Font,
// Brush, Lines), so "Font.Name" is found through "Font". A property may
// declare a default in object-text notation ("True", "clWhite", "'Arial'");
// `CreateObject` applies every declared default, base classes first, so the
// table is the one place that states it.
//
// Reading follows the class library's order: construct, set properties in
// text order, read the children, fix up references by name within the root,
// then call `Loaded` on every object in reading order. Writing goes the other
// way: a property with a getter is written unless it equals its declared
// default, so a value that was left out reloads as that default.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/streaming/object_text.h"

namespace vexa::streaming {

// Every object with a property table: components and the objects they hold.
class Persistent {
 public:
  virtual ~Persistent() = default;
  // Properties the class does not declare, kept as read (lenient registries).
  std::vector<Property> extraProperties;
};

struct ClassInfo;
class LoadContext;

// Sets one property; false with `error` saying why when the value does not fit.
using PropertySetter = bool (*)(Persistent& object, const Value& value, LoadContext& context, std::string& error);
// The nested object a property holds.
using NestedGetter = Persistent& (*)(Persistent& object);
// Gets one property for writing; false when it holds nothing to write.
using PropertyGetter = bool (*)(const Persistent& object, Value& out);

struct PropertyInfo {
  std::string_view name;
  PropertySetter set = nullptr;            // a plain property...
  NestedGetter nested = nullptr;           // ...or a nested object
  const ClassInfo* nestedClass = nullptr;  // the nested object's table
  std::string_view defaultValue;           // object-text literal applied at creation; empty: none
  PropertyGetter get = nullptr;            // null: read only, never written (old names kept for reading)
};

struct ClassInfo {
  std::string_view name;
  const ClassInfo* parent = nullptr;
  std::unique_ptr<Persistent> (*create)() = nullptr;  // null for classes that are never created by name
  std::span<const PropertyInfo> properties;

  bool InheritsFrom(const ClassInfo& other) const;
  // The most derived declaration of a property, compared ignoring ASCII case.
  const PropertyInfo* FindProperty(std::string_view propertyName) const;
};

template <class T>
std::unique_ptr<Persistent> MakeObject() {
  return std::make_unique<T>();
}

// A component: a named object in a tree of owned children.
class Component : public Persistent {
 public:
  const ClassInfo* classInfo() const { return classInfo_; }
  std::string_view ClassName() const;
  Component* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Component>>& children() const { return children_; }
  Component& AddChild(std::unique_ptr<Component> child);
  // This component or a descendant with that name, ignoring ASCII case.
  Component* FindComponent(std::string_view componentName);

  // Called once the whole tree is read and its references are fixed up.
  virtual void Loaded() {}

  std::string Name;
  int line = 0;  // the object line it was read from; 0 when built in code

 private:
  friend std::unique_ptr<Persistent> CreateObject(const ClassInfo& cls);
  const ClassInfo* classInfo_ = nullptr;
  Component* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> children_;
};

// A new object of the class with every declared default applied. Throws
// std::logic_error for a class without a factory or a default that its own
// setter refuses (a fault of the table).
std::unique_ptr<Persistent> CreateObject(const ClassInfo& cls);

enum class UnknownProperties {
  Keep,   // kept in `extraProperties`
  Reject  // an error naming the property
};

// How a registry's readings word the two faults of names: a class that is not
// registered, a property the class does not have (rejecting registries only).
struct ReadMessages {
  std::string (*unknownClass)(std::string_view className);
  std::string (*unknownProperty)(std::string_view propertyName);
};
// "class X is not registered", "no such property".
const ReadMessages& DefaultReadMessages();

// The classes one reading may create, found by name ignoring ASCII case.
// Made per reading, so two conversions never see each other's classes.
class ClassRegistry {
 public:
  explicit ClassRegistry(UnknownProperties policy = UnknownProperties::Keep,
                         const ReadMessages& messages = DefaultReadMessages())
      : policy_(policy), messages_(&messages) {}
  // Registering a name that is already there changes nothing.
  void Register(const ClassInfo& cls);
  void Unregister(std::string_view className);
  const ClassInfo* Find(std::string_view className) const;
  UnknownProperties policy() const { return policy_; }
  const ReadMessages& messages() const { return *messages_; }
  std::size_t size() const { return classes_.size(); }

 private:
  UnknownProperties policy_;
  const ReadMessages* messages_;
  std::vector<const ClassInfo*> classes_;
};

// A reference to another component, given by name and resolved after reading.
struct RefBase {
  virtual ~RefBase() = default;
  virtual bool Bind(Component* target) = 0;
  std::string name;  // as written ("QRBand1", "DataModule1.Table1"); empty: nil
};
template <class T>
struct Ref : RefBase {
  bool Bind(Component* target) override {
    this->target = dynamic_cast<T*>(target);
    return this->target != nullptr;
  }
  T* target = nullptr;  // null while unresolved (a name in another form, or of another class)
};

// State of one reading, handed to every setter.
class LoadContext {
 public:
  explicit LoadContext(UnknownProperties policy, const ReadMessages& messages = DefaultReadMessages())
      : policy_(policy), messages_(&messages) {}
  UnknownProperties policy() const { return policy_; }
  const ReadMessages& messages() const { return *messages_; }
  void AddFixup(RefBase& ref) { fixups_.push_back(&ref); }
  // Resolves every pending reference against the tree of `root`.
  void FixupReferences(Component& root);

 private:
  UnknownProperties policy_;
  const ReadMessages* messages_;
  std::vector<RefBase*> fixups_;
};

// Raised by the reader; the message reads "line N: what went wrong".
class ReadError : public std::runtime_error {
 public:
  ReadError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// Sets a property, dotted names going through nested objects. Unknown names
// follow the context's policy. False with `error` when the value does not fit
// or (rejecting) the property is unknown.
bool ApplyProperty(Persistent& object, const ClassInfo& cls, std::string_view name, const Value& value,
                   LoadContext& context, std::string& error);

// Builds the component tree of a parsed form. Every class must be registered,
// except the root's when `rootClass` is given: the root is then made of that
// class whatever its own class name (a form of class TForm1 read as a form).
// Throws ReadError.
std::unique_ptr<Component> ReadComponent(const ObjectNode& root, const ClassRegistry& registry,
                                         const ClassInfo* rootClass = nullptr);
// The same from object text, parse errors included.
std::unique_ptr<Component> ReadComponentFromText(std::string_view text, const ClassRegistry& registry,
                                                 const ClassInfo* rootClass = nullptr);

// The properties to write of an object of class `cls`, in table order, base
// classes first (a property declared again by a descendant keeps its base
// place and takes the descendant's default); nested objects as dotted names.
std::vector<Property> WriteProperties(const Persistent& object, const ClassInfo& cls);
// The component and its children as an object tree; `rootClassName`, when
// given, is written as the root's class.
ObjectNode WriteComponent(const Component& root, std::string_view rootClassName = {});
// True when a value equals a default literal: numbers by value, identifiers
// and set members ignoring case, set members in any order.
bool EqualsDefault(const Value& value, std::string_view literal);

// A value from its object-text literal: 'text', 12, -1.5, [a, b] or an identifier.
Value ValueFromLiteral(std::string_view literal);

}  // namespace vexa::streaming
