// Where a form's class stands in its unit: the class line of a Delphi unit or
// C++ header, and the section of it the IDE manages, where the components of
// the form are declared.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/unit_code.h"

namespace vexa::engine {

// `word` (upper-cased) starts `upper` and is not followed by an identifier
// character.
bool StartsWithWord(std::string_view upper, std::string_view word);

// "TForm1 = class(TForm)": the declaration of class `className` in a Delphi
// unit (not a forward declaration, not a class-of type), ignoring case. An
// empty `className` accepts the declaration of any class.
bool IsDelphiClassHeader(std::string_view line, std::string_view className);
// "class TForm1 : public TForm": the declaration of class `className` in a
// C++ header, ignoring case. An empty `className` accepts any class.
bool IsCppClassHeader(std::string_view line, std::string_view className);

// The names a line declares as fields of class `className` (ignoring case):
// "A, B: TClass;" in a Delphi unit, "TClass *A;" or "TClass *A, *B;" in a C++
// header. Empty when the line declares no field of that class (a parameter
// list, a longer class name, anything else).
std::vector<std::string> DeclaredFieldNames(std::string_view line, std::string_view className, bool delphi);

// The class of the form's root object ("object Form1: TForm1" gives TForm1);
// empty when the file is missing or starts with no object.
std::string RootClassOf(const std::string& form);

// Follows a unit line by line through the declaration of a form class: its
// components stand in the section the IDE manages, after the class line of a
// Delphi unit up to the first visibility keyword or the class's end, after
// "__published:" in a C++ header up to the next section or the class's end.
// The unit is read as code: what its comments and strings hold counts for
// nothing.
class FormClassWalk {
 public:
  enum class Place {
    Outside,    // any other line
    Anchor,     // the line after which components are declared: the class line (Delphi), "__published:" (C++)
    Component,  // a line of the component section that holds code
  };

  // `className` empty: every class of the unit; otherwise only the first
  // declaration of that class.
  FormClassWalk(bool delphi, std::string_view className);
  // Where the next line of the unit stands.
  Place Next(std::string_view line);

 private:
  enum class State { Outside, ClassHead, Components, Done };
  bool delphi_;
  std::string classUpper_;
  UnitCodeLines code_;
  State state_ = State::Outside;
};

}  // namespace vexa::engine
