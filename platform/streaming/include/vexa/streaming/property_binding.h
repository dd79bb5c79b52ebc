// Property table rows bound to C++ fields: `Prop<&TClass::Field>("Name")` sets
// the field from a value through the `FromValue` overload of the field's
// type, and gets it for writing through its `ToValue` overload when the type
// has one; `Nested<&TClass::Font>("Font", kFontClass)` opens a nested object.
// `Accessor<&TClass::GetX, &TClass::SetX>("X")` goes through the class's own
// methods instead, for properties whose change has effects.
//
// Field types understood here: bool, int, double, std::string (UTF-8),
// string lists and number lists ("( ... )"), binary data ("{ ... }"),
// enumerations (their names from `EnumNames(E{})`, found by argument-dependent
// lookup; when `EnumPrefix(E{})` is declared too, a name is also read without
// that prefix, "Client" for "alClient"), sets of an enumeration, references
// to components and collections. Another type takes part by declaring its
// own `FromValue` (and `ToValue`) beside it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vexa/streaming/object_model.h"

namespace vexa::streaming {

struct BinaryData {
  std::string bytes;
  bool empty() const { return bytes.empty(); }
};

// The bits of the set's members: bit n for the enumeration's value n.
template <class E>
struct SetOf {
  std::uint32_t bits = 0;
  bool Has(E e) const { return bits & (1u << static_cast<unsigned>(e)); }
};

// Items of a collection ("< item ... end >"), each read through `kItemClass`.
template <class Item, const ClassInfo* kItemClass>
struct Collection {
  std::vector<std::unique_ptr<Item>> items;
};

bool EqualsNoCase(std::string_view a, std::string_view b);
// The text of a string value as UTF-8: 8-bit strings hold bytes of the
// system code page, Windows-1252, as form text is read everywhere (#233 is
// U+00E9, #128 U+20AC); in wide strings a stray byte is taken the same way.
std::string StringValueToUtf8(const Value& value);

bool FromValue(const Value& value, bool& out, LoadContext& context, std::string& error);
bool FromValue(const Value& value, int& out, LoadContext& context, std::string& error);
bool FromValue(const Value& value, double& out, LoadContext& context, std::string& error);
bool FromValue(const Value& value, std::string& out, LoadContext& context, std::string& error);
bool FromValue(const Value& value, std::vector<std::string>& out, LoadContext& context, std::string& error);
bool FromValue(const Value& value, std::vector<double>& out, LoadContext& context, std::string& error);
bool FromValue(const Value& value, BinaryData& out, LoadContext& context, std::string& error);

// Position of an identifier among names, ignoring ASCII case; -1 when absent.
int FindName(std::span<const std::string_view> names, std::string_view identifier);

template <class E>
requires std::is_enum_v<E>
bool FromValue(const Value& value, E& out, LoadContext&, std::string& error) {
  int index = value.kind == ValueKind::Identifier ? FindName(EnumNames(E{}), value.text) : -1;
  if constexpr (requires { EnumPrefix(E{}); }) {
    if (index < 0 && value.kind == ValueKind::Identifier)
      index = FindName(EnumNames(E{}), std::string(EnumPrefix(E{})) + value.text);
  }
  if (index < 0) {
    error = "'" + value.text + "' is not one of its values";
    return false;
  }
  out = static_cast<E>(index);
  return true;
}

template <class E>
bool FromValue(const Value& value, SetOf<E>& out, LoadContext&, std::string& error) {
  if (value.kind != ValueKind::Set) {
    error = "expected a set";
    return false;
  }
  out.bits = 0;
  for (const std::string& element : value.elements) {
    int index = FindName(EnumNames(E{}), element);
    if constexpr (requires { EnumPrefix(E{}); }) {
      if (index < 0) index = FindName(EnumNames(E{}), std::string(EnumPrefix(E{})) + element);
    }
    if (index < 0 || index >= 32) {
      error = "'" + element + "' is not one of its values";
      return false;
    }
    out.bits |= 1u << index;
  }
  return true;
}

// Takes the component name a reference is written with ("nil" names none)
// and has the reference bound once the whole form is read.
bool ReadReferenceName(const Value& value, RefBase& out, LoadContext& context, std::string& error);

template <class T>
bool FromValue(const Value& value, Ref<T>& out, LoadContext& context, std::string& error) {
  if (!ReadReferenceName(value, out, context, error)) return false;
  out.target = nullptr;
  return true;
}

template <class Item, const ClassInfo* kItemClass>
bool FromValue(const Value& value, Collection<Item, kItemClass>& out, LoadContext& context, std::string& error) {
  if (value.kind != ValueKind::Collection) {
    error = "expected a collection";
    return false;
  }
  out.items.clear();
  out.items.reserve(value.collection.size());  // references into items must not move
  for (const CollectionItem& source : value.collection) {
    std::unique_ptr<Persistent> created = CreateObject(*kItemClass);
    auto& item = dynamic_cast<Item&>(*created);
    out.items.emplace_back(&item);
    created.release();
    for (const Property& p : source.properties) {
      if (!ApplyProperty(item, *kItemClass, p.name, p.value, context, error)) {
        error = "item " + std::to_string(out.items.size() - 1) + "." + p.name + ": " + error;
        return false;
      }
    }
  }
  return true;
}

// Values of fields for writing; false when the field holds nothing to write.
inline bool ToValue(bool in, Value& out) {
  out = IdentifierValue(in ? "True" : "False");
  return true;
}
inline bool ToValue(int in, Value& out) {
  out = IntegerValue(in);
  return true;
}
inline bool ToValue(double in, Value& out) {
  out = FloatValue(in);
  return true;
}
// 7-bit text as it is; other text as the codes of its characters.
bool ToValue(const std::string& in, Value& out);
// Empty lists and collections hold nothing to write.
bool ToValue(const std::vector<std::string>& in, Value& out);
bool ToValue(const std::vector<double>& in, Value& out);
inline bool ToValue(const BinaryData& in, Value& out) {
  if (in.empty()) return false;
  out = BinaryValue(in.bytes);
  return true;
}

template <class E>
requires std::is_enum_v<E>
bool ToValue(E in, Value& out) {
  const auto names = EnumNames(E{});
  const auto index = static_cast<std::size_t>(in);
  if (index >= names.size()) return false;
  out = IdentifierValue(std::string(names[index]));
  return true;
}

template <class E>
bool ToValue(const SetOf<E>& in, Value& out) {
  std::vector<std::string> elements;
  const auto names = EnumNames(E{});
  for (std::size_t i = 0; i < names.size() && i < 32; ++i)
    if (in.bits & (1u << i)) elements.emplace_back(names[i]);
  out = SetValue(std::move(elements));
  return true;
}

template <class T>
bool ToValue(const Ref<T>& in, Value& out) {
  const std::string name = in.target ? in.target->Name : in.name;
  if (name.empty()) return false;
  out = IdentifierValue(name);
  return true;
}

template <class Item, const ClassInfo* kItemClass>
bool ToValue(const Collection<Item, kItemClass>& in, Value& out) {
  if (in.items.empty()) return false;
  std::vector<CollectionItem> items;
  for (const auto& item : in.items) items.push_back({std::nullopt, WriteProperties(*item, *kItemClass), 0, 0});
  out = CollectionValue(std::move(items));
  return true;
}

namespace detail {
template <class T>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
};
}  // namespace detail

template <auto Member>
bool SetMember(Persistent& object, const Value& value, LoadContext& context, std::string& error) {
  using C = typename detail::MemberOf<decltype(Member)>::Class;
  return FromValue(value, dynamic_cast<C&>(object).*Member, context, error);
}

template <auto Member>
bool GetMember(const Persistent& object, Value& out) {
  using C = typename detail::MemberOf<decltype(Member)>::Class;
  return ToValue(dynamic_cast<const C&>(object).*Member, out);
}

template <auto Member>
Persistent& GetNested(Persistent& object) {
  using C = typename detail::MemberOf<decltype(Member)>::Class;
  return dynamic_cast<C&>(object).*Member;
}

template <auto Member>
constexpr PropertyInfo Prop(std::string_view name, std::string_view defaultValue = {}) {
  using C = typename detail::MemberOf<decltype(Member)>::Class;
  PropertyGetter get = nullptr;
  if constexpr (requires(const C& c, Value& v) { ToValue(c.*Member, v); }) get = &GetMember<Member>;
  return PropertyInfo{name, &SetMember<Member>, nullptr, nullptr, defaultValue, get};
}

namespace detail {
template <class T>
struct MethodOf;
template <class C, class R, class A>
struct MethodOf<R (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};
template <class C, class R>
struct MethodOf<R (C::*)() const> {
  using Class = C;
};
}  // namespace detail

template <auto Getter, auto Setter>
bool SetThroughMethod(Persistent& object, const Value& value, LoadContext& context, std::string& error) {
  using M = detail::MethodOf<decltype(Setter)>;
  auto& target = dynamic_cast<typename M::Class&>(object);
  typename M::Arg in = (target.*Getter)();  // a value type may keep what the text leaves out
  if (!FromValue(value, in, context, error)) return false;
  (target.*Setter)(in);
  return true;
}

template <auto Getter>
bool GetThroughMethod(const Persistent& object, Value& out) {
  using C = typename detail::MethodOf<decltype(Getter)>::Class;
  return ToValue((dynamic_cast<const C&>(object).*Getter)(), out);
}

template <auto Getter, auto Setter>
constexpr PropertyInfo Accessor(std::string_view name, std::string_view defaultValue = {}) {
  return PropertyInfo{name,         &SetThroughMethod<Getter, Setter>, nullptr, nullptr,
                      defaultValue, &GetThroughMethod<Getter>};
}

template <auto Method>
bool SetThroughSetter(Persistent& object, const Value& value, LoadContext& context, std::string& error) {
  using M = detail::MethodOf<decltype(Method)>;
  typename M::Arg in{};
  if (!FromValue(value, in, context, error)) return false;
  (dynamic_cast<typename M::Class&>(object).*Method)(std::move(in));
  return true;
}

// A row that is only read, its value handed to `Method` (a one-argument
// member function), so reading a form runs the setter's rules.
template <auto Method>
constexpr PropertyInfo Setter(std::string_view name, std::string_view defaultValue = {}) {
  return PropertyInfo{name, &SetThroughSetter<Method>, nullptr, nullptr, defaultValue};
}

template <auto Member>
constexpr PropertyInfo Nested(std::string_view name, const ClassInfo& cls) {
  return PropertyInfo{name, nullptr, &GetNested<Member>, &cls, {}};
}

}  // namespace vexa::streaming
