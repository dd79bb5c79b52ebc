// The size in KB of a folder's source files, for the size chart, kept up to date as files change.
#include "vexa/app/folder_size.h"

#include <filesystem>
#include <string>

#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

namespace {

bool Counted(const std::string& entry) {
  const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(entry));
  return ext == ".PAS" || ext == ".H" || ext == ".CPP" || ext == ".DFM" || ext == ".DPR" || ext == ".FMX";
}

// Pipes, sockets, folders and missing files count 0.
std::int64_t SizeOf(const std::string& entry) {
  std::error_code ec;
  if (std::filesystem::is_directory(entry, ec)) return 0;
  const auto size = std::filesystem::file_size(entry, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

std::int64_t Folder_SizeKB(std::string_view pathWithMask) {
  const std::string path = rtl::NormalizePath(pathWithMask);
  const std::string folder = rtl::ExtractFilePath(path);
  const std::string mask = rtl::ExtractFileName(path);
  std::int64_t bytes = 0;
  for (const std::string& entry : rtl::ListFiles(folder, mask, {.regularFilesOnly = false, .includeHidden = true}))
    if (Counted(entry)) bytes += SizeOf(entry);
  return bytes / 1024;
}

FolderSizeTracker::FolderSizeTracker(std::string folder) : folder_(rtl::IncludeTrailingSeparator(folder)) {
  for (const std::string& entry : rtl::ListFiles(folder_, "*.*", {.regularFilesOnly = false, .includeHidden = true}))
    if (Counted(entry)) bytes_ += sizes_[rtl::ExtractFileName(entry)] = SizeOf(entry);
}

void FolderSizeTracker::FileChanged(const std::string& path) {
  if (!Counted(path) || !rtl::SamePath(rtl::ExtractFilePath(path), folder_)) return;
  const std::string name = rtl::ExtractFileName(path);
  std::int64_t& size = sizes_[name];
  bytes_ -= size;
  size = SizeOf(path);
  bytes_ += size;
}

}  // namespace vexa::app
