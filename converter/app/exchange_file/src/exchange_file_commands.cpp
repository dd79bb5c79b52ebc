// The "Export" and "Import" buttons of the Custom Conversion page: the file
// dialog, then the export or the import of the window's rule tables.
#include <iostream>

#include "vexa/app/exchange_file.h"
#include "vexa/app/main_window.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

FileDialogOptions DialogOptions(const TfrmVexaMain& window) {
  // The extension is written in lower case: on this system the case of a
  // name counts, and the filter asks for "*.vexa".
  return {std::string(kExchangeFilter), std::string(kExchangeDefaultExt), std::string(kExchangeFileName),
          window.ExchangeFileFolder};
}

ExchangeFileHost Host(TfrmVexaMain& window, db::RuleDatabase& database) {
  return {database, window.Controls(), window.Messages(), [&window](const std::string& line) {
            window.Log().Log_LineIndented(line);
            std::cerr << "Vexa: " << rtl::PrintableText(line) << std::endl;
          }};
}

}  // namespace

void ExportExchangeFileCommand(TfrmVexaMain& window) {
  db::RuleDatabase* database = window.Database();
  if (!database) return;
  auto path = window.Desktop().SaveFileDialog(DialogOptions(window));
  if (!path) return;
  ExchangeFileHost host = Host(window, *database);
  Vexa_ExportFile(host, *path);
}

void ImportExchangeFileCommand(TfrmVexaMain& window) {
  db::RuleDatabase* database = window.Database();
  if (!database) return;
  // An empty components table numbers its records from 1 again.
  if (database->Components().IsEmpty()) database->Components().EmptyTable();
  auto path = window.Desktop().OpenFileDialog(DialogOptions(window));
  if (!path) return;
  ExchangeFileHost host = Host(window, *database);
  Vexa_ImportFile(host, *path);
}

void InstallExchangeFileHooks(TfrmVexaMain& window) {
  window.hooks.exportExchangeFile = [&window] { ExportExchangeFileCommand(window); };
  window.hooks.importExchangeFile = [&window] { ImportExchangeFileCommand(window); };
}

}  // namespace vexa::app
