// The size of the source files of a folder, for the size chart of the
// Convert page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vexa::app {

// `pathWithMask` is a folder followed by a file mask ("/p/src/*.*"; "\" is
// accepted). Adds the byte sizes of the entries that match the mask and are
// not folders, whose extension, upper-cased, is ".PAS", ".H", ".CPP",
// ".DFM", ".DPR" or ".FMX", and gives the sum in KB, fraction dropped.
// Sums in 64 bits, so a folder past 2 GB does not wrap to a negative size.
std::int64_t Folder_SizeKB(std::string_view pathWithMask);

// The same sum for one folder ("*.*"), kept up to date as files change: a
// pass asks for it before every unit, and counting the whole destination
// each time would grow with the square of the project.
class FolderSizeTracker {
 public:
  explicit FolderSizeTracker(std::string folder);
  // A file of any folder changed; only the tracked folder's count.
  void FileChanged(const std::string& path);
  std::int64_t KB() const { return bytes_ / 1024; }

 private:
  std::string folder_;  // with a trailing separator
  std::map<std::string, std::int64_t> sizes_;
  std::int64_t bytes_ = 0;
};

}  // namespace vexa::app
