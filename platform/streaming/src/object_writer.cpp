// The writer: live objects back to an object tree, declared defaults left out.
#include <vector>

#include "vexa/streaming/object_model.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::streaming {
namespace {

bool IsNumber(const Value& v) { return v.kind == ValueKind::Integer || v.kind == ValueKind::Float; }

bool SameMembers(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (const std::string& x : a) {
    bool found = false;
    for (const std::string& y : b) found = found || EqualsNoCase(x, y);
    if (!found) return false;
  }
  return true;
}

void WriteInto(const Persistent& object, const ClassInfo& cls, const std::string& prefix, std::vector<Property>& out) {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = &cls; c; c = c->parent) chain.insert(chain.begin(), c);
  std::vector<std::string_view> written;
  for (const ClassInfo* c : chain) {
    for (const PropertyInfo& declared : c->properties) {
      bool seen = false;
      for (std::string_view name : written) seen = seen || EqualsNoCase(name, declared.name);
      if (seen) continue;
      written.push_back(declared.name);
      const PropertyInfo& p = *cls.FindProperty(declared.name);
      const std::string name = prefix + std::string(p.name);
      if (p.nested) {
        // Getting a nested object changes nothing; the getter is shared with reading.
        WriteInto(p.nested(const_cast<Persistent&>(object)), *p.nestedClass, name + ".", out);
        continue;
      }
      Value value;
      if (!p.get || !p.get(object, value)) continue;
      if (!p.defaultValue.empty() && EqualsDefault(value, p.defaultValue)) continue;
      out.push_back(Property{name, std::move(value), 0});
    }
  }
}

}  // namespace

bool EqualsDefault(const Value& value, std::string_view literal) {
  const Value d = ValueFromLiteral(literal);
  if (IsNumber(value) && IsNumber(d)) return value.number == d.number;
  if (value.kind != d.kind) return false;
  switch (value.kind) {
    case ValueKind::Identifier:
      return EqualsNoCase(value.text, d.text);
    case ValueKind::Set:
      return SameMembers(value.elements, d.elements);
    case ValueKind::String:
      return value.text == d.text;
    default:
      return SameValue(value, d);
  }
}

std::vector<Property> WriteProperties(const Persistent& object, const ClassInfo& cls) {
  std::vector<Property> out;
  WriteInto(object, cls, {}, out);
  return out;
}

ObjectNode WriteComponent(const Component& root, std::string_view rootClassName) {
  ObjectNode node;
  node.name = root.Name;
  node.className = rootClassName.empty() ? std::string(root.ClassName()) : std::string(rootClassName);
  if (const ClassInfo* cls = root.classInfo()) node.properties = WriteProperties(root, *cls);
  for (const auto& child : root.children()) node.children.push_back(WriteComponent(*child));
  return node;
}

}  // namespace vexa::streaming
