// The rule database: its folder, open with lock, create and upgrade, and the rows the engine reads.
#include "vexa/db/rule_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "sqlite_util.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::db {

using detail::Exec;
using detail::QuoteIdent;
using detail::Statement;

namespace {

// The upgrade statements of older layouts. Statement 1 adds three columns;
// SQLite takes one per ALTER TABLE, so it runs as 1a to 1c, each on its own.
// Index names are table-qualified like those of a fresh table.
constexpr const char* kUpg1a =
    "ALTER TABLE vexa_custom_components ADD COLUMN NAME_FIREMONKEY_COMPONENT_UNIT VARCHAR(500)";
constexpr const char* kUpg1b = "ALTER TABLE vexa_custom_components ADD COLUMN CATEGORY VARCHAR(20)";
constexpr const char* kUpg1c = "ALTER TABLE vexa_custom_components ADD COLUMN VISUAL BOOL";
constexpr const char* kUpg2 =
    "CREATE INDEX IF NOT EXISTS \"Vexa_Custom_Components.CATEGORY\" ON vexa_custom_components "
    "(CATEGORY, NAME_VCL_COMPONENT)";
constexpr const char* kUpg3 = "ALTER TABLE Vexa_Custom_Property ADD COLUMN CATEGORY VARCHAR(20)";
constexpr const char* kUpg4 =
    "CREATE INDEX IF NOT EXISTS \"Vexa_Custom_Property.CATEGORY\" ON Vexa_Custom_Property "
    "(CATEGORY, NAME_VCL_PROPERTY)";
constexpr const char* kUpgCategoryComp =
    "CREATE INDEX IF NOT EXISTS \"Vexa_Custom_Property.CATEGORY_COMP\" ON Vexa_Custom_Property "
    "(CATEGORY, NAME_VCL_COMPONENT, NAME_VCL_PROPERTY)";
constexpr const char* kUpgCategoryId =
    "CREATE INDEX IF NOT EXISTS \"Vexa_Custom_Property.CATEGORY_ID\" ON Vexa_Custom_Property "
    "(CATEGORY, ID_PROPERTY)";
constexpr const char* kUpg7 = "ALTER TABLE vexa_custom_components ADD COLUMN VISUAL BOOL";

std::string ColumnDecl(const FieldDef& f) {
  std::string d = QuoteIdent(f.name) + " ";
  switch (f.type) {
    case FieldType::AutoInc:
      return d + "INTEGER PRIMARY KEY AUTOINCREMENT";
    case FieldType::Integer:
      return d + "INTEGER";
    case FieldType::Boolean:
      return d + "BOOL";
    case FieldType::String:
      return d + "VARCHAR(" + std::to_string(f.size) + ")";
  }
  return d;
}

bool WritableFolder(const std::string& path) {
  return rtl::DirectoryExists(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string UpdatedRestartText(const std::string& folder) {
  return "Vexa database updated, restart Vexa, please.\n\nIf you have problems, again, rename the dir \n\n" + folder;
}

DatabaseStop::DatabaseStop(Kind kind, std::string text, std::string caption, std::string detail)
    : std::runtime_error(text),
      kind_(kind),
      text_(std::move(text)),
      caption_(std::move(caption)),
      detail_(std::move(detail)) {}

std::string ResolveDatabaseFolder(const std::string& programFolder) {
  if (const char* env = std::getenv("VEXA_DB_DIR"); env && *env)
    return rtl::ExcludeTrailingSeparator(rtl::NormalizePath(env));

  std::string beside = rtl::IncludeTrailingSeparator(programFolder) + std::string(kDatabaseFolderName);
  std::error_code ec;
  if (std::filesystem::exists(beside, ec) ? WritableFolder(beside) : WritableFolder(programFolder)) return beside;

  // A program installed read-only keeps its rules in the user's data folder.
  std::string dataHome;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/')
    dataHome = x;
  else if (const char* home = std::getenv("HOME"); home && *home)
    dataHome = std::string(home) + "/.local/share";
  else
    return beside;
  return rtl::IncludeTrailingSeparator(dataHome) + "VexaConverter/" + std::string(kDatabaseFolderName);
}

// ---------------------------------------------------------------- open

RuleDatabase::RuleDatabase(std::string folder) : folder_(rtl::ExcludeTrailingSeparator(folder)) {}

RuleDatabase::~RuleDatabase() {
  try {
    Close();
  } catch (...) {
  }
}

std::string RuleDatabase::FilePath() const { return folder_ + "/" + std::string(kDatabaseFileName); }

std::unique_ptr<RuleDatabase> RuleDatabase::Open(const std::string& folder) {
  std::unique_ptr<RuleDatabase> db(new RuleDatabase(folder));
  try {
    db->Run();
  } catch (const DatabaseStop&) {
    db->ReleaseAll();
    throw;
  } catch (const HeldElsewhere& e) {
    // Only another copy holding the database is "already open".
    db->ReleaseAll();
    throw DatabaseStop(DatabaseStop::Kind::OpenFailed, std::string(kAlreadyOpenText), std::string(kAlreadyOpenCaption),
                       e.what());
  } catch (const std::exception& e) {
    // Anything else (a damaged file, no folder, a file that cannot be
    // written) names the database and the cause.
    db->ReleaseAll();
    throw DatabaseStop(DatabaseStop::Kind::OpenFailed,
                       std::string(kOpenFailedText) + db->FilePath() + " (" + e.what() + ")",
                       std::string(kAlreadyOpenCaption), e.what());
  }
  return db;
}

void RuleDatabase::Run() {
  if (!rtl::DirectoryExists(folder_)) throw DbError("the database folder " + folder_ + " does not exist");

  // Exclusive open. flock belongs to the open file description, so a second
  // open in this process is refused as well as one in another process, and
  // the lock goes with the process when it ends in any way.
  std::string lockPath = folder_ + "/" + std::string(kLockFileName);
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) throw DbError("cannot open " + lockPath + ": " + std::strerror(errno));
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    if (err == EWOULDBLOCK)
      throw HeldElsewhere("the database in " + folder_ + " is held by another copy of the program");
    throw DbError("cannot lock " + lockPath + ": " + std::strerror(err));
  }

  std::string file = FilePath();
  if (sqlite3_open_v2(file.c_str(), &conn_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string msg = conn_ ? sqlite3_errmsg(conn_) : "out of memory";
    sqlite3_close_v2(conn_);
    conn_ = nullptr;
    throw DbError("cannot open " + file + ": " + msg);
  }
  if (sqlite3_db_readonly(conn_, "main") == 1) throw DbError(file + " can only be read");
  detail::RegisterCollation(conn_);
  // Reading the catalogue fails here on a file that is not a database.
  TableExists(kComponentsTable);

  for (const TableDef& def : AllTables()) tables_.push_back(std::unique_ptr<Table>(new Table(*this, def)));

  // 1. The in-memory tables.
  Exec(conn_, "ATTACH DATABASE ':memory:' AS " + std::string(kMemorySchema));
  CreateTable(Definition(TableId::ClearPro));
  CreateTable(Definition(TableId::Position));

  // 3. The user-source table came last to the layout: create it when missing.
  if (!TableExists(kUserSourceTable)) CreateTable(Definition(TableId::UserSource));

  // 4. No obsolete-unit table: an older database. Its upgrade statements run
  // one by one and a failing one is passed over.
  if (!TableExists(kOldUsesTable)) {
    CreateTable(Definition(TableId::OldUses));
    if (TableExists(kComponentsTable)) {
      RunUpgrade("1a", kUpg1a, true);
      RunUpgrade("1b", kUpg1b, true);
      RunUpgrade("1c", kUpg1c, true);
      RunUpgrade("2", kUpg2, true);
    }
    if (TableExists(kPropertyTable)) {
      RunUpgrade("3", kUpg3, true);
      RunUpgrade("4", kUpg4, true);
      RunUpgrade("5", kUpgCategoryComp, true);
      RunUpgrade("6", kUpgCategoryId, true);
    }
  }

  // 5.
  if (!TableExists(kComponentsTable)) CreateTable(Definition(TableId::Components));
  if (!TableExists(kPropertyTable)) CreateTable(Definition(TableId::Property));

  // 7. The components table must hold every field the program reads.
  std::vector<std::string> missing = MissingFields(Definition(TableId::Components));
  if (std::find(missing.begin(), missing.end(), "VISUAL") != missing.end()) {
    // Not guarded: when the column cannot be added the next start would end
    // here again, so the failure stops the program with its real cause.
    RunUpgrade("7", kUpg7, false);
    RunUpgrade("8", kUpgCategoryComp, false);
    RunUpgrade("9", kUpgCategoryId, false);
    throw DatabaseStop(DatabaseStop::Kind::UpdatedRestart, UpdatedRestartText(folder_), std::string(kUpdatedCaption),
                       "");
  }
  if (!missing.empty())
    throw DbError("field " + missing.front() + " not found in table " + std::string(kComponentsTable));

  // 8. The other three.
  for (TableId id : {TableId::Property, TableId::OldUses, TableId::UserSource}) {
    missing = MissingFields(Definition(id));
    if (!missing.empty()) throw DbError("field " + missing.front() + " not found in table " + Definition(id).name);
  }
}

void RuleDatabase::CreateTable(const TableDef& def) {
  std::string schema = def.inMemory ? std::string(kMemorySchema) : "main";
  detail::Savepoint sp(conn_);  // a table never exists without its indexes
  std::string sql = "CREATE TABLE " + schema + "." + QuoteIdent(def.name) + " (";
  for (std::size_t i = 0; i < def.fields.size(); ++i) sql += (i ? ", " : "") + ColumnDecl(def.fields[i]);
  Exec(conn_, sql + ")");
  for (const IndexDef& ix : def.indexes) {
    // The record-number primary key is the table's own row order already.
    if (ix.primary && def.FindField(ix.fields.front())->type == FieldType::AutoInc) continue;
    std::string cols;
    for (std::size_t i = 0; i < ix.fields.size(); ++i) cols += (i ? ", " : "") + QuoteIdent(ix.fields[i]);
    Exec(conn_, std::string(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + schema + "." +
                    QuoteIdent(PhysicalIndexName(def, ix)) + " ON " + QuoteIdent(def.name) + " (" + cols + ")");
  }
  sp.Release();
  if (!def.inMemory) report_.createdTables.push_back(def.name);
}

bool RuleDatabase::TableExists(std::string_view name, std::string_view schema) {
  // Table names ignore case, as they did for the original engine.
  Statement st(conn_, "SELECT 1 FROM " + std::string(schema) +
                          ".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
  st.BindText(1, name);
  return st.Step();
}

std::vector<std::string> RuleDatabase::MissingFields(const TableDef& def) {
  Statement st(conn_, "SELECT name FROM pragma_table_info(?, 'main')");
  st.BindText(1, def.name);
  std::vector<std::string> have;
  while (st.Step()) have.push_back(st.ColumnText(0));
  std::vector<std::string> missing;
  for (const FieldDef& f : def.fields)
    if (!rtl::ContainsIgnoreCase(have, f.name)) missing.push_back(f.name);
  return missing;
}

void RuleDatabase::RunUpgrade(const char* number, const std::string& sql, bool guarded) {
  std::string err = detail::TryExec(conn_, sql);
  report_.upgrades.push_back({number, sql, err.empty(), err});
  if (!guarded && !err.empty()) throw DbError("upgrade statement " + std::string(number) + " failed: " + err);
}

// ---------------------------------------------------------------- use

Table& RuleDatabase::GetTable(TableId id) {
  if (!conn_) throw DbError("the rule database is closed");
  return *tables_[static_cast<std::size_t>(id)];
}

Table* RuleDatabase::FindTable(std::string_view name) {
  if (!conn_) return nullptr;
  for (auto& t : tables_)
    if (rtl::EqualsIgnoreCase(t->Name(), name)) return t.get();
  return nullptr;
}

void RuleDatabase::PostPendingEdits() {
  for (TableId id : kCustomTables) {
    Table& t = GetTable(id);
    if (t.State() != TableState::Browse) t.Post();
  }
}

void RuleDatabase::ClearAllCustomTables() {
  if (!conn_) throw DbError("the rule database is closed");
  detail::Savepoint sp(conn_);  // all four or none
  for (TableId id : kCustomTables) GetTable(id).EmptyTable();
  sp.Release();
}

void RuleDatabase::InvalidateAll() {
  for (auto& t : tables_) t->Invalidate();
}

void RuleDatabase::ReleaseAll() {
  for (auto& t : tables_) t->Detach();
  if (conn_) {
    sqlite3_close_v2(conn_);
    conn_ = nullptr;
  }
  if (lockFd_ >= 0) {
    ::close(lockFd_);  // releases the lock
    lockFd_ = -1;
  }
}

void RuleDatabase::Close() {
  for (auto& t : tables_) t->insert_.reset();  // no statement may hold the tables being dropped
  if (conn_) {
    // The in-memory tables are deleted explicitly, as at the close of the
    // window, before the file goes.
    for (TableId id : {TableId::ClearPro, TableId::Position})
      detail::TryExec(conn_,
                      "DROP TABLE IF EXISTS " + std::string(kMemorySchema) + "." + QuoteIdent(Definition(id).name));
    detail::TryExec(conn_, "DETACH DATABASE " + std::string(kMemorySchema));
  }
  ReleaseAll();
}

// ---------------------------------------------------------------- readers

namespace {

// Field positions looked up once per read.
struct Cols {
  const TableDef& def;
  int operator()(std::string_view name) const { return def.FieldIndex(name); }
};

const Value& At(const Table::Record& r, int i) { return r.values[static_cast<std::size_t>(i)]; }

}  // namespace

std::vector<CustomComponentRow> RuleDatabase::CustomComponentRows() {
  Table& t = Components();
  Cols c{t.Definition()};
  const int id = c("ID_COMPONENT"), active = c("ACTIVE"), vcl = c("NAME_VCL_COMPONENT"),
            fmx = c("NAME_FIREMONKEY_COMPONENT"), unit = c("NAME_FIREMONKEY_COMPONENT_UNIT"), visual = c("VISUAL"),
            cat = c("CATEGORY");
  std::vector<CustomComponentRow> out;
  for (const auto& r : t.Records())
    out.push_back({At(r, id).AsInt(), At(r, active).AsBool(), At(r, vcl).AsString(), At(r, fmx).AsString(),
                   At(r, unit).AsString(), At(r, visual).AsBool(), At(r, cat).AsString()});
  return out;
}

std::vector<CustomPropertyRow> RuleDatabase::CustomPropertyRows() {
  Table& t = Properties();
  Cols c{t.Definition()};
  const int id = c("ID_PROPERTY"), active = c("ACTIVE"), comp = c("NAME_VCL_COMPONENT"), prop = c("NAME_VCL_PROPERTY"),
            fmx = c("NAME_FIREMONKEY_PROPERTY"), cat = c("CATEGORY");
  std::vector<CustomPropertyRow> out;
  for (const auto& r : t.Records())
    out.push_back({At(r, id).AsInt(), At(r, active).AsBool(), At(r, comp).AsString(), At(r, prop).AsString(),
                   At(r, fmx).AsString(), At(r, cat).AsString()});
  return out;
}

std::vector<ObsoleteUnitRow> RuleDatabase::ObsoleteUnitRows() {
  Table& t = OldUses();
  Cols c{t.Definition()};
  const int id = c("ID"), active = c("ACTIVE"), unit = c("NAME_UNIT"), cat = c("CATEGORY");
  std::vector<ObsoleteUnitRow> out;
  for (const auto& r : t.Records())
    out.push_back({At(r, id).AsInt(), At(r, active).AsBool(), At(r, unit).AsString(), At(r, cat).AsString()});
  return out;
}

std::vector<UserSourceRow> RuleDatabase::UserSourceRows() {
  Table& t = UserSource();
  Cols c{t.Definition()};
  const int id = c("ID"), active = c("ACTIVE"), op = c("STRING_OPERATION"), orig = c("ORIGINAL_SOURCE_LINE"),
            dest = c("DESTINATION_SOURCE_LINE"), partial = c("PARTIAL"), cs = c("CASE_SENSITIVE"), cat = c("CATEGORY");
  std::vector<UserSourceRow> out;
  for (const auto& r : t.Records())
    out.push_back({At(r, id).AsInt(), At(r, active).AsBool(), At(r, op).AsString(), At(r, orig).AsString(),
                   At(r, dest).AsString(), At(r, partial).AsBool(), At(r, cs).AsBool(), At(r, cat).AsString()});
  return out;
}

std::vector<ClearPropertyRow> RuleDatabase::ClearPropertyRows() {
  Table& t = ClearPro();
  Cols c{t.Definition()};
  const int id = c("ID"), active = c("ACTIVE"), cls = c("CLASS"), prop = c("PROPERTY"), xe2 = c("IDE_XE2"),
            xe3 = c("IDE_XE3"), xe4 = c("IDE_XE4");
  std::vector<ClearPropertyRow> out;
  for (const auto& r : t.Records())
    out.push_back({At(r, id).AsInt(), At(r, active).AsBool(), At(r, cls).AsString(), At(r, prop).AsString(),
                   At(r, xe2).AsBool(), At(r, xe3).AsBool(), At(r, xe4).AsBool()});
  return out;
}

std::vector<PositionRow> RuleDatabase::PositionRows() {
  Table& t = Position();
  Cols c{t.Definition()};
  const int id = c("ID"), active = c("ACTIVE"), cls = c("CLASS"), xe2 = c("IDE_XE2"), xe3 = c("IDE_XE3"),
            xe4 = c("IDE_XE4");
  std::vector<PositionRow> out;
  for (const auto& r : t.Records())
    out.push_back({At(r, id).AsInt(), At(r, active).AsBool(), At(r, cls).AsString(), At(r, xe2).AsBool(),
                   At(r, xe3).AsBool(), At(r, xe4).AsBool()});
  return out;
}

// ---------------------------------------------------------------- transaction

RuleDatabase::Transaction::Transaction(RuleDatabase& db) : db_(db) {
  if (!db_.conn_) throw DbError("the rule database is closed");
  Exec(db_.conn_, "SAVEPOINT vexa_tx");
}

RuleDatabase::Transaction::~Transaction() {
  if (done_ || !db_.conn_) return;
  detail::TryExec(db_.conn_, "ROLLBACK TO vexa_tx");
  detail::TryExec(db_.conn_, "RELEASE vexa_tx");
  db_.InvalidateAll();
}

void RuleDatabase::Transaction::Commit() {
  Exec(db_.conn_, "RELEASE vexa_tx");
  done_ = true;
}

}  // namespace vexa::db
