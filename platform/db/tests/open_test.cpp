// Exclusive open and the failures of the database step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "vexa/db/rule_database.h"
#include "vexa/rtl/paths.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::db {
namespace {

// Opens the folder in a child process: 0 opened, 1 stopped with
// "Vexa already open", 2 any other outcome.
int OpenInChildProcess(const std::string& folder) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 2;
    try {
      auto db = RuleDatabase::Open(folder);
      code = 0;
    } catch (const DatabaseStop& stop) {
      if (stop.kind() == DatabaseStop::Kind::OpenFailed && stop.text() == "Vexa already open" &&
          stop.caption() == "Error")
        code = 1;
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DatabaseStop OpenExpectingStop(const std::string& folder) {
  try {
    RuleDatabase::Open(folder);
  } catch (const DatabaseStop& stop) {
    return stop;
  }
  ADD_FAILURE() << "the database opened";
  return DatabaseStop(DatabaseStop::Kind::UpdatedRestart, "", "", "");
}

TEST(ExclusiveOpen, SecondCopyInAnotherProcessStops) {
  vexa::testing::TempDir dir;
  auto db = RuleDatabase::Open(dir.path());
  EXPECT_EQ(OpenInChildProcess(dir.path()), 1);
  db->Close();
  EXPECT_EQ(OpenInChildProcess(dir.path()), 0);
}

TEST(ExclusiveOpen, SecondOpenInTheSameProcessStopsAndLeavesTheFirstWorking) {
  vexa::testing::TempDir dir;
  auto first = RuleDatabase::Open(dir.path());

  DatabaseStop stop = OpenExpectingStop(dir.path());
  EXPECT_EQ(stop.kind(), DatabaseStop::Kind::OpenFailed);
  EXPECT_EQ(stop.text(), "Vexa already open");
  EXPECT_EQ(stop.caption(), "Error");
  EXPECT_NE(stop.detail().find("another copy"), std::string::npos) << stop.detail();

  Table& t = first->OldUses();
  t.Append();
  t.SetString("NAME_UNIT", "Vcl.Old");
  t.Post();
  EXPECT_EQ(t.RecordCount(), 1u);
  first.reset();  // the destructor closes and unlocks
  EXPECT_NO_THROW(RuleDatabase::Open(dir.path()));
}

TEST(ExclusiveOpen, AnyLockHolderKeepsTheProgramOut) {
  vexa::testing::TempDir dir;
  int fd = ::open((dir / "Vexa.db.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(OpenExpectingStop(dir.path()).text(), "Vexa already open");
  ::close(fd);
  EXPECT_NO_THROW(RuleDatabase::Open(dir.path()));
}

// Only another copy holding the database reads "Vexa already open"; every
// other failure names the database file and its cause.
TEST(OpenFailure, OtherCausesNameTheFileAndTheReason) {
  struct Case {
    const char* name;
    void (*prepare)(const vexa::testing::TempDir&);
    std::string subfolder;
    const char* reasonPart;
  };
  // clang-format off
  const Case cases[] = {
      {"missing folder", [](const vexa::testing::TempDir&) {}, "no-such-folder", "does not exist"},
      {"damaged file",
       [](const vexa::testing::TempDir& d) {
         vexa::testing::WriteFile(d / "Vexa.db", std::string(4096, 'x'));
       },
       "", "not a database"},
      {"a folder in its place",
       [](const vexa::testing::TempDir& d) { std::filesystem::create_directories(d / "Vexa.db"); }, "",
       "unable to open"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vexa::testing::TempDir dir;
    c.prepare(dir);
    std::string folder = c.subfolder.empty() ? dir.path() : dir / c.subfolder;
    DatabaseStop stop = OpenExpectingStop(folder);
    EXPECT_EQ(stop.kind(), DatabaseStop::Kind::OpenFailed);
    EXPECT_EQ(
        stop.text().rfind("Cannot open the rule database " + rtl::ExcludeTrailingSeparator(folder) + "/Vexa.db (", 0),
        0u)
        << stop.text();
    EXPECT_NE(stop.text().find(c.reasonPart), std::string::npos) << stop.text();
    EXPECT_EQ(stop.caption(), "Error");
    EXPECT_NE(stop.detail().find(c.reasonPart), std::string::npos) << stop.detail();
    EXPECT_FALSE(vexa::testing::Exists(dir / "no-such-folder"));
  }
}

TEST(OpenFailure, FailedOpenReleasesTheLock) {
  vexa::testing::TempDir dir;
  vexa::testing::WriteFile(dir / "Vexa.db", std::string(4096, 'x'));
  OpenExpectingStop(dir.path());
  int fd = ::open((dir / "Vexa.db.lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

}  // namespace
}  // namespace vexa::db
