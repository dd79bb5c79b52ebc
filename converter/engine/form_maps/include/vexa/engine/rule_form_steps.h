// Form steps driven by the two in-memory rule tables, the general property
// removal they share with the class map and the user's rules, and the root
// form editors that drop old VCL properties and add the lines FireMonkey
// designers expect.
//
// The form file must exist: a missing file raises rtl::FileError. Objects
// are recognised on their object lines; a property travels with every line of
// its value, so a removed list, collection or data block goes whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Whether a rule row with these target columns serves the run's target: XE2
// reads the first, XE3 the second, XE4 and every later target the third.
bool RuleRowServesTarget(std::string_view target, bool ideXE2, bool ideXE3, bool ideXE4);

// Converts the positions of the class of every Conv_Position row that serves
// the target, in the table's ID order.
void FM_UpdatePositions(EngineServices& services, const std::string& sNomefile);

// Cleans the root form with the built-in root list (FM_UpdateFormProperties)
// and then every object of a class named in Conv_clear_pro with that class's
// rows that serve the target: one removal pass per class, in the table's
// class-property order. From XE8 on rows for "Images"/"ImageIndex" serve only
// TImage and TImageControl; from DX10 on rows for "Hint", "ShowHint" and
// "ParentShowHint" are passed over. The number removed is added to
// K_GLOBAL_iOldPro and logged as "Removed : <n> old VCL properties".
void FM_ClearOldProperties(EngineServices& services, const std::string& sNomefile, bool dataModule);

// Removes the listed properties from every object of the class: object lines
// (object, inherited or inline) whose class after ": " equals `className`
// ignoring case. An entry ending with "*" stands for every property whose line
// begins with the text before it (ignoring case); any other entry for the
// property of exactly that name. A few multi-line values get their own rule
// (list-view column widths, grid column collections, image data, panel
// design sizes). Returns the number of properties removed; 0 when the class
// is not in the form or the file could not be written (a beep and a log line).
// Several removals (each a class with its list, in the order they would run
// one after the other) in one walk over the form: the same result and count
// as running FM_RemoveProperties for each in turn.
struct ClassRemoval {
  std::string className;
  std::vector<std::string> properties;
};
int FM_RemovePropertiesOfClasses(EngineServices& services, const std::string& sNomefile,
                                 const std::vector<ClassRemoval>& removals);

int FM_RemoveProperties(EngineServices& services, const std::string& sNomefile, std::string_view className,
                        const std::vector<std::string>& properties);

// Drops from the root form every own property whose name ends with a list
// entry (exact case: "Color" also takes "Font.Color" and "ParentColor"), then,
// unless the form is a data module, writes the tablet designer lines before
// the root's first child (tablet output) and the Windows 8 style lines before
// its first child or, for a root without children, before its end line.
// Always writes the file.
void FM_UpdateFormProperties(EngineServices& services, const std::string& sNomefile,
                             const std::vector<std::string>& properties, bool dataModule);

// Drops from the root form every own property whose name ends with
// `property` (ignoring case). Always writes the file.
void FM_RemoveFormProperty(const std::string& sNomefile, std::string_view property, bool dataModule);

// The built-in list of root-form properties FM_ClearOldProperties removes.
std::vector<std::string> ClearOldPropertiesRootList(const EngineServices& services, bool dataModule);

}  // namespace vexa::engine
