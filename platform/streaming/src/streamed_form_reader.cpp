// Reader of streamed forms: the resource header, the "TPF0" object stream and
// its values, decoded into the object tree and written as object text.
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "lexical.h"
#include "string_codes.h"
#include "vexa/rtl/utf8.h"
#include "vexa/streaming/streamed_form.h"

namespace vexa::streaming {
namespace {

// The value types of the stream, in the format's order.
enum class ValueType : unsigned char {
  Null,
  List,
  Int8,
  Int16,
  Int32,
  Extended,
  String,
  Ident,
  False,
  True,
  Binary,
  Set,
  LString,
  Nil,
  Collection,
  Single,
  Currency,
  Date,
  WString,
  Int64,
  Utf8String,
  Double,
};
constexpr unsigned char kLastValueType = static_cast<unsigned char>(ValueType::Double);

// The byte before an object's class name when its high nibble is all ones.
constexpr unsigned char kFlagInherited = 1, kFlagChildPos = 2, kFlagInline = 4;

constexpr unsigned char kResourceMark = 0xFF;
constexpr std::uint16_t kRcData = 10;
constexpr std::string_view kSignature = "TPF0";

// Rough cost of one element of the tree, in bytes of text and memory, so that
// a small stream of many tiny values cannot make a huge tree or text.
constexpr std::size_t kElementCost = 64;

struct Fault {
  std::size_t offset;
  std::string message;
};

// A name or identifier as it may be shown in a message.
std::string Shown(std::string_view s) {
  std::string out = "'";
  for (std::size_t i = 0; i < s.size() && i < 40; ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      out += "#" + std::to_string(c);
    }
  }
  return out + (s.size() > 40 ? "...'" : "'");
}

std::uint64_t LittleEndian(const unsigned char* p, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The 80-bit extended float (64-bit mantissa with its integer bit, 15-bit
// biased exponent, sign) rounded to the nearest double, half to even. Done on
// integers, so it does not depend on what long double is on this machine.
// Returns an empty message on success.
std::string DecodeExtended(const unsigned char* p, double& out) {
  std::uint64_t mantissa = LittleEndian(p, 8);
  unsigned signExp = static_cast<unsigned>(LittleEndian(p + 8, 2));
  bool negative = (signExp & 0x8000) != 0;
  int exponent = static_cast<int>(signExp & 0x7FFF);
  if (exponent == 0x7FFF) return "the extended float is infinite or not a number";
  double magnitude = 0;
  if (mantissa != 0) {
    // value = mantissa * 2^scale; a zero exponent is the denormal range.
    int scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    int shift = std::countl_zero(mantissa);
    mantissa <<= shift;
    scale -= shift;
    int top = scale + 63;  // power of two of the leading bit
    if (top > 1023) return "the extended float is beyond the range of a double";
    // Bits a double keeps: 53, fewer in its subnormal range below 2^-1022.
    int keep = top >= -1022 ? 53 : top + 1075;
    std::uint64_t kept = 0;
    if (keep == 0) {
      kept = mantissa > (std::uint64_t{1} << 63) ? 1 : 0;  // above half of the smallest step
    } else if (keep > 0) {
      int drop = 64 - keep;
      kept = mantissa >> drop;
      std::uint64_t rest = mantissa & ((std::uint64_t{1} << drop) - 1);
      std::uint64_t half = std::uint64_t{1} << (drop - 1);
      if (rest > half || (rest == half && (kept & 1))) ++kept;
    }
    // Exact: `kept` has at most 54 bits and the result lies on the double grid.
    magnitude = std::ldexp(static_cast<double>(kept), top - keep + 1);
    if (std::isinf(magnitude)) return "the extended float is beyond the range of a double";
  }
  out = negative ? -magnitude : magnitude;
  return {};
}

class StreamReader {
 public:
  StreamReader(std::string_view bytes, std::size_t maxSize) : s_(bytes), end_(bytes.size()), maxSize_(maxSize) {}

  StreamedFormResult Run() {
    StreamedFormResult result;
    try {
      if (s_.size() > maxSize_) throw Fault{0, "the stream is larger than " + std::to_string(maxSize_) + " bytes"};
      ReadHeader();
      ReadObject(result.root, 1);
      for (std::size_t p = pos_; p < end_; ++p)
        if (s_[p] != 0) throw Fault{p, "unexpected bytes after the end of the root object"};
    } catch (const Fault& f) {
      result.root = ObjectNode{};
      result.error = StreamError{f.offset, f.message};
    }
    return result;
  }

 private:
  // ---- bytes ----

  void Need(std::size_t n, std::size_t at, const std::string& what) const {
    if (end_ - pos_ < n)
      throw Fault{at, "the stream ends inside " + what + " (" + std::to_string(n) + " bytes needed, " +
                          std::to_string(end_ - pos_) + " left)"};
  }

  const unsigned char* Take(std::size_t n, std::size_t at, const std::string& what) {
    Need(n, at, what);
    auto p = reinterpret_cast<const unsigned char*>(s_.data() + pos_);
    pos_ += n;
    return p;
  }

  unsigned char Peek(const std::string& what) const {
    Need(1, pos_, what);
    return static_cast<unsigned char>(s_[pos_]);
  }

  std::uint64_t Unsigned(int n, std::size_t at, const std::string& what) { return LittleEndian(Take(n, at, what), n); }

  // A length stored as a signed 32-bit integer, checked against the bytes left.
  std::size_t Length(std::size_t unit, const std::string& what) {
    std::size_t at = pos_;
    auto n = static_cast<std::int32_t>(Unsigned(4, at, "the length of " + what));
    if (n < 0) throw Fault{at, "negative length " + std::to_string(n) + " of " + what};
    std::size_t bytes = static_cast<std::size_t>(n) * unit;
    if (bytes > end_ - pos_)
      throw Fault{at, "the length of " + what + " (" + std::to_string(bytes) +
                          " bytes) runs past the end of the stream (" + std::to_string(end_ - pos_) + " bytes left)"};
    return static_cast<std::size_t>(n);
  }

  std::string ShortString(const std::string& what) {
    std::size_t at = pos_;
    std::size_t n = *Take(1, at, what);
    return std::string(reinterpret_cast<const char*>(Take(n, at, what)), n);
  }

  // An identifier that object text can hold where `what` stands.
  std::string Name(const std::string& what, bool mayBeEmpty) {
    std::size_t at = pos_;
    std::string name = ShortString(what);
    if (name.empty() && mayBeEmpty) return name;
    if (!IsIdentifierText(name) || IsReservedWord(name)) throw Fault{at, Shown(name) + " is not a valid " + what};
    return name;
  }

  void Charge(std::size_t textBytes) {
    spent_ += textBytes + kElementCost;
    if (spent_ > maxSize_)
      throw Fault{pos_, "the form text would be larger than " + std::to_string(maxSize_) + " bytes"};
  }

  void CheckDepth(int depth, std::size_t at) const {
    if (depth > kMaxNesting)
      throw Fault{at, "objects, lists and collections nested deeper than " + std::to_string(kMaxNesting) + " levels"};
  }

  // ---- header and objects ----

  void ReadHeader() {
    if (!s_.empty() && static_cast<unsigned char>(s_[0]) == kResourceMark) {
      pos_ = 1;
      std::uint64_t type = Unsigned(2, 1, "the resource header");
      if (type != kRcData) throw Fault{1, "resource type " + std::to_string(type) + " is not RCDATA (10)"};
      std::size_t nameAt = pos_;
      if (Peek("the resource name") == kResourceMark) {
        Take(3, nameAt, "the resource name");  // a numbered resource
      } else {
        std::size_t nul = s_.find('\0', pos_);
        if (nul == std::string_view::npos) throw Fault{nameAt, "the resource name has no terminating zero byte"};
        pos_ = nul + 1;
      }
      Unsigned(2, pos_, "the resource flags");
      std::size_t sizeAt = pos_;
      std::uint64_t size = Unsigned(4, sizeAt, "the resource size");
      if (size > end_ - pos_)
        throw Fault{sizeAt, "the resource size " + std::to_string(size) + " runs past the end of the file (" +
                                std::to_string(end_ - pos_) + " bytes left)"};
      end_ = pos_ + static_cast<std::size_t>(size);  // what follows the resource is not ours
    }
    std::size_t at = pos_;
    if (std::string_view(reinterpret_cast<const char*>(Take(kSignature.size(), at, "the signature")),
                         kSignature.size()) != kSignature)
      throw Fault{at, "no \"TPF0\" signature: not a streamed form"};
  }

  std::int64_t Integer(std::size_t at, const std::string& what) {
    return IntegerOfType(static_cast<ValueType>(*Take(1, at, what)), at, what);
  }

  std::int64_t IntegerOfType(ValueType type, std::size_t at, const std::string& what) {
    switch (type) {
      case ValueType::Int8:
        return static_cast<std::int8_t>(Unsigned(1, at, what));
      case ValueType::Int16:
        return static_cast<std::int16_t>(Unsigned(2, at, what));
      case ValueType::Int32:
        return static_cast<std::int32_t>(Unsigned(4, at, what));
      case ValueType::Int64:
        return static_cast<std::int64_t>(Unsigned(8, at, what));
      default:
        throw Fault{at, what + " is not an integer (value type " + std::to_string(static_cast<int>(type)) + ")"};
    }
  }

  static bool IsIntegerType(unsigned char t) {
    auto type = static_cast<ValueType>(t);
    return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 || type == ValueType::Int64;
  }

  void ReadObject(ObjectNode& node, int depth) {
    std::size_t at = pos_;
    CheckDepth(depth, at);
    unsigned char prefix = Peek("an object");
    if ((prefix & 0xF0) == 0xF0) {
      ++pos_;
      if (prefix & kFlagChildPos) node.index = Integer(pos_, "the child position of an object");
      if (prefix & kFlagInherited) {
        node.keyword = ObjectKeyword::Inherited;
      } else if (prefix & kFlagInline) {
        node.keyword = ObjectKeyword::Inline;
      }
    }
    node.className = Name("class name", false);
    node.name = Name("object name", true);
    Charge(static_cast<std::size_t>(depth) * 2 + node.className.size() + node.name.size() + 40);
    const std::string properties = "the properties of " + Title(node);
    while (Peek(properties) != 0) node.properties.push_back(ReadProperty(depth));
    ++pos_;
    const std::string children = "the children of " + Title(node);
    while (Peek(children) != 0) {
      node.children.emplace_back();
      ReadObject(node.children.back(), depth + 1);
    }
    ++pos_;
  }

  static std::string Title(const ObjectNode& n) {
    return "object " + (n.name.empty() ? n.className : n.name + ": " + n.className);
  }

  Property ReadProperty(int depth) {
    Property p;
    p.name = Name("property name", false);
    Charge(static_cast<std::size_t>(depth) * 2 + p.name.size());
    ReadValue(p.value, depth, "property " + p.name);
    return p;
  }

  // ---- values ----

  void ReadValue(Value& v, int depth, const std::string& owner) {
    std::size_t at = pos_;
    unsigned char t = *Take(1, at, "the value of " + owner);
    if (t > kLastValueType) throw Fault{at, "unknown value type " + std::to_string(t) + " for " + owner};
    const std::string what = "the value of " + owner;
    switch (static_cast<ValueType>(t)) {
      case ValueType::Null:
        throw Fault{at, "an end-of-list mark where " + what + " was expected"};
      case ValueType::List:
        CheckDepth(depth + 1, at);
        v.kind = ValueKind::List;
        while (Peek(what) != 0) {
          v.items.emplace_back();
          ReadValue(v.items.back(), depth + 1, "a list item of " + owner);
        }
        ++pos_;
        Charge(4);
        return;
      case ValueType::Int8:
      case ValueType::Int16:
      case ValueType::Int32:
      case ValueType::Int64:
        v = IntegerValue(IntegerOfType(static_cast<ValueType>(t), at, what));
        Charge(v.text.size());
        return;
      case ValueType::Extended: {
        double x = 0;
        std::string bad = DecodeExtended(Take(10, at, what), x);
        if (!bad.empty()) throw Fault{at, bad + " in " + what};
        SetFloat(v, x, "", at, what);
        return;
      }
      case ValueType::Double:
        SetFloat(v, std::bit_cast<double>(Unsigned(8, at, what)), "", at, what);
        return;
      case ValueType::Single:
        SetFloat(v, std::bit_cast<float>(static_cast<std::uint32_t>(Unsigned(4, at, what))), "s", at, what);
        return;
      case ValueType::Currency:  // ten-thousandths, written as that count
        SetFloat(v, static_cast<double>(static_cast<std::int64_t>(Unsigned(8, at, what))), "c", at, what);
        return;
      case ValueType::Date:
        SetFloat(v, std::bit_cast<double>(Unsigned(8, at, what)), "d", at, what);
        return;
      case ValueType::String:
        SetAnsiString(v, ShortString(what));
        return;
      case ValueType::LString: {
        std::size_t n = Length(1, what);
        SetAnsiString(v, std::string(reinterpret_cast<const char*>(Take(n, at, what)), n));
        return;
      }
      case ValueType::WString: {
        std::size_t n = Length(2, what);
        const unsigned char* p = Take(n * 2, at, what);
        std::vector<std::uint32_t> codes(n);
        for (std::size_t i = 0; i < n; ++i) codes[i] = static_cast<std::uint32_t>(LittleEndian(p + 2 * i, 2));
        SetStringFromCodes(codes, v);
        Charge(n * 7);
        return;
      }
      case ValueType::Utf8String: {
        std::size_t n = Length(1, what);
        std::size_t from = pos_;
        std::string_view bytes(reinterpret_cast<const char*>(Take(n, at, what)), n);
        std::vector<std::uint32_t> codes;
        for (std::size_t i = 0; i < bytes.size();) {
          std::uint32_t cp = 0;
          std::size_t len = rtl::DecodeUtf8(bytes, i, cp);
          if (len == 0 || !rtl::IsValidUtf8Value(cp, len)) throw Fault{from + i, "invalid UTF-8 in " + what};
          codes.push_back(cp);
          i += len;
        }
        SetStringFromCodes(codes, v);
        Charge(codes.size() * 7);
        return;
      }
      case ValueType::Ident: {
        std::size_t nameAt = pos_;
        std::string name = ShortString(what);
        if (!IsIdentifierText(name) || IsReservedWord(name))
          throw Fault{nameAt, Shown(name) + " is not a valid identifier in " + what};
        v = IdentifierValue(std::move(name));
        Charge(v.text.size());
        return;
      }
      case ValueType::False:
        v = IdentifierValue("False");
        Charge(5);
        return;
      case ValueType::True:
        v = IdentifierValue("True");
        Charge(4);
        return;
      case ValueType::Nil:
        v = IdentifierValue("nil");
        Charge(3);
        return;
      case ValueType::Binary: {
        std::size_t n = Length(1, what);
        v = BinaryValue(std::string(reinterpret_cast<const char*>(Take(n, at, what)), n));
        Charge(n * 2 + (n / 32 + 1) * (static_cast<std::size_t>(depth) * 2 + 8));
        return;
      }
      case ValueType::Set:
        v = SetValue({});
        while (Peek(what) != 0) {
          std::size_t elementAt = pos_;
          std::string element = ShortString(what);
          if (!IsIdentifierText(element) || IsReservedWord(element))
            throw Fault{elementAt, Shown(element) + " is not a valid set element in " + what};
          Charge(element.size() + 2);
          v.elements.push_back(std::move(element));
        }
        ++pos_;
        return;
      case ValueType::Collection:
        CheckDepth(depth + 1, at);
        v = CollectionValue({});
        while (Peek(what) != 0) ReadCollectionItem(v, depth + 1, owner);
        ++pos_;
        return;
    }
  }

  void ReadCollectionItem(Value& v, int depth, const std::string& owner) {
    std::size_t at = pos_;
    const std::string what = "an item of the collection of " + owner;
    CollectionItem item;
    if (IsIntegerType(Peek(what))) item.index = Integer(at, "the index of " + what);
    std::size_t listAt = pos_;
    unsigned char t = *Take(1, listAt, what);
    if (static_cast<ValueType>(t) != ValueType::List)
      throw Fault{listAt, what + " does not open with a list mark (value type " + std::to_string(t) + ")"};
    Charge(static_cast<std::size_t>(depth) * 4 + 16);
    while (Peek(what) != 0) item.properties.push_back(ReadProperty(depth));
    ++pos_;
    v.collection.push_back(std::move(item));
  }

  void SetFloat(Value& v, double x, std::string_view typeLetter, std::size_t at, const std::string& what) {
    if (!std::isfinite(x)) throw Fault{at, "infinite or not-a-number float in " + what};
    v = FloatValue(x);
    v.text += typeLetter;
    Charge(v.text.size());
  }

  void SetAnsiString(Value& v, std::string_view bytes) {
    std::vector<std::uint32_t> codes;
    codes.reserve(bytes.size());
    for (char c : bytes) {
      auto b = static_cast<unsigned char>(c);
      codes.push_back(rtl::Windows1252CodePoint(b));
    }
    SetStringFromCodes(codes, v);
    Charge(bytes.size() * 7);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::size_t end_;  // end of the object stream: the file, or the resource's data
  std::size_t maxSize_;
  std::size_t spent_ = 0;
};

}  // namespace

std::string StreamError::ToString() const { return "byte " + std::to_string(offset) + ": " + message; }

bool IsStreamedForm(std::string_view bytes) {
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == kResourceMark && bytes[1] == kRcData &&
      bytes[2] == 0)
    return true;
  return bytes.substr(0, kSignature.size()) == kSignature;
}

StreamedFormResult ReadStreamedForm(std::string_view bytes, std::size_t maxSize) {
  return StreamReader(bytes, maxSize).Run();
}

StreamedFormText StreamedFormToText(std::string_view bytes, std::size_t maxSize) {
  StreamedFormText out;
  StreamedFormResult r = ReadStreamedForm(bytes, maxSize);
  if (!r.ok()) {
    out.error = std::move(r.error);
    return out;
  }
  out.text = WriteObjectText(r.root);
  return out;
}

}  // namespace vexa::streaming
