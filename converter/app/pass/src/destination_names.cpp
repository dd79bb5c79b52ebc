// The destination's names: what it held before a pass, what the pass wrote, and one file of each name at the end.
#include "vexa/app/destination_names.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

namespace fs = std::filesystem;

std::string Shown(const std::string& path) { return rtl::PrintableName(path); }

// Both names are one entry of the disk (a link is an entry of its own): on a
// folder that compares names ignoring case, "UNIT1.PAS" is "Unit1.pas".
bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

DestinationNames::DestinationNames(const std::string& folder) : folder_(folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string path = folder + entry.path().filename().string();
    before_.emplace(rtl::UpperAscii(path), path);
  }
}

// Only the folder's own entries count: the settings file, the pictures
// handed to the FM module and the files of the report folder are written
// elsewhere.
void DestinationNames::Written(const std::string& path) {
  if (rtl::ExtractFilePath(path) != folder_) return;
  written_[path] = ++writes_;
  writtenIgnoringCase_.insert(rtl::UpperAscii(path));
}

void DestinationNames::TakenBack(const std::string& path) {
  if (rtl::ExtractFilePath(path) == folder_) takenBackIgnoringCase_.insert(rtl::UpperAscii(path));
}

bool DestinationNames::WrittenIgnoringCase(const std::string& path) const {
  return writtenIgnoringCase_.count(rtl::UpperAscii(path)) > 0;
}

std::optional<std::string> DestinationNames::Earlier(const std::string& path) const {
  const auto [first, last] = before_.equal_range(rtl::UpperAscii(path));
  for (auto it = first; it != last; ++it)
    if (rtl::EntryExists(it->second)) return it->second;
  return std::nullopt;
}

void DestinationNames::RemoveOtherSpellings(const std::vector<std::string>& alsoLeft,
                                            engine::ConversionLog& log) const {
  // The file the pass leaves under each name: the newest it wrote.
  std::map<std::string, std::pair<std::uint64_t, std::string>> left;  // upper-cased path
  for (const auto& [path, order] : written_) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) continue;
    auto& newest = left[rtl::UpperAscii(path)];
    if (order > newest.first) newest = {order, path};
  }
  for (const std::string& path : alsoLeft) left[rtl::UpperAscii(path)] = {writes_ + 1, path};

  // What may stand under another spelling: the folder's earlier entries, and
  // files the pass wrote before it wrote the name anew (the library unit over
  // a unit of the project of that name).
  std::set<std::pair<std::string, std::string>> candidates(before_.begin(), before_.end());
  for (const auto& [path, order] : written_) candidates.emplace(rtl::UpperAscii(path), path);
  for (const auto& [upper, path] : candidates) {
    const bool earlier = before_.find(upper) != before_.end() && !written_.count(path);
    const auto leaving = left.find(upper);
    if (leaving == left.end()) {
      const bool nameUsed = writtenIgnoringCase_.count(upper) || takenBackIgnoringCase_.count(upper);
      if (earlier && nameUsed && rtl::EntryExists(path)) log.Log_Line(KeptExistingLine(path));
      continue;
    }
    const std::string& kept = leaving->second.second;
    if (kept == path || !rtl::EntryExists(path) || SameEntry(path, kept)) continue;
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (!fs::is_regular_file(status) && !fs::is_symlink(status)) {
      if (earlier) log.Log_Line(KeptExistingLine(path));
      continue;
    }
    if (fs::remove(path, ec))
      log.Log_Line("remove earlier file : " + Shown(path) + " (this conversion wrote the file under another spelling)");
    else if (ec)
      log.Log_Line("[Error] cannot remove earlier file : " + Shown(path) + " (" + ec.message() + ")");
  }
}

std::string KeptExistingLine(const std::string& path) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (fs::is_symlink(status)) return "keep existing link : " + Shown(path) + " (not followed, not overwritten)";
  const std::string kind = fs::is_directory(status) ? "folder" : "file";
  return "keep existing " + kind + " : " + Shown(path) + " (not overwritten; it may be from an earlier conversion)";
}

}  // namespace vexa::app
