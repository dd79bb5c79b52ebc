// The library unit "_Vexa_FM_Lib": which texts of the target are written into the destination, and when.
#include "vexa/app/library_unit.h"

#include "vexa/engine/run_services.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/uses_rebuild.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

// Copies one text of the program folder line by line (CR LF after each line)
// over `target`, in the unit's own spelling: a file of that name in another
// letter case is the pass's to remove, as for every file it writes.
bool WriteText(engine::EngineServices& s, std::string_view textName, const std::string& target) {
  const std::string source = s.programFolder + std::string(kLibraryTextFolder) + std::string(textName);
  auto lines = rtl::ReadLines(source);
  if (!lines) {
    // Only a broken installation gets here; the pass goes on without it.
    const std::string text = "Library unit text not found : " + rtl::PrintableName(source);
    s.log.Log_LineIndented(text);
    s.messages.Show(text, "Error", ui::MessageIcon::Error);
    return false;
  }
  rtl::WriteLines(target, *lines);
  return true;
}

bool IsXE3OrLater(std::string_view target) {
  return target == "XE3" || target == "XE4" || target == "XE5" || engine::Ide_IsXE6OrLater(target);
}

}  // namespace

LibraryUnitFiles WriteLibraryUnit(engine::EngineServices& s, const std::string& destFolder) {
  const std::string dest = engine::Add_Backslash(destFolder);
  const std::string& target = s.context.K_VEXA_IDE_OUTPUT;
  LibraryUnitFiles written;
  if (target == "XE2") {
    written.unit = WriteText(s, kLibraryText_XE2, dest + std::string(kLibraryUnitFile));
  } else if (IsXE3OrLater(target)) {
    written.unit = WriteText(s, kLibraryText_XE3, dest + std::string(kLibraryUnitFile));
    // Only a C++ project needs the header; its headers are already copied.
    if (engine::Count_Files_Archive(dest + "*.h") > 0)
      written.header = WriteText(s, kLibraryText_XE3_HPP, dest + std::string(kLibraryHeaderFile));
  }
  return written;
}

LibraryUnitFiles LibraryUnit_Phase(engine::EngineServices& s, const std::string& destFolder) {
  if (!engine::LibraryUnitWritten(s.context, s.options)) return {};
  return WriteLibraryUnit(s, destFolder);
}

}  // namespace vexa::app
