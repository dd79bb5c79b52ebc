// Folder pairs of a batch that would overwrite one another's folders.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vexa/app/batch_file.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

namespace {

std::string Number(int number) { return engine::Pad_Left(std::to_string(number), 3, '0'); }

// The pairs at `at` (ascending), named compactly: three numbers or more in a
// row as one range, so that a folder that every pair of a batch names still
// makes one short text.
std::string PairNames(const std::vector<BatchPair>& pairs, const std::vector<std::size_t>& at) {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < at.size();) {
    std::size_t end = k + 1;
    while (end < at.size() && pairs[at[end]].number == pairs[at[end - 1]].number + 1) ++end;
    if (end - k >= 3) {
      names.push_back("pairs " + Number(pairs[at[k]].number) + " to " + Number(pairs[at[end - 1]].number));
      k = end;
    } else {
      names.push_back("pair " + Number(pairs[at[k]].number));
      ++k;
    }
  }
  std::string text = names.front();
  for (std::size_t k = 1; k < names.size(); ++k) text += (k + 1 == names.size() ? " and " : ", ") + names[k];
  return text;
}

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

// The pairs grouped by destination: pairs whose destinations are one folder,
// directly or through a third pair, form one group, its pairs in list order.
std::vector<std::vector<std::size_t>> DestinationGroups(const std::vector<Folder>& destinations) {
  std::vector<std::size_t> root(destinations.size());
  auto find = [&root](std::size_t i) {
    while (root[i] != i) i = root[i] = root[root[i]];
    return i;
  };
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    root[i] = i;
    for (std::size_t j = 0; j < i; ++j)
      if (Same(destinations[i], destinations[j])) {
        const std::size_t a = find(i), b = find(j);
        root[std::max(a, b)] = std::min(a, b);  // the first pair stays the group's root
      }
  }
  std::vector<std::vector<std::size_t>> groups(destinations.size());
  for (std::size_t i = 0; i < destinations.size(); ++i) groups[find(i)].push_back(i);
  std::erase_if(groups, [](const std::vector<std::size_t>& g) { return g.empty(); });
  return groups;
}

std::vector<std::size_t> Marked(const std::vector<bool>& marks) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) at.push_back(i);
  return at;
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
  // Each destination folder is named once, with every pair involved, so that
  // the refusal grows with the batch, not with its square.
  std::vector<std::string> conflicts;
  for (const std::vector<std::size_t>& group : DestinationGroups(destinations)) {
    const std::string& folder = pairs[group.front()].destination;
    if (group.size() > 1) conflicts.push_back(PairNames(pairs, group) + " share the destination " + folder);

    std::vector<bool> writers(pairs.size()), readers(pairs.size());
    for (std::size_t i : group)
      for (std::size_t j = 0; j < pairs.size(); ++j)
        if (i != j && Same(destinations[i], sources[j])) writers[i] = readers[j] = true;
    if (const auto written = Marked(writers); !written.empty())
      conflicts.push_back("the destination of " + PairNames(pairs, written) + " (" +
                          pairs[written.front()].destination + ") is the source of " +
                          PairNames(pairs, Marked(readers)));

    // An earlier pair writes there before the later one reads.
    for (std::size_t j = 0; j < pairs.size(); ++j) {
      std::vector<std::size_t> earlier;
      for (std::size_t i : group)
        if (i < j && !Same(destinations[i], sources[j]) && sources[j].key.starts_with(destinations[i].key))
          earlier.push_back(i);
      if (!earlier.empty())
        conflicts.push_back("the source of pair " + Number(pairs[j].number) + " (" + pairs[j].source +
                            ") lies inside the destination of " + PairNames(pairs, earlier) + " (" +
                            pairs[earlier.front()].destination + ")");
    }
  }
  return conflicts;
}

}  // namespace vexa::app
