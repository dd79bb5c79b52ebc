// Where a form's class stands in its C++ header: the class line and the
// section of it the IDE manages, where the components of the form are
// declared. (A Delphi unit's classes are read whole by the Pascal reader.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/unit_code.h"

namespace vexa::engine {

// `word` (upper-cased) starts `upper` and is not followed by an identifier
// character.
bool StartsWithWord(std::string_view upper, std::string_view word);

// "class TForm1 : public TForm": the declaration of class `className` in a
// C++ header, ignoring case. An empty `className` accepts any class.
bool IsCppClassHeader(std::string_view line, std::string_view className);

// The names a line of a C++ header declares as fields of class `className`
// (ignoring case): "TClass *A;" or "TClass *A, *B;". Empty when the line
// declares no field of that class (a parameter list, a longer class name,
// anything else).
std::vector<std::string> DeclaredFieldNames(std::string_view line, std::string_view className);

// The class of the form's root object ("object Form1: TForm1" gives TForm1);
// empty when the file is missing or starts with no object.
std::string RootClassOf(const std::string& form);

// Follows a C++ header line by line through the declaration of a form class:
// its components stand in the section the IDE manages, after "__published:"
// up to the next section or the class's end. The header is read as code:
// what its comments and strings hold counts for nothing.
class FormClassWalk {
 public:
  enum class Place {
    Outside,    // any other line
    Anchor,     // the line after which components are declared: "__published:"
    Component,  // a line of the component section that holds code
  };

  // `className` empty: every class of the unit; otherwise only the first
  // declaration of that class.
  explicit FormClassWalk(std::string_view className);
  // Where the next line of the unit stands.
  Place Next(std::string_view line);

 private:
  enum class State { Outside, ClassHead, Components, Done };
  std::string classUpper_;
  UnitCodeLines code_;
  State state_ = State::Outside;
};

}  // namespace vexa::engine
