// Class renames in a unit or header: the declarations of fields follow the class a form step gave them.
#include "vexa/engine/class_renames.h"

#include "vexa/engine/delphi_unit.h"
#include "vexa/engine/file_edits.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

namespace {

// Every occurrence of `oldText` (ignoring case, a-z) that starts a word
// becomes `newText`; a line that matched is dropped instead when `drop`.
void ReplaceAtWordStart(const std::string& path, std::string_view oldText, std::string_view newText, bool drop) {
  if (!MayContain(path, oldText)) return;
  auto lines = rtl::ReadLines(path);
  if (!lines) return;
  const std::string needle = rtl::UpperAscii(oldText);
  const std::string replacement(newText);
  rtl::StringList out;
  out.reserve(lines->size());
  bool matched = false;
  for (auto& line : *lines) {
    const std::string upper = rtl::UpperAscii(line);
    std::string result;
    std::size_t from = 0;
    bool hit = false;
    for (std::size_t p = upper.find(needle); p != std::string::npos; p = upper.find(needle, p + 1)) {
      if (p < from || (p > 0 && IsIdentifierChar(line[p - 1]))) continue;
      hit = true;
      result.append(line, from, p - from);
      result += replacement;
      from = p + needle.size();
    }
    if (!hit) {
      out.push_back(std::move(line));
      continue;
    }
    matched = true;
    if (drop) continue;
    result.append(line, from, std::string::npos);
    out.push_back(std::move(result));
  }
  if (matched) rtl::WriteLines(path, out);
}

// The header form: "<old> *" replaced where the class name starts a word.
void RenameInHeader(const std::string& path, std::string_view oldClass, std::string_view newClass) {
  const std::string replacement = std::string(newClass) + " *";
  ReplaceAtWordStart(path, std::string(oldClass) + " *", replacement,
                     rtl::StartsWith(rtl::Trim(replacement), "VEXA_DELETE_ROW"));
}

// Whether the unit may declare something of class `cls`: the name as a word
// followed, past blanks and line breaks, by ";" or by what may open a comment
// before it. Spares reading as tokens a unit that only uses the class.
bool MayDeclare(const rtl::StringList& lines, std::string_view cls) {
  const std::string text = rtl::Join(lines, "\n");
  for (std::size_t p = rtl::FindUpper(text, cls); p != std::string::npos; p = rtl::FindUpper(text, cls, p + 1)) {
    std::size_t k = p + cls.size();
    if ((p > 0 && IsIdentifierChar(text[p - 1])) || (k < text.size() && IsIdentifierChar(text[k]))) continue;
    while (k < text.size() && static_cast<unsigned char>(text[k]) <= 32) ++k;
    const std::string_view next = std::string_view(text).substr(k, 2);
    if (next.starts_with(";") || next.starts_with("{") || next == "(*" || next == "//") return true;
  }
  return false;
}

// Edits each declaration of class `oldClass` in the code of a Delphi unit
// ("A, B: Vcl.Buttons.TBitBtn;" in any layout); the unit is written only when
// an edit was made.
template <typename Edit>
void EditDeclarations(const std::string& unit, std::string_view oldClass, Edit edit) {
  if (!MayContain(unit, oldClass)) return;
  auto lines = rtl::ReadLines(unit);
  if (!lines || !MayDeclare(*lines, oldClass)) return;
  DelphiUnitText text(*lines);
  for (const pascal::FieldDeclaration& field : pascal::FieldDeclarations(text.tokens()))
    if (text.IsType(field.type, oldClass)) edit(text, field);
  if (text.changed()) rtl::WriteLines(unit, text.Lines());
}

bool IsDropMarker(std::string_view newClass) { return rtl::StartsWith(rtl::Trim(newClass), "VEXA_DELETE_ROW"); }

}  // namespace

void Src_RenameClass(const std::string& unit, std::string_view oldClass, std::string_view newClass) {
  if (oldClass.empty()) return;
  const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(unit));
  if (ext == ".PAS") {
    const bool drop = IsDropMarker(newClass);
    EditDeclarations(unit, oldClass, [&](DelphiUnitText& text, const pascal::FieldDeclaration& field) {
      if (drop)
        text.Remove(field);
      else
        text.ReplaceType(field.type, newClass);
    });
  } else if (ext == ".H") {
    RenameInHeader(unit, oldClass, newClass);
  }
}

void Src_RenameDeclaration(const std::string& unit, std::string_view name, std::string_view oldClass,
                           std::string_view newClass) {
  if (name.empty() || oldClass.empty()) return;
  const bool drop = IsDropMarker(newClass);
  const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(unit));
  const std::string n(name), o(oldClass), c(newClass);
  if (ext == ".PAS") {
    EditDeclarations(unit, oldClass, [&](DelphiUnitText& text, const pascal::FieldDeclaration& field) {
      const pascal::Tokens& tokens = text.tokens();
      for (std::size_t k = 0; k < field.names.size(); ++k) {
        if (!tokens.IsWord(field.names[k], name)) continue;
        if (field.names.size() == 1 && drop) {
          text.Remove(field);
        } else if (field.names.size() == 1) {
          text.ReplaceType({field.names[k], field.names[k]}, name);
          text.ReplaceType(field.type, newClass);
        } else {
          // One of a list: the others keep the old class.
          text.RemoveName(field, k);
          if (!drop) text.InsertLinesAfter(field.semicolon, {text.IndentOf(field.names[0]) + n + ": " + c + ";"});
        }
        return;
      }
    });
  } else if (ext == ".H") {
    ReplaceAtWordStart(unit, o + " *" + n + ";", c + " *" + n + ";", drop);
  }
}

void Src_RenameParentClass(const std::string& unit, std::string_view oldClass, std::string_view newClass) {
  if (oldClass.empty()) return;
  const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(unit));
  if (ext == ".H") {
    File_ReplaceText_H(unit, " : public " + std::string(oldClass), " : public " + std::string(newClass));
    return;
  }
  if (ext != ".PAS" || !MayContain(unit, oldClass)) return;
  auto lines = rtl::ReadLines(unit);
  if (!lines) return;
  DelphiUnitText text(*lines);
  for (const pascal::ClassHeader& header : text.classes())
    if (!header.parents.empty() && text.IsType(header.parents.front(), oldClass))
      text.ReplaceType(header.parents.front(), newClass);
  if (text.changed()) rtl::WriteLines(unit, text.Lines());
}

}  // namespace vexa::engine
