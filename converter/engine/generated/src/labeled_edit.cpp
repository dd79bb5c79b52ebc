// Labeled edits split into an edit and a label, in the form and the unit.
#include "vexa/engine/labeled_edit.h"

#include <algorithm>
#include <optional>

#include "generated_objects.h"
#include "vexa/engine/delphi_unit.h"
#include "vexa/engine/file_edits.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/form_family.h"
#include "vexa/engine/form_value_editors.h"
#include "vexa/engine/new_object_names.h"
#include "vexa/engine/run_services.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/unit_classes.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

using rtl::StringList;
using rtl::Trim;

namespace {

// Used both as the class that is matched and, in the header step, as the count of characters
// replaced by "TEdit" after a line's indentation.
constexpr std::string_view kLabeledEdit = "TLabeledEdit";
constexpr std::string_view kDecimals = ".000000000000000000";

// A FireMonkey position number as the position step writes it: an integer
// with eighteen zero decimals, or without them.
std::optional<long long> ParsePosition(std::string_view value) {
  // The decimals are removed wherever they occur, so "120.000000000000000000" parses as 120, while
  // "120.5" stays unreadable and yields nullopt.
  return detail::ParseInteger(Trim(StrTran(value, kDecimals, "")));
}

// What the label takes over from the labeled edit.
struct BoundLabel {
  // Each is nullopt when its line is missing or unreadable; the label is placed from both.
  std::optional<long long> x, y;
  std::size_t badLine = std::string::npos;  // the first position line that could not be read
  std::string width, height;
  StringList caption;  // the value's lines as written, quotes included
};

// The label an ancestor's conversion made for the labeled edit `edit`: the
// label object that follows the edit's end line, named after the edit.
std::string AncestorLabelOf(const std::string& form, std::string_view edit) {
  const FormFamily* family = FamilyOf(form);
  if (!family) return {};
  for (const AncestorForm& ancestor : family->ancestors) {
    const StringList& lines = ancestor.lines;
    const FormScan scan(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!scan.IsObject(i) || !rtl::EqualsIgnoreCase(ObjectNameOf(lines[i]), edit)) continue;
      // Only the object right after the edit's end line counts, so a label placed elsewhere in the
      // ancestor is not found.
      const std::size_t next = scan.ObjectEnd(i) + 1;
      if (next < lines.size() && scan.IsObject(next) &&
          rtl::EqualsIgnoreCase(detail::ClassTokenOf(lines[next]), "TLabel") &&
          rtl::StartsWithIgnoreCase(ObjectNameOf(lines[next]), std::string(edit) + "_LBL"))
        return ObjectNameOf(lines[next]);
    }
  }
  return {};
}

// The size and caption of the bound label, as the new label's lines.
void AppendLabelValues(StringList& out, const BoundLabel& bound) {
  if (!bound.width.empty()) out.push_back("Width = " + bound.width);
  if (!bound.height.empty()) out.push_back("Height = " + bound.height);
  if (!bound.caption.empty()) {
    // The label's text comes from the edit's caption. A multi-line caption keeps its continuation
    // lines unchanged after the first.
    out.push_back("Text = " + bound.caption.front());
    out.insert(out.end(), bound.caption.begin() + 1, bound.caption.end());
  }
}

// What an inherited labeled edit changes of its bound label goes to the
// label its ancestor's conversion made.
void AppendInheritedLabel(StringList& out, const std::string& label, const BoundLabel& bound) {
  // No inherited block is written when the ancestor's label is unknown or the edit changes nothing
  // of it.
  if (label.empty() || (bound.width.empty() && bound.height.empty() && bound.caption.empty())) return;
  out.push_back("inherited " + label + ": TLabel");
  AppendLabelValues(out, bound);
  out.push_back("end");
}

}  // namespace

// Keys are upper-cased, so the edit names `Add` stores and the names `For` looks up match without
// regard to case.
void LabelNames::Add(std::string_view edit, std::string label) { labels_[rtl::UpperAscii(edit)] = std::move(label); }

std::string LabelNames::For(std::string_view edit) const {
  auto it = labels_.find(rtl::UpperAscii(edit));
  return it != labels_.end() ? it->second : std::string(edit) + "_LBL";
}

LabelNames FM_ConvertLabeledEdit(EngineServices& services, const std::string& sNomefile) {
  LabelNames labels;
  const auto form = FormSnapshotOf(sNomefile);
  if (!form || !form->MayHaveClass(kLabeledEdit)) return labels;
  const StringList& lines = *form->lines;
  const FormScan& scan = form->scan;
  NewObjectNames names(lines, scan, sNomefile);
  // XE8 and later targets write "Position.X" and "Position.Y" as separate lines; earlier targets
  // write a single "Position.Point". This flag decides which of the two is read.
  const bool separate = Ide_IsXE8OrLater(services.context.K_VEXA_IDE_OUTPUT);
  const std::size_t n = lines.size();
  StringList out;
  out.reserve(n + 16);
  bool matched = false;
  for (std::size_t i = 0; i < n;) {
    // Only object lines whose class token equals TLabeledEdit, ignoring case, are converted. Every
    // other line is copied unchanged.
    if (!scan.IsObject(i) || !ClassSuffixMatch(lines[i], kLabeledEdit, FindCase::IgnoreCase) ||
        !rtl::EqualsIgnoreCase(detail::ClassTokenOf(lines[i]), kLabeledEdit)) {
      out.push_back(lines[i++]);
      continue;
    }
    matched = true;
    const bool inherited = IsInheritedLineText(lines[i]);
    const std::string name = ObjectNameOf(lines[i]);
    // The name and any order index stay, so the edit keeps its identity as a TEdit.
    out.push_back(detail::WithObjectClass(lines[i], "TEdit"));
    BoundLabel label;
    const std::size_t stop = scan.OwnLinesStop(i);
    for (std::size_t j = i + 1; j < stop;) {
      if (!scan.IsProperty(j)) {
        out.push_back(lines[j++]);
        continue;
      }
      // `last` covers multi-line values, so a property and its continuation lines are kept or
      // dropped together.
      const std::size_t last = scan.ValueLast(j);
      const std::string property = PropertyNameOf(lines[j]);
      const std::string value = PropertyValueOf(lines[j]);
      bool keep = true;
      if (!separate && property == "Position.Point") {
        // For example, "(8, 24)" becomes "8, 24", giving x 8 and y 24. Without a comma, y stays
        // nullopt and the line is recorded as unreadable.
        std::string point = StrTran(StrTran(StrTran(value, "'", ""), "(", ""), ")", "");
        std::size_t comma = point.find(',');
        label.x = detail::ParseInteger(Trim(point.substr(0, comma)));
        label.y = comma == std::string::npos ? std::nullopt : detail::ParseInteger(Trim(point.substr(comma + 1)));
        if (!label.x || !label.y) label.badLine = std::min(label.badLine, j);
      } else if (separate && (property == "Position.X" || property == "Position.Y")) {
        (property == "Position.X" ? label.x : label.y) = ParsePosition(value);
        if (!(property == "Position.X" ? label.x : label.y)) label.badLine = std::min(label.badLine, j);
      } else if (property == "EditLabel.Width") {
        // The EditLabel properties move to the new label and are dropped from the edit. The
        // position lines stay on the edit.
        label.width = value;
        keep = false;
      } else if (property == "EditLabel.Height") {
        label.height = value;
        keep = false;
      } else if (property == "EditLabel.Caption") {
        label.caption.push_back(value);
        for (std::size_t k = j + 1; k <= last; ++k) label.caption.push_back(lines[k]);
        keep = false;
      }
      if (keep)
        for (std::size_t k = j; k <= last; ++k) out.push_back(lines[k]);
      j = last + 1;
    }
    // An edit whose own lines end at a child or at the end of the file gets
    // no label.
    if (stop >= n || !scan.IsEnd(stop)) {
      i = stop;
      continue;
    }
    // The label is written after the edit's end line, so it becomes the edit's sibling rather than
    // its child.
    out.push_back(lines[stop]);
    i = stop + 1;
    if (name.empty()) continue;
    // An inherited edit's label is its ancestor's.
    if (inherited) {
      AppendInheritedLabel(out, AncestorLabelOf(sNomefile, name), label);
      continue;
    }
    // A missing position is logged, but the label is still made at a fallback place.
    if (!label.x || !label.y) {
      // The report gives the first unreadable position line counted from one. Without any position
      // line it says "no position".
      const std::string where = label.badLine < n
                                    ? " line " + std::to_string(label.badLine + 1) + ": " + Trim(lines[label.badLine])
                                    : ": no position";
      services.log.Logga(
          "", sNomefile,
          "Error converting position for : " + name + " : TLabeledEdit (" + rtl::PrintableName(sNomefile) + where + ")",
          0);
    }
    const std::string labelName = names.Take(name + "_LBL");
    labels.Add(name, labelName);
    out.push_back("object " + labelName + ": TLabel");
    // The label sits 14 above the edit: an edit at y 40 gets a label at y 26. A missing y gives
    // 10, and a missing x gives 0.
    for (std::string& line : PositionLines(label.x.value_or(0), label.y ? *label.y - 14 : 10, separate))
      out.push_back(std::move(line));
    AppendLabelValues(out, label);
    out.push_back("WordWrap = False");
    out.push_back("end");
  }
  // A form without any converted edit is not rewritten.
  if (matched) rtl::WriteLines(sNomefile, out);
  return labels;
}

void ConvertLabeledEdit_Delphi(const std::string& unit, const LabelNames& labels) {
  if (!MayContain(unit, kLabeledEdit)) return;
  auto lines = rtl::ReadLines(unit);
  if (!lines) return;
  // The fields of the component sections of the unit's classes, read as
  // code in whatever layout a formatter gave them.
  DelphiUnitText text(*lines);
  for (const pascal::ClassHeader& header : text.classes()) {
    for (const pascal::FieldDeclaration& field : text.ComponentFields(header)) {
      // Only component fields typed TLabeledEdit change. A field line "A, B: TLabeledEdit;"
      // becomes TEdit and gets one TLabel field for each of A and B after its semicolon.
      if (!text.IsType(field.type, kLabeledEdit)) continue;
      text.ReplaceType(field.type, "TEdit");
      StringList added;
      for (const std::size_t name : field.names)
        added.push_back("    " + labels.For(text.tokens().Text(name)) + ": TLabel;");
      text.InsertLinesAfter(field.semicolon, added);
    }
  }
  // A unit with no such field is not written.
  if (text.changed()) rtl::WriteLines(unit, text.Lines());
}

void ConvertLabeledEdit_Cpp(const std::string& header, const LabelNames& labels) {
  auto lines = rtl::ReadLines(header);
  if (!lines) return;
  FormClassWalk walk("");
  StringList out;
  out.reserve(lines->size() + 8);
  bool changed = false;
  for (auto& line : *lines) {
    // Only lines inside a component section of a form class are examined. Lines elsewhere in the
    // header keep their type.
    const bool component = walk.Next(line) == FormClassWalk::Place::Component;
    const std::vector<std::string> names =
        component ? DeclaredFieldNames(line, kLabeledEdit) : std::vector<std::string>{};
    if (names.empty()) {
      out.push_back(std::move(line));
      continue;
    }
    changed = true;
    // `at` is the indentation's length. The type is taken to start right after it, so "
    // TLabeledEdit *Edit1;" becomes "    TEdit *Edit1;" followed by "    TLabel *Edit1_LBL;".
    const std::size_t at = line.size() - rtl::TrimLeft(line).size();
    out.push_back(line.substr(0, at) + "TEdit" + line.substr(at + kLabeledEdit.size()));
    for (const std::string& name : names) out.push_back("    TLabel *" + labels.For(name) + ";");
  }
  // The header is written only when some declaration was rewritten.
  if (changed) rtl::WriteLines(header, out);
}

}  // namespace vexa::engine
