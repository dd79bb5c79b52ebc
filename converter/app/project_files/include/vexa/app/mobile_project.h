// Mobile project templates: with tablet output the converted project becomes
// an FMX mobile project of the target IDE, built from a template of the
// folder "Template_Project" (per-user folder first, then beside the program).
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::app {

// The template file names for the target code T: "D" (Delphi)
// "Vexa_Template_Mobile_Delphi_<T>.dproj", "C" (C++)
// "Vexa_Template_Mobile_Cpp_<T>.cbproj" with its precompiled header
// "Vexa_Template_Mobile_Cpp_<T>_PCH1.h".
std::string MobileTemplateName(std::string_view kind, std::string_view target);
std::string MobileHeaderTemplateName(std::string_view target);

// Builds the mobile project of kind "D" or "C" for the project file
// `projectFile` (the destination .dpr, or the destination .cbproj): the
// template gets a new project GUID (unless its GUID is empty), the project's
// main source and none of its Delphi unit references, and is saved as the
// project file with ".dproj" or ".cbproj". For "C" only while the XE6, XE7
// or XE8 target radio is checked; it also writes the precompiled header
// (the project path without extension + "PCH1.h"), points the project's
// entries at the header and main unit, drops the template's sample unit,
// comments out "#include <tchar.h>" in the main unit and sets
// bMessaggio_Files_CPP.
//
// A missing or unreadable template, or one that is no XML document, is
// reported in a box (caption "Error") and nothing is written; a template
// without a "Project" element writes nothing either. The pass goes on with
// the copied project file.
void Create_MobileProject(engine::EngineServices& services, std::string_view kind, const std::string& projectFile);

// A new GUID in registry form: braces and 32 upper-case hexadecimal digits in
// groups of 8-4-4-4-12 (38 characters).
std::string New_GuidString();

// Removes the template's sample unit from a C++ project file: the line
// '<CppCompile Include="Unit1.cpp">' (trimmed, exact case) through the next
// '</CppCompile>', and the line '<FormResources Include="Unit1.fmx"/>' right
// after it. Without the entry or its closing line the file stays as it is.
void Template_RemoveUnit1(const std::string& projectFile);

}  // namespace vexa::app
