// The reader: a parsed form becomes a tree of live components.
#include <vector>

#include "vexa/streaming/object_model.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::streaming {
namespace {

class Reader {
 public:
  Reader(const ClassRegistry& registry, const ClassInfo* rootClass)
      : registry_(registry), rootClass_(rootClass), context_(registry.policy(), registry.messages()) {}

  std::unique_ptr<Component> Run(const ObjectNode& root) {
    std::unique_ptr<Component> component = Build(root);
    context_.FixupReferences(*component);
    for (Component* c : order_) c->Loaded();
    return component;
  }

 private:
  std::unique_ptr<Component> Build(const ObjectNode& node) {
    const ClassInfo* cls = order_.empty() && rootClass_ ? rootClass_ : registry_.Find(node.className);
    if (!cls) throw ReadError(node.line, registry_.messages().unknownClass(node.className));
    std::unique_ptr<Persistent> created = CreateObject(*cls);
    auto* raw = dynamic_cast<Component*>(created.get());
    if (!raw) throw ReadError(node.line, "class " + node.className + " is not a component");
    created.release();
    std::unique_ptr<Component> component(raw);
    component->Name = node.name;
    component->line = node.line;
    if (!node.name.empty()) {
      for (const Component* seen : order_)
        if (EqualsNoCase(seen->Name, node.name)) throw ReadError(node.line, "duplicate name " + node.name);
    }
    order_.push_back(component.get());
    for (const Property& p : node.properties) {
      std::string error;
      if (!ApplyProperty(*component, *cls, p.name, p.value, context_, error))
        throw ReadError(p.line, Describe(node) + "." + p.name + ": " + error);
    }
    for (const ObjectNode& child : node.children) component->AddChild(Build(child));
    return component;
  }

  static std::string Describe(const ObjectNode& node) { return node.name.empty() ? node.className : node.name; }

  const ClassRegistry& registry_;
  const ClassInfo* rootClass_;
  LoadContext context_;
  std::vector<Component*> order_;  // reading order, for the duplicate check and Loaded
};

}  // namespace

std::unique_ptr<Component> ReadComponent(const ObjectNode& root, const ClassRegistry& registry,
                                         const ClassInfo* rootClass) {
  return Reader(registry, rootClass).Run(root);
}

std::unique_ptr<Component> ReadComponentFromText(std::string_view text, const ClassRegistry& registry,
                                                 const ClassInfo* rootClass) {
  ParseResult parsed = ParseObjectText(text);
  if (!parsed.ok()) throw ReadError(parsed.error->line, parsed.error->message);
  return ReadComponent(parsed.root, registry, rootClass);
}

}  // namespace vexa::streaming
