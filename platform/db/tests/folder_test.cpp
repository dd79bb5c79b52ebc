// Where the database folder goes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "vexa/db/rule_database.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::db {
namespace {

// Sets or unsets a variable for the length of a scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DatabaseFolder, ChosenByOverrideThenBesideTheProgramThenUserData) {
  vexa::testing::TempDir dir;
  std::string program = dir / "bin";
  std::string missingProgram = dir / "gone/bin";
  ::mkdir(program.c_str(), 0755);
  vexa::testing::WriteFile(dir / "filebin/Vexa-DB", "not a folder");

  struct Case {
    const char* name;
    const char* override;
    const char* dataHome;
    const char* home;
    std::string programFolder;
    std::string expected;
  };
  const std::string data = dir / "data";
  // clang-format off
  const Case cases[] = {
      {"override wins", "/srv/rules/", data.c_str(), "/home/u", program, "/srv/rules"},
      {"empty override is none", "", data.c_str(), "/home/u", program, program + "/Vexa-DB"},
      {"writable program folder", nullptr, data.c_str(), "/home/u", program + "/", program + "/Vexa-DB"},
      {"program folder not writable", nullptr, data.c_str(), "/home/u", missingProgram,
       data + "/VexaConverter/Vexa-DB"},
      {"Vexa-DB is a file", nullptr, data.c_str(), "/home/u", dir / "filebin", data + "/VexaConverter/Vexa-DB"},
      {"no data home", nullptr, nullptr, "/home/u", missingProgram, "/home/u/.local/share/VexaConverter/Vexa-DB"},
      {"relative data home ignored", nullptr, "rel/data", "/home/u", missingProgram,
       "/home/u/.local/share/VexaConverter/Vexa-DB"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnvVar o("VEXA_DB_DIR", c.override);
    EnvVar x("XDG_DATA_HOME", c.dataHome);
    EnvVar h("HOME", c.home);
    EXPECT_EQ(ResolveDatabaseFolder(c.programFolder), c.expected);
  }
}

}  // namespace
}  // namespace vexa::db
