// Classes, their property tables and defaults, the class registry and the
// setting of one (possibly dotted) property.
#include "vexa/streaming/object_model.h"

#include <stdexcept>

#include "lexical.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::streaming {

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->parent)
    if (c == &other) return true;
  return false;
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view propertyName) const {
  for (const ClassInfo* c = this; c; c = c->parent)
    for (const PropertyInfo& p : c->properties)
      if (EqualsNoCase(p.name, propertyName)) return &p;
  return nullptr;
}

std::string_view Component::ClassName() const { return classInfo_ ? classInfo_->name : std::string_view(); }

Component& Component::AddChild(std::unique_ptr<Component> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

Component* Component::FindComponent(std::string_view componentName) {
  if (EqualsNoCase(Name, componentName)) return this;
  for (const auto& child : children_)
    if (Component* found = child->FindComponent(componentName)) return found;
  return nullptr;
}

namespace {

void ApplyDefaults(Persistent& object, const ClassInfo& cls) {
  if (cls.parent) ApplyDefaults(object, *cls.parent);
  LoadContext context(UnknownProperties::Reject);
  for (const PropertyInfo& p : cls.properties) {
    if (p.nested) {
      ApplyDefaults(p.nested(object), *p.nestedClass);
    } else if (!p.defaultValue.empty()) {
      std::string error;
      if (!p.set(object, ValueFromLiteral(p.defaultValue), context, error))
        throw std::logic_error(std::string(cls.name) + "." + std::string(p.name) + " default: " + error);
    }
  }
}

}  // namespace

std::unique_ptr<Persistent> CreateObject(const ClassInfo& cls) {
  if (!cls.create) throw std::logic_error("class " + std::string(cls.name) + " cannot be created");
  std::unique_ptr<Persistent> object = cls.create();
  if (auto* component = dynamic_cast<Component*>(object.get())) component->classInfo_ = &cls;
  ApplyDefaults(*object, cls);
  return object;
}

namespace {
std::string ClassNotRegistered(std::string_view className) {
  return "class " + std::string(className) + " is not registered";
}
std::string NoSuchProperty(std::string_view) { return "no such property"; }
}  // namespace

const ReadMessages& DefaultReadMessages() {
  static constexpr ReadMessages kMessages{&ClassNotRegistered, &NoSuchProperty};
  return kMessages;
}

void ClassRegistry::Register(const ClassInfo& cls) {
  if (!Find(cls.name)) classes_.push_back(&cls);
}

void ClassRegistry::Unregister(std::string_view className) {
  std::erase_if(classes_, [&](const ClassInfo* c) { return EqualsNoCase(c->name, className); });
}

const ClassInfo* ClassRegistry::Find(std::string_view className) const {
  for (const ClassInfo* c : classes_)
    if (EqualsNoCase(c->name, className)) return c;
  return nullptr;
}

void LoadContext::FixupReferences(Component& root) {
  for (RefBase* ref : fixups_) {
    // Names of other forms ("DataModule1.Table1") stay unresolved.
    if (Component* target = root.FindComponent(ref->name)) ref->Bind(target);
  }
  fixups_.clear();
}

ReadError::ReadError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

bool ApplyProperty(Persistent& object, const ClassInfo& cls, std::string_view name, const Value& value,
                   LoadContext& context, std::string& error) {
  const PropertyInfo* p = cls.FindProperty(name);
  std::string_view rest;
  if (!p) {
    const std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
      p = cls.FindProperty(name.substr(0, dot));
      rest = name.substr(dot + 1);
    }
  }
  if (p && p->nested && !rest.empty()) {
    Persistent& inner = p->nested(object);
    // An unknown property of a nested object is kept with the outer object,
    // under its full name.
    if (context.policy() == UnknownProperties::Keep && !p->nestedClass->FindProperty(rest) &&
        rest.find('.') == std::string_view::npos) {
      object.extraProperties.push_back(Property{std::string(name), value, value.line});
      return true;
    }
    return ApplyProperty(inner, *p->nestedClass, rest, value, context, error);
  }
  if (p && p->set && rest.empty()) return p->set(object, value, context, error);
  if (context.policy() == UnknownProperties::Reject) {
    error = context.messages().unknownProperty(name);
    return false;
  }
  object.extraProperties.push_back(Property{std::string(name), value, value.line});
  return true;
}

Value ValueFromLiteral(std::string_view literal) {
  if (literal.size() >= 2 && literal.front() == '\'' && literal.back() == '\'') {
    std::string text;
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
      text += literal[i];
      if (literal[i] == '\'' && i + 2 < literal.size() && literal[i + 1] == '\'') ++i;
    }
    return StringValue(std::move(text));
  }
  if (literal.front() == '[') {
    std::vector<std::string> elements;
    std::string current;
    for (char c : literal.substr(1, literal.size() - 2)) {
      if (c == ',') {
        elements.push_back(current);
        current.clear();
      } else if (c != ' ') {
        current += c;
      }
    }
    if (!current.empty()) elements.push_back(current);
    return SetValue(std::move(elements));
  }
  // Numbers by the reader's own rule, type letters included ("1.5s").
  std::string_view body = literal;
  if (body.front() == '+') body.remove_prefix(1);
  const std::size_t sign = !body.empty() && body.front() == '-' ? 1 : 0;
  if (const auto number = ScanDecimalNumber(body, sign); number && number->end == body.size()) {
    const std::string digits(body.substr(0, number->digits));
    if (!number->isFloat) return IntegerValue(std::stoll(digits));
    Value v = FloatValue(std::stod(digits));
    if (number->typeLetter) v.text = std::string(body);
    return v;
  }
  return IdentifierValue(std::string(literal));
}

}  // namespace vexa::streaming
