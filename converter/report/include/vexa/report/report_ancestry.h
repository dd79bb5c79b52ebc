// Inherited forms as the class library loads them: the ancestor form's
// objects and values first, the inherited form's over them by name. The
// ancestor is the form, in the project folder, of the class that the
// inherited form's unit names as its parent (engine::DeclaredParentClass,
// engine::FormOfClass).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vexa/streaming/object_text.h"

namespace vexa::report {

// The object tree of a form file, text or streamed; nullopt when it does not read.
std::optional<streaming::ObjectNode> ReadFormTree(const std::string& form);

// The descendant's objects and values over the ancestor's: a property
// replaces the ancestor's of the same name, an inherited object is merged
// into the ancestor's of that name, a new object is added to its parent.
// Every object of the result is written "object"; the root takes the
// descendant's name and class.
streaming::ObjectNode MergeInherited(const streaming::ObjectNode& ancestor, const streaming::ObjectNode& descendant);

struct MergedForm {
  std::optional<streaming::ObjectNode> tree;
  std::string why;  // when there is no tree: why the form cannot be merged
};
// An inherited form merged with its ancestors, found in `projectFolder`
// (each ancestor may itself be inherited); a form that is not inherited
// comes back as it is.
MergedForm MergeWithAncestors(const std::string& form, const streaming::ObjectNode& tree,
                              const std::string& projectFolder);

}  // namespace vexa::report
