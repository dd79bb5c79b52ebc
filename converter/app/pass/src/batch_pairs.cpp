// Folder pairs of a batch that would overwrite one another's folders.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "vexa/app/batch_file.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

namespace {

std::string PairName(const BatchPair& p) { return "pair " + engine::Pad_Left(std::to_string(p.number), 3, '0'); }

// What the check needs of one folder, asked of the file system once per
// batch: a batch holds up to 999 pairs, and every pair is compared with
// every other.
struct Folder {
  std::string upper;  // the name as written, upper-cased
  std::string key;    // the canonical folder with a trailing separator, so that a prefix means "inside"
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
};

Folder Identify(const std::string& name) {
  Folder f;
  f.upper = rtl::UpperAscii(name);
  const std::string path = rtl::NormalizePath(rtl::Trim(name));
  f.key = rtl::IncludeTrailingSeparator(rtl::CanonicalPath(path));
  struct stat st {};
  if (!path.empty() && ::stat(path.c_str(), &st) == 0) {
    f.exists = true;
    f.device = st.st_dev;
    f.inode = st.st_ino;
  }
  return f;
}

// One folder: the same name ignoring case, the same folder on disk, or the
// same canonical path.
bool Same(const Folder& a, const Folder& b) {
  if (a.upper == b.upper) return true;
  if (a.exists && b.exists && a.device == b.device && a.inode == b.inode) return true;
  return a.key == b.key;
}

}  // namespace

std::vector<std::string> PairConflicts(const std::vector<BatchPair>& pairs) {
  std::vector<Folder> sources, destinations;
  sources.reserve(pairs.size());
  destinations.reserve(pairs.size());
  for (const BatchPair& p : pairs) {
    sources.push_back(Identify(p.source));
    destinations.push_back(Identify(p.destination));
  }
  std::vector<std::string> conflicts;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const BatchPair& a = pairs[i];
    for (std::size_t j = 0; j < pairs.size(); ++j) {
      const BatchPair& b = pairs[j];
      if (i == j) continue;
      const bool destinationIsSource = Same(destinations[i], sources[j]);
      if (destinationIsSource)
        conflicts.push_back("the destination of " + PairName(a) + " (" + a.destination + ") is the source of " +
                            PairName(b));
      if (j < i) continue;
      if (Same(destinations[i], destinations[j]))
        conflicts.push_back(PairName(a) + " and " + PairName(b) + " share the destination " + a.destination);
      // The earlier pair writes there before the later one reads.
      if (!destinationIsSource && sources[j].key.starts_with(destinations[i].key))
        conflicts.push_back("the source of " + PairName(b) + " (" + b.source + ") lies inside the destination of " +
                            PairName(a) + " (" + a.destination + ")");
    }
  }
  return conflicts;
}

}  // namespace vexa::app
