// The names of a pass's destination folder: what the folder held before the
// pass, what the pass wrote there, and the clean-up that leaves one file of
// each name, compared ignoring case as on Windows, where the project is
// opened.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "vexa/engine/run_services.h"

namespace vexa::app {

class DestinationNames {
 public:
  // Lists the entries `folder` (with its trailing separator) holds now,
  // before the pass writes.
  explicit DestinationNames(const std::string& folder);

  // A file the pass wrote; each call is newer than the one before. Paths
  // outside the folder's top level are no concern of it.
  void Written(const std::string& path);
  // A file the pass was to write and took back before writing it: the
  // folder keeps what it held under that name.
  void TakenBack(const std::string& path);

  // The pass wrote a file of this name, in any spelling.
  bool WrittenIgnoringCase(const std::string& path) const;
  // The entry of this name, in any spelling, that the folder held before the
  // pass and still holds.
  std::optional<std::string> Earlier(const std::string& path) const;

  // Leaves one file of each name: an entry under another spelling of a file
  // the pass leaves (the newest it wrote of that name, or one of `alsoLeft`,
  // files it writes later) is removed, and the log says so, unless it is
  // that very file (on a folder that compares names ignoring case both
  // spellings name one file) or a folder. An earlier entry that only shares
  // its name with a folder the pass made, or with a file it wrote or took
  // back and does not leave, stays, and the log names it.
  void RemoveOtherSpellings(const std::vector<std::string>& alsoLeft, engine::ConversionLog& log) const;

 private:
  std::string folder_;
  // Entries of the folder when the pass began, by upper-cased path.
  std::multimap<std::string, std::string> before_;
  std::map<std::string, std::uint64_t> written_;  // path, the order in which it was written
  std::set<std::string> writtenIgnoringCase_;     // the same, upper-cased
  std::set<std::string> takenBackIgnoringCase_;   // upper-cased
  std::uint64_t writes_ = 0;
};

// The log line of an entry the folder held before the pass and keeps as it
// is (a file, a link, a folder).
std::string KeptExistingLine(const std::string& path);

}  // namespace vexa::app
