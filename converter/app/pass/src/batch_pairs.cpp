// Folder pairs of a batch that would overwrite one another's folders.
#include <string>
#include <vector>

#include "vexa/app/batch_file.h"
#include "vexa/app/convert_command.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

namespace {

std::string PairName(const BatchPair& p) { return "pair " + engine::Pad_Left(std::to_string(p.number), 3, '0'); }

// The canonical folder with a trailing separator, so that a prefix means
// "inside".
std::string FolderKey(const std::string& folder) {
  return rtl::IncludeTrailingSeparator(rtl::CanonicalPath(rtl::NormalizePath(rtl::Trim(folder))));
}

}  // namespace

std::vector<std::string> PairConflicts(const std::vector<BatchPair>& pairs) {
  std::vector<std::string> conflicts;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const BatchPair& a = pairs[i];
    for (std::size_t j = 0; j < pairs.size(); ++j) {
      const BatchPair& b = pairs[j];
      if (i == j) continue;
      const bool destinationIsSource = SameFolder(a.destination, b.source);
      if (destinationIsSource)
        conflicts.push_back("the destination of " + PairName(a) + " (" + a.destination + ") is the source of " +
                            PairName(b));
      if (j < i) continue;
      if (SameFolder(a.destination, b.destination))
        conflicts.push_back(PairName(a) + " and " + PairName(b) + " share the destination " + a.destination);
      // The earlier pair writes there before the later one reads.
      if (!destinationIsSource && rtl::StartsWith(FolderKey(b.source), FolderKey(a.destination)))
        conflicts.push_back("the source of " + PairName(b) + " (" + b.source + ") lies inside the destination of " +
                            PairName(a) + " (" + a.destination + ")");
    }
  }
  return conflicts;
}

}  // namespace vexa::app
