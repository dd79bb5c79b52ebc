// Writer of object trees as streamed forms, for tests.
#include "vexa/testing/streamed_form_writer.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "vexa/rtl/utf8.h"

namespace vexa::testing {
namespace {

using streaming::CollectionItem;
using streaming::ObjectKeyword;
using streaming::ObjectNode;
using streaming::Property;
using streaming::Value;
using streaming::ValueKind;

// clang-format off
enum : unsigned char {
  kNull, kList, kInt8, kInt16, kInt32, kExtended, kString, kIdent, kFalse, kTrue, kBinary, kSet,
  kLString, kNil, kCollection, kSingle, kCurrency, kDate, kWString, kInt64, kUtf8String, kDouble,
};
// clang-format on

void PutLittleEndian(std::string& out, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutShortString(std::string& out, std::string_view s) {
  if (s.size() > 255) throw std::length_error("name longer than 255 bytes: " + std::string(s.substr(0, 40)));
  out += static_cast<char>(s.size());
  out += s;
}

void PutLongBytes(std::string& out, unsigned char type, std::string_view bytes) {
  out += static_cast<char>(type);
  PutLittleEndian(out, bytes.size(), 4);
  out += bytes;
}

void PutInteger(std::string& out, std::int64_t n) {
  if (n >= INT8_MIN && n <= INT8_MAX) {
    out += static_cast<char>(kInt8);
    PutLittleEndian(out, static_cast<std::uint64_t>(n), 1);
  } else if (n >= INT16_MIN && n <= INT16_MAX) {
    out += static_cast<char>(kInt16);
    PutLittleEndian(out, static_cast<std::uint64_t>(n), 2);
  } else if (n >= INT32_MIN && n <= INT32_MAX) {
    out += static_cast<char>(kInt32);
    PutLittleEndian(out, static_cast<std::uint64_t>(n), 4);
  } else {
    out += static_cast<char>(kInt64);
    PutLittleEndian(out, static_cast<std::uint64_t>(n), 8);
  }
}

void PutFloat(std::string& out, const Value& v, const StreamedFormOptions& options) {
  char letter = v.text.empty() ? 0 : static_cast<char>(v.text.back() | 0x20);
  if (letter == 's') {
    out += static_cast<char>(kSingle);
    PutLittleEndian(out, std::bit_cast<std::uint32_t>(static_cast<float>(v.number)), 4);
  } else if (letter == 'c') {
    out += static_cast<char>(kCurrency);
    PutLittleEndian(out, static_cast<std::uint64_t>(std::llround(v.number)), 8);
  } else if (letter == 'd') {
    out += static_cast<char>(kDate);
    PutLittleEndian(out, std::bit_cast<std::uint64_t>(v.number), 8);
  } else if (options.doubles) {
    out += static_cast<char>(kDouble);
    PutLittleEndian(out, std::bit_cast<std::uint64_t>(v.number), 8);
  } else {
    out += static_cast<char>(kExtended);
    out += ExtendedBytes(v.number);
  }
}

// UTF-16 code units of a wide string's text; a byte that starts no sequence
// stands for itself, as for the object-text writer.
std::string Utf16Bytes(std::string_view utf8, std::size_t& units) {
  std::string out;
  units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t cp = 0;
    std::size_t len = rtl::DecodeUtf8(utf8, i, cp);
    if (len == 0) {
      cp = static_cast<unsigned char>(utf8[i]);
      len = 1;
    }
    i += len;
    if (cp >= 0x10000) {
      PutLittleEndian(out, 0xD800 + ((cp - 0x10000) >> 10), 2);
      PutLittleEndian(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), 2);
      units += 2;
    } else {
      PutLittleEndian(out, cp, 2);
      ++units;
    }
  }
  return out;
}

void PutString(std::string& out, const Value& v, const StreamedFormOptions& options) {
  if (v.wide && options.utf8Strings) return PutLongBytes(out, kUtf8String, v.text);
  bool latin1 = true;  // the 8-bit codes 128 to 159 mean other characters in Windows-1252
  for (char c : v.text) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 128 && b < 160) latin1 = false;
  }
  if (v.wide || !latin1) {
    std::string units;
    std::size_t count = 0;
    if (v.wide) {
      units = Utf16Bytes(v.text, count);
    } else {
      for (char c : v.text) PutLittleEndian(units, static_cast<unsigned char>(c), 2);
      count = v.text.size();
    }
    out += static_cast<char>(kWString);
    PutLittleEndian(out, count, 4);
    out += units;
  } else if (v.text.size() <= 255) {
    out += static_cast<char>(kString);
    PutShortString(out, v.text);
  } else {
    PutLongBytes(out, kLString, v.text);
  }
}

void PutProperties(std::string& out, const std::vector<Property>& properties, const StreamedFormOptions& options);

void PutValue(std::string& out, const Value& v, const StreamedFormOptions& options) {
  switch (v.kind) {
    case ValueKind::Integer:
      return PutInteger(out, v.integer);
    case ValueKind::Float:
      return PutFloat(out, v, options);
    case ValueKind::String:
      return PutString(out, v, options);
    case ValueKind::Identifier:
      if (v.text == "True") {
        out += static_cast<char>(kTrue);
      } else if (v.text == "False") {
        out += static_cast<char>(kFalse);
      } else if (v.text == "nil") {
        out += static_cast<char>(kNil);
      } else {
        out += static_cast<char>(kIdent);
        PutShortString(out, v.text);
      }
      return;
    case ValueKind::Set:
      out += static_cast<char>(kSet);
      for (const std::string& e : v.elements) PutShortString(out, e);
      out += static_cast<char>(kNull);
      return;
    case ValueKind::Binary:
      return PutLongBytes(out, kBinary, v.text);
    case ValueKind::List:
      out += static_cast<char>(kList);
      for (const Value& item : v.items) PutValue(out, item, options);
      out += static_cast<char>(kNull);
      return;
    case ValueKind::Collection:
      out += static_cast<char>(kCollection);
      for (const CollectionItem& item : v.collection) {
        if (item.index) PutInteger(out, *item.index);
        out += static_cast<char>(kList);
        PutProperties(out, item.properties, options);
      }
      out += static_cast<char>(kNull);
      return;
  }
}

void PutProperties(std::string& out, const std::vector<Property>& properties, const StreamedFormOptions& options) {
  for (const Property& p : properties) {
    PutShortString(out, p.name);
    PutValue(out, p.value, options);
  }
  out += static_cast<char>(kNull);
}

void PutObject(std::string& out, const ObjectNode& node, const StreamedFormOptions& options) {
  unsigned char flags = (node.keyword == ObjectKeyword::Inherited ? 1 : 0) | (node.index ? 2 : 0) |
                        (node.keyword == ObjectKeyword::Inline ? 4 : 0);
  if (flags) out += static_cast<char>(0xF0 | flags);
  if (node.index) PutInteger(out, *node.index);
  PutShortString(out, node.className);
  PutShortString(out, node.name);
  PutProperties(out, node.properties, options);
  for (const ObjectNode& child : node.children) PutObject(out, child, options);
  out += static_cast<char>(kNull);
}

}  // namespace

std::string ExtendedBytes(double x) {
  std::uint64_t mantissa = 0;
  unsigned exponent = 0;
  if (std::isnan(x)) {
    mantissa = 0xC000000000000000u;
    exponent = 0x7FFF;
  } else if (std::isinf(x)) {
    mantissa = 0x8000000000000000u;
    exponent = 0x7FFF;
  } else if (x != 0) {
    int e = 0;
    double fraction = std::frexp(std::fabs(x), &e);  // in [0.5, 1): the leading bit is 2^(e-1)
    mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent = static_cast<unsigned>(e - 1 + 16383);
  }
  if (std::signbit(x)) exponent |= 0x8000;
  std::string out;
  PutLittleEndian(out, mantissa, 8);
  PutLittleEndian(out, exponent, 2);
  return out;
}

std::string ResourceHeader(std::string_view name, std::uint32_t dataSize) {
  std::string out("\xFF\x0A\x00", 3);
  out += name;
  out += '\0';
  PutLittleEndian(out, 0x1030, 2);  // moveable, pure, discardable
  PutLittleEndian(out, dataSize, 4);
  return out;
}

std::string WriteStreamedForm(const ObjectNode& root, const StreamedFormOptions& options) {
  std::string data = "TPF0";
  PutObject(data, root, options);
  if (!options.resourceHeader) return data;
  std::string name = root.className;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return ResourceHeader(name, static_cast<std::uint32_t>(data.size())) + data;
}

}  // namespace vexa::testing
