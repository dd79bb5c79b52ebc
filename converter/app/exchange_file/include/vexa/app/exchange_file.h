// The exchange files (".vexa"): the user's four rule tables and the ten
// project options in one INI text, written by "Export" and read by "Import"
// of the Custom Conversion page.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/db/rule_database.h"
#include "vexa/ui/message_service.h"
#include "vexa/ui/option_controls.h"

namespace vexa::app {

class TfrmVexaMain;

// What the two file dialogs offer.
inline constexpr std::string_view kExchangeFilter = "Vexa Custom|*.vexa";
inline constexpr std::string_view kExchangeDefaultExt = "vexa";
inline constexpr std::string_view kExchangeFileName = "Vexa_Custom_Component_Export.vexa";

// What the export and the import work on.
struct ExchangeFileHost {
  db::RuleDatabase& database;
  ui::OptionControls& controls;  // the ten project-option edits
  ui::MessageService& messages;
  // One line for the log: records left out, values refused, what an import
  // added. Each line names the file.
  std::function<void(const std::string&)> log;
  // The moment written as "Date" and "Time".
  std::function<std::time_t()> now = [] { return std::time(nullptr); };
};

// Writes all four tables and the project options into a new file at `path`
// (replacing a file there whole; a link there is replaced, not written
// through). A record without the value that ends its section on reading, or
// whose ending value holds a line break, is left out with a log line and
// takes no number; any other value with a line break is left out with a
// message. Ends with an "Info" box of the records written per table and the
// file. A file that cannot be written is reported in an "Error" box naming
// the file and the cause; false then.
bool Vexa_ExportFile(ExchangeFileHost& host, const std::string& path);

struct ImportSectionCounts {
  int added = 0;
  int ignored = 0;  // already in the table
  int refused = 0;  // no ending value, or a value with a line break
};
struct ImportResult {
  bool read = false;  // false: the file was refused or could not be read, nothing changed
  ImportSectionCounts classes, properties, units, userSource;
  bool optionsTaken = false;
  // The records refused, each as "SECTION record N: why", in file order.
  std::vector<std::string> notImported;
};

// Reads the file at `path`: the project options replace the edits (when an
// option would replace a non-empty value, the user is asked first; template
// file names must be plain names), and the records the tables do not hold
// yet are appended, all in one transaction: every numbered record of a
// section, whatever gaps its numbering has. A user source rule marked case
// sensitive is a new rule unless the same text is there. Ends with the
// "Info" box of the counts of every table and the records not imported. A
// file that is no exchange file (missing, a folder, empty, UTF-16, not text,
// none of its sections), that cannot be read, or whose records the database
// refuses, is reported in an "Error" box naming the file and the cause, and
// nothing changes.
ImportResult Vexa_ImportFile(ExchangeFileHost& host, const std::string& path);

// `AdvGlowButton3_EXPClick` and `AdvGlowButton_IMP_CClick`: the dialog, then
// the export or the import.
void ExportExchangeFileCommand(TfrmVexaMain& window);
void ImportExchangeFileCommand(TfrmVexaMain& window);

// Fills the window's hooks of the two buttons.
void InstallExchangeFileHooks(TfrmVexaMain& window);

}  // namespace vexa::app
