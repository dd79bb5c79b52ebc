// Property-table rows that go through a control's setter method instead of
// writing its field, so reading a form runs the setter's rules.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "vexa/reports/vcl_db.h"
#include "vexa/reports/vcl_types.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::report::detail {

template <class T>
struct SetterOf;
template <class C, class A>
struct SetterOf<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};

template <auto Method>
bool CallSetter(streaming::Persistent& object, const streaming::Value& value, streaming::LoadContext& context,
                std::string& error) {
  using streaming::FromValue;
  using Traits = SetterOf<decltype(Method)>;
  typename Traits::Arg converted{};
  if (!FromValue(value, converted, context, error)) return false;
  (dynamic_cast<typename Traits::Class&>(object).*Method)(std::move(converted));
  return true;
}

// A row whose value is handed to `Method` (a one-argument member function).
template <auto Method>
constexpr streaming::PropertyInfo Setter(std::string_view name, std::string_view defaultValue = {}) {
  return streaming::PropertyInfo{name, &CallSetter<Method>, nullptr, nullptr, defaultValue};
}

}  // namespace vexa::report::detail
