// Where the database folder goes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "vexa/db/rule_database.h"
#include "vexa/testing/scoped_env.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::db {
namespace {

TEST(DatabaseFolder, ChosenByOverrideThenBesideTheProgramThenUserData) {
  vexa::testing::TempDir dir;
  std::string program = dir / "bin";
  std::string missingProgram = dir / "gone/bin";
  ::mkdir(program.c_str(), 0755);
  vexa::testing::WriteFile(dir / "filebin/Vexa-DB", "not a folder");

  struct Case {
    const char* name;
    std::optional<std::string> override;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string programFolder;
    std::string expected;
  };
  const std::string data = dir / "data";
  // clang-format off
  const Case cases[] = {
      {"override wins", "/srv/rules/", data, "/home/u", program, "/srv/rules"},
      {"empty override is none", "", data, "/home/u", program, program + "/Vexa-DB"},
      {"writable program folder", std::nullopt, data, "/home/u", program + "/", program + "/Vexa-DB"},
      {"program folder not writable", std::nullopt, data, "/home/u", missingProgram,
       data + "/VexaConverter/Vexa-DB"},
      {"Vexa-DB is a file", std::nullopt, data, "/home/u", dir / "filebin", data + "/VexaConverter/Vexa-DB"},
      {"no data home", std::nullopt, std::nullopt, "/home/u", missingProgram,
       "/home/u/.local/share/VexaConverter/Vexa-DB"},
      {"relative data home ignored", std::nullopt, "rel/data", "/home/u", missingProgram,
       "/home/u/.local/share/VexaConverter/Vexa-DB"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vexa::testing::ScopedEnv o("VEXA_DB_DIR", c.override);
    vexa::testing::ScopedEnv x("XDG_DATA_HOME", c.dataHome);
    vexa::testing::ScopedEnv h("HOME", c.home);
    EXPECT_EQ(ResolveDatabaseFolder(c.programFolder), c.expected);
  }
}

}  // namespace
}  // namespace vexa::db
