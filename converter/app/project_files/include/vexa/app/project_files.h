// The edits of the project files of a converted project: the Delphi program
// (.dpr), every C++ unit (.cpp), the C++ project (.cbproj) and, in
// custom-only mode, the Delphi project (.dproj) and a template file added
// beside the project. All are line edits of the copied files, made on them
// as documents (rtl/documents.h): in the caller's session when it keeps one
// open, else in the step's own; each file is written once, at the save.
//
// "FMX edits" apply when FMX output is on, VCL output is off (not "VCL To
// Native VCL") and "Report QuickReport To Fast Report" is unchecked; for the
// .dpr and .cbproj also custom-only mode must be off. "Custom items" apply in
// custom-only mode. Options and flags are read when a step runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vexa/engine/services.h"
#include "vexa/engine/templates.h"
#include "vexa/rtl/textfile.h"

namespace vexa::app {

// The .dpr step: copies `sourcePath` over `destPath`, then applies the FMX
// edits or the custom items of the Custom Conversion page. A failed copy
// shows "Copy error <source> to <destination>" (caption "Error") and returns
// false: the folder pass then ends.
bool Dpr_CopyAndEdit(engine::EngineServices& services, const std::string& sourcePath, const std::string& destPath);

// The .cpp step, on a unit the unit converter has written: FMX include,
// entry point, form-resource pragmas and task-bar line. Custom-only mode is
// not tested here.
void Cpp_EditForFmx(engine::EngineServices& services, const std::string& destPath);

// The .cbproj step: copies `sourcePath` over `destPath` and, with the FMX
// edits, turns it into an FMX project. A failed copy is reported as for the
// .dpr step and returns false.
bool Cbproj_CopyAndEdit(engine::EngineServices& services, const std::string& sourcePath, const std::string& destPath);

// The .dproj step (custom-only mode, else nothing): the PropertyGroup item and
// the ItemGroup item of the Custom Conversion page. It inserts them again on
// every call, so a second pass into the same destination adds them twice.
void Dproj_AddCustomItems(engine::EngineServices& services, const std::string& dprojPath);

// The project file to add (custom-only mode, else nothing): the template
// named by "ediAddFiles_Project" is copied over the project file `dprPath`
// with its extension replaced by the template's. A name that is not a plain
// file name is ignored with a log line; a missing template or a failed copy
// is ignored.
void Project_AddTemplateFile(engine::EngineServices& services, const std::string& dprPath);

// Inserts `line` after each line of the program `path` that holds the uses
// keyword alone, read as Pascal: a "uses" line inside a comment (a clause
// commented out) gets nothing. True when one was found; only then is the
// file rewritten.
bool Dpr_InsertAfterUses(const std::string& path, std::string_view line);

// Puts the form class text into the form comments of the .dpr uses clause
// ("{Form2}" becomes "{Form2: TBaseForm}" for ": TBaseForm"), one unit a
// line. The clause is read as Pascal: it follows the first line that holds
// the uses keyword alone in code and ends at the first ";" of the code; its
// units end at the commas of the code; a unit's form comment is the first
// brace comment after its name. Compiler directives ("{$...}") and comments
// that already name a class ("{dmData: TDataModule}") are not touched. The
// file is rewritten only when a comment was changed.
void Dpr_UpdateFormComments(const std::string& path, std::string_view formClassText);

// Splits `text` at `delimiter` into `list` (cleared first). An item that
// starts with a double quote runs to the next double quote that is followed
// by the delimiter or ends the text (quotes removed; without one, to the end
// of the text). Items are not trimmed; two delimiters in a row give an empty
// item; a delimiter at the end gives none.
void Split_Quoted(rtl::StringList& list, std::string_view text, char delimiter);

// Inserts `text` ("[PROJECT_NAME]" replaced by the project's name) after the
// base PropertyGroup line of the .dproj file of `path` (its extension is
// replaced by ".dproj"), and logs the result.
void Dproj_InsertPropertyGroupItem(engine::EngineServices& services, const std::string& path, std::string_view text);
// The same after every "<ItemGroup>" line, indented by four blanks.
void Dproj_InsertItemGroupItem(engine::EngineServices& services, const std::string& path, std::string_view text);

}  // namespace vexa::app
