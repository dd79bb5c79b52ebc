// Byte-string helpers shared by every layer. Text is 8-bit and opaque: no
// decoding ever happens, so any byte a file holds comes back unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::rtl {

// Removes every character whose code is 32 or lower from both ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// The same as views into `s`, for the hot paths: nothing is copied.
std::string_view TrimView(std::string_view s);

// Upper-cases a-z only; every other byte (accented letters included) stays.
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);

// Folds one byte for comparisons "ignoring case by the user's locale":
// ASCII letters and the Latin-1 / Windows-1252 letters.
unsigned char FoldCase(unsigned char c);
std::string FoldCase(std::string_view s);
// Appends `s` folded to `out`.
void AppendFolded(std::string& out, std::string_view s);

// Whole strings equal ignoring case (locale folding).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Three-way comparison ignoring case (locale folding), for sorted lists.
int CompareIgnoreCase(std::string_view a, std::string_view b);

bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool Contains(std::string_view s, std::string_view part);
// Both sides upper-cased (a-z only) before the search.
bool ContainsUpper(std::string_view s, std::string_view part);
// 0-based offset of the first occurrence of `part` at or after `from`, with
// both sides compared upper-cased (a-z only); npos when none. Allocates
// nothing, for the hot paths of the line edits.
std::size_t FindUpper(std::string_view s, std::string_view part, std::size_t from = 0);

// 1-based position of the first occurrence at or after `from` (1-based), 0
// when there is none. An empty needle is never found.
std::size_t Pos(std::string_view needle, std::string_view s, std::size_t from = 1);
std::size_t PosUpper(std::string_view needle, std::string_view s, std::size_t from = 1);

// Splits on a single separator byte; keeps empty fields.
std::vector<std::string> Split(std::string_view s, char sep);
std::string Join(const std::vector<std::string>& parts, std::string_view sep);

// A letter, digit or "_" (ASCII): a character that continues an identifier.
bool IsIdentifierChar(char c);

// True when the list holds the value, compared ignoring case (locale folding).
bool ContainsIgnoreCase(const std::vector<std::string>& list, std::string_view value);

// A whole number as the class library reads one: a sign, then decimal
// digits, or hexadecimal ones after "$" or "0x", and nothing else; nullopt
// when the text is not one or lies outside 32-bit signed integers.
std::optional<int> ParseInteger32(std::string_view s);

}  // namespace vexa::rtl
