// The definitions of the six rule tables: fields, sizes and named indexes.
#include "vexa/db/schema.h"

#include "vexa/rtl/text.h"

namespace vexa::db {

namespace {

using F = FieldType;

std::vector<TableDef> BuildTables() {
  std::vector<TableDef> t;

  t.push_back({TableId::Components,
               std::string(kComponentsTable),
               false,
               {{"ID_COMPONENT", F::AutoInc},
                {"ACTIVE", F::Boolean},
                {"NAME_VCL_COMPONENT", F::String, 50},
                {"NAME_FIREMONKEY_COMPONENT", F::String, 50},
                {"NAME_FIREMONKEY_COMPONENT_UNIT", F::String, 500},
                {"VISUAL", F::Boolean},
                {"CATEGORY", F::String, 20}},
               {{"", {"ID_COMPONENT"}, true, true, false},
                {"NAME_VCL_COMPONENT", {"NAME_VCL_COMPONENT"}},
                {"CATEGORY", {"CATEGORY", "NAME_VCL_COMPONENT"}, false, false, true}},
               ""});

  t.push_back({TableId::Property,
               std::string(kPropertyTable),
               false,
               {{"ID_PROPERTY", F::AutoInc},
                {"ACTIVE", F::Boolean},
                {"NAME_VCL_COMPONENT", F::String, 50},
                {"NAME_VCL_PROPERTY", F::String, 50},
                {"NAME_FIREMONKEY_PROPERTY", F::String, 50},
                {"CATEGORY", F::String, 20}},
               {{"", {"ID_PROPERTY"}, true, true, false},
                {"NAME_VCL_COMPONENT", {"NAME_VCL_COMPONENT", "NAME_VCL_PROPERTY"}},
                {"CATEGORY", {"CATEGORY", "NAME_VCL_PROPERTY"}},
                {"CATEGORY_COMP", {"CATEGORY", "NAME_VCL_COMPONENT", "NAME_VCL_PROPERTY"}},
                {"CATEGORY_ID", {"CATEGORY", "ID_PROPERTY"}}},
               ""});

  t.push_back({TableId::OldUses,
               std::string(kOldUsesTable),
               false,
               {{"ID", F::AutoInc}, {"ACTIVE", F::Boolean}, {"NAME_UNIT", F::String, 50}, {"CATEGORY", F::String, 20}},
               {{"", {"ID"}, true, true, false},
                {"NAME_UNIT", {"NAME_UNIT"}, false, false, true},
                {"CATEGORY", {"CATEGORY", "NAME_UNIT"}, false, false, true}},
               ""});

  t.push_back({TableId::UserSource,
               std::string(kUserSourceTable),
               false,
               {{"ID", F::AutoInc},
                {"ACTIVE", F::Boolean},
                {"STRING_OPERATION", F::String, 2},
                {"ORIGINAL_SOURCE_LINE", F::String, 100},
                {"DESTINATION_SOURCE_LINE", F::String, 100},
                {"PARTIAL", F::Boolean},
                {"CASE_SENSITIVE", F::Boolean},
                {"CATEGORY", F::String, 20}},
               {{"", {"ID"}, true, true, false},
                {"ORIGINAL_SOURCE_LINE", {"ORIGINAL_SOURCE_LINE"}, false, false, true},
                {"CATEGORY", {"CATEGORY", "ORIGINAL_SOURCE_LINE"}, false, false, true}},
               ""});

  // "ID" is the primary index here but not unique: the service numbers its
  // rows, the table does not.
  t.push_back({TableId::ClearPro,
               std::string(kClearProTable),
               true,
               {{"ID", F::Integer},
                {"ACTIVE", F::Boolean},
                {"CLASS", F::String, 50},
                {"PROPERTY", F::String, 50},
                {"IDE_XE2", F::Boolean},
                {"IDE_XE3", F::Boolean},
                {"IDE_XE4", F::Boolean}},
               {{"ID", {"ID"}, true, false, false}, {"CLASS_PROPERTY", {"CLASS", "PROPERTY"}, false, false, true}},
               "CLASS_PROPERTY"});

  t.push_back({TableId::Position,
               std::string(kPositionTable),
               true,
               {{"ID", F::Integer},
                {"ACTIVE", F::Boolean},
                {"CLASS", F::String, 50},
                {"IDE_XE2", F::Boolean},
                {"IDE_XE3", F::Boolean},
                {"IDE_XE4", F::Boolean}},
               {{"ID", {"ID"}}, {"CLASS", {"CLASS"}, false, false, true}},
               "ID"});

  return t;
}

}  // namespace

const std::vector<TableDef>& AllTables() {
  static const std::vector<TableDef> tables = BuildTables();
  return tables;
}

const TableDef& Definition(TableId id) { return AllTables()[static_cast<std::size_t>(id)]; }

const FieldDef* TableDef::FindField(std::string_view field) const {
  int i = FieldIndex(field);
  return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
}

int TableDef::FieldIndex(std::string_view field) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (rtl::EqualsIgnoreCase(fields[i].name, field)) return static_cast<int>(i);
  return -1;
}

const IndexDef* TableDef::FindIndex(std::string_view index) const {
  if (index.empty()) return PrimaryIndex();
  for (const auto& ix : indexes)
    if (!ix.name.empty() && rtl::EqualsIgnoreCase(ix.name, index)) return &ix;
  return nullptr;
}

const IndexDef* TableDef::PrimaryIndex() const {
  for (const auto& ix : indexes)
    if (ix.primary) return &ix;
  return nullptr;
}

std::string PhysicalIndexName(const TableDef& table, const IndexDef& index) { return table.name + "." + index.name; }

}  // namespace vexa::db
