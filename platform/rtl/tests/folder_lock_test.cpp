// The folder lock: one holder at a time, whatever path names the folder,
// nothing left in the folder, free again when the holder goes or ends.
#include "vexa/rtl/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "vexa/testing/temp_dir.h"

namespace vexa::rtl {
namespace {

using testing::TempDir;

TEST(FolderLock, OneHolderAtATimeWhateverPathNamesTheFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "out");
  std::filesystem::create_symlink(dir / "out", dir / "link");
  {
    FolderLock first(dir / "out");
    ASSERT_EQ(first.state(), FolderLock::State::Held) << first.problem();
    for (const std::string& path : {dir / "out", dir / "out/", dir / "link", dir / "out/../out"}) {
      FolderLock second(path);
      EXPECT_EQ(second.state(), FolderLock::State::HeldElsewhere) << path;
    }
    // Another folder is another lock.
    std::filesystem::create_directories(dir / "other");
    EXPECT_EQ(FolderLock(dir / "other").state(), FolderLock::State::Held);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << "the lock is no file in the folder";
  }
  EXPECT_EQ(FolderLock(dir / "link").state(), FolderLock::State::Held) << "free once its holder is gone";
}

// A process that ends without letting go, as after a crash, leaves no lock.
TEST(FolderLock, AnEndedHolderLeavesNoStaleLock) {
  TempDir dir;
  std::filesystem::create_directories(dir / "out");
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    FolderLock held(dir / "out");
    const char state = held.state() == FolderLock::State::Held ? 'H' : 'x';
    (void)!::write(ready[1], &state, 1);
    char wait = 0;
    (void)!::read(done[0], &wait, 1);
    ::_exit(0);  // no destructor runs
  }
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ASSERT_EQ(state, 'H');
  EXPECT_EQ(FolderLock(dir / "out").state(), FolderLock::State::HeldElsewhere);
  (void)!::write(done[1], "g", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(FolderLock(dir / "out").state(), FolderLock::State::Held);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(FolderLock, AFolderThatIsNotThereCannotBeLocked) {
  TempDir dir;
  testing::WriteFile(dir / "file", "x");
  for (const std::string& path : {dir / "missing", dir / "file"}) {
    FolderLock lock(path);
    EXPECT_EQ(lock.state(), FolderLock::State::NotLocked) << path;
    EXPECT_FALSE(lock.problem().empty()) << path;
  }
}

}  // namespace
}  // namespace vexa::rtl
