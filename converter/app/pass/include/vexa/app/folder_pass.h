// One conversion pass over the top level of a project folder: form units,
// lone units, the library unit, the project files, the other files and the
// conversion log "VEXA_log.txt" in the destination.
#pragma once

#include <functional>
#include <string>

#include "vexa/app/main_window.h"
#include "vexa/engine/services.h"

namespace vexa::app {

// Converts one unit: a form file (sourceOnly false) or a lone ".pas" or a
// ".cpp" file (sourceOnly true). The pass takes it as an argument so that
// tests can watch the units it hands over.
using ConvertFileFn = std::function<void(const std::string& input, bool sourceOnly)>;

// The engine's unit converter over `services` (its own pipeline steps).
ConvertFileFn EngineConvertFile(engine::EngineServices& services);

enum class PassOutcome {
  NoFormFile,        // no .dfm, .xfm or .fmx file: nothing written
  NoDestination,     // the destination folder cannot be made (a file has its name): nothing written
  DestinationInUse,  // another pass holds the destination: nothing written
  CopyFailed,        // a project file or other file could not be copied: no footer, no log file
  Failed,            // an exception ended the pass: reported, logged, log file saved
  Complete,
};

// The text of the pass's failure box when the folder holds no form file.
inline constexpr std::string_view kNoFormFileMessage = "No DFM / XFM or FMX File found";

// `Convert_ProjectFolder`: the pass over `sourceFolder` into the folder of
// the edit "ediDestDir", which is read once, at the start. The pass holds a
// lock on the destination folder; when another pass (of another copy of the
// program) holds it, the pass reports that and writes nothing. The Convert
// command calls it after setting the conversion context. It reports its own
// failures with message boxes and always returns; an exception of a unit
// ends the pass (no later phase) but is shown in a box, logged, and the log
// is saved, so the window can go back to idle.
PassOutcome Convert_ProjectFolder(TfrmVexaMain& window, const std::string& sourceFolder,
                                  const ConvertFileFn& convertFile);

}  // namespace vexa::app
