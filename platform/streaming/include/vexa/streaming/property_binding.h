// Property table rows bound to C++ fields: `Prop<&TClass::Field>("Name")` sets
// the field from a value through the `FromValue` overload of the field's
// type; `Nested<&TClass::Font>("Font", kFontClass)` opens a nested object.
//
// Field types understood here: bool, int, double, std::string (UTF-8),
// string lists and number lists ("( ... )"), binary data ("{ ... }"),
// enumerations (their names from `EnumNames(E{})`, found by argument-dependent
// lookup), sets of an enumeration, references to components and collections.
// Another type takes part by declaring its own `FromValue` beside it.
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
// The text of a string value as UTF-8: 8-bit strings hold Latin-1 codes
// (#233 is U+00E9); in wide strings a stray byte is taken the same way.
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
  const int index = value.kind == ValueKind::Identifier ? FindName(EnumNames(E{}), value.text) : -1;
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
    const int index = FindName(EnumNames(E{}), element);
    if (index < 0 || index >= 32) {
      error = "'" + element + "' is not one of its values";
      return false;
    }
    out.bits |= 1u << index;
  }
  return true;
}

template <class T>
bool FromValue(const Value& value, Ref<T>& out, LoadContext& context, std::string& error) {
  if (value.kind != ValueKind::Identifier) {
    error = "expected a component name";
    return false;
  }
  out.target = nullptr;
  out.name = EqualsNoCase(value.text, "nil") ? std::string() : value.text;
  if (!out.name.empty()) context.AddFixup(out);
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
Persistent& GetNested(Persistent& object) {
  using C = typename detail::MemberOf<decltype(Member)>::Class;
  return dynamic_cast<C&>(object).*Member;
}

template <auto Member>
constexpr PropertyInfo Prop(std::string_view name, std::string_view defaultValue = {}) {
  return PropertyInfo{name, &SetMember<Member>, nullptr, nullptr, defaultValue};
}

template <auto Member>
constexpr PropertyInfo Nested(std::string_view name, const ClassInfo& cls) {
  return PropertyInfo{name, nullptr, &GetNested<Member>, &cls, {}};
}

}  // namespace vexa::streaming
