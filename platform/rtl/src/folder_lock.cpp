// The advisory lock on a folder: flock on the folder's own descriptor.
#include "vexa/rtl/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexa::rtl {

FolderLock::FolderLock(const std::string& folder) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    problem_ = std::strerror(errno);
    return;
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::Held;
    return;
  }
  const int err = errno;
  state_ = err == EWOULDBLOCK ? State::HeldElsewhere : State::NotLocked;
  if (state_ == State::NotLocked) problem_ = std::strerror(err);
  ::close(fd_);
  fd_ = -1;
}

FolderLock::~FolderLock() {
  // Closing the descriptor lets go of the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vexa::rtl
