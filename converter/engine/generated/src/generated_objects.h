// Names, places and declarations of the objects that the steps of this
// folder add to a form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vexa/engine/form_text.h"
#include "vexa/engine/services.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine::detail {

// A decimal integer with an optional "-", nothing else.
std::optional<long long> ParseInteger(std::string_view text);

// Where blocks that belong to the root object go: before the root's own end
// line; for a root that is never closed, before the last line that is not
// blank.
std::size_t RootEndIndex(const rtl::StringList& lines, const FormScan& scan);

// The form text as a form-text string: printable characters in single
// quotes (each single quote doubled), any other byte as a #n code.
std::string Quoted(std::string_view text);
// A value read as a form-text string: quoted runs and #n codes joined. A
// code above 255 stands as "?" in the text and makes the string wide.
struct FormString {
  std::string text;
  bool wide = false;
};
// nullopt for a value that is no such string.
std::optional<FormString> ParseFormString(std::string_view value);

// How a target lays out generated objects: "XE2"; "XE3" for XE3 to XE6 and
// every later target; anything else neither.
enum class Layout { XE2, XE3, Other };
Layout LayoutOf(std::string_view target);

// The class on an object line: the identifier after its last ":".
std::string ClassTokenOf(std::string_view line);

// The object line with its class (the identifier after the last ":") replaced
// by `newClass`; the name and an order index " [n]" stay.
std::string WithObjectClass(std::string_view line, std::string_view newClass);

// Declares new components in the form's class, once, followed by one empty
// line: in a Delphi unit (language "D") `delphiLines` right after the header
// of the class of the form's root object, found as code tokens wherever its
// line breaks fall; in a C++ header (language "C") `cppLines` after the
// "__published:" line of that class. Without that class, the first class
// derived from TForm or TDataModule takes them, or in a header the first
// "__published:<tab>// IDE-managed Components" line of code. Nothing goes
// into a comment or a string: without a place in code the unit is left as
// it is and a warning names the form, the unit and the objects left
// undeclared. A unit that is missing, or any other language, is left alone:
// no file is made.
void DeclareInFormClass(EngineServices& services, const std::string& form, const std::string& unit,
                        std::string_view language, const rtl::StringList& delphiLines, const rtl::StringList& cppLines);

}  // namespace vexa::engine::detail
