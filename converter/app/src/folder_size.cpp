#include "vexa/app/folder_size.h"

#include <filesystem>
#include <string>

#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

std::int64_t Folder_SizeKB(std::string_view pathWithMask) {
  const std::string path = rtl::NormalizePath(pathWithMask);
  const std::string folder = rtl::ExtractFilePath(path);
  const std::string mask = rtl::ExtractFileName(path);
  std::int64_t bytes = 0;
  for (const std::string& entry : rtl::ListFiles(folder, mask, {.regularFilesOnly = false, .includeHidden = true})) {
    const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(entry));
    if (ext != ".PAS" && ext != ".H" && ext != ".CPP" && ext != ".DFM" && ext != ".DPR" && ext != ".FMX") continue;
    std::error_code ec;
    const auto size = std::filesystem::file_size(entry, ec);  // fails for pipes and sockets: they count 0
    if (!ec) bytes += static_cast<std::int64_t>(size);
  }
  return bytes / 1024;
}

}  // namespace vexa::app
