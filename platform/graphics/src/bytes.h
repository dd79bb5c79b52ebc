// Bounds-checked little-endian reads over untrusted picture bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexa::graphics::detail {

// True when `n` bytes start at `offset` inside `bytes` (no overflow).
inline bool Fits(std::string_view bytes, std::uint64_t offset, std::uint64_t n) {
  return offset <= bytes.size() && n <= bytes.size() - offset;
}

inline std::uint8_t U8(std::string_view b, std::size_t at) { return static_cast<std::uint8_t>(b[at]); }
inline std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(U8(b, at) | (U8(b, at + 1) << 8));
}
inline std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
// Big-endian, as PNG stores its numbers.
inline std::uint32_t U32BE(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(U8(b, at)) << 24) | (static_cast<std::uint32_t>(U8(b, at + 1)) << 16) |
         (static_cast<std::uint32_t>(U8(b, at + 2)) << 8) | U8(b, at + 3);
}
inline std::int32_t I32(std::string_view b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

inline void PutU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
inline void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace vexa::graphics::detail
