// A store of registry keys with string values, standing in for the current
// user's registry. Key paths are "\"-separated ("Software\Embarcadero\BDS");
// key paths and value names are found ignoring case, as the registry does. A
// key exists when it was created or when one of its sub-keys exists.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vexa::registry {

// A key path or value name the store cannot hold, a write to a key that was
// not opened, or a store that cannot be read or written. The text names the
// store's file (when it has one) and the cause.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;

  // True when the key exists; with `create` a missing key is made (its
  // missing parents with it) and the answer is true.
  virtual bool OpenKey(std::string_view keyPath, bool create) = 0;
  // The value of the key; nullopt when the key or the value does not exist.
  virtual std::optional<std::string> ReadString(std::string_view keyPath, std::string_view name) const = 0;
  // Sets a value of a key that exists (open it first).
  virtual void WriteString(std::string_view keyPath, std::string_view name, std::string_view value) = 0;
};

// Checks a key path: not empty, no empty part (no leading, trailing or double
// "\"), no line break, no "]" and no blank at either end. Throws RegistryError naming the path.
void CheckKeyPath(std::string_view keyPath);
// Checks a value name: not empty, no line break, "=" or "]", not starting
// with ";" or "[", no blank at either end. Throws RegistryError naming the value.
void CheckValueName(std::string_view name);
// Checks a value: no line break. Throws RegistryError.
void CheckValue(std::string_view name, std::string_view value);

}  // namespace vexa::registry
