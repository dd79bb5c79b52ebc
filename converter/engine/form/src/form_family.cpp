// The ancestors of inherited forms: the parent class's form found in the project folder, read converted when it is.
#include "vexa/engine/form_family.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "vexa/engine/delphi_unit.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/unit_classes.h"
#include "vexa/engine/unit_code.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/streaming/streamed_form.h"

namespace vexa::engine {

using rtl::StringList;
using rtl::Trim;

namespace {

// Deepest chain of ancestors followed; a cycle of forms stops earlier.
constexpr int kMaxAncestors = 32;
// Enough of a text form to hold its first line.
constexpr std::size_t kHeadBytes = 4096;

struct RootHeader {
  bool inherited = false;
  std::string className;
};

// The class on an object line: "object A: TA [1]" and "object TA" give TA.
std::string ClassOnObjectLine(std::string_view line) {
  std::string rest = Trim(line);
  const std::size_t colon = rest.find(':');
  if (colon != std::string::npos) {
    rest = Trim(std::string_view(rest).substr(colon + 1));
  } else {
    const std::size_t blank = rest.find(' ');
    rest = blank == std::string::npos ? std::string() : Trim(std::string_view(rest).substr(blank + 1));
  }
  std::size_t end = 0;
  while (end < rest.size() && (IsIdentifierChar(rest[end]) || rest[end] == '.')) ++end;
  return rest.substr(0, end);
}

std::optional<RootHeader> RootOfLines(const StringList& lines) {
  for (std::string line : lines) {
    if (rtl::StartsWith(line, "\xEF\xBB\xBF")) line.erase(0, 3);
    if (Trim(line).empty()) continue;
    if (!IsObjectLineText(line)) return std::nullopt;
    return RootHeader{IsInheritedLineText(line), ClassOnObjectLine(line)};
  }
  return std::nullopt;
}

// The root object of a form file of the project; a streamed form is read
// whole, a text form only as far as its first line.
std::optional<RootHeader> RootOfFormFile(const std::string& path) {
  // Only a regular file is read: a pipe would never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(kHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (!streaming::IsStreamedForm(head)) {
    StringList lines = rtl::SplitLines(head);
    // The last piece may be a line cut short.
    if (head.size() == kHeadBytes && !lines.empty()) lines.pop_back();
    return RootOfLines(lines);
  }
  const auto bytes = rtl::ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  const streaming::StreamedFormResult streamed = streaming::ReadStreamedForm(*bytes);
  if (!streamed.ok()) return std::nullopt;
  return RootHeader{streamed.root.keyword == streaming::ObjectKeyword::Inherited, streamed.root.className};
}

// The forms of a folder by the class of their root object (upper-cased),
// each class's forms in the folder's order (.dfm, then .xfm, then .fmx).
using FormsByClass = std::map<std::string, std::vector<std::string>>;

FormsByClass IndexFormsByClass(const std::string& folder) {
  FormsByClass index;
  for (const char* mask : {"*.dfm", "*.xfm", "*.fmx"})
    for (std::string& form : rtl::ListFiles(folder, mask))
      if (const auto root = RootOfFormFile(form); root && !root->className.empty())
        index[rtl::UpperAscii(root->className)].push_back(std::move(form));
  return index;
}

// The folder's index, made once while a folder cache lives (a pass takes
// its project folder as it found it): every inherited form of a project
// looks through the same forms for its parent's, and a project may hold
// hundreds of them. Without a folder cache, made afresh.
std::shared_ptr<const FormsByClass> FormsByClassOf(const std::string& folder) {
  const std::uint64_t generation = rtl::FolderCacheGeneration();
  if (generation == 0) return std::make_shared<const FormsByClass>(IndexFormsByClass(folder));
  static std::mutex mutex;
  static std::uint64_t indexedIn = 0;
  static std::map<std::string, std::shared_ptr<const FormsByClass>> byFolder;
  const std::string key = rtl::IncludeTrailingSeparator(folder);
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (indexedIn != generation) {
      byFolder.clear();
      indexedIn = generation;
    }
    if (const auto it = byFolder.find(key); it != byFolder.end()) return it->second;
  }
  auto index = std::make_shared<const FormsByClass>(IndexFormsByClass(folder));
  const std::lock_guard<std::mutex> lock(mutex);
  if (indexedIn == generation) byFolder[key] = index;
  return index;
}

// The form's text lines; a streamed form as the text it stands for.
std::optional<StringList> FormLinesOf(const std::string& path) {
  const auto bytes = rtl::ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  if (!streaming::IsStreamedForm(*bytes)) return rtl::SplitLines(*bytes);
  const streaming::StreamedFormText text = streaming::StreamedFormToText(*bytes);
  if (!text.ok()) return std::nullopt;
  return rtl::SplitLines(text.text);
}

// The parent of `className` as its declaration in the unit's code names it:
// "TForm2 = class(TForm1)" in a Delphi unit, "class TForm2 : public TForm1"
// in a C++ header. An old declaration kept in a comment is none.
std::string ParentClassOf(const StringList& lines, bool delphi, std::string_view className) {
  if (delphi) {
    // The header read as tokens, wherever its line breaks fall.
    const DelphiUnitText text(lines);
    const pascal::ClassHeader* header = className.empty()
                                            ? (text.classes().empty() ? nullptr : &text.classes().front())
                                            : text.FindClass(className);
    // "Base.TfrmBase": the class without its unit.
    if (header == nullptr || header->parents.empty()) return {};
    return std::string(text.tokens().Text(header->parents.front().last));
  }
  UnitCodeLines code;
  for (const std::string& unitLine : lines) {
    const std::string line = code.Next(unitLine);
    if (IsCppClassHeader(line, className)) {
      // The first base after the single colon, its access word and any
      // namespace left out.
      std::size_t colon = line.find(':');
      while (colon != std::string::npos && colon + 1 < line.size() && line[colon + 1] == ':')
        colon = line.find(':', colon + 2);
      if (colon == std::string::npos) return {};
      std::string base = Trim(std::string_view(line).substr(colon + 1));
      for (std::string_view word : {"public ", "protected ", "private ", "virtual "})
        if (rtl::StartsWithIgnoreCase(base, word)) base = Trim(std::string_view(base).substr(word.size()));
      std::size_t end = 0;
      while (end < base.size() && (IsIdentifierChar(base[end]) || base[end] == ':')) ++end;
      base.resize(end);
      const std::size_t scope = base.rfind("::");
      return scope == std::string::npos ? base : base.substr(scope + 2);
    }
  }
  return {};
}

// The words of a unit, upper-cased: each run of identifier characters, and
// each run that dots join ("Forms.Base", "Base.h").
std::set<std::string> WordsOf(const StringList& lines) {
  std::set<std::string> words;
  for (const std::string& line : lines) {
    const std::string upper = rtl::UpperAscii(line);
    for (std::size_t i = 0; i < upper.size();) {
      if (!IsIdentifierChar(upper[i])) {
        ++i;
        continue;
      }
      std::size_t end = i, part = i;
      while (end < upper.size() && (IsIdentifierChar(upper[end]) || upper[end] == '.')) {
        if (upper[end] == '.') {
          words.insert(upper.substr(part, end - part));
          part = end + 1;
        }
        ++end;
      }
      words.insert(upper.substr(part, end - part));
      words.insert(upper.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

FormFamilyScope* g_scope = nullptr;

}  // namespace

std::optional<std::string> DeclaredParentClass(const std::string& form, std::string_view className,
                                               std::string* unit) {
  // A C++ header wins over a Delphi unit of the same name, as for the unit's language.
  auto found = rtl::FindFileIgnoreCase(rtl::ChangeFileExt(form, ".h"));
  if (!found) found = rtl::FindFileIgnoreCase(rtl::ChangeFileExt(form, ".pas"));
  if (unit) *unit = found.value_or(rtl::ChangeFileExt(form, ".pas"));
  if (!found) return std::nullopt;
  const auto lines = rtl::ReadLines(*found);
  if (!lines) return std::nullopt;
  const std::string parent =
      ParentClassOf(*lines, rtl::EqualsIgnoreCase(rtl::ExtractFileExt(*found), ".pas"), className);
  if (parent.empty()) return std::nullopt;
  return parent;
}

std::optional<std::string> FormOfClass(const std::string& folder, std::string_view className,
                                       const std::string& unit, const std::string& except) {
  const auto index = FormsByClassOf(folder);
  const auto it = index->find(rtl::UpperAscii(className));
  if (it == index->end()) return std::nullopt;
  // The forms of the units `unit` names (its uses clause, its includes) come
  // first: one of them is the parent's, as a rule.
  std::set<std::string> words;
  if (!unit.empty() && it->second.size() > 1)
    if (const auto lines = rtl::ReadLines(unit)) words = WordsOf(*lines);
  const std::string exceptName = rtl::ExtractFileName(except);
  std::optional<std::string> first;
  for (const std::string& candidate : it->second) {
    const std::string name = rtl::ExtractFileName(candidate);
    // Only a file of the same name can be `except`: the path is made
    // canonical for those alone.
    if (!except.empty() && rtl::EqualsIgnoreCase(name, exceptName) && rtl::SamePath(candidate, except)) continue;
    if (words.count(rtl::UpperAscii(rtl::ChangeFileExt(name, "")))) return candidate;
    if (!first) first = candidate;
  }
  return first;
}

std::optional<std::string> ParentFormFile(const std::string& form) {
  const auto root = RootOfFormFile(form);
  if (!root || !root->inherited || root->className.empty()) return std::nullopt;
  std::string unit;
  const auto parent = DeclaredParentClass(form, root->className, &unit);
  if (!parent || rtl::EqualsIgnoreCase(*parent, root->className)) return std::nullopt;
  return FormOfClass(rtl::ExtractFilePath(form), *parent, unit, form);
}

FormFamily ResolveFormFamily(const std::string& sourceForm, const std::string& destinationFolder) {
  FormFamily family;
  std::set<std::string> visited = {rtl::CanonicalPath(sourceForm)};
  std::string current = sourceForm;
  for (int depth = 0; depth < kMaxAncestors; ++depth) {
    const auto parent = ParentFormFile(current);
    if (!parent || !visited.insert(rtl::CanonicalPath(*parent)).second) break;
    const auto parentRoot = RootOfFormFile(*parent);
    AncestorForm ancestor;
    // The converted copy, when the pass has written it: its added objects
    // are part of what the form inherits.
    const std::string name = rtl::ExtractFileName(*parent);
    for (const std::string& ext : {std::string(".fmx"), rtl::ExtractFileExt(name)}) {
      const auto copy = rtl::FindFileIgnoreCase(rtl::IncludeTrailingSeparator(destinationFolder) +
                                                rtl::ChangeFileExt(name, ext));
      if (!copy) continue;
      auto lines = rtl::ReadLines(*copy);
      const auto root = lines ? RootOfLines(*lines) : std::nullopt;
      if (root && parentRoot && rtl::EqualsIgnoreCase(root->className, parentRoot->className)) {
        ancestor = {*copy, std::move(*lines)};
        break;
      }
    }
    if (ancestor.path.empty()) {
      auto lines = FormLinesOf(*parent);
      if (!lines) break;
      ancestor = {*parent, std::move(*lines)};
    }
    const FormScan scan(ancestor.lines);
    for (const std::string& object : ObjectNamesOf(ancestor.lines, scan)) family.names.insert(rtl::UpperAscii(object));
    family.ancestors.push_back(std::move(ancestor));
    current = *parent;
  }
  return family;
}

std::vector<std::string> ParentFormsFirst(std::vector<std::string> forms) {
  std::vector<std::string> ordered;
  ordered.reserve(forms.size());
  std::set<std::string> placed;
  // Each form of the list by its canonical path, made once.
  std::map<std::string, const std::string*> byPath;
  for (const std::string& form : forms) byPath.emplace(rtl::CanonicalPath(form), &form);
  // Places a form after its parent's form when that is one of the list.
  auto place = [&](auto& self, const std::string& form, int depth) -> void {
    if (placed.count(form)) return;
    placed.insert(form);
    if (depth < kMaxAncestors)
      if (const auto parent = ParentFormFile(form))
        if (const auto it = byPath.find(rtl::CanonicalPath(*parent)); it != byPath.end())
          self(self, *it->second, depth + 1);
    ordered.push_back(form);
  };
  for (const std::string& form : forms) place(place, form, 0);
  return ordered;
}

FormFamilyScope::FormFamilyScope(std::string form, std::shared_ptr<const FormFamily> family)
    : form_(std::move(form)), family_(std::move(family)), previous_(g_scope) {
  g_scope = this;
}

FormFamilyScope::~FormFamilyScope() { g_scope = previous_; }

const FormFamily* FamilyOf(const std::string& form) {
  for (const FormFamilyScope* s = g_scope; s; s = s->previous_)
    if (s->form_ == form) return s->family_.get();
  return nullptr;
}

}  // namespace vexa::engine
