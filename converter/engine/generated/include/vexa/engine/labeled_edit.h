// Labeled edits become an edit and a label of their own: FireMonkey has no
// edit with a bound caption label.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// The name each labeled edit's new label got, by the edit's name (ignoring
// case).
class LabelNames {
 public:
  void Add(std::string_view edit, std::string label);
  // The label of `edit`: "<edit>_LBL" for an edit the form step named none.
  std::string For(std::string_view edit) const;
  bool empty() const { return labels_.empty(); }

 private:
  std::map<std::string, std::string> labels_;  // by upper-cased edit name
};

// Turns each labeled edit of the form (class-suffix "TLabeledEdit", found
// ignoring case) into a "TEdit" and writes a label "<name>_LBL: TLabel" right
// after the edit's end line (with "_2", "_3" ... appended when the form or a
// form it inherits from holds that name already): 14 units above the edit's position (the
// FireMonkey position lines the position step wrote), with the bound label's
// "EditLabel.Width", "EditLabel.Height" and "EditLabel.Caption", whose lines
// leave the edit. A position that cannot be read puts the label at x 0 (no
// x) or y 10 (no y) and is logged. A missing form is left alone; the form is
// written only when a labeled edit matched. An inherited labeled edit gets no
// label: its ancestor's conversion made it. Returns the labels made.
LabelNames FM_ConvertLabeledEdit(EngineServices& services, const std::string& sNomefile);

// The field declarations "A, B: TLabeledEdit;" of the component section of a
// class in a Delphi unit become "A, B: TEdit;", followed by a line
// "    <label>: TLabel;" for each name, the label's name as `labels` gives it.
// The declarations are read as code: blanks and comments anywhere, the type
// qualified by its unit or not ("Vcl.ExtCtrls.TLabeledEdit" becomes "TEdit"
// as well). Other declarations (parameters, variables, private fields, text
// in comments and strings) stay. A missing unit is left alone.
void ConvertLabeledEdit_Delphi(const std::string& unit, const LabelNames& labels = {});

// The same in a C++ header: "TLabeledEdit *A;" in a "__published:" section
// becomes "TEdit *A;" followed by "    TLabel *<label>;".
void ConvertLabeledEdit_Cpp(const std::string& header, const LabelNames& labels = {});

}  // namespace vexa::engine
