// Inherited forms merged with their ancestor forms: the parent class from the
// unit, the ancestor's form file, and the merge of the two object trees.
#include "vexa/report/report_ancestry.h"

#include <algorithm>
#include <map>
#include <set>

#include "vexa/engine/form_family.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/streamed_form.h"

namespace vexa::report {
namespace {

using streaming::ObjectKeyword;
using streaming::ObjectNode;

// Deepest chain of ancestors followed; a longer one is a loop.
constexpr int kMaxAncestors = 16;

std::string Upper(std::string_view name) { return rtl::UpperAscii(name); }

class Merger {
 public:
  Merger(const ObjectNode& ancestor, const ObjectNode& descendant) {
    CollectNames(ancestor, true);
    CollectInherited(descendant, true);
    root_ = &descendant;
  }

  ObjectNode Build(const ObjectNode& ancestor, bool isRoot) {
    ObjectNode node = ancestor;
    node.keyword = ObjectKeyword::Object;
    node.children.clear();
    const ObjectNode* derived = isRoot ? root_ : Inherited(ancestor.name);
    if (derived) {
      node.name = derived->name;
      node.className = derived->className;
      for (const streaming::Property& p : derived->properties) {
        auto same = std::find_if(node.properties.begin(), node.properties.end(),
                                 [&](const streaming::Property& q) { return rtl::EqualsIgnoreCase(q.name, p.name); });
        if (same != node.properties.end())
          *same = p;
        else
          node.properties.push_back(p);
      }
    }
    for (const ObjectNode& child : ancestor.children) node.children.push_back(Build(child, false));
    if (derived) AddNew(*derived, node);
    return node;
  }

 private:
  void CollectNames(const ObjectNode& node, bool isRoot) {
    if (!isRoot && !node.name.empty()) ancestorNames_.insert(Upper(node.name));
    for (const ObjectNode& child : node.children) CollectNames(child, false);
  }
  void CollectInherited(const ObjectNode& node, bool isRoot) {
    if (!isRoot && node.keyword != ObjectKeyword::Object && !node.name.empty())
      inherited_.emplace(Upper(node.name), &node);
    for (const ObjectNode& child : node.children) CollectInherited(child, false);
  }
  // The descendant's object merged into the ancestor's of that name.
  const ObjectNode* Inherited(const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto it = inherited_.find(Upper(name));
    return it == inherited_.end() ? nullptr : it->second;
  }
  bool InAncestor(const ObjectNode& node) const {
    return node.keyword != ObjectKeyword::Object && !node.name.empty() && ancestorNames_.contains(Upper(node.name));
  }
  // The descendant's objects that the ancestor lacks, under `to`. An
  // inherited object keeps the place the ancestor gives it.
  void AddNew(const ObjectNode& derived, ObjectNode& to) {
    for (const ObjectNode& child : derived.children) {
      if (InAncestor(child)) continue;
      ObjectNode added = child;
      added.keyword = ObjectKeyword::Object;
      added.children.clear();
      AddNew(child, added);
      to.children.push_back(std::move(added));
    }
  }

  const ObjectNode* root_ = nullptr;
  std::set<std::string> ancestorNames_;
  std::map<std::string, const ObjectNode*> inherited_;
};

MergedForm Merge(const std::string& form, const ObjectNode& tree, const std::string& projectFolder, int depth) {
  if (tree.keyword != ObjectKeyword::Inherited) return {tree, {}};
  const std::string name = rtl::ExtractFileName(form);
  const std::string loop = "the ancestors of " + name + " form a loop";
  if (depth >= kMaxAncestors) return {std::nullopt, loop};
  std::string unit;
  const std::optional<std::string> parent = engine::DeclaredParentClass(form, tree.className, &unit);
  if (parent && rtl::EqualsIgnoreCase(*parent, tree.className)) return {std::nullopt, loop};
  if (!parent) {
    if (!rtl::FileExists(unit))
      return {std::nullopt, "an inherited form whose unit " + unit + ", which names its ancestor, is missing"};
    return {std::nullopt, "an inherited form whose unit " + unit + " does not declare the class " + tree.className};
  }
  const std::optional<std::string> ancestorForm = engine::FormOfClass(projectFolder, *parent, unit, form);
  if (!ancestorForm)
    return {std::nullopt, "an inherited form whose ancestor, the form of " + *parent +
                              ", is not in the project folder " + projectFolder};
  const std::optional<ObjectNode> ancestorTree = ReadFormTree(*ancestorForm);
  if (!ancestorTree)
    return {std::nullopt, "an inherited form whose ancestor form " + *ancestorForm + " cannot be read"};
  MergedForm ancestor = Merge(*ancestorForm, *ancestorTree, projectFolder, depth + 1);
  if (!ancestor.tree) return ancestor;
  return {MergeInherited(*ancestor.tree, tree), {}};
}

}  // namespace

std::optional<ObjectNode> ReadFormTree(const std::string& form) {
  const std::optional<std::string> bytes = rtl::ReadFileBytes(form);
  if (!bytes) return std::nullopt;
  if (streaming::IsStreamedForm(*bytes)) {
    streaming::StreamedFormResult streamed = streaming::ReadStreamedForm(*bytes);
    if (!streamed.ok()) return std::nullopt;
    return std::move(streamed.root);
  }
  streaming::ParseResult parsed = streaming::ParseObjectText(*bytes);
  if (!parsed.ok()) return std::nullopt;
  return std::move(parsed.root);
}

ObjectNode MergeInherited(const ObjectNode& ancestor, const ObjectNode& descendant) {
  return Merger(ancestor, descendant).Build(ancestor, true);
}

MergedForm MergeWithAncestors(const std::string& form, const ObjectNode& tree, const std::string& projectFolder) {
  return Merge(form, tree, rtl::IncludeTrailingSeparator(projectFolder), 0);
}

}  // namespace vexa::report
