// Date-time pickers rewritten as date edits or time edits.
#include "vexa/engine/date_time_picker.h"

#include "generated_objects.h"
#include "vexa/engine/class_renames.h"
#include "vexa/engine/form_text.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

void FM_ConvertDateTimePicker(const std::string& sNomefile, std::string_view pickerClass, std::string_view dateClass,
                              std::string_view timeClass, std::string_view kindProperty,
                              const std::string& sourceFile) {
  const auto form = FormSnapshotOf(sNomefile);
  if (!form || !form->MayHaveClass(pickerClass)) return;
  rtl::StringList lines = *form->lines;
  const FormScan& scan = form->scan;
  const std::string dateLine = std::string(kindProperty) + " = dtkDate";
  const std::string timeLine = std::string(kindProperty) + " = dtkTime";
  bool changed = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    if (!scan.IsObject(i) || !ClassSuffixMatch(line, pickerClass, FindCase::IgnoreCase)) continue;
    // Only the picker class itself, not a longer class ending in it.
    if (!rtl::EqualsIgnoreCase(detail::ClassTokenOf(line), pickerClass)) continue;
    const std::size_t stop = scan.OwnLinesStop(i);
    if (stop >= lines.size()) continue;
    bool time = false;
    for (std::size_t j = i + 1; j < stop; ++j) {
      if (!scan.IsProperty(j) || scan.InItem(j)) continue;
      const std::string t = rtl::Trim(lines[j]);
      if (t == dateLine) time = false;
      if (t == timeLine) time = true;
    }
    const std::string_view newClass = time ? timeClass : dateClass;
    line = detail::WithObjectClass(line, newClass);
    changed = true;
    Src_RenameDeclaration(sourceFile, ObjectNameOf(line), pickerClass, newClass);
  }
  if (changed) rtl::WriteLines(sNomefile, lines);
}

}  // namespace vexa::engine
