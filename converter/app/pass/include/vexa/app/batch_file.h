// The batch settings file beyond reading it: the folder pairs that would
// overwrite one another's folders, and the sections and keys it may hold.
#pragma once

#include <string>
#include <vector>

namespace vexa::app {

// One complete pair of the section "Vexa_Path", as the file gives it.
struct BatchPair {
  int number = 0;  // the nnn of Source_Path_nnn
  std::string source;
  std::string destination;
};

// Why these pairs must not run together: a destination that two pairs
// share, a destination that is the source of another pair, a source that
// lies inside the destination of an earlier pair. A destination folder is
// named once for the pairs that write there and once for those that read
// it, a source inside it once; each text names every pair involved (runs of
// numbers as ranges), so the texts grow with the batch, not with its square.
// Folders are compared as canonical paths. A destination inside its own
// pair's source (the one-argument command line's "FireMonkey" folder) is no
// conflict; a pair whose destination is its own source is refused by the
// Convert command itself.
std::vector<std::string> PairConflicts(const std::vector<BatchPair>& pairs);

// The sections and keys of a batch file with their values, for the usage
// text.
std::string BatchFileUsage();

}  // namespace vexa::app
