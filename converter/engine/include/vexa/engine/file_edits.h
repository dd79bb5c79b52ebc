// Whole-file line edits with which every step of the converter rewrites
// form texts, units, headers and project files.
//
// A file edit reads the whole file, applies its rule line by line and writes
// the file back (CR LF after every line) only when the rule matched; a
// missing file is no match and nothing is created. An existing file that
// cannot be read or written raises vexa::rtl::FileError.
#pragma once

#include <string>
#include <string_view>

#include "vexa/rtl/textfile.h"

namespace vexa::engine {

// Whether a line of the file may hold `text` (ignoring case): false only for
// a document of the current unit whose text certainly lacks it, so that a
// line edit with nothing to find stops at once. The case-folded text of each
// version of a document is made once.
bool MayContain(const std::string& path, std::string_view text);

// Line edits.
void File_ReplaceLine(const std::string& path, std::string_view oldLine, std::string_view newLine);
void File_CutValue(const std::string& path, std::string_view prefix, std::size_t count);
void DeleteLinesByPrefix(const std::string& path, std::string_view prefix);
void File_KeepImageBlock(const std::string& path);

// The rule of File_KeepImageBlock on lines in memory: `out` gets the lines the
// file would keep (the object lines and "end" lines leading to the first
// picture block, the block and a closing "end"). False only for no lines.
bool KeepImageBlock(const rtl::StringList& in, rtl::StringList& out);

void File_ReplaceText(const std::string& path, std::string_view oldText, std::string_view newText);
void File_ReplaceText_H(const std::string& path, std::string_view oldText, std::string_view newText);
void File_ReplaceBetween(const std::string& path, std::string_view a, std::string_view b, std::string_view t);
bool File_Contains(const std::string& path, std::string_view text);
bool File_ContainsText(const std::string& path, std::string_view text);
bool File_InsertAfterLine(const std::string& path, std::string_view lineX, std::string_view lineY);

// Entries matching a mask ("folder/*.dfm"): `Count_Files` counts everything
// that is not a folder, hidden files included; `Count_Files_Archive` only
// ordinary files that are not hidden. 0 when nothing matches.
int Count_Files(const std::string& pathMask);
int Count_Files_Archive(const std::string& pathMask);

}  // namespace vexa::engine
