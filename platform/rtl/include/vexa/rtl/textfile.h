// 8-bit text files as lists of lines.
//
// Reading splits lines on CR LF, LF and a lone CR, as Windows string lists
// do. A final line without a line end is a line; a file that ends with a line
// end has no empty last line. A byte-order mark stays part of the first line. Writing puts CR LF after every line, the
// last one included, adds no byte-order mark, and replaces the file atomically through a temporary file beside it.
// While a document session is open, its documents are read and written in memory instead (documents.h).
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::rtl {

using StringList = std::vector<std::string>;

// Raised when an existing file cannot be read or a file cannot be written.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits bytes into lines by the rules above.
StringList SplitLines(std::string_view bytes);
// The same lines as views into `bytes`, for texts too large to copy line by line.
std::vector<std::string_view> SplitLineViews(std::string_view bytes);
// Joins lines with CR LF after each.
std::string JoinLines(const StringList& lines);

// Whole file as bytes; nullopt when no regular file exists at the path.
// Throws FileError when the file exists but cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Replaces the file atomically (temporary file + rename). Keeps the
// permission bits of a file it replaces. Throws FileError.
void WriteFileBytes(const std::string& path, std::string_view bytes);

// Lines of a text file; nullopt when the file does not exist.
std::optional<StringList> ReadLines(const std::string& path);
// Writes the lines (CR LF after each) over the path.
void WriteLines(const std::string& path, const StringList& lines);
void WriteLines(const std::string& path, StringList&& lines);

// The two above for the disk itself, past any open document (documents.h):
// the reading and writing that documents are made of.
std::optional<std::string> ReadFileBytesFromDisk(const std::string& path);
// `mode`: the permission bits the file gets; without it a replaced file
// keeps its own and a new one gets the usual mode.
void WriteFileBytesToDisk(const std::string& path, std::string_view bytes, std::optional<unsigned> mode = std::nullopt);

// Instrumentation for tests that count disk traffic: while an observer is
// set, it is told the path of every whole file this library reads from the
// disk and of every file it writes or copies onto it.
enum class DiskAccess { Read, Write };
using DiskAccessObserver = std::function<void(DiskAccess, const std::string& path)>;
void SetDiskAccessObserver(DiskAccessObserver observer);
// Tells the observer; for this library's own file functions.
void NoteDiskAccess(DiskAccess access, const std::string& path);

}  // namespace vexa::rtl
