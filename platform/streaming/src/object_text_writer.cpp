// Writer of object text in the class library's layout. Parsed values print
// the layout they were read with; values built in code get the layout the
// class library itself would write.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "vexa/streaming/object_text.h"

namespace vexa::streaming {
namespace {

// Longest string written on one line, and the length of each piece of a
// longer one.
constexpr std::size_t kStringPiece = 64;
// Binary data of this size or more goes on lines of its own, this many bytes
// to a line.
constexpr std::size_t kBinaryLine = 32;

void AppendSpaces(std::string& out, int n) {
  if (n > 0) out.append(static_cast<std::size_t>(n), ' ');
}

// A value is written through a sink: its first line continues the line that
// holds "Name = ", NewLine starts each later one at an indent (the value's
// own plus the line's), Text and Hex add to the current line. One sink
// collects the lines of a layout, the other writes the text itself, so a
// large value (a picture's thousands of hex lines) is never held line by line.
class LayoutSink {
 public:
  void NewLine(int indent) { layout_.push_back({indent, {}}); }
  void Text(std::string_view text) { layout_.back().text += text; }
  void Hex(std::string_view bytes);
  Layout Take() { return std::move(layout_); }

 private:
  Layout layout_{{0, {}}};
};

class TextSink {
 public:
  explicit TextSink(std::string& out) : out_(out) {}
  void NewLine(int indent) {
    out_ += "\r\n";
    AppendSpaces(out_, indent);
  }
  void Text(std::string_view text) { out_ += text; }
  void Hex(std::string_view bytes);

 private:
  std::string& out_;
};

void AppendHex(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char digits[2 * kBinaryLine];
  for (std::size_t at = 0; at < bytes.size(); at += kBinaryLine) {
    const std::string_view piece = bytes.substr(at, kBinaryLine);
    char* digit = digits;
    for (char c : piece) {
      const auto b = static_cast<unsigned char>(c);
      *digit++ = kDigits[b >> 4];
      *digit++ = kDigits[b & 15];
    }
    out.append(digits, static_cast<std::size_t>(digit - digits));
  }
}

void LayoutSink::Hex(std::string_view bytes) { AppendHex(layout_.back().text, bytes); }
void TextSink::Hex(std::string_view bytes) { AppendHex(out_, bytes); }

// Writes a value whose later lines are indented from `indent`: in the
// layout it was read with when it has one, else as the class library writes it.
template <class Sink>
void EmitValue(const Value& v, Sink& sink, int indent);
template <class Sink>
void EmitCanonical(const Value& v, Sink& sink, int indent);

template <class Sink>
void EmitLayout(const Layout& layout, Sink& sink, int indent) {
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (i > 0) sink.NewLine(indent + layout[i].indent);
    sink.Text(layout[i].text);
  }
}

// Lenient UTF-8 reading for wide strings: a byte that starts no valid
// sequence stands for itself.
std::vector<std::uint32_t> Utf8Units(std::string_view s) {
  std::vector<std::uint32_t> units;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    std::uint32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
    for (int k = 1; valid && k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (len == 1) cp = b;
    if (!valid || cp > 0x10FFFF) {
      units.push_back(b);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {  // written as a surrogate pair, as UTF-16 text is
      units.push_back(0xD800 + ((cp - 0x10000) >> 10));
      units.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units.push_back(cp);
    }
    i += static_cast<std::size_t>(len);
  }
  return units;
}

// Printable ASCII between quotes, everything else as #n. The class library
// writes the quote itself as #39 too, never doubled.
std::string EncodeStringPiece(const std::vector<std::uint32_t>& units, std::size_t from, std::size_t to) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = from; i < to; ++i) {
    std::uint32_t u = units[i];
    if (u >= 32 && u <= 126 && u != '\'') {
      if (!quoted) out += '\'';
      quoted = true;
      out += static_cast<char>(u);
    } else {
      if (quoted) out += '\'';
      quoted = false;
      out += '#';
      out += std::to_string(u);
    }
  }
  if (quoted) out += '\'';
  return out;
}

Layout StringLayout(const Value& v) {
  std::vector<std::uint32_t> units;
  if (v.wide) {
    units = Utf8Units(v.text);
  } else {
    for (char c : v.text) units.push_back(static_cast<unsigned char>(c));
  }
  if (units.empty()) return {{0, "''"}};
  if (units.size() <= kStringPiece) return {{0, EncodeStringPiece(units, 0, units.size())}};
  Layout layout{{0, ""}};
  for (std::size_t i = 0; i < units.size(); i += kStringPiece) {
    std::size_t end = std::min(units.size(), i + kStringPiece);
    std::string piece = EncodeStringPiece(units, i, end);
    if (end < units.size()) piece += " +";
    layout.push_back({2, std::move(piece)});
  }
  return layout;
}

template <class Sink>
void EmitBinary(const Value& v, Sink& sink, int indent) {
  const std::string_view bytes = v.text;
  sink.Text("{");
  if (bytes.size() < kBinaryLine) {
    sink.Hex(bytes);
  } else {
    for (std::size_t i = 0; i < bytes.size(); i += kBinaryLine) {
      sink.NewLine(indent + 2);
      sink.Hex(bytes.substr(i, kBinaryLine));
    }
  }
  sink.Text("}");
}

// Fixed notation with 18 decimals, as the class library writes floats: the
// shortest digits that read back as the same double, padded with zeros
// ("0.1" becomes 0.100000000000000000, not the double's exact expansion).
std::string FormatFloat(double x) {
  if (!std::isfinite(x)) x = 0;
  constexpr int kDecimals = 18;
  char buf[400];
  if (std::fabs(x) >= 1e15) {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, kDecimals);
    return ec == std::errc() ? std::string(buf, end) : "0";
  }
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  std::string text(buf, end);
  std::size_t dot = text.find('.');
  if (dot == std::string::npos) {
    dot = text.size();
    text += '.';
  }
  std::size_t decimals = text.size() - dot - 1;
  if (decimals <= kDecimals) return text.append(kDecimals - decimals, '0');
  auto [end18, ec18] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, kDecimals);
  return ec18 == std::errc() ? std::string(buf, end18) : "0";
}

// About the length of a value's text: exact enough for binary data (hex
// lines with their line ends and indentation), which is what can be large.
std::size_t TextSizeHint(const Value& v) {
  std::size_t size = 32 + v.text.size() * (v.kind == ValueKind::Binary ? 3 : 1);
  for (const Value& item : v.items) size += TextSizeHint(item);
  for (const CollectionItem& item : v.collection)
    for (const Property& p : item.properties) size += p.name.size() + TextSizeHint(p.value);
  return size;
}

std::size_t TextSizeHint(const ObjectNode& node) {
  std::size_t size = 64 + node.name.size() + node.className.size();
  for (const Property& p : node.properties) size += p.name.size() + TextSizeHint(p.value);
  for (const ObjectNode& child : node.children) size += TextSizeHint(child);
  return size;
}

std::string IndexText(std::int64_t index) { return " [" + std::to_string(index) + "]"; }

void AppendObject(std::string& out, const ObjectNode& node, int indent) {
  AppendSpaces(out, indent);
  out += KeywordText(node.keyword);
  out += ' ';
  if (!node.name.empty()) {
    out += node.name;
    out += ": ";
  }
  out += node.className;
  if (node.index) out += IndexText(*node.index);
  out += "\r\n";
  for (const Property& p : node.properties) {
    AppendSpaces(out, indent + 2);
    out += p.name;
    out += " = ";
    TextSink sink(out);
    EmitValue(p.value, sink, indent + 2);
    out += "\r\n";
  }
  for (const ObjectNode& child : node.children) AppendObject(out, child, indent + 2);
  AppendSpaces(out, indent);
  out += "end\r\n";
}

template <class Sink>
void EmitValue(const Value& v, Sink& sink, int indent) {
  if (v.raw.empty())
    EmitCanonical(v, sink, indent);
  else
    EmitLayout(v.raw, sink, indent);
}

template <class Sink>
void EmitCanonical(const Value& v, Sink& sink, int indent) {
  switch (v.kind) {
    case ValueKind::Integer:
      sink.Text(std::to_string(v.integer));
      return;
    case ValueKind::Float:
      sink.Text(v.text.empty() ? FormatFloat(v.number) : v.text);
      return;
    case ValueKind::Identifier:
      sink.Text(v.text);
      return;
    case ValueKind::String:
      EmitLayout(StringLayout(v), sink, indent);
      return;
    case ValueKind::Binary:
      EmitBinary(v, sink, indent);
      return;
    case ValueKind::Set: {
      std::string text = "[";
      for (std::size_t i = 0; i < v.elements.size(); ++i) {
        if (i > 0) text += ", ";
        text += v.elements[i];
      }
      sink.Text(text + "]");
      return;
    }
    case ValueKind::List:
      if (v.items.empty()) {
        sink.Text("()");
        return;
      }
      sink.Text("(");
      for (const Value& item : v.items) {
        sink.NewLine(indent + 2);
        EmitValue(item, sink, indent + 2);
      }
      sink.Text(")");
      return;
    case ValueKind::Collection:
      if (v.collection.empty()) {
        sink.Text("<>");
        return;
      }
      sink.Text("<");
      for (const CollectionItem& item : v.collection) {
        sink.NewLine(indent + 2);
        sink.Text(item.index ? "item" + IndexText(*item.index) : "item");
        for (const Property& p : item.properties) {
          sink.NewLine(indent + 4);
          sink.Text(p.name);
          sink.Text(" = ");
          EmitValue(p.value, sink, indent + 4);
        }
        sink.NewLine(indent + 2);
        sink.Text("end");
      }
      sink.Text(">");
      return;
  }
}

}  // namespace

// The value's own layout is not read: only the canonical one is built.
Layout CanonicalLayout(const Value& v) {
  LayoutSink sink;
  EmitCanonical(v, sink, 0);
  return sink.Take();
}

std::string FormatValue(const Value& value, int indent) {
  std::string out;
  TextSink sink(out);
  EmitValue(value, sink, indent);
  return out;
}

std::string WriteObjectText(const ObjectNode& root) {
  std::string out;
  // Grown once: the text of a large picture is copied and its pages touched
  // once, not at each doubling.
  out.reserve(TextSizeHint(root));
  AppendObject(out, root, 0);
  return out;
}

std::string_view KeywordText(ObjectKeyword keyword) {
  switch (keyword) {
    case ObjectKeyword::Inherited:
      return "inherited";
    case ObjectKeyword::Inline:
      return "inline";
    case ObjectKeyword::Object:
      break;
  }
  return "object";
}

// ---- values built in code ----

Value IntegerValue(std::int64_t n) {
  Value v;
  v.kind = ValueKind::Integer;
  v.integer = n;
  v.number = static_cast<double>(n);
  v.text = std::to_string(n);
  return v;
}

Value FloatValue(double x) {
  Value v;
  v.kind = ValueKind::Float;
  v.number = x;
  v.text = FormatFloat(x);
  return v;
}

Value StringValue(std::string bytes) {
  Value v;
  v.kind = ValueKind::String;
  v.text = std::move(bytes);
  return v;
}

Value WideStringValue(std::string utf8) {
  Value v = StringValue(std::move(utf8));
  v.wide = true;
  return v;
}

Value IdentifierValue(std::string name) {
  Value v;
  v.kind = ValueKind::Identifier;
  v.text = std::move(name);
  return v;
}

Value SetValue(std::vector<std::string> elements) {
  Value v;
  v.kind = ValueKind::Set;
  v.elements = std::move(elements);
  return v;
}

Value BinaryValue(std::string bytes) {
  Value v;
  v.kind = ValueKind::Binary;
  v.text = std::move(bytes);
  return v;
}

Value ListValue(std::vector<Value> items) {
  Value v;
  v.kind = ValueKind::List;
  v.items = std::move(items);
  return v;
}

Value CollectionValue(std::vector<CollectionItem> items) {
  Value v;
  v.kind = ValueKind::Collection;
  v.collection = std::move(items);
  return v;
}

// ---- comparison and lookup ----

namespace {

bool SameProperties(const std::vector<Property>& a, const std::vector<Property>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || !SameValue(a[i].value, b[i].value)) return false;
  return true;
}

}  // namespace

bool SameValue(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ValueKind::Integer:
      return a.integer == b.integer;
    case ValueKind::Float:
      return a.number == b.number;
    case ValueKind::String:
      return a.text == b.text && a.wide == b.wide;
    case ValueKind::Identifier:
    case ValueKind::Binary:
      return a.text == b.text;
    case ValueKind::Set:
      return a.elements == b.elements;
    case ValueKind::List:
      if (a.items.size() != b.items.size()) return false;
      for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!SameValue(a.items[i], b.items[i])) return false;
      return true;
    case ValueKind::Collection:
      if (a.collection.size() != b.collection.size()) return false;
      for (std::size_t i = 0; i < a.collection.size(); ++i)
        if (a.collection[i].index != b.collection[i].index ||
            !SameProperties(a.collection[i].properties, b.collection[i].properties))
          return false;
      return true;
  }
  return false;
}

bool SameTree(const ObjectNode& a, const ObjectNode& b) {
  if (a.keyword != b.keyword || a.name != b.name || a.className != b.className || a.index != b.index ||
      a.children.size() != b.children.size() || !SameProperties(a.properties, b.properties))
    return false;
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!SameTree(a.children[i], b.children[i])) return false;
  return true;
}

const Property* FindProperty(const std::vector<Property>& properties, std::string_view name) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (const Property& p : properties) {
    if (p.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i)
      same = lower(static_cast<unsigned char>(p.name[i])) == lower(static_cast<unsigned char>(name[i]));
    if (same) return &p;
  }
  return nullptr;
}

}  // namespace vexa::streaming
