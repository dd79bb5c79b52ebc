// The Convert command ("&Convert project") and the batch mode that presses it
// once per folder pair of a batch settings file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/app/folder_pass.h"
#include "vexa/app/main_window.h"

namespace vexa::app {

// The texts of the command's refusals (caption "Warning").
inline constexpr std::string_view kNoConversionType = "Type of conversion not indicate";
inline constexpr std::string_view kIpadTarget =
    "Mobile iPad output is supported only for XE8/Seattle/Berlin/Tokyo/Rio IDE";
inline constexpr std::string_view kPackWithVcl = "Vexa Pack is not supported for VCL output";
inline constexpr std::string_view kMobileWithVcl = "Mobile output is not supported for VCL output";
inline constexpr std::string_view kStructureTableMissing =
    "[C400] Structure Table is Missing ( check internet connection )";
inline constexpr std::string_view kNoSourcePath = "Source Path is not indicate";
inline constexpr std::string_view kNoDestinationPath = "Destination Path is not indicate";
inline constexpr std::string_view kSameFolders = "Destination Path is not correct";
// The status after a pass that did not complete.
inline constexpr std::string_view kStatusNoFormFile = "Nothing converted: no DFM / XFM or FMX file found";
inline constexpr std::string_view kStatusCopyFailed = "Conversion stopped: a file could not be copied";
inline constexpr std::string_view kStatusFailed = "Conversion stopped by an error";
inline constexpr std::string_view kMobileCppNote =
    "For Mobile C++ project, you must manually add all the files to the project";

// Two folder texts name one folder: equal once upper-cased, as the window
// always compared them, or equal as canonical paths (a trailing separator,
// "." or "..", a symbolic link), which would convert a project over itself.
bool SameFolder(const std::string& a, const std::string& b);

// `btnConvertFMClick`: posts pending rule edits, checks the options, the rule
// data and the folders, sets the conversion context, runs one folder pass
// with the window locked and reports the end (sound, status, note). A pass
// that did not complete says so in the status, and the file label and the
// destination's bar of the size chart are emptied: they would show an
// earlier pass. The window is back to idle whenever it returns. When the in-memory clear table
// is empty the window is closed (the program ends) and the command returns.
void btnConvertFMClick(TfrmVexaMain& window, const ConvertFileFn& convertFile);

// The batch file that the command line names: the first argument starting
// with "/CONFIG:" (any case), from its 9th character, at most 300
// characters, trimmed, "\" taken as "/". nullopt when there is none or it is
// empty. A relative path is taken from the current folder.
std::optional<std::string> ConfigBatchPath(const std::vector<std::string>& arguments);

// `Run_ConfigBatch`: sets the options of the window's batch file through the
// window's controls (so their interlocks run) and presses the Convert
// command (`window.btnConvertFMClick()`) for every complete folder pair,
// "Source_Path_001" to "Source_Path_999", in ascending order. A refused pair
// does not stop the batch. Nothing happens without a batch file.
void Run_ConfigBatch(TfrmVexaMain& window);

// Without anyone at the window (a headless run), the folder pair of the
// command line is converted once with the window's options, as a one-pair
// batch would; a source folder that does not exist is an error naming it.
// With someone at the window, and without such a pair, nothing happens.
void Run_CommandLinePair(TfrmVexaMain& window);

// Fills the window's hooks of the Convert command (with the engine's unit
// converter) and of the batch.
void InstallConvertHooks(TfrmVexaMain& window);

}  // namespace vexa::app
