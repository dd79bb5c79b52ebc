// Small form editors: whole objects of a class, their single properties, the root object and the property reader.
#include "vexa/engine/form_editors.h"

#include <algorithm>
#include <optional>

#include "form_edit.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/new_object_names.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

using detail::FormEdit;
using detail::ForOwnProperties;
using detail::WalkObjects;
using rtl::StringList;
using rtl::Trim;

namespace {

constexpr std::string_view kNumberCode = "VEXA_NUMBER_CODE";
constexpr std::string_view kMarker = "[_VEXA_MARKER_BEGIN_POINT_]";

// Replaces the word that begins the line's text (after its indentation),
// `length` characters long, by `word`.
std::string ReplaceLeadingWord(std::string_view line, std::size_t length, std::string_view word) {
  std::size_t start = 0;
  while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
  return std::string(line.substr(0, start)) + std::string(word) + std::string(line.substr(start + length));
}

// The first word: the trimmed line up to its first blank; empty when the
// trimmed line has no blank.
std::string FirstWord(std::string_view line) {
  std::string t = Trim(line);
  std::size_t blank = t.find(' ');
  return blank == std::string::npos ? std::string() : t.substr(0, blank);
}

// Accelerator marks out: "&&" (a literal ampersand) becomes "&", any other
// "&" goes.
std::string WithoutAccelerators(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      r += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      r += '&';
      ++i;
    }
  }
  return r;
}

// The caller's new text with every "VEXA_NUMBER_CODE" (any case) replaced by
// the number; where the code would begin a name, "_" goes in front so that
// the name stays an identifier.
std::string WithNumber(std::string_view text, int number) {
  std::string digits = std::to_string(number);
  std::string upper = rtl::UpperAscii(text);
  std::string r;
  std::size_t from = 0;
  for (;;) {
    std::size_t p = upper.find(kNumberCode, from);
    if (p == std::string::npos) break;
    r.append(text.substr(from, p - from));
    if (p == 0 || !IsIdentifierChar(text[p - 1])) r += '_';
    r += digits;
    from = p + kNumberCode.size();
  }
  r.append(text.substr(from));
  return r;
}

// The object line with `oldClass` replaced by `newClass`, drawing numbers for
// "VEXA_NUMBER_CODE" until the object's new name is free in the form.
std::string NumberedObjectLine(const std::string& line, std::string_view oldClass, std::string_view newClass,
                               RandomSource& random, NewObjectNames& names) {
  constexpr std::size_t kDraws = 1000;
  const std::string oldName = ObjectNameOf(line);
  // After many clashes the numbers are taken in order, past 999 if need be;
  // one more than there are names always finds a free one when the number is
  // part of the name. A name the number does not change is taken as it is.
  const std::size_t attempts = kDraws + names.size() + 1;
  std::string candidate;
  for (std::size_t attempt = 0; attempt < attempts; ++attempt) {
    int number = attempt < kDraws ? random.Next(1000) : static_cast<int>(attempt - kDraws);
    candidate = StrTran_CASE_INSENS(line, oldClass, WithNumber(newClass, number));
    std::string name = ObjectNameOf(candidate);
    if (name.empty() || name == oldName) return candidate;
    if (names.Claim(name)) return candidate;
  }
  return candidate;
}

}  // namespace

void InsertLinesInFile(const std::string& sNomefile, const StringList& lines, std::size_t index) {
  auto file = rtl::ReadLines(sNomefile);
  if (!file) return;
  index = std::min(index, file->size());
  file->insert(file->begin() + static_cast<std::ptrdiff_t>(index), lines.begin(), lines.end());
  rtl::WriteLines(sNomefile, *file);
}

std::string FM_FindClassObject(const std::string& sNomefile, std::string_view classText) {
  std::vector<std::string> found = FM_FindClassObjects(sNomefile, classText);
  return found.empty() ? std::string() : std::move(found.back());
}

std::vector<std::string> FM_FindClassObjects(const std::string& sNomefile, std::string_view classText) {
  const auto form = RequireFormSnapshot(sNomefile);
  if (!form->MayHaveClass(classText)) return {};
  const StringList& lines = *form->lines;
  const FormScan& scan = form->scan;
  std::vector<std::string> found;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (scan.IsObject(i) && ClassSuffixMatch(lines[i], classText, FindCase::Exact)) found.push_back(lines[i]);
  return found;
}

void FM_ReplaceClass(const std::string& sNomefile, std::string_view oldClass, std::string_view newClass,
                     RandomSource& random) {
  auto form = FormSnapshotOf(sNomefile);
  if (!form || !form->MayHaveClass(oldClass)) return;
  FormEdit e(sNomefile, std::move(form));
  const bool numbered = rtl::PosUpper(kNumberCode, newClass) != 0;
  std::optional<NewObjectNames> names;
  if (numbered) names.emplace(e.lines, e.scan, sNomefile);
  WalkObjects(
      e, [&](const std::string& line) { return ClassSuffixMatch(line, oldClass, FindCase::IgnoreCase); },
      [&](std::size_t i, std::size_t stop) {
        e.Emit(numbered ? NumberedObjectLine(e.lines[i], oldClass, newClass, random, *names)
                        : StrTran_CASE_INSENS(e.lines[i], oldClass, newClass));
        e.Copy(i + 1, stop - 1);
      });
  e.Save();
}

void FM_RemoveObjectsOfClass(EngineServices& services, const std::string& sNomefile, std::string_view className) {
  FormEdit e(sNomefile);
  if (!e.MayHaveClass(className)) return;
  const std::size_t n = e.lines.size();
  for (std::size_t i = 0; i < n;) {
    if (e.scan.IsObject(i) && ClassSuffixMatch(e.lines[i], className, FindCase::Exact)) {
      std::size_t end = e.scan.ObjectEnd(i);
      // An object that is never closed is kept: dropping it would take its
      // parents' end lines with it.
      if (end < n) {
        e.matched = true;
        i = end + 1;
        continue;
      }
    }
    e.out.push_back(e.lines[i]);
    ++i;
  }
  try {
    e.Save();
  } catch (const rtl::FileError& error) {
    services.messages.Beep();
    services.log.Log_LineIndented(rtl::PrintableName(error.what()));
  }
}

void FM_AddPropertyLine(const std::string& sNomefile, std::string_view className, std::string_view propertyLine) {
  FormEdit e(sNomefile);
  if (!e.MayHaveClass(className)) return;
  WalkObjects(
      e, [&](const std::string& line) { return ColonClassMatch(line, className, FindCase::Exact); },
      [&](std::size_t i, std::size_t stop) {
        e.Copy(i, i);
        e.EmitBlock(propertyLine);
        e.Copy(i + 1, stop - 1);
      });
  e.Save();
}

void FM_RenameProperty(EngineServices& services, const std::string& sNomefile, std::string_view className,
                       std::string_view oldName, std::string_view newName) {
  const bool dropAccelerators =
      !Ide_IsDX11OrLater(services.context.K_VEXA_IDE_OUTPUT) && oldName == "Caption" && newName == "Text";
  FormEdit e(sNomefile);
  if (!e.MayHaveClass(className)) return;
  WalkObjects(
      e, [&](const std::string& line) { return ColonClassMatch(line, className, FindCase::IgnoreCase); },
      [&](std::size_t i, std::size_t stop) {
        e.Copy(i, i);
        ForOwnProperties(e, i + 1, stop, [&](std::size_t first, std::size_t last) {
          std::string word = FirstWord(e.lines[first]);
          if (word.empty() || !rtl::EqualsIgnoreCase(word, oldName)) {
            e.Copy(first, last);
            return;
          }
          std::string renamed = ReplaceLeadingWord(e.lines[first], word.size(), newName);
          if (!dropAccelerators) {
            e.Emit(std::move(renamed));
            e.Copy(first + 1, last);
            return;
          }
          std::size_t valueStart = renamed.find('=');
          e.Emit(renamed.substr(0, valueStart) + WithoutAccelerators(std::string_view(renamed).substr(valueStart)));
          for (std::size_t j = first + 1; j <= last; ++j) e.Emit(WithoutAccelerators(e.lines[j]));
        });
      });
  e.Save();
}

void FM_ReplacePropertyLine(const std::string& sNomefile, std::string_view className, std::string_view propertyName,
                            std::string_view newLine) {
  FormEdit e(sNomefile);
  if (!e.MayHaveClass(className)) return;
  WalkObjects(
      e, [&](const std::string& line) { return ColonClassMatch(line, className, FindCase::IgnoreCase); },
      [&](std::size_t i, std::size_t stop) {
        e.Copy(i, i);
        ForOwnProperties(e, i + 1, stop, [&](std::size_t first, std::size_t last) {
          if (rtl::StartsWithIgnoreCase(Trim(e.lines[first]), propertyName))
            e.EmitBlock(newLine);
          else
            e.Copy(first, last);
        });
      });
  e.Save();
}

void FM_SetPropertyValue(const std::string& sNomefile, std::string_view classText, std::string_view propertyName,
                         std::string_view value) {
  FormEdit e(sNomefile);
  if (!e.MayHaveClass(classText)) return;
  WalkObjects(
      e, [&](const std::string& line) { return ClassSuffixMatch(line, classText, FindCase::Exact); },
      [&](std::size_t i, std::size_t stop) {
        e.Copy(i, i);
        ForOwnProperties(e, i + 1, stop, [&](std::size_t first, std::size_t last) {
          if (PropertyNameEndsWith(e.lines[first], propertyName))
            e.Emit(WithPropertyValue(e.lines[first], value));
          else
            e.Copy(first, last);
        });
      });
  e.Save();
}

void FM_ReplacePropertyValue(const std::string& sNomefile, std::string_view classText, std::string_view propertyName,
                             std::string_view oldValue, std::string_view newValue) {
  FormEdit e(sNomefile);
  if (!e.MayHaveClass(classText)) return;
  WalkObjects(
      e, [&](const std::string& line) { return ClassSuffixMatch(line, classText, FindCase::Exact); },
      [&](std::size_t i, std::size_t stop) {
        e.Copy(i, i);
        ForOwnProperties(e, i + 1, stop, [&](std::size_t first, std::size_t last) {
          const std::string& line = e.lines[first];
          if (PropertyNameEndsWith(line, propertyName) && rtl::EqualsIgnoreCase(PropertyValueOf(line), oldValue))
            e.Emit(WithPropertyValue(line, newValue));
          else
            e.Copy(first, last);
        });
      });
  e.Save();
}

void FM_RenameFormProperty(const std::string& sNomefile, std::string_view oldName, std::string_view newName) {
  FormEdit e(sNomefile);
  e.matched = true;
  const std::size_t n = e.lines.size();
  const std::size_t root = e.scan.Root();
  if (root < n) {
    e.Copy(0, root);
    std::size_t stop = e.scan.OwnLinesStop(root);
    ForOwnProperties(e, root + 1, stop, [&](std::size_t first, std::size_t last) {
      std::string name = PropertyNameOf(e.lines[first]);
      if (rtl::EqualsIgnoreCase(name, oldName))
        e.Emit(ReplaceLeadingWord(e.lines[first], name.size(), newName));
      else
        e.Copy(first, first);
      e.Copy(first + 1, last);
    });
    if (stop < n) e.Copy(stop, n - 1);
  } else {
    e.out = e.lines;
  }
  e.Save();
}

void FM_InsertAfterFormHeader(const std::string& sNomefile, std::string_view block) {
  FormEdit e(sNomefile);
  const std::size_t n = e.lines.size();
  if (n <= 1) return;
  e.matched = true;
  const std::size_t root = std::min(e.scan.Root(), n - 1);
  std::size_t rootEnd = e.scan.ObjectEnd(root);
  if (rootEnd >= n) rootEnd = n - 1;
  e.Copy(0, root);
  // The wrapper is an added object: its name must be free in the form.
  StringList wrapper = BlockLines(block);
  if (const std::string wanted = ObjectNameOf(wrapper[0]); !wanted.empty()) {
    const std::string name = NewObjectNames(e.lines, e.scan, sNomefile).Take(wanted);
    wrapper[0].replace(wrapper[0].find(wanted), wanted.size(), name);
  }
  // A marker before any child means the form has no children of its own
  // (only what was added after the marker): no wrapper then.
  bool opened = false, closed = false, markerFirst = false;
  for (std::size_t i = root + 1; i < n; ++i) {
    if (!opened && !markerFirst && i < rootEnd && e.scan.IsObject(i)) {
      for (const std::string& l : wrapper) e.Emit(l);
      opened = true;
    }
    if (i == rootEnd && opened && !closed) {
      e.Emit("  end");
      closed = true;
    }
    if (rtl::UpperAscii(Trim(e.lines[i])) == kMarker) {
      // The first marker after the opening closes the wrapper; any other one
      // would leave an end line too many.
      if (opened && !closed) {
        e.Emit("  end");
        closed = true;
      } else {
        if (!opened) markerFirst = true;
        e.Emit("");
      }
      continue;
    }
    e.Copy(i, i);
  }
  e.Save();
}

std::string FM_Leggi_Valore_ad_Una_Proprieta_di_1_oggetto(const std::string& sNomefile,
                                                          std::string_view sNomeComponente,
                                                          std::string_view sClasseComponente,
                                                          std::string_view sProprietaOrigine) {
  const auto form = RequireFormSnapshot(sNomefile);
  const std::string tail = std::string(sNomeComponente) + ": " + std::string(sClasseComponente);
  if (!form->MayHaveClass(tail)) return {};
  const StringList& lines = *form->lines;
  const FormScan& scan = form->scan;
  auto matches = [&](const std::string& line) {
    for (std::string_view keyword : {"object ", "inherited ", "inline "})
      if (ClassSuffixMatch(line, std::string(keyword) + tail, FindCase::Exact)) return true;
    return false;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!scan.IsObject(i) || !matches(lines[i])) continue;
    std::size_t stop = scan.OwnLinesStop(i);
    for (std::size_t j = i + 1; j < stop; ++j)
      if (scan.IsProperty(j) && !scan.InItem(j) && PropertyNameEndsWith(lines[j], sProprietaOrigine))
        return StrTran(PropertyValueOf(lines[j]), "'", "");
  }
  return {};
}

}  // namespace vexa::engine
