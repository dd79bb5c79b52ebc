// INI files with the Windows profile behaviour: section and key names are
// found ignoring case, values are read without the blanks around them (and
// without one pair of enclosing quotes), a key written again is replaced in
// place, a new key goes to the end of its section, a new section to the end
// of the file, and every other line (comments, foreign text) is kept as is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/rtl/textfile.h"

namespace vexa::rtl {

class IniFile {
 public:
  IniFile() = default;
  // Loads `path` if it exists (a missing file is an empty INI).
  // Throws FileError when an existing file cannot be read.
  explicit IniFile(std::string path);

  static IniFile FromText(std::string_view text);

  const std::string& path() const { return path_; }

  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
  // Writes one key. Throws std::invalid_argument for names or values that
  // hold a line break or a name that is empty or holds "=" ("]" for a section),
  // which would change the file's structure.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> Sections() const;
  // Key names of a section, in file order.
  std::vector<std::string> Keys(std::string_view section) const;

  // Every key of the file in file order, in whichever section it stands,
  // repeated sections and keys included. Only the first section of a name,
  // and in it the first key of a name, is read by the functions above.
  struct Entry {
    std::string section;  // the section's name as written
    bool firstSection;    // in the first section of that name
    std::string key;
    std::string value;  // as read: trimmed, without one pair of outer quotes
    std::size_t line;   // 1-based
  };
  std::vector<Entry> Entries() const;

  // Lines inside a section that are neither a key, a comment (";") nor
  // blank: no "=", or nothing before it. Every read passes over them.
  struct Stray {
    std::string section;  // as written
    bool firstSection;
    std::string text;   // the line, trimmed
    std::size_t line;   // 1-based
  };
  std::vector<Stray> StrayLines() const;
  // Lines before the first section that are neither blank nor a comment,
  // keys among them: no read finds them. Their section is empty.
  std::vector<Stray> LinesBeforeFirstSection() const;

  const StringList& lines() const { return lines_; }
  std::string ToText() const { return JoinLines(lines_); }
  // Writes the lines over the path given at construction. Throws FileError.
  void Save() const;
  void SaveAs(const std::string& path) const;

 private:
  struct SectionSpan {
    std::size_t header;  // index of the "[name]" line
    std::size_t end;     // one past the last line of the section
  };
  std::optional<SectionSpan> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKeyLine(const SectionSpan& span, std::string_view key) const;

  std::string path_;
  StringList lines_;
};

// Parses "[name]" headers: returns the trimmed name, or nullopt.
std::optional<std::string> IniSectionName(std::string_view line);
// Splits "key=value": the trimmed key and the raw value after "=".
std::optional<std::pair<std::string, std::string>> IniKeyValue(std::string_view line);
// A key's value as read: trimmed, one pair of matching outer quotes removed.
std::string IniValue(std::string_view raw);

}  // namespace vexa::rtl
