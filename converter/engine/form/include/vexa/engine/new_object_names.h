// Names for the objects the conversion adds to a form.
//
// One rule for every added object (bindings, bind sources, labels, a
// StyleBook, notebook pages, images, image-list items, wrappers): its name is
// a valid identifier that no object of the form holds, nor any object of the
// forms it inherits from (form_family.h), compared ignoring case as the
// class library compares names.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "vexa/engine/form_text.h"

namespace vexa::engine {

class NewObjectNames {
 public:
  // The names the form at `form` holds in `lines`, and those of its family.
  NewObjectNames(const rtl::StringList& lines, const FormScan& scan, const std::string& form);

  // `wanted` as an identifier (any other character becomes "_", a leading
  // digit gets "_" in front), with "_2", "_3" ... appended while it is taken;
  // the name returned is taken from then on.
  std::string Take(std::string_view wanted);
  // Takes `name` as it is when it is free; false when it is taken.
  bool Claim(std::string_view name);
  // Counts `name` as taken (a name the caller keeps).
  void Reserve(std::string_view name);
  bool Taken(std::string_view name) const;
  std::size_t size() const { return taken_.size(); }

 private:
  std::set<std::string> taken_;  // upper-cased
};

// The text as an identifier: every character that cannot stand in one
// becomes "_", and "_" goes in front of a leading digit.
std::string IdentifierFrom(std::string_view text);

}  // namespace vexa::engine
