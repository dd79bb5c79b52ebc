// The one reader of form text that every form editor shares.
//
// Editors never build a tree of the form; they walk its lines and ask this
// scanner what each line is. The scanner follows the object-text notation far
// enough to know where values end: a value that goes on over several lines
// (a list "(" ... ")", binary data "{" ... "}", a collection "<" ... ">" with
// its "item" ... "end" blocks, string pieces joined by "+") is one unit, and
// quoted text is never looked into. So a caption holding "object " or "end",
// or a collection inside an object, does not cut the object short.
//
// Which object an editor means is still decided by looking at one object
// line at a time, with the class-suffix or the colon-class match below.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

// ---- Lines ---------------------------------------------------------------

// An object line: the trimmed text starts with "object ", "inherited " or
// "inline " (keyword in any case) and holds no "=" (that would be a property
// that happens to have such a name).
bool IsObjectLineText(std::string_view line);
// "inherited " object line.
bool IsInheritedLineText(std::string_view line);
// The object's name on an object line ("Button1" of "object Button1: TButton");
// empty for a nameless object ("object TPage") or a line that is no object line.
std::string ObjectNameOf(std::string_view objectLine);

// The line without a trailing order index: "object B: TButton [1]" gives
// "object B: TButton " (inherited forms number the objects they reorder).
// Lines without one come back as they are.
std::string_view WithoutOrderIndex(std::string_view line);

// Whether the class is looked for with its exact case or ignoring case (a-z).
enum class FindCase { Exact, IgnoreCase };

// Both matches below ignore a trailing order index " [n]".
//
// Class-suffix match: `classText` occurs in the line (first occurrence, found
// as `find` says) and the line from there to its end, trimmed, equals
// `classText` ignoring case. A bare class name thus also accepts a longer
// class ending with it, but not a line whose object name holds it first.
bool ClassSuffixMatch(std::string_view line, std::string_view classText, FindCase find);
// Colon-class match: ": " + `className` occurs in the line (first occurrence,
// found as `find` says) and the text after that ": ", trimmed, equals
// `className` ignoring case: exactly that class, never a longer one.
bool ColonClassMatch(std::string_view line, std::string_view className, FindCase find);

// A property line's name: its trimmed text before the first "=", trimmed.
// Empty when the line has no "=".
std::string PropertyNameOf(std::string_view line);
// A property line's value text: everything after the first "=", trimmed.
std::string PropertyValueOf(std::string_view line);
// The property's name ends with `name` (exact case): what "the line holds
// `name` followed by ' ='" means once the value is left out of the search.
bool PropertyNameEndsWith(std::string_view line, std::string_view name);
// The line up to and including its first "=", one blank, then `value`.
std::string WithPropertyValue(std::string_view line, std::string_view value);

// A valid identifier: a letter or "_", then letters, digits or "_" (ASCII).
bool IsIdentifier(std::string_view text);
// A letter, digit or "_" (ASCII): a character that continues an identifier.
using rtl::IsIdentifierChar;

// ---- Scanner -------------------------------------------------------------

enum class FormLineKind {
  Object,    // an object line outside any value
  End,       // a line "end" closing an object
  Property,  // the first line of a property (of an object, or of a collection item)
  Value,     // a further line of a property's value
  Other,     // anything else between objects: blank lines, markers
};

class FormScan {
 public:
  explicit FormScan(const rtl::StringList& lines);

  std::size_t size() const { return info_.size(); }
  FormLineKind Kind(std::size_t i) const { return info_[i].kind; }
  bool IsObject(std::size_t i) const { return info_[i].kind == FormLineKind::Object; }
  bool IsEnd(std::size_t i) const { return info_[i].kind == FormLineKind::End; }
  bool IsProperty(std::size_t i) const { return info_[i].kind == FormLineKind::Property; }
  // A property line of a collection item: it lies inside another property's value.
  bool InItem(std::size_t i) const { return info_[i].inItem; }

  // For a property line: the last line of its value (the line itself for a
  // one-line value).
  std::size_t ValueLast(std::size_t i) const { return info_[i].valueLast; }
  // For a property line: the value was complete. False when the file ended
  // inside it, or an object or end line broke it off.
  bool ValueClosed(std::size_t i) const { return info_[i].closed; }

  // For an object line: the first later object line or end line, size() when
  // there is none. The object's own lines lie in between: its properties with
  // their values. An end line stopping them is the object's own end; an object
  // line is its first child (or, in broken text, whatever comes next).
  std::size_t OwnLinesStop(std::size_t objectLine) const { return nextStop_[objectLine + 1]; }
  // For an object line: the end line that closes it, children and their
  // values skipped; size() when the file ends first.
  std::size_t ObjectEnd(std::size_t objectLine) const { return objectEnd_[objectLine]; }
  // The root's object line: the first line that is not blank; size() when none.
  std::size_t Root() const { return root_; }

 private:
  struct LineInfo {
    FormLineKind kind = FormLineKind::Other;
    bool inItem = false;
    bool closed = true;
    std::size_t valueLast = 0;
  };
  std::vector<LineInfo> info_;
  std::vector<std::size_t> nextStop_;   // size() + 1 entries
  std::vector<std::size_t> objectEnd_;  // per line; meaningful for object lines
  std::size_t root_ = 0;
};

// ---- Snapshots -----------------------------------------------------------

// One version of a form file: its lines, their scan and the texts of its
// object lines. Within a unit conversion the form is a document
// (rtl/documents.h) and each version is scanned once, however many editors
// read it; outside one, every call reads and scans the file anew.
struct FormSnapshot {
  explicit FormSnapshot(std::shared_ptr<const rtl::StringList> text);

  std::shared_ptr<const rtl::StringList> lines;  // never null
  FormScan scan;
  // Each object line trimmed, case-folded, its order index left out.
  std::vector<std::string> objectLines;
  // The distinct identifiers that end those lines (the classes, mostly).
  std::vector<std::string> lastWords;

  // Whether an object line might match `classText` by either class rule.
  // Both need the line to end with the class text, ignoring case, so false
  // is certain: an editor looking for that class can stop at once.
  bool MayHaveClass(std::string_view classText) const;
  // The same for a class text already trimmed and case-folded; `word` says
  // it is a bare identifier.
  bool MayHaveFoldedClass(std::string_view folded, bool word) const;
  static bool IsBareWord(std::string_view folded);
};

// nullptr when the file does not exist.
std::shared_ptr<const FormSnapshot> FormSnapshotOf(const std::string& path);
// The same for a form that must exist: a missing file raises rtl::FileError.
std::shared_ptr<const FormSnapshot> RequireFormSnapshot(const std::string& path);

// ---- Files and names -----------------------------------------------------

// The lines of a form file that must exist: a missing file raises
// rtl::FileError, as opening it would.
rtl::StringList LoadFormLines(const std::string& path);
// A block of text given as one entry (it may hold CR LF or LF) as lines; an
// empty block is one empty line.
rtl::StringList BlockLines(std::string_view block);

// The names of the objects of a form, in order (nameless objects left out).
std::vector<std::string> ObjectNamesOf(const rtl::StringList& lines, const FormScan& scan);

}  // namespace vexa::engine
