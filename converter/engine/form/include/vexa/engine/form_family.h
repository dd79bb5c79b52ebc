// The forms an inherited form builds on.
//
// An inherited form ("inherited Form2: TForm2" on its first line) holds only
// what it adds to, or changes in, the form of its parent class; everything
// else, the objects the conversion of that form added included, is there for
// it through its ancestors. Steps that add objects to a form look here so
// that they add only what the form's own objects need, and never a name an
// ancestor holds.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/rtl/textfile.h"

namespace vexa::engine {

struct AncestorForm {
  std::string path;  // the text read: the converted copy when there is one, else the project's form
  rtl::StringList lines;
};

struct FormFamily {
  std::vector<AncestorForm> ancestors;  // the parent class's form first, then its parent's, ...
  std::set<std::string> names;          // every object name they hold, upper-cased
};

// The parent class that the unit beside `form` declares for `className`
// ("TForm2 = class(TForm1)" in a Delphi unit, "class TForm2 : public TForm1"
// in a C++ header, which wins), without its unit or namespace; nothing when
// there is no unit or no such declaration. `unit` (when given) receives the
// unit's path, or the one looked for.
std::optional<std::string> DeclaredParentClass(const std::string& form, std::string_view className,
                                               std::string* unit = nullptr);

// The form file of `folder` (.dfm, .xfm or .fmx, text or streamed) whose
// root object is of class `className`, ignoring case, `except` left out; the
// forms of the units that `unit` names are looked at first. Nothing when
// there is none.
std::optional<std::string> FormOfClass(const std::string& folder, std::string_view className,
                                       const std::string& unit = {}, const std::string& except = {});

// The project form of the parent class of the inherited form `form` (a form
// file of the project, text or streamed): the parent class comes from the
// form's class declaration in its unit beside it (.pas, or .h for C++), and
// its form is the form file of the same folder whose root object is of that
// class. Nothing for a form that is not inherited, or whose parent's form is
// not in the folder.
std::optional<std::string> ParentFormFile(const std::string& form);

// The project forms in the order given, except that a form whose parent's
// form is among them comes after it: its conversion reads that converted
// form.
std::vector<std::string> ParentFormsFirst(std::vector<std::string> forms);

// The ancestors of the project form `sourceForm`, nearest first, each read
// from its converted copy in `destinationFolder` when that is there (the
// objects its conversion added are the ones that count), else from the
// project's form. Empty for a form that is not inherited.
FormFamily ResolveFormFamily(const std::string& sourceForm, const std::string& destinationFolder);

// While a scope lives, FamilyOf(`form`) gives its family: the unit converter
// opens one for the form it converts, and every step that names new objects
// in that form sees the ancestors. Scopes nest; the newest one for a path
// wins.
class FormFamilyScope {
 public:
  FormFamilyScope(std::string form, std::shared_ptr<const FormFamily> family);
  ~FormFamilyScope();
  FormFamilyScope(const FormFamilyScope&) = delete;
  FormFamilyScope& operator=(const FormFamilyScope&) = delete;

 private:
  std::string form_;
  std::shared_ptr<const FormFamily> family_;
  FormFamilyScope* previous_;
  friend const FormFamily* FamilyOf(const std::string& form);
};

// The family of the form at `form`; nullptr when no scope holds one.
const FormFamily* FamilyOf(const std::string& form);

}  // namespace vexa::engine
