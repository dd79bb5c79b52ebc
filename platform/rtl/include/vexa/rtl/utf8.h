// UTF-8 text: reading what comes from outside (service replies, rule data), writing code points, and the Windows-1252
// characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexa::rtl {

// Reads the sequence that starts at s[i]: its length in bytes with its value
// in `cp`, or 0 when its bytes do not form a sequence (a stray lead or
// continuation byte, a missing continuation byte, a truncated end).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp);

// Whether a sequence of that length may stand for that value: not overlong,
// not a surrogate, not past U+10FFFF.
bool IsValidUtf8Value(std::uint32_t cp, std::size_t length);

// Whether the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// The text as it may be shown or logged: every byte that is not part of a
// well-formed UTF-8 character, and every control character but tab, line
// feed and carriage return, written as "\xHH" (upper-case hex). The result
// is always valid UTF-8; text that already is, without control characters,
// comes back unchanged.
std::string PrintableText(std::string_view text);
// A path or a name as a message or a log line quotes it: as PrintableText,
// and its tabs and line breaks escaped as well. A line break in a file name
// would split the message around it (or make a line that passes for
// another message); the message's own line breaks are not the name's.
std::string PrintableName(std::string_view name);

// Appends the UTF-8 form of a code point; a lone surrogate is encoded like
// any other code, so that it survives a round trip.
void AppendUtf8(std::string& out, std::uint32_t cp);

// The character Windows-1252 gives a byte; the five bytes it leaves
// undefined keep their own value, as Windows maps them.
std::uint32_t Windows1252CodePoint(unsigned char byte);

// Whether every byte is a character of Windows-1252 (none of the five bytes
// it leaves undefined: 81, 8D, 8F, 90, 9D hex).
bool IsWindows1252Text(std::string_view text);

}  // namespace vexa::rtl
