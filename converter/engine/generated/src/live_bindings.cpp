// LiveBindings objects for the data-aware controls of a form.
#include "vexa/engine/live_bindings.h"

#include <map>
#include <set>

#include "generated_objects.h"
#include "vexa/engine/form_family.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/new_object_names.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

using detail::Layout;
using detail::Quoted;
using rtl::StringList;
using rtl::Trim;

namespace {

constexpr std::string_view kMarker = "[_VEXA_MARKER_BEGIN_POINT_]";

// A data-aware control and the link each layout makes for it.
struct FieldLinkClass {
  std::string_view vcl;
  std::string_view xe2Class;
  std::string_view xe2Control;
  std::string_view xe3Prefix;
  std::string_view xe3Class;
  std::string_view xe3Control;
  std::string_view xe3Last;
  bool indented;  // the link's property lines begin with two blanks
};

// In the order the links are made.
// clang-format off
constexpr FieldLinkClass kFieldLinks[] = {
    {"TDBEdit",     "TBindDBEditLink",  "  EditControl = ", "LinkControlToField",     "TLinkControlToField",     "  Control = ", "  Track = False", true},
    {"TDBText",     "TBindDBEditLink",  "EditControl = ",   "LinkControlToField",     "TLinkControlToField",     "Control = ",   "Track = False",   false},
    {"TDBMemo",     "TBindDBMemoLink",  "MemoControl = ",   "LinkControlToField",     "TLinkControlToField",     "Control = ",   "Track = False",   false},
    {"TDBCheckBox", "TBindDBCheckLink", "CheckControl = ",  "LinkControlToField",     "TLinkControlToField",     "Control = ",   "Track = False",   false},
    {"TDBComboBox", "TBindDBListLink",  "ListControl = ",   "LinkFillControlToField", "TLinkFillControlToField", "Control = ",   "Track = True",    false},
};
// clang-format on

// The text a string value stands for; a value that is no well-formed string
// (or holds characters beyond 8 bits) loses its quotes.
std::string TextOf(std::string_view value) {
  auto text = detail::ParseFormString(value);
  return text && !text->wide ? text->text : StrTran(value, "'", "");
}

// A field name as a link's "FieldName" value: a well-formed string value as
// the form wrote it, anything else quoted.
std::string FieldNameValue(std::string_view value) {
  return detail::ParseFormString(value) ? std::string(value) : Quoted(StrTran(value, "'", ""));
}

// The part of a field name that goes into a link's name.
std::string NameSuffix(std::string_view field) {
  std::string r;
  for (char c : field)
    if (c != ' ' && c != '(' && c != ')') r += c;
  return r;
}

// The state of one call: the form's lines and what is made for them.
class Bindings {
 public:
  Bindings(std::string_view target, StringList lines, const std::string& form)
      : layout_(detail::LayoutOf(target)), lines_(std::move(lines)), scan_(lines_), names_(lines_, scan_, form) {
    if (const FormFamily* family = FamilyOf(form))
      for (const AncestorForm& ancestor : family->ancestors) ReadAncestor(ancestor.lines);
    if (listName_.empty()) {
      listName_ = names_.Take("BindingsList1");
      Declare(listName_, "TBindingsList", true);
    }
  }

  void InsertMarker() {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(detail::RootEndIndex(lines_, scan_)),
                  std::string(kMarker));
    Rescan();
    changed_ = true;
  }

  void DataSources();
  void Grids(bool ipGrid);
  void FieldLinks(const FieldLinkClass& link);
  void LookupLists();
  void Navigators();
  // Adds the bindings list and the scopes to the form; false when nothing
  // was made.
  bool Assemble();

  bool changed() const { return changed_; }
  const StringList& lines() const { return lines_; }
  const StringList& delphiDeclarations() const { return pas_; }
  const StringList& cppDeclarations() const { return h_; }

 private:
  struct Local {
    std::string scope;
    std::string source;  // empty where the layout makes no bind source
  };

  void Rescan() { scan_ = FormScan(lines_); }

  void Declare(const std::string& name, std::string_view cls, bool indented) {
    pas_.push_back((indented ? "    " : "") + name + ": " + std::string(cls) + ";");
    h_.push_back(std::string(cls) + " *" + name + ";");
  }

  // What an ancestor's conversion made: its bindings list, the bind scope
  // and source of each of its data sources, and the controls it linked.
  // Nearer ancestors come first and win.
  void ReadAncestor(const StringList& lines) {
    const FormScan scan(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!scan.IsObject(i)) continue;
      const std::string cls = detail::ClassTokenOf(lines[i]);
      const std::string name = ObjectNameOf(lines[i]);
      if (rtl::EqualsIgnoreCase(cls, "TBindingsList") && listName_.empty() && !name.empty()) {
        listName_ = name;
        inheritedList_ = true;
      }
      const bool scope = rtl::EqualsIgnoreCase(cls, "TBindScopeDB");
      const bool source = rtl::EqualsIgnoreCase(cls, "TBindSourceDB");
      const std::size_t stop = scan.OwnLinesStop(i);
      for (std::size_t j = i + 1; j < stop; ++j) {
        if (!scan.IsProperty(j) || scan.InItem(j)) continue;
        const std::string property = PropertyNameOf(lines[j]);
        const std::string value = PropertyValueOf(lines[j]);
        if ((scope || source) && property == "DataSource" && !name.empty()) {
          Local& local = inheritedSources_[rtl::UpperAscii(value)];
          std::string& slot = scope ? local.scope : local.source;
          if (slot.empty()) slot = name;
        } else if (IsLinkControlProperty(property)) {
          ancestorLinks_.emplace(rtl::UpperAscii(value), AncestorLink{name, cls});
        }
      }
    }
  }
  static bool IsLinkControlProperty(std::string_view property) {
    for (std::string_view p : {"Control", "EditControl", "MemoControl", "CheckControl", "ListControl", "GridControl",
                               "ControlComponent"})
      if (property == p) return true;
    return false;
  }
  // The link an ancestor's conversion made for the inherited control on
  // `objectLine`; nullptr when there is none.
  struct AncestorLink {
    std::string name;
    std::string cls;
  };
  const AncestorLink* LinkOfAncestor(std::size_t objectLine) const {
    if (!IsInheritedLineText(lines_[objectLine])) return nullptr;
    const auto it = ancestorLinks_.find(rtl::UpperAscii(ObjectNameOf(lines_[objectLine])));
    return it == ancestorLinks_.end() ? nullptr : &it->second;
  }
  bool LinkedByAncestor(std::size_t objectLine) const { return LinkOfAncestor(objectLine) != nullptr; }

  const Local* LocalSource(std::string_view ds) const {
    const std::string key = rtl::UpperAscii(ds);
    if (auto it = locals_.find(key); it != locals_.end()) return &it->second;
    auto it = inheritedSources_.find(key);
    return it == inheritedSources_.end() ? nullptr : &it->second;
  }
  // The bind scope of a data source; one on a data module is that module's.
  std::string ScopeRef(std::string_view ds) const {
    if (const Local* l = LocalSource(ds)) return l->scope;
    std::size_t dot = ds.find('.');
    if (dot == std::string_view::npos) return "BindScopeDB_" + std::string(ds);
    return std::string(ds.substr(0, dot)) + ".BindScopeDB_" + Trim(ds.substr(dot + 1));
  }
  std::string SourceRef(std::string_view ds) const {
    const Local* l = LocalSource(ds);
    return l && !l->source.empty() ? l->source : BindSourceName(ds, false);
  }

  // Calls `onObject(objectLine, stop)` for every object line the class-suffix
  // match (exact case) accepts for one of `classes`.
  template <typename OnObject>
  void ForEachObject(std::initializer_list<std::string_view> classes, OnObject onObject) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (!scan_.IsObject(i)) continue;
      for (std::string_view cls : classes)
        if (ClassSuffixMatch(lines_[i], cls, FindCase::Exact)) {
          onObject(i, scan_.OwnLinesStop(i));
          break;
        }
    }
  }
  // The object's own properties (collection items left out) in [from, stop).
  template <typename OnProperty>
  void ForOwnProperties(std::size_t from, std::size_t stop, OnProperty onProperty) {
    for (std::size_t j = from; j < stop; ++j)
      if (scan_.IsProperty(j) && !scan_.InItem(j)) onProperty(j);
  }
  // The object's own lines end at its end line, not at a child or the file's end.
  bool Closed(std::size_t stop) const { return stop < lines_.size() && scan_.IsEnd(stop); }

  Layout layout_;
  StringList lines_;
  FormScan scan_;
  NewObjectNames names_;
  std::string listName_;
  bool inheritedList_ = false;  // the list is an ancestor's
  std::map<std::string, Local> inheritedSources_;  // an ancestor's, by upper-cased data-source name
  std::map<std::string, AncestorLink> ancestorLinks_;  // by upper-cased control name
  StringList links_;
  StringList scopes_;
  StringList pas_;
  StringList h_;
  std::map<std::string, Local> locals_;  // by upper-cased data-source name
  bool changed_ = false;
};

void Bindings::DataSources() {
  ForEachObject({"TDataSource"}, [&](std::size_t i, std::size_t) {
    // A data source an ancestor declares has its scope and source there.
    const std::string ds = ObjectNameOf(lines_[i]);
    if (ds.empty() || LocalSource(ds)) return;
    Local& local = locals_[rtl::UpperAscii(ds)];
    local.scope = names_.Take("BindScopeDB_" + ds);
    scopes_.insert(scopes_.end(),
                   {"object " + local.scope + ": TBindScopeDB", "DataSource = " + ds, "Top = 10", "Left = 30", "end"});
    Declare(local.scope, "TBindScopeDB", true);
    if (layout_ != Layout::XE3) return;
    local.source = names_.Take("BindSourceDB_" + ds);
    scopes_.insert(scopes_.end(), {"object " + local.source + ": TBindSourceDB", "DataSource = " + ds, "Top = 10",
                                   "Left = 70", "end"});
    Declare(local.source, "TBindSourceDB", true);
  });
}

void Bindings::Grids(bool ipGrid) {
  ForEachObject({"TDBGrid", "TMyDBGrid"}, [&](std::size_t i, std::size_t stop) {
    std::string ds;
    ForOwnProperties(i + 1, stop, [&](std::size_t j) {
      if (!PropertyNameEndsWith(lines_[j], "DataSource")) return;
      ds = PropertyValueOf(lines_[j]);
      if (ipGrid) {
        lines_[j] = "    DataSource = " + SourceRef(ds);
        changed_ = true;
      }
    });
    const std::string control = ObjectNameOf(lines_[i]);
    if (!Closed(stop) || ds.empty() || control.empty() || layout_ == Layout::Other || LinkedByAncestor(i)) return;
    if (layout_ == Layout::XE2) {
      const std::string name = names_.Take("DBLinkStringGrid" + control);
      links_.insert(links_.end(),
                    {"object " + name + ": TBindDBGridLink", "Category = 'DB Links'", "DataSource = " + ScopeRef(ds),
                     "GridControl = " + control, "AutoBufferCount = False", "end"});
      Declare(name, "TBindDBGridLink", true);
    } else {
      const std::string name = names_.Take("LinkGridToDataSource" + control + BindSourceName(ds, true));
      links_.insert(links_.end(),
                    {"object " + name + ": TLinkGridToDataSource", "  Category = 'Quick Bindings'",
                     "  DataSource = " + SourceRef(ds), "GridControl = " + control, "AutoBufferCount = False", "end"});
      Declare(name, "TLinkGridToDataSource", true);
    }
  });
}

void Bindings::FieldLinks(const FieldLinkClass& link) {
  if (layout_ == Layout::Other) return;
  ForEachObject({link.vcl}, [&](std::size_t i, std::size_t stop) {
    std::string field, ds;
    ForOwnProperties(i + 1, stop, [&](std::size_t j) {
      if (PropertyNameEndsWith(lines_[j], "DataField"))
        field = PropertyValueOf(lines_[j]);
      else if (PropertyNameEndsWith(lines_[j], "DataSource"))
        ds = PropertyValueOf(lines_[j]);
    });
    const std::string control = ObjectNameOf(lines_[i]);
    const bool xe2 = layout_ == Layout::XE2;
    const std::string indent = link.indented ? "  " : "";
    // An inherited control whose field or data source the form changes:
    // the ancestor's link, inherited, takes the change.
    if (const AncestorLink* inheritedLink = LinkOfAncestor(i)) {
      if (!Closed(stop) || (ds.empty() && field.empty())) return;
      links_.push_back("inherited " + inheritedLink->name + ": " + inheritedLink->cls);
      if (!ds.empty()) links_.push_back(indent + "DataSource = " + (xe2 ? ScopeRef(ds) : SourceRef(ds)));
      if (!field.empty()) links_.push_back(indent + "FieldName = " + FieldNameValue(field));
      links_.emplace_back("end");
      return;
    }
    if (!Closed(stop) || ds.empty() || field.empty() || control.empty()) return;
    const std::string cls(xe2 ? link.xe2Class : link.xe3Class);
    const std::string name =
        names_.Take((xe2 ? std::string("DBLink") : std::string(link.xe3Prefix)) + control + NameSuffix(TextOf(field)));
    links_.push_back("object " + name + ": " + cls);
    links_.push_back(indent + "Category = " + (xe2 ? "'DB Links'" : "'Quick Bindings'"));
    links_.push_back(indent + "DataSource = " + (xe2 ? ScopeRef(ds) : SourceRef(ds)));
    links_.push_back(indent + "FieldName = " + FieldNameValue(field));
    links_.push_back(std::string(xe2 ? link.xe2Control : link.xe3Control) + control);
    if (!xe2) links_.emplace_back(link.xe3Last);
    links_.emplace_back("end");
    Declare(name, cls, true);
  });
}

void Bindings::LookupLists() {
  ForEachObject({"TDBLookupComboBox"}, [&](std::size_t i, std::size_t stop) {
    std::string listField, listSource;
    ForOwnProperties(i + 1, stop, [&](std::size_t j) {
      if (PropertyNameEndsWith(lines_[j], "ListField"))
        listField = TextOf(PropertyValueOf(lines_[j]));
      else if (PropertyNameEndsWith(lines_[j], "ListSource"))
        listSource = PropertyValueOf(lines_[j]);
    });
    const std::string control = ObjectNameOf(lines_[i]);
    if (!Closed(stop) || listSource.empty() || control.empty() || LinkedByAncestor(i)) return;
    const std::vector<std::string> fields = SplitDelimitedNonStrict(listField, ';');
    const std::string name = names_.Take("BindList" + control);
    links_.insert(links_.end(), {"object " + name + ": TBindList", "  Category = 'Lists'",
                                 "  ControlComponent = " + control, "  SourceComponent = " + ScopeRef(listSource)});
    if (fields.size() == 1) links_.push_back("  SourceMemberName = " + Quoted(fields[0]));
    links_.insert(links_.end(), {"  FormatExpressions = <", "    item", "      ControlExpression = 'Text'"});
    links_.push_back("      SourceExpression = " +
                     (fields.size() == 1 ? std::string("'AsString'") : Quoted(LookupSourceExpression(fields))));
    links_.insert(links_.end(),
                  {"    end>", "  FormatControlExpressions = <>", "  ClearControlExpressions = <>", "end"});
    Declare(name, "TBindList", false);
  });
}

void Bindings::Navigators() {
  if (layout_ == Layout::Other) return;
  std::vector<std::pair<std::size_t, std::string>> added;  // a line to go after line n
  ForEachObject({"TDBNavigator"}, [&](std::size_t i, std::size_t stop) {
    ForOwnProperties(i + 1, stop, [&](std::size_t j) {
      if (!PropertyNameEndsWith(lines_[j], "DataSource")) return;
      const std::string ds = PropertyValueOf(lines_[j]);
      if (ds.empty()) return;
      changed_ = true;
      if (layout_ == Layout::XE2)
        added.emplace_back(j, "BindScope = " + ScopeRef(ds));
      else
        lines_[j] = "DataSource = " + SourceRef(ds);
    });
  });
  if (added.empty()) return;
  StringList out;
  out.reserve(lines_.size() + added.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    out.push_back(std::move(lines_[i]));
    for (; next < added.size() && added[next].first == i; ++next) out.push_back(std::move(added[next].second));
  }
  lines_ = std::move(out);
  Rescan();
}

bool Bindings::Assemble() {
  if (links_.empty() && scopes_.empty()) return false;
  StringList block;
  if (!inheritedList_) {
    block = {"object " + listName_ + ": TBindingsList",
             "Methods = <>",
             "OutputConverters = <>",
             "UseAppManager = True",
             "Left = 100",
             "Top = 40"};
  } else if (!links_.empty()) {
    // The ancestor's list, with the links of this form's own controls added:
    // into its block when the form holds one already.
    for (std::size_t k = 0; k < lines_.size(); ++k) {
      if (!scan_.IsObject(k) || !rtl::EqualsIgnoreCase(ObjectNameOf(lines_[k]), listName_)) continue;
      if (const std::size_t end = scan_.ObjectEnd(k); end < lines_.size()) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), links_.begin(), links_.end());
        Rescan();
        links_.clear();
      }
      break;
    }
    if (!links_.empty()) block = {"inherited " + listName_ + ": TBindingsList"};
  }
  if (!block.empty()) {
    block.insert(block.end(), links_.begin(), links_.end());
    block.emplace_back("end");
    block.emplace_back();
  }
  if (!scopes_.empty()) {
    block.insert(block.end(), scopes_.begin(), scopes_.end());
    block.emplace_back();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(detail::RootEndIndex(lines_, scan_)), block.begin(),
                block.end());
  Rescan();
  changed_ = true;
  return true;
}

}  // namespace

std::string BindSourceName(std::string_view reference, bool objectName) {
  std::size_t dot = reference.find('.');
  if (dot == std::string_view::npos) return "BindSourceDB_" + std::string(reference);
  return std::string(reference.substr(0, dot)) + (objectName ? "_" : ".") + "BindSourceDB_" +
         Trim(reference.substr(dot + 1));
}

std::string LookupSourceExpression(const std::vector<std::string>& fields) {
  std::string e;
  for (const std::string& f : fields) e += "FieldByName(\"" + f + "\").AsString + ' ' + ";
  e = Trim(e);
  if (Right_Str(e, 7) == "+ ' ' +") e.resize(e.size() - 7);
  return Trim(e);
}

void CreateLiveBindings(EngineServices& services, const std::string& form, const std::string& unit,
                        std::string_view language, bool dataModule) {
  const ConversionContext& ctx = services.context;
  Bindings b(ctx.K_VEXA_IDE_OUTPUT, LoadFormLines(form), form);
  // The native-target step closes its wrapper of the form's children here,
  // so that the objects added below stay the form's own.
  if ((ctx.K_VEXA_IDE_OUTPUT_DPF_IOS || ctx.K_VEXA_IDE_OUTPUT_DPF_ANDROID) && !dataModule) b.InsertMarker();
  b.DataSources();
  b.Grids(BoxChecked(services, "rbConv_Grid_IP_WWWDATAGRID"));
  for (const FieldLinkClass& link : kFieldLinks) b.FieldLinks(link);
  b.LookupLists();
  b.Navigators();
  const bool made = b.Assemble();
  if (b.changed()) rtl::WriteLines(form, b.lines());
  if (made) detail::DeclareInFormClass(services, form, unit, language, b.delphiDeclarations(), b.cppDeclarations());
}

}  // namespace vexa::engine
