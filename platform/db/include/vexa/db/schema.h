// The six rule tables: fields, sizes and named indexes. One definition serves
// creation, the layout checks at open, the cursor orders and the grids.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexa::db {

inline constexpr std::string_view kComponentsTable = "Vexa_Custom_Components";
inline constexpr std::string_view kPropertyTable = "Vexa_Custom_Property";
inline constexpr std::string_view kOldUsesTable = "Vexa_Custom_Components_old_uses";
inline constexpr std::string_view kUserSourceTable = "Vexa_Custom_UserSource";
inline constexpr std::string_view kClearProTable = "Conv_clear_pro";
inline constexpr std::string_view kPositionTable = "Conv_Position";

// The schema that holds the two tables that live only as long as the process.
inline constexpr std::string_view kMemorySchema = "Memory";

enum class TableId { Components, Property, OldUses, UserSource, ClearPro, Position };

// The four persistent tables in the order every "each of the four tables"
// operation uses (post pending edits, clear all, close).
inline constexpr TableId kCustomTables[] = {TableId::Components, TableId::Property, TableId::OldUses,
                                            TableId::UserSource};

enum class FieldType {
  AutoInc,  // record number given by the database; read-only
  Integer,
  Boolean,
  String,  // 8-bit text of at most `size` characters
};

struct FieldDef {
  std::string name;
  FieldType type;
  int size = 0;  // String only
};

struct IndexDef {
  std::string name;  // "" for an unnamed primary index
  std::vector<std::string> fields;
  bool primary = false;
  bool unique = false;
  bool ignoreCase = false;  // string keys compare by the locale folding
};

struct TableDef {
  TableId id;
  std::string name;
  bool inMemory = false;
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;
  std::string defaultIndex;  // index name a fresh cursor uses; "" = primary order

  // Field and index names are matched ignoring case, as the engine did.
  const FieldDef* FindField(std::string_view field) const;
  int FieldIndex(std::string_view field) const;  // -1 when missing
  const IndexDef* FindIndex(std::string_view index) const;
  const IndexDef* PrimaryIndex() const;
};

const TableDef& Definition(TableId id);
const std::vector<TableDef>& AllTables();

// The SQLite name of a named index: table-qualified, because SQLite keeps
// index names per database while the tables reuse "CATEGORY" and "ID".
std::string PhysicalIndexName(const TableDef& table, const IndexDef& index);

}  // namespace vexa::db
