// Properties of live controls to object text, defaults left out.
#include "vexa/reports/stored_properties.h"

namespace vexa::reports {

void StoredWriter::Write(std::string_view name, streaming::Value value, std::string_view defaultLiteral) {
  if (!defaultLiteral.empty() && streaming::SameValue(value, streaming::ValueFromLiteral(defaultLiteral))) return;
  properties.push_back(streaming::Property{std::string(name), std::move(value), 0});
}

void StoredWriter::Bool(std::string_view name, bool value, std::string_view defaultLiteral) {
  Write(name, streaming::IdentifierValue(value ? "True" : "False"), defaultLiteral);
}

void StoredWriter::Int(std::string_view name, int value, std::string_view defaultLiteral) {
  Write(name, streaming::IntegerValue(value), defaultLiteral);
}

void StoredWriter::Float(std::string_view name, double value, std::string_view defaultLiteral) {
  streaming::Value v = streaming::FloatValue(value);
  if (!defaultLiteral.empty()) {
    // Compared as numbers: "0" declares the default of a floating-point property.
    const streaming::Value d = streaming::ValueFromLiteral(defaultLiteral);
    if (d.kind == streaming::ValueKind::Integer ? value == static_cast<double>(d.integer) : value == d.number) return;
  }
  properties.push_back(streaming::Property{std::string(name), std::move(v), 0});
}

void StoredWriter::String(std::string_view name, const std::string& value) {
  if (!value.empty()) Write(name, streaming::StringValue(value));
}

void StoredWriter::Ident(std::string_view name, std::string_view value, std::string_view defaultLiteral) {
  Write(name, streaming::IdentifierValue(std::string(value)), defaultLiteral);
}

void StoredWriter::Color(std::string_view name, TColor value, std::string_view defaultLiteral) {
  if (!defaultLiteral.empty()) {
    const std::optional<std::int32_t> d = ColorFromIdentifier(defaultLiteral);
    if (d ? *d == value.value : streaming::ValueFromLiteral(defaultLiteral).integer == value.value) return;
  }
  const std::optional<std::string_view> identifier = ColorToIdentifier(value.value);
  Write(name, identifier ? streaming::IdentifierValue(std::string(*identifier)) : streaming::IntegerValue(value.value));
}

void StoredWriter::Reference(std::string_view name, const std::string& componentName) {
  if (!componentName.empty()) Write(name, streaming::IdentifierValue(componentName));
}

streaming::ObjectNode StoreComponent(const streaming::Component& component) {
  streaming::ObjectNode node;
  node.name = component.Name;
  node.className = std::string(component.ClassName());
  if (const auto* stored = dynamic_cast<const StoredComponent*>(&component)) {
    StoredWriter writer;
    stored->WriteProperties(writer);
    node.properties = std::move(writer.properties);
  }
  for (const auto& child : component.children()) node.children.push_back(StoreComponent(*child));
  return node;
}

}  // namespace vexa::reports
