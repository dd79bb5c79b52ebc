// LiveBindings for the data-aware controls of a form: FireMonkey controls
// get their data through binding objects instead of a DataSource property.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/services.h"
#include "vexa/engine/text_utils.h"

namespace vexa::engine {

// The bind source that belongs to a data-source reference: "DataSource1"
// gives BindSourceDB_DataSource1; "DM1.DataSource1" gives
// DM1_BindSourceDB_DataSource1 in the object-name form (`objectName` true)
// and DM1.BindSourceDB_DataSource1 in the reference form, which points at
// the bind source the conversion of that data module makes.
std::string BindSourceName(std::string_view reference, bool objectName);

// The list fields of a lookup are split with SplitDelimitedNonStrict
// (text_utils.h) at ";".
//
// The source expression that shows several list fields of a lookup in one
// text: FieldByName("A").AsString + ' ' + FieldByName("B").AsString.
std::string LookupSourceExpression(const std::vector<std::string>& fields);

// Adds the binding objects of the form's data-aware controls: per data
// source a bind scope (and from XE3 on a bind source), one bindings list
// "BindingsList1" with a link per grid, edit, text, memo, check box and combo
// box, and a bind list per lookup combo box; the data-source lines of
// navigators (and of grids when "IP TwwDataGrid" is the grid choice) point
// at the new objects. Every new object is declared in the form's class in
// the unit (language "D": the .pas unit, "C": the .h header). Runs on the
// VCL form text, before the class map. New objects get names no object of
// the form or of a form it inherits from has; a control without its data
// source or field gets no link. An inherited form (form_family.h) uses what
// its ancestor's conversion made: its links join the ancestor's bindings
// list ("inherited BindingsList1: TBindingsList" with the new links), a data
// source the ancestor binds gets no second scope or source and its links
// name the ancestor's, and an inherited control the ancestor linked gets no
// second link.
// The form must exist (rtl::FileError otherwise); it is written only when it
// changed, and a missing unit is left alone.
void CreateLiveBindings(EngineServices& services, const std::string& form, const std::string& unit,
                        std::string_view language, bool dataModule);

}  // namespace vexa::engine
