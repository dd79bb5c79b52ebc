// The names and values every registry store accepts.
#include "vexa/registry/registry_store.h"

namespace vexa::registry {

namespace {

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The INI file trims names, so blanks at either end would not come back.
bool HasOuterBlank(std::string_view s) {
  return !s.empty() && (static_cast<unsigned char>(s.front()) <= 32 || static_cast<unsigned char>(s.back()) <= 32);
}

}  // namespace

void CheckKeyPath(std::string_view keyPath) {
  const char* cause = nullptr;
  if (keyPath.empty())
    cause = "is empty";
  else if (keyPath.front() == '\\' || keyPath.back() == '\\' || keyPath.find("\\\\") != std::string_view::npos)
    cause = "has an empty part";
  else if (HasLineBreak(keyPath))
    cause = "holds a line break";
  else if (keyPath.find(']') != std::string_view::npos)
    cause = "holds \"]\"";
  else if (HasOuterBlank(keyPath))
    cause = "has blanks at an end";
  if (cause) throw RegistryError("registry key path \"" + std::string(keyPath) + "\" " + cause);
}

void CheckValueName(std::string_view name) {
  const char* cause = nullptr;
  if (name.empty())
    cause = "is empty";
  else if (HasLineBreak(name))
    cause = "holds a line break";
  else if (name.find_first_of("=]") != std::string_view::npos)
    cause = "holds \"=\" or \"]\"";
  else if (name.front() == ';' || name.front() == '[')
    cause = "starts with \";\" or \"[\"";
  else if (HasOuterBlank(name))
    cause = "has blanks at an end";
  if (cause) throw RegistryError("registry value name \"" + std::string(name) + "\" " + cause);
}

void CheckValue(std::string_view name, std::string_view value) {
  if (HasLineBreak(value)) throw RegistryError("registry value \"" + std::string(name) + "\" holds a line break");
}

}  // namespace vexa::registry
