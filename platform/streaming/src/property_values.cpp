// Conversions of parsed values to the field types of property tables.
#include <limits>

#include "lexical.h"
#include "string_codes.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::streaming {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = b(i);
  std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) { return EqualsAsciiNoCase(a, b); }

std::string StringValueToUtf8(const Value& value) {
  std::string out;
  const std::string_view s = value.text;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (value.wide) {
      if (std::size_t n = Utf8SequenceAt(s, i)) {
        out.append(s.substr(i, n));
        i += n;
        continue;
      }
    }
    AppendUtf8(out, rtl::Windows1252CodePoint(c));
    ++i;
  }
  return out;
}

int FindName(std::span<const std::string_view> names, std::string_view identifier) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (EqualsNoCase(names[i], identifier)) return static_cast<int>(i);
  return -1;
}

bool FromValue(const Value& value, bool& out, LoadContext&, std::string& error) {
  if (value.kind == ValueKind::Identifier && (EqualsNoCase(value.text, "True") || EqualsNoCase(value.text, "False"))) {
    out = EqualsNoCase(value.text, "True");
    return true;
  }
  error = "'" + value.text + "' is not True or False";
  return false;
}

bool FromValue(const Value& value, int& out, LoadContext&, std::string& error) {
  if (value.kind != ValueKind::Integer || value.integer < std::numeric_limits<std::int32_t>::min() ||
      value.integer > std::numeric_limits<std::int32_t>::max()) {
    error = "'" + value.text + "' is not a 32-bit integer";
    return false;
  }
  out = static_cast<int>(value.integer);
  return true;
}

bool FromValue(const Value& value, double& out, LoadContext&, std::string& error) {
  if (value.kind == ValueKind::Integer) {
    out = static_cast<double>(value.integer);
    return true;
  }
  if (value.kind == ValueKind::Float) {
    out = value.number;
    return true;
  }
  error = "'" + value.text + "' is not a number";
  return false;
}

bool FromValue(const Value& value, std::string& out, LoadContext&, std::string& error) {
  if (value.kind != ValueKind::String) {
    error = "expected a quoted text";
    return false;
  }
  out = StringValueToUtf8(value);
  return true;
}

bool FromValue(const Value& value, std::vector<std::string>& out, LoadContext&, std::string& error) {
  if (value.kind != ValueKind::List) {
    error = "expected a list of texts";
    return false;
  }
  out.clear();
  for (const Value& item : value.items) {
    if (item.kind != ValueKind::String) {
      error = "expected a list of texts";
      return false;
    }
    out.push_back(StringValueToUtf8(item));
  }
  return true;
}

bool FromValue(const Value& value, std::vector<double>& out, LoadContext& context, std::string& error) {
  if (value.kind != ValueKind::List) {
    error = "expected a list of numbers";
    return false;
  }
  out.clear();
  for (const Value& item : value.items) {
    double x = 0;
    if (!FromValue(item, x, context, error)) return false;
    out.push_back(x);
  }
  return true;
}

bool FromValue(const Value& value, BinaryData& out, LoadContext&, std::string& error) {
  if (value.kind != ValueKind::Binary) {
    error = "expected binary data";
    return false;
  }
  out.bytes = value.text;
  return true;
}

bool ToValue(const std::string& in, Value& out) {
  bool ascii = true;
  for (char c : in) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  out = ascii ? StringValue(in) : WideStringValue(in);
  return true;
}

bool ToValue(const std::vector<std::string>& in, Value& out) {
  if (in.empty()) return false;
  std::vector<Value> items;
  for (const std::string& s : in) {
    items.emplace_back();
    ToValue(s, items.back());
  }
  out = ListValue(std::move(items));
  return true;
}

bool ToValue(const std::vector<double>& in, Value& out) {
  if (in.empty()) return false;
  std::vector<Value> items;
  for (double x : in) items.push_back(FloatValue(x));
  out = ListValue(std::move(items));
  return true;
}

bool ReadReferenceName(const Value& value, RefBase& out, LoadContext& context, std::string& error) {
  if (value.kind != ValueKind::Identifier) {
    error = "expected a component name";
    return false;
  }
  out.name = EqualsNoCase(value.text, "nil") ? std::string() : value.text;
  if (!out.name.empty()) context.AddFixup(out);
  return true;
}

}  // namespace vexa::streaming
