// Inherited forms merged with their ancestor forms: the parent class from the
// unit, the ancestor's form file, and the merge of the two object trees.
#include "vexa/report/report_ancestry.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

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

bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The last part of "Unit.TClass" or "ns::TClass".
std::string LastPart(const std::string& name) {
  const std::size_t at = name.find_last_of(".:");
  return at == std::string::npos ? name : name.substr(at + 1);
}

// The class of a form's root object from its first line ("object A: TA",
// "inherited A: TA [0]").
std::string RootClassOfText(std::string_view text) {
  const std::string line = rtl::Trim(text.substr(0, text.find_first_of("\r\n")));
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return {};
  const std::string rest = rtl::Trim(std::string_view(line).substr(colon + 1));
  return rest.substr(0, rest.find_first_of(" ["));
}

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
  if (depth >= kMaxAncestors) return {std::nullopt, "the ancestors of " + name + " form a loop"};
  std::string unit;
  const std::optional<std::string> parent = DeclaredParentClass(form, tree.className, &unit);
  if (!parent) {
    if (!rtl::FileExists(unit))
      return {std::nullopt, "an inherited form whose unit " + unit + ", which names its ancestor, is missing"};
    return {std::nullopt, "an inherited form whose unit " + unit + " does not declare the class " + tree.className};
  }
  const std::optional<std::string> ancestorForm = FormOfClass(projectFolder, *parent);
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

std::optional<std::string> DeclaredParentClass(const std::string& form, std::string_view className, std::string* unit) {
  const std::string pas = rtl::ChangeFileExt(form, ".pas"), header = rtl::ChangeFileExt(form, ".h");
  std::optional<std::string> found = rtl::FindFileIgnoreCase(pas);
  // C++Builder declares the form's class in the header.
  const bool cpp = !found && rtl::FindFileIgnoreCase(header);
  if (cpp) found = rtl::FindFileIgnoreCase(header);
  if (unit) *unit = found.value_or(pas);
  if (!found || !IsIdentifier(className)) return std::nullopt;
  const std::optional<std::string> text = rtl::ReadFileBytes(*found);
  if (!text) return std::nullopt;
  const std::string cls(className);
  const std::regex declaration(
      cpp ? "\\bclass\\s+(?:PACKAGE\\s+)?" + cls + "\\s*:\\s*public\\s+([A-Za-z_][A-Za-z0-9_:]*)"
          : "\\b" + cls + "\\s*=\\s*class\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_.]*)",
      std::regex::icase);
  std::smatch match;
  if (!std::regex_search(*text, match, declaration)) return std::nullopt;
  return LastPart(match[1]);
}

std::optional<std::string> FormOfClass(const std::string& folder, std::string_view className) {
  for (const std::string& file : rtl::ListFiles(folder, "*.*")) {
    const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(file));
    if (ext != ".DFM" && ext != ".XFM" && ext != ".FMX") continue;
    const std::optional<std::string> bytes = rtl::ReadFileBytes(file);
    if (!bytes) continue;
    std::string rootClass;
    if (streaming::IsStreamedForm(*bytes)) {
      const streaming::StreamedFormResult streamed = streaming::ReadStreamedForm(*bytes);
      if (streamed.ok()) rootClass = streamed.root.className;
    } else {
      std::string_view text = *bytes;
      if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
      rootClass = RootClassOfText(text);
    }
    if (rtl::EqualsIgnoreCase(rootClass, className)) return file;
  }
  return std::nullopt;
}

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
