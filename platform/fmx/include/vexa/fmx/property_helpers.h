// Property-table rows the layer's classes share: event handler names.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace detail {

template <auto Events, std::size_t I>
bool SetEvent(streaming::Persistent& object, const streaming::Value& value, streaming::LoadContext&,
              std::string& error) {
  using C = typename streaming::detail::MemberOf<decltype(Events)>::Class;
  if (value.kind != streaming::ValueKind::Identifier) {
    error = "expected the name of a method";
    return false;
  }
  std::get<I>(dynamic_cast<C&>(object).*Events) =
      streaming::EqualsNoCase(value.text, "nil") ? std::string() : value.text;
  return true;
}

template <auto Events, std::size_t I>
bool GetEvent(const streaming::Persistent& object, streaming::Value& out) {
  using C = typename streaming::detail::MemberOf<decltype(Events)>::Class;
  const std::string& name = std::get<I>(dynamic_cast<const C&>(object).*Events);
  if (name.empty()) return false;
  out = streaming::IdentifierValue(name);
  return true;
}

}  // namespace detail

// An event property: the name of its handler kept in slot I of the array
// `Events`; the layer never calls it.
template <auto Events, std::size_t I>
constexpr streaming::PropertyInfo EventProp(std::string_view name) {
  return streaming::PropertyInfo{name, &detail::SetEvent<Events, I>, nullptr, nullptr,
                                 {},   &detail::GetEvent<Events, I>};
}

}  // namespace vexa::fmx
