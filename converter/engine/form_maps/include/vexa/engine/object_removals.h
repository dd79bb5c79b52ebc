// The built-in object removals and the renames that change only the unit.
#pragma once

#include <string>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Removes from the form every object of the non-visual classes FireMonkey
// has no use for (style repositories and styles, grid columns and levels,
// tray icons, application events, the XP manifest, TMS stylers), each with
// everything it holds, and takes their field declarations out of the form's
// class in the unit: dropped, or for the XP manifest put behind "// ".
// Only the component fields of the form's class are touched (the section the
// IDE manages, before any visibility keyword in a Delphi unit, after
// "__published:" in a C++ header); a parameter or a variable of such a class
// elsewhere in the unit stays.
void ObjectRemovals(EngineServices& services, const std::string& form, const std::string& unit);

// Gives a few classes of the unit a new class while the form keeps its
// objects (or the class map has already handled them).
void UnitOnlyRenames(EngineServices& services, const std::string& form, const std::string& unit);

// Edits the component fields of class `className` declared in the form
// class `formClass` of the unit: drops them, or comments them out with "// "
// before their text. A Delphi unit's fields are read as code, in any layout;
// one that shares its line with more code loses only its own text, or has it
// put in braces. Other extensions and a missing unit are left alone; the
// unit is written only when something changed.
enum class FieldEdit { Drop, Comment };
void Src_EditFormFields(const std::string& unit, std::string_view formClass, std::string_view className,
                        FieldEdit edit);

}  // namespace vexa::engine
