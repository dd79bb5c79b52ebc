// Plain rows of the six rule tables, for readers that only walk them (the
// conversion engine, the exchange-file export). Unset fields read as "",
// false and 0.
#pragma once

#include <cstdint>
#include <string>

namespace vexa::db {

struct CustomComponentRow {      // Vexa_Custom_Components
  std::int64_t id = 0;           // ID_COMPONENT
  bool active = false;           // ACTIVE
  std::string vclComponent;      // NAME_VCL_COMPONENT
  std::string fmxComponent;      // NAME_FIREMONKEY_COMPONENT
  std::string fmxComponentUnit;  // NAME_FIREMONKEY_COMPONENT_UNIT
  bool visual = false;           // VISUAL
  std::string category;          // CATEGORY
};

struct CustomPropertyRow {   // Vexa_Custom_Property
  std::int64_t id = 0;       // ID_PROPERTY
  bool active = false;       // ACTIVE
  std::string vclComponent;  // NAME_VCL_COMPONENT
  std::string vclProperty;   // NAME_VCL_PROPERTY
  std::string fmxProperty;   // NAME_FIREMONKEY_PROPERTY
  std::string category;      // CATEGORY
};

struct ObsoleteUnitRow {  // Vexa_Custom_Components_old_uses
  std::int64_t id = 0;    // ID
  bool active = false;    // ACTIVE
  std::string unitName;   // NAME_UNIT
  std::string category;   // CATEGORY
};

struct UserSourceRow {          // Vexa_Custom_UserSource
  std::int64_t id = 0;          // ID
  bool active = false;          // ACTIVE
  std::string stringOperation;  // STRING_OPERATION
  std::string originalLine;     // ORIGINAL_SOURCE_LINE
  std::string destinationLine;  // DESTINATION_SOURCE_LINE
  bool partial = false;         // PARTIAL
  bool caseSensitive = false;   // CASE_SENSITIVE
  std::string category;         // CATEGORY
};

struct ClearPropertyRow {    // Conv_clear_pro
  std::int64_t id = 0;       // ID
  bool active = false;       // ACTIVE
  std::string className;     // CLASS
  std::string propertyName;  // PROPERTY
  bool ideXE2 = false;       // IDE_XE2
  bool ideXE3 = false;       // IDE_XE3
  bool ideXE4 = false;       // IDE_XE4
};

struct PositionRow {      // Conv_Position
  std::int64_t id = 0;    // ID
  bool active = false;    // ACTIVE
  std::string className;  // CLASS
  bool ideXE2 = false;    // IDE_XE2
  bool ideXE3 = false;    // IDE_XE3
  bool ideXE4 = false;    // IDE_XE4
};

}  // namespace vexa::db
