// Object text: the text notation of streamed forms (.dfm, .xfm and .fmx files
// in text form) as a tree, and the tree written back as text.
//
// Text is bytes: nothing is decoded, so any byte outside the notation's
// punctuation (accented letters in quoted text, UTF-8 in FMX files) passes
// through unchanged. Input lines end with CR LF or LF; the writer puts CR LF
// after every line and never adds a byte-order mark.
//
// The parser follows the notation token by token, as the class library's
// reader does: line breaks and blanks between tokens carry no meaning, the
// keywords (object, inherited, inline, end, item) ignore case and are never
// property names, and all properties of an object come before its children.
//
// Every parsed value keeps the layout it was read with, so writing a parsed
// tree gives back the bytes of a file in the class library's layout; values
// built in code are written in that layout (two blanks per level, printable
// ASCII quoted and everything else, the quote included, as #n codes; strings
// longer than 64 characters start on a new line in pieces joined by " +";
// binary data of 32 bytes or more in lines of 32 bytes; floats with 18
// decimals).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::streaming {

enum class ValueKind { Integer, Float, String, Identifier, Set, Binary, List, Collection };

// One line of a value's layout. The first line continues the line that holds
// "Name = " (its indent is not used); every later line stands on a line of its
// own, `indent` blanks deeper than the line that holds the name (negative in
// text indented oddly by hand; the writer never goes below column 0).
struct LayoutLine {
  int indent = 0;
  std::string text;
  bool operator==(const LayoutLine&) const = default;
};
using Layout = std::vector<LayoutLine>;

struct Property;
struct CollectionItem;

struct Value {
  ValueKind kind = ValueKind::Identifier;
  // Integer and Float: the literal as written ("-12", "$FF", "1.5", "2.5E3");
  //   a float built in code is written from `number` when this is empty.
  // Identifier: the identifier, dots included ("clBtnFace", "DM.Source1").
  // String: the decoded text. Quoted characters are kept as the bytes they
  //   are; a #n code is the byte n while every code is at most 255. When some
  //   code is above 255 the string is `wide` and each #n code is stored UTF-8
  //   encoded (a surrogate pair as one character). Written back, an 8-bit
  //   string gives a #n code per byte, a wide one per character.
  // Binary: the decoded bytes.
  std::string text;
  std::int64_t integer = 0;                // Integer
  double number = 0;                       // Float (and Integer, converted)
  bool wide = false;                       // String: some code is above 255
  std::vector<std::string> elements;       // Set
  std::vector<Value> items;                // List
  std::vector<CollectionItem> collection;  // Collection

  // The layout the value was read with; empty for values built in code and
  // for collections, which are written from their items (each item property
  // keeps its own). The writer prints it as it is, so code that changes a
  // parsed value must clear it (for a value inside a list, the list's too).
  Layout raw;
  int line = 0;  // where the value starts (1-based; 0 when built in code)
};

struct Property {
  std::string name;  // maybe dotted: "Font.Name", "Items.Strings"
  Value value;
  int line = 0;
};

struct CollectionItem {
  std::optional<std::int64_t> index;  // the order value of "item [n]", rarely written
  std::vector<Property> properties;
  int line = 0;     // the "item" line
  int endLine = 0;  // its "end" line
};

enum class ObjectKeyword { Object, Inherited, Inline };

struct ObjectNode {
  ObjectKeyword keyword = ObjectKeyword::Object;
  std::string name;  // empty for a nameless object, written "object TMenuItem"
  std::string className;
  std::optional<std::int64_t> index;  // the child position of "inherited A: TA [2]"
  std::vector<Property> properties;
  std::vector<ObjectNode> children;
  int line = 0;     // the object line
  int endLine = 0;  // its "end" line
};

struct ParseError {
  int line = 0;  // 1-based; 0 when the file could not be read
  std::string message;
};

struct ParseResult {
  ObjectNode root;
  std::optional<ParseError> error;  // set when the text is not well formed
  bool byteOrderMark = false;       // the text began with a UTF-8 byte-order mark
  bool ok() const { return !error; }
};

// Deepest nesting of objects, lists and collection items the parser follows.
inline constexpr int kMaxNesting = 256;

// Parses the text of one form: a single root object, nothing but blanks after
// it. Never throws on bad input and never reads past the text: a fault gives
// an error with the line it was found on and what was wrong.
ParseResult ParseObjectText(std::string_view text);
// The same for a file; an unreadable file gives an error at line 0.
ParseResult ParseObjectTextFile(const std::string& path);
// True when the text parses. Otherwise `error` (when given) receives
// "line N: message".
bool IsWellFormedObjectText(std::string_view text, std::string* error = nullptr);

// The object as text: two blanks per nesting level, "object Name: TClass",
// " = " between a property's name and value, CR LF after every line.
std::string WriteObjectText(const ObjectNode& root);
// The text of a value as it follows "Name = " on a line indented by
// `indent` blanks: later lines are joined with CR LF and indented; no CR LF
// at the end.
std::string FormatValue(const Value& value, int indent);
// The layout the writer uses for a value without a raw layout.
Layout CanonicalLayout(const Value& value);

// Values built in code (no layout, no line).
Value IntegerValue(std::int64_t n);
// The shortest digits that read back as x, padded to 18 decimals
// (0.1 gives 0.100000000000000000); scientific from 1e15 up.
Value FloatValue(double x);
Value StringValue(std::string bytes);
Value WideStringValue(std::string utf8);  // written as #n codes of the characters
Value IdentifierValue(std::string name);
Value SetValue(std::vector<std::string> elements);
Value BinaryValue(std::string bytes);
Value ListValue(std::vector<Value> items);
Value CollectionValue(std::vector<CollectionItem> items);

// Same content, ignoring line numbers and layouts: what a reader of the form
// would get from either. Names, classes and identifiers compare exactly.
bool SameValue(const Value& a, const Value& b);
bool SameTree(const ObjectNode& a, const ObjectNode& b);

// The first property of that name, ignoring ASCII case; nullptr when none.
const Property* FindProperty(const std::vector<Property>& properties, std::string_view name);

std::string_view KeywordText(ObjectKeyword keyword);  // "object", "inherited", "inline"

}  // namespace vexa::streaming
