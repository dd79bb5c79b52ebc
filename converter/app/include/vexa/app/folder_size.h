// The size of the source files of a folder, for the size chart of the
// Convert page.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexa::app {

// `pathWithMask` is a folder followed by a file mask ("/p/src/*.*"; "\" is
// accepted). Adds the byte sizes of the entries that match the mask and are
// not folders, whose extension, upper-cased, is ".PAS", ".H", ".CPP",
// ".DFM", ".DPR" or ".FMX", and gives the sum in KB, fraction dropped.
// Sums in 64 bits, so a folder past 2 GB does not wrap to a negative size.
std::int64_t Folder_SizeKB(std::string_view pathWithMask);

}  // namespace vexa::app
