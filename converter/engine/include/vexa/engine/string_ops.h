// The string operations with which every step of the converter rewrites
// form texts, units, headers and project files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexa::engine {

// Replace-all scan: occurrences left to right without overlap; the inserted
// replacement is never searched again; an empty search text changes nothing.
std::string StrTran(std::string_view sStringa, std::string_view sRicerca, std::string_view sSostituisci);
// The same scan with both sides upper-cased (a-z) for the search.
std::string StrTran_CASE_INSENS(std::string_view sStringa, std::string_view sRicerca, std::string_view sSostituisci);
std::string StrTran_Call(std::string_view sStringa, std::string_view sRicerca, std::string_view sSostituisci);
std::string Replace_All(std::string_view text, std::string_view search, std::string_view replacement);

// The items of `text` split at `delimiter` the lenient way string lists read
// delimited text: blanks and control characters separate items too, a part
// in double quotes stays whole (a doubled double quote inside stands for
// one), and an empty item arises between two adjacent delimiters and after a
// final one.
std::vector<std::string> SplitDelimitedNonStrict(std::string_view text, char delimiter);

// Position (from 1) of the last exact occurrence of `sub` in `text`; 0 when none.
std::size_t LastPos(std::string_view sub, std::string_view text);
// The path with a trailing separator ("/" for an empty path).
std::string Add_Backslash(std::string_view path);
std::string Right_Str(std::string_view text, std::size_t n);
std::string Pad_Left(std::string_view text, std::size_t width, char fill);
std::string Value_If_Not_Blank(std::string_view text);

}  // namespace vexa::engine
