// The layout of the exchange files: the project options and the four record
// sections with their key words, walked by the export and the import alike.
#pragma once

#include <span>
#include <string_view>

#include "vexa/db/schema.h"

namespace vexa::app::exchange {

inline constexpr std::string_view kOptionsSection = "Vexa_Options";
inline constexpr std::string_view kProjectSection = "PROJECT_UPDATE";
inline constexpr std::string_view kIncludeSection = "INCLUDE_FILES";

struct OptionKey {
  std::string_view section;
  std::string_view key;
  std::string_view edit;
  bool templateName = false;  // a file of "Template_Project": a plain file name
};

// In the order the export writes them.
// clang-format off
inline constexpr OptionKey kOptionKeys[] = {
    {kProjectSection, "FirstUnits",               "ediDPR_USES"},
    {kProjectSection, "After_Run",                "ediDPR_AFTERRUN"},
    {kProjectSection, "Class_TForm_Text",         "ediDPR_NewClassTForm"},
    {kProjectSection, "Options_Custom_Items",     "ediDPR_DProjOptionItem"},
    {kProjectSection, "After_Initialize",         "ediDPR_AFTERINITIALIZE"},
    {kProjectSection, "Found_Text",               "ediDPR_USES_FOUND"},
    {kProjectSection, "Replace_Text",             "ediDPR_USES_REPLACE"},
    {kProjectSection, "Options_Custom_ItemGroup", "ediDPR_DProjOptionItemGroup"},
    {kIncludeSection, "Project_File",             "ediAddFiles_Project", true},
    {kIncludeSection, "Unit_File",                "ediAddFiles_Unit",    true},
};
// clang-format on

enum class KeyKind { Boolean, Text };

struct RecordKey {
  std::string_view word;  // the key is word + "_" + record number
  std::string_view field;
  KeyKind kind;
  std::string_view label;  // in the message about a line break
};

struct RecordSection {
  std::string_view name;
  db::TableId table;
  std::string_view index;     // the export's order
  std::string_view countKey;  // in "Vexa_Options"; "" for none
  std::string_view endWord;   // an empty value of this key ends the section on reading
  std::span<const RecordKey> keys;
  // A record whose values of these fields a table row has already is not
  // imported again. Compared ignoring case when the section says so, unless
  // the record or the row has its Boolean `caseField` set: such a rule tells
  // texts apart by their case, so only the same text is the same rule.
  std::string_view duplicateFields[2];
  bool duplicateIgnoresCase;
  std::string_view caseField = {};
};

// clang-format off
inline constexpr RecordKey kClassKeys[] = {
    {"Active",                 "ACTIVE",                         KeyKind::Boolean, "Active"},
    {"Source_Class",           "NAME_VCL_COMPONENT",             KeyKind::Text,    "Source Class"},
    {"Destination_Class",      "NAME_FIREMONKEY_COMPONENT",      KeyKind::Text,    "Dest Class"},
    {"Destination_Class_Unit", "NAME_FIREMONKEY_COMPONENT_UNIT", KeyKind::Text,    "Units"},
    {"Fmx",                    "VISUAL",                         KeyKind::Boolean, "Fmx"},
    {"Category",               "CATEGORY",                       KeyKind::Text,    "Category"},
};
inline constexpr RecordKey kPropertyKeys[] = {
    {"Active",               "ACTIVE",                   KeyKind::Boolean, "Active"},
    {"Source_Class",         "NAME_VCL_COMPONENT",       KeyKind::Text,    "Source Class"},
    {"Source_Property",      "NAME_VCL_PROPERTY",        KeyKind::Text,    "Source Property"},
    {"Destination_Property", "NAME_FIREMONKEY_PROPERTY", KeyKind::Text,    "Dest Property"},
    {"Category",             "CATEGORY",                 KeyKind::Text,    "Category"},
};
inline constexpr RecordKey kUnitKeys[] = {
    {"Active",    "ACTIVE",    KeyKind::Boolean, "Active"},
    {"Unit_Name", "NAME_UNIT", KeyKind::Text,    "Unit Name"},
    {"Category",  "CATEGORY",  KeyKind::Text,    "Category"},
};
inline constexpr RecordKey kUserSourceKeys[] = {
    {"Active",                  "ACTIVE",                  KeyKind::Boolean, "Active"},
    {"Original_Source_Line",    "ORIGINAL_SOURCE_LINE",    KeyKind::Text,    "Original Source Line"},
    {"Destination_Source_Line", "DESTINATION_SOURCE_LINE", KeyKind::Text,    "Dest Source Line"},
    {"Partial",                 "PARTIAL",                 KeyKind::Boolean, "Partial"},
    {"Case_Sensitive",          "CASE_SENSITIVE",          KeyKind::Boolean, "Case Sensitive"},
    {"Category",                "CATEGORY",                KeyKind::Text,    "Category"},
};

inline constexpr RecordSection kRecordSections[] = {
    {"CLASSES",      db::TableId::Components, "CATEGORY",      "Classes",      "Source_Class",
     kClassKeys,      {"NAME_VCL_COMPONENT", ""},                  true},
    {"PROPERTIES",   db::TableId::Property,   "CATEGORY_COMP", "Properties",   "Source_Class",
     kPropertyKeys,   {"NAME_VCL_COMPONENT", "NAME_VCL_PROPERTY"}, false},
    {"UNIT_REMOVED", db::TableId::OldUses,    "CATEGORY",      "Unit_Removed", "Unit_Name",
     kUnitKeys,       {"NAME_UNIT", ""},                           true},
    {"USER_SOURCE",  db::TableId::UserSource, "CATEGORY",      "",             "Original_Source_Line",
     kUserSourceKeys, {"ORIGINAL_SOURCE_LINE", ""},                true, "CASE_SENSITIVE"},
};
// clang-format on

// The sections an exchange file holds; a file with none of them is not one.
inline constexpr std::string_view kSectionNames[] = {kOptionsSection, kProjectSection, kIncludeSection, "CLASSES",
                                                     "PROPERTIES",    "UNIT_REMOVED",  "USER_SOURCE"};

// A value holding a line break does not fit on its line of the file.
inline bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace vexa::app::exchange
