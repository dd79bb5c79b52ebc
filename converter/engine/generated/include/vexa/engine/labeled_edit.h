// Labeled edits become an edit and a label of their own: FireMonkey has no
// edit with a bound caption label.
#pragma once

#include <string>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Turns each labeled edit of the form (class-suffix "TLabeledEdit", found
// ignoring case) into a "TEdit" and writes a label "<name>_LBL: TLabel" right
// after the edit's end line: 14 units above the edit's position (the
// FireMonkey position lines the position step wrote), with the bound label's
// "EditLabel.Width", "EditLabel.Height" and "EditLabel.Caption", whose lines
// leave the edit. A position that cannot be read puts the label at x 0 (no
// x) or y 10 (no y) and is logged. A missing form is left alone; the form is
// written only when a labeled edit matched.
void FM_ConvertLabeledEdit(EngineServices& services, const std::string& sNomefile);

// The field declarations "A, B: TLabeledEdit;" of the component section of a
// class in a Delphi unit become "A, B: TEdit;", each name followed by a line
// "    <name>_LBL: TLabel;". Other declarations (parameters, variables, private
// fields) stay. A missing unit is left alone.
void ConvertLabeledEdit_Delphi(const std::string& unit);

// The same in a C++ header: "TLabeledEdit *A;" in a "__published:" section
// becomes "TEdit *A;" followed by "    TLabel *A_LBL;".
void ConvertLabeledEdit_Cpp(const std::string& header);

}  // namespace vexa::engine
