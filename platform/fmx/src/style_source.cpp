// Style texts: read once, copied out by style name.
#include "vexa/fmx/registry.h"
#include "vexa/fmx/styles.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

bool HasStyleName(const st::ObjectNode& node, std::string_view name) {
  const st::Property* p = st::FindProperty(node.properties, "StyleName");
  return p && p->value.kind == st::ValueKind::String && st::EqualsNoCase(p->value.text, name);
}

std::unique_ptr<TControl> ReadStyle(const st::ObjectNode& node) {
  std::unique_ptr<st::Component> object = st::ReadComponent(node, FmxClasses());
  auto* control = dynamic_cast<TControl*>(object.get());
  if (!control) throw st::ReadError(node.line, "a style is a control, not a " + node.className);
  object.release();
  return std::unique_ptr<TControl>(control);
}

}  // namespace

bool StyleSource::Load(std::string_view text, std::string& error) {
  st::ParseResult parsed = st::ParseObjectText(text);
  if (!parsed.ok()) {
    error = "line " + std::to_string(parsed.error->line) + ": " + parsed.error->message;
    return false;
  }
  try {
    ReadStyle(parsed.root);  // every class and property known, once and for all
  } catch (const st::ReadError& e) {
    error = e.what();
    return false;
  }
  root_ = std::move(parsed.root);
  return true;
}

std::unique_ptr<TControl> StyleSource::Find(std::string_view name) const {
  if (!root_) return nullptr;
  if (HasStyleName(*root_, name)) return ReadStyle(*root_);
  for (const st::ObjectNode& child : root_->children)
    if (HasStyleName(child, name)) return ReadStyle(child);
  return nullptr;
}

std::unique_ptr<TControl> LoadStyleFromText(std::string_view text) {
  st::ParseResult parsed = st::ParseObjectText(text);
  if (!parsed.ok()) throw st::ReadError(parsed.error->line, parsed.error->message);
  return ReadStyle(parsed.root);
}

}  // namespace vexa::fmx
