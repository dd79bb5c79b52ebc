// An advisory lock on a folder, so that one writer at a time fills it.
#pragma once

#include <string>

namespace vexa::rtl {

// Tries once, without waiting, to lock `folder` for this object's life. The
// lock is taken on the folder itself (flock), so nothing is created in it,
// and the system lets go when the process ends, however it ends: no stale
// lock is left. Child processes do not inherit it. A second lock on the same
// folder (through any path to it, from this process or another) is refused
// while this one lives.
class FolderLock {
 public:
  enum class State {
    Held,           // this object holds the lock
    HeldElsewhere,  // another holder has it
    NotLocked,      // the folder cannot be opened or locked (see problem())
  };

  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::NotLocked;
  std::string problem_;
};

}  // namespace vexa::rtl
