#include "vexa/engine/object_removals.h"

#include "map_gates.h"
#include "vexa/engine/class_renames.h"
#include "vexa/engine/form_editors.h"
#include "vexa/engine/form_text.h"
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

struct UnitRenameRow {
  std::uint32_t gates;
  std::string_view cls;
  std::string_view result;
};

constexpr UnitRenameRow kUnitRenames[] = {
    {kAlways, "TToolbarButton97", "TButton"}, {kTms, "TAdvGlowButton", "TButton"},
    {kAlways, "TShader", "TPanel"},           {kAlways, "TMyShader", "TPanel"},
    {kAlways, "TEmbeddedWB", "TPanel"},       {kBeforeXE8, "TWebBrowser", "TPanel"},
};

// `word` (upper-cased) starts `upper` and is not followed by an identifier
// character.
bool StartsWithWord(std::string_view upper, std::string_view word) {
  return rtl::StartsWith(upper, word) && (upper.size() == word.size() || !IsIdentifierChar(upper[word.size()]));
}

// "TForm1 = class(TForm)": the declaration of the form class in a Delphi
// unit (not a forward declaration, not a class-of type).
bool IsDelphiClassHeader(std::string_view line, const std::string& formClassUpper) {
  std::string u = UpperAscii(Trim(line));
  if (!StartsWithWord(u, formClassUpper)) return false;
  std::string rest = rtl::TrimLeft(std::string_view(u).substr(formClassUpper.size()));
  if (rest.empty() || rest[0] != '=') return false;
  rest = rtl::TrimLeft(std::string_view(rest).substr(1));
  if (!StartsWithWord(rest, "CLASS")) return false;
  rest = rtl::TrimLeft(std::string_view(rest).substr(5));
  return !rtl::StartsWith(rest, ";") && !StartsWithWord(rest, "OF");
}

// The end of the section the IDE manages: a visibility keyword or the end of
// the class.
bool EndsDelphiComponentSection(std::string_view line) {
  std::string u = UpperAscii(Trim(line));
  for (std::string_view k : {"PRIVATE", "PROTECTED", "PUBLIC", "PUBLISHED", "STRICT", "END"})
    if (StartsWithWord(u, k)) return true;
  return false;
}

// "Name: TClass;" (or "A, B: TClass;"): the line declares fields of the class.
bool IsDelphiField(std::string_view line, const std::string& classUpper) {
  std::size_t p = UpperAscii(line).find(": " + classUpper + ";");
  if (p == std::string::npos) return false;
  for (const auto& name : rtl::Split(line.substr(0, p), ','))
    if (!IsIdentifier(Trim(name))) return false;
  return true;
}

// "class TForm1 : public TForm": the form class in a C++ header.
bool IsCppClassHeader(std::string_view line, const std::string& formClassUpper) {
  std::string u = UpperAscii(Trim(line));
  if (!StartsWithWord(u, "CLASS") || rtl::EndsWith(rtl::TrimRight(u), ";")) return false;
  for (std::size_t p = u.find(formClassUpper); p != std::string::npos; p = u.find(formClassUpper, p + 1)) {
    std::size_t after = p + formClassUpper.size();
    if ((p > 0 && IsIdentifierChar(u[p - 1])) || (after < u.size() && IsIdentifierChar(u[after]))) continue;
    std::string rest = rtl::TrimLeft(std::string_view(u).substr(after));
    if (rtl::StartsWith(rest, ":") && !rtl::StartsWith(rest, "::")) return true;
  }
  return false;
}

bool EndsCppComponentSection(std::string_view line) {
  std::string u = UpperAscii(Trim(line));
  return rtl::StartsWith(u, "PRIVATE:") || rtl::StartsWith(u, "PROTECTED:") || rtl::StartsWith(u, "PUBLIC:") ||
         rtl::StartsWith(u, "}");
}

// "TClass *Name;": the line declares a member of the class.
bool IsCppMember(std::string_view line, const std::string& classUpper) {
  std::string u = UpperAscii(Trim(line));
  if (!StartsWithWord(u, classUpper)) return false;
  std::string rest = rtl::TrimLeft(std::string_view(u).substr(classUpper.size()));
  if (!rtl::StartsWith(rest, "*")) return false;
  rest = rtl::TrimLeft(std::string_view(rest).substr(1));
  std::size_t semi = rest.find(';');
  return semi != std::string::npos && IsIdentifier(Trim(std::string_view(rest).substr(0, semi)));
}

// The class of the form's root object: "object Form1: TForm1" gives TForm1.
std::string RootClassOf(const std::string& form) {
  const auto snapshot = FormSnapshotOf(form);
  if (!snapshot) return {};
  const FormScan& scan = snapshot->scan;
  if (scan.Root() >= snapshot->lines->size() || !scan.IsObject(scan.Root())) return {};
  const std::string& line = (*snapshot->lines)[scan.Root()];
  std::size_t colon = line.find(':');
  if (colon == std::string::npos) return {};
  std::string cls = Trim(std::string_view(line).substr(colon + 1));
  std::size_t blank = cls.find_first_of(" \t[");
  return blank == std::string::npos ? cls : cls.substr(0, blank);
}

}  // namespace

void Src_EditFormFields(const std::string& unit, std::string_view formClass, std::string_view className,
                        FieldEdit edit) {
  if (formClass.empty() || className.empty()) return;
  const std::string ext = UpperAscii(rtl::ExtractFileExt(unit));
  const bool delphi = ext == ".PAS";
  if (!delphi && ext != ".H") return;
  auto lines = rtl::ReadLines(unit);
  if (!lines) return;

  const std::string formUpper = UpperAscii(formClass);
  const std::string classUpper = UpperAscii(className);
  StringList out;
  out.reserve(lines->size());
  bool changed = false;
  enum class Where { Outside, ClassHead, Components, Done } where = Where::Outside;
  for (auto& line : *lines) {
    bool field = false;
    switch (where) {
      case Where::Outside:
        if (delphi ? IsDelphiClassHeader(line, formUpper) : IsCppClassHeader(line, formUpper))
          where = delphi ? Where::Components : Where::ClassHead;
        break;
      case Where::ClassHead:  // C++: up to "__published:"
        if (rtl::StartsWith(UpperAscii(Trim(line)), "__PUBLISHED:"))
          where = Where::Components;
        else if (EndsCppComponentSection(line))
          where = Where::Done;
        break;
      case Where::Components:
        if (delphi ? EndsDelphiComponentSection(line) : EndsCppComponentSection(line))
          where = Where::Done;
        else
          field = delphi ? IsDelphiField(line, classUpper) : IsCppMember(line, classUpper);
        break;
      case Where::Done:
        break;
    }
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
