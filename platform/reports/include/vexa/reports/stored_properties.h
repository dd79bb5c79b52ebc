// Writing live report controls back as object text: each class lists its
// published properties with their declared defaults, and a property is
// written only when its value differs from that default (or none is
// declared), as the class library stores a component.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vexa/reports/vcl_types.h"
#include "vexa/streaming/object_model.h"

namespace vexa::reports {

class StoredWriter {
 public:
  // Adds the property unless `defaultLiteral` is given and equals the value.
  void Write(std::string_view name, streaming::Value value, std::string_view defaultLiteral = {});
  void Bool(std::string_view name, bool value, std::string_view defaultLiteral = {});
  void Int(std::string_view name, int value, std::string_view defaultLiteral = {});
  void Float(std::string_view name, double value, std::string_view defaultLiteral = {});
  void String(std::string_view name, const std::string& value);  // default: empty
  void Ident(std::string_view name, std::string_view value, std::string_view defaultLiteral = {});
  void Color(std::string_view name, TColor value, std::string_view defaultLiteral = {});
  void Reference(std::string_view name, const std::string& componentName);  // default: nil

  std::vector<streaming::Property> properties;
};

// A component whose published properties can be written.
class StoredComponent {
 public:
  virtual ~StoredComponent() = default;
  virtual void WriteProperties(StoredWriter& out) const = 0;
};

// The object of a component and its stored children, ready for
// streaming::WriteObjectText.
streaming::ObjectNode StoreComponent(const streaming::Component& component);

}  // namespace vexa::reports
