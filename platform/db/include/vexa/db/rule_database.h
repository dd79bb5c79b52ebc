// The rule database: one SQLite file in the folder "Vexa-DB" holding the four
// tables of the user's conversion rules, plus the two in-memory tables that
// the rule-data service fills. Opening it runs the start-up database step:
// lock, create what is missing, bring older layouts up to date, check them.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/db/rows.h"
#include "vexa/db/schema.h"
#include "vexa/db/table.h"

struct sqlite3;

namespace vexa::db {

inline constexpr std::string_view kDatabaseFolderName = "Vexa-DB";
inline constexpr std::string_view kDatabaseFileName = "Vexa.db";
// Held with an exclusive lock while a copy of the program has the database.
inline constexpr std::string_view kLockFileName = "Vexa.db.lock";

inline constexpr std::string_view kAlreadyOpenText = "Vexa already open";
// Any other failure to open names the file, then the cause in brackets.
inline constexpr std::string_view kOpenFailedText = "Cannot open the rule database ";
inline constexpr std::string_view kAlreadyOpenCaption = "Error";
inline constexpr std::string_view kUpdatedCaption = "Warning";

// The text shown after the missing-VISUAL upgrade, ending with the folder.
std::string UpdatedRestartText(const std::string& folder);

// The database step cannot go on: the caller shows `text()` with `caption()`
// and a warning icon, then stops the program. `detail()` is the real cause
// (for the log); it is never shown in place of the text.
// Another copy of the program holds the database.
class HeldElsewhere : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DatabaseStop : public std::runtime_error {
 public:
  enum class Kind {
    OpenFailed,      // "Vexa already open" (a second copy), or the file and the cause
    UpdatedRestart,  // the components table got its VISUAL column; start again
  };
  DatabaseStop(Kind kind, std::string text, std::string caption, std::string detail);

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  const std::string& caption() const { return caption_; }
  const std::string& detail() const { return detail_; }

 private:
  Kind kind_;
  std::string text_;
  std::string caption_;
  std::string detail_;
};

// The database folder: $VEXA_DB_DIR when set; else "Vexa-DB" beside the
// program when that folder is writable (or can be made there); else
// $XDG_DATA_HOME/VexaConverter/Vexa-DB (default ~/.local/share). No trailing
// separator. The folder is not created here.
std::string ResolveDatabaseFolder(const std::string& programFolder);

// One upgrade statement as it ran at open.
struct UpgradeStep {
  std::string number;  // "1a", "1b", "1c" (the three columns of statement 1), "2" ... "9"
  std::string sql;
  bool ok = false;
  std::string error;
};

// What the last open did, in order.
struct OpenReport {
  std::vector<std::string> createdTables;  // persistent tables only
  std::vector<UpgradeStep> upgrades;
};

class RuleDatabase {
 public:
  // Runs the database step on the folder (which must exist). On return all
  // six tables are open; otherwise DatabaseStop is thrown and nothing stays
  // open or locked.
  static std::unique_ptr<RuleDatabase> Open(const std::string& folder);

  RuleDatabase(const RuleDatabase&) = delete;
  RuleDatabase& operator=(const RuleDatabase&) = delete;
  // Closes without posting pending edits.
  ~RuleDatabase();

  const std::string& Folder() const { return folder_; }
  std::string FilePath() const;
  const OpenReport& Report() const { return report_; }
  bool IsOpen() const { return conn_ != nullptr; }

  Table& GetTable(TableId id);
  // The table of that name, ignoring case; nullptr when there is none.
  Table* FindTable(std::string_view name);
  Table& Components() { return GetTable(TableId::Components); }
  Table& Properties() { return GetTable(TableId::Property); }
  Table& OldUses() { return GetTable(TableId::OldUses); }
  Table& UserSource() { return GetTable(TableId::UserSource); }
  Table& ClearPro() { return GetTable(TableId::ClearPro); }
  Table& Position() { return GetTable(TableId::Position); }

  // Posts the record being edited in each of the four persistent tables, in
  // their order (Convert and close do this first).
  void PostPendingEdits();

  // "Clear all tables and property", the database half: pending edits of the
  // four persistent tables are cancelled and the four are emptied, in order.
  // The in-memory tables keep their rows.
  void ClearAllCustomTables();

  // Deletes the in-memory tables, closes the file and releases the lock.
  // Pending edits are dropped: post them first.
  void Close();

  // The rows of each table in its current order and filter; the cursor does
  // not move.
  std::vector<CustomComponentRow> CustomComponentRows();
  std::vector<CustomPropertyRow> CustomPropertyRows();
  std::vector<ObsoleteUnitRow> ObsoleteUnitRows();
  std::vector<UserSourceRow> UserSourceRows();
  std::vector<ClearPropertyRow> ClearPropertyRows();
  std::vector<PositionRow> PositionRows();

  // Groups many posts into one write to disk. Without Commit the changes are
  // undone when it goes out of scope and every cursor reloads.
  class Transaction {
   public:
    explicit Transaction(RuleDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    RuleDatabase& db_;
    bool done_ = false;
  };

 private:
  friend class Table;
  explicit RuleDatabase(std::string folder);

  void Run();  // the database step
  void CreateTable(const TableDef& def);
  bool TableExists(std::string_view name, std::string_view schema = "main");
  std::vector<std::string> MissingFields(const TableDef& def);
  void RunUpgrade(const char* number, const std::string& sql, bool guarded);
  void InvalidateAll();
  void ReleaseAll();

  std::string folder_;
  sqlite3* conn_ = nullptr;
  int lockFd_ = -1;
  OpenReport report_;
  std::vector<std::unique_ptr<Table>> tables_;  // indexed by TableId
};

}  // namespace vexa::db
