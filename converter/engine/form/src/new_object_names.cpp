// Names of added objects: free in the form and in every form it inherits from.
#include "vexa/engine/new_object_names.h"

#include "vexa/engine/form_family.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {

std::string IdentifierFrom(std::string_view text) {
  std::string r;
  r.reserve(text.size() + 1);
  for (char c : text) r += IsIdentifierChar(c) ? c : '_';
  if (r.empty() || (r[0] >= '0' && r[0] <= '9')) r.insert(r.begin(), '_');
  return r;
}

NewObjectNames::NewObjectNames(const rtl::StringList& lines, const FormScan& scan, const std::string& form) {
  for (const auto& name : ObjectNamesOf(lines, scan)) taken_.insert(rtl::UpperAscii(name));
  if (const FormFamily* family = FamilyOf(form)) taken_.insert(family->names.begin(), family->names.end());
}

std::string NewObjectNames::Take(std::string_view wanted) {
  const std::string base = IdentifierFrom(wanted);
  std::string name = base;
  for (int n = 2; Taken(name); ++n) name = base + "_" + std::to_string(n);
  Reserve(name);
  return name;
}

bool NewObjectNames::Claim(std::string_view name) {
  if (Taken(name)) return false;
  Reserve(name);
  return true;
}

void NewObjectNames::Reserve(std::string_view name) { taken_.insert(rtl::UpperAscii(name)); }

bool NewObjectNames::Taken(std::string_view name) const { return taken_.count(rtl::UpperAscii(name)) != 0; }

}  // namespace vexa::engine
