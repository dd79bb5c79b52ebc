// The built-in object removals and the renames that change only the unit.
#include "vexa/engine/object_removals.h"

#include "map_gates.h"
#include "vexa/engine/class_renames.h"
#include "vexa/engine/delphi_unit.h"
#include "vexa/engine/file_edits.h"
#include "vexa/engine/form_editors.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/unit_classes.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

using namespace detail;  // the gate bits
using rtl::StringList;
using rtl::Trim;
using rtl::UpperAscii;

namespace {

struct RemovalRow {
  std::uint32_t gates;
  std::string_view cls;
  FieldEdit edit;
};

// Children before their parents: the styles go before their repository.
// clang-format off
constexpr RemovalRow kRemovals[] = {
    {kFmx, "TcxStyle", FieldEdit::Drop},
    {kFmx, "TcxGridDBColumn", FieldEdit::Drop},
    {kFmx, "TcxGridTableViewStyleSheet", FieldEdit::Drop},
    {kFmx, "TTrayIcon", FieldEdit::Drop},
    {kFmx, "TcxLookAndFeelController", FieldEdit::Drop},
    {kFmx, "TApplicationEvents", FieldEdit::Drop},
    {kFmx, "TcxStyleRepository", FieldEdit::Drop},
    {kFmx, "TcxGridLevel", FieldEdit::Drop},
    {kFmx, "TXPManifest", FieldEdit::Comment},
    {kFmx | kTms, "TAdvPanelStyler", FieldEdit::Drop},
    {kFmx | kTms, "TAdvToolBarOfficeStyler", FieldEdit::Drop},
    {kFmx | kTms, "TAdvOfficeStatusBarOfficeStyler", FieldEdit::Drop},
};
// clang-format on

struct UnitRenameRow {
  std::uint32_t gates;
  std::string_view cls;
  std::string_view result;
};

// clang-format off
constexpr UnitRenameRow kUnitRenames[] = {
    {kAlways, "TToolbarButton97", "TButton"}, {kTms, "TAdvGlowButton", "TButton"},
    {kAlways, "TShader", "TPanel"},           {kAlways, "TMyShader", "TPanel"},
    {kAlways, "TEmbeddedWB", "TPanel"},       {kBeforeXE8, "TWebBrowser", "TPanel"},
};
// clang-format on

}  // namespace

void Src_EditFormFields(const std::string& unit, std::string_view formClass, std::string_view className,
                        FieldEdit edit) {
  if (formClass.empty() || className.empty()) return;
  const std::string ext = UpperAscii(rtl::ExtractFileExt(unit));
  const bool delphi = ext == ".PAS";
  if (!delphi && ext != ".H") return;
  if (!MayContain(unit, className)) return;
  auto lines = rtl::ReadLines(unit);
  if (!lines) return;
  if (delphi) {
    // The fields read as code, in whatever layout a formatter gave them.
    DelphiUnitText text(*lines);
    const pascal::ClassHeader* header = text.FindClass(formClass);
    if (header == nullptr) return;
    for (const pascal::FieldDeclaration& field : text.ComponentFields(*header)) {
      if (!text.IsType(field.type, className)) continue;
      if (edit == FieldEdit::Comment)
        text.CommentOut(field);
      else
        text.Remove(field);
    }
    if (text.changed()) rtl::WriteLines(unit, text.Lines());
    return;
  }

  StringList out;
  out.reserve(lines->size());
  bool changed = false;
  FormClassWalk walk(formClass);
  for (auto& line : *lines) {
    const bool field =
        walk.Next(line) == FormClassWalk::Place::Component && !DeclaredFieldNames(line, className).empty();
    if (!field) {
      out.push_back(std::move(line));
      continue;
    }
    changed = true;
    if (edit == FieldEdit::Comment) {
      std::size_t indent = line.size() - rtl::TrimLeft(line).size();
      out.push_back(line.substr(0, indent) + "// " + line.substr(indent));
    }
  }
  if (changed) rtl::WriteLines(unit, out);
}

void ObjectRemovals(EngineServices& services, const std::string& form, const std::string& unit) {
  const std::string formClass = RootClassOf(form);
  for (const RemovalRow& row : kRemovals) {
    if (!GatesHold(services, row.gates)) continue;
    FM_RemoveObjectsOfClass(services, form, row.cls);
    Src_EditFormFields(unit, formClass, row.cls, row.edit);
  }
}

void UnitOnlyRenames(EngineServices& services, const std::string&, const std::string& unit) {
  for (const UnitRenameRow& row : kUnitRenames)
    if (GatesHold(services, row.gates)) Src_RenameClass(unit, row.cls, row.result);
}

}  // namespace vexa::engine
