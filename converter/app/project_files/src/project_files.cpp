// The edits of the copied project files: .dpr, C++ units, .cbproj, and the custom-only .dproj items and template file.
#include "vexa/app/project_files.h"

#include <array>
#include <utility>

#include "dpr_fmx_edits.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/utf16_text.h"
#include "vexa/rtl/documents.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

using engine::EngineServices;
using engine::File_ReplaceText;
using engine::IsPlainFileName;
using engine::Template_FindFile;

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// The edits of the Custom Conversion page live in the window; an edit that
// is not there counts as empty.
std::string OptionText(const ui::OptionControls& options, std::string_view name) {
  return options.Has(name) ? options.Text(name) : std::string();
}
bool OptionChecked(const ui::OptionControls& options, std::string_view name) {
  return options.Has(name) && options.Checked(name);
}

// "VCL To Native VCL" sets the FMX flag too; its project must stay VCL.
bool FmxEditsApply(const EngineServices& s, bool testCustomOnly) {
  const auto& ctx = s.context;
  return ctx.K_VEXA_IDE_OUTPUT_FMX && !ctx.K_VEXA_IDE_OUTPUT_VCL &&
         !OptionChecked(s.options, "cbAbilReport_QR_To_FR") &&
         !(testCustomOnly && ctx.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION);
}

// The copy starts as a document of the step's session: the edits after it
// work on it in memory, and it is written once, edited.
bool CopyOrReport(EngineServices& s, rtl::StepSession& documents, const std::string& sourcePath,
                  const std::string& destPath) {
  std::string why;
  if (documents.Session().OpenCopy(destPath, sourcePath, &why)) return true;
  s.messages.Show("Copy error " + rtl::PrintableName(sourcePath) + " to " + rtl::PrintableName(destPath) + " (" +
                      rtl::PrintableName(why) + ")",
                  "Error", ui::MessageIcon::Error);
  return false;
}

// A project file saved as UTF-16 stays as it is: the edits read 8-bit text
// and would find none of their lines, and the copy would pass for a
// converted project. The user is told, as for a unit.
bool ReportedUnreadable(EngineServices& s, const std::string& sourcePath, const std::string& destPath) {
  const std::optional<std::string> problem = engine::TextFileProblem(destPath);
  if (!problem) return false;
  const std::string message =
      "Project file cannot be converted : " + rtl::PrintableName(sourcePath) + " (" + *problem + ")";
  s.log.Log_LineIndented(message);
  s.messages.Show(message, "Error", ui::MessageIcon::Error);
  return true;
}

template <std::size_t N>
void ReplaceAll(const std::string& path, const std::array<Pair, N>& pairs) {
  for (const auto& [search, replacement] : pairs) File_ReplaceText(path, search, replacement);
}

constexpr std::string_view kFmxMain = "extern \"C\" int FMXmain()";
constexpr std::array<Pair, 3> kCppEntryPairs{{
    {"#include <vcl.h>", "#include <fmx.h>"},
    {"int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)", kFmxMain},
    {"int WINAPI _tWinMain(HINSTANCE, HINSTANCE, LPTSTR, int)", kFmxMain},
}};
// The entry point written without its return type on the line.
constexpr std::string_view kCppBareEntry = "WINAPI _tWinMain(HINSTANCE, HINSTANCE, LPTSTR, int)";
constexpr std::array<Pair, 4> kCppResourcePairs{{
    {"#pragma resource \"*.dfm\"", "#pragma resource \"*.fmx\""},
    {"#pragma resource \"*.xfm\"", "#pragma resource \"*.fmx\""},
    {"Application->MainFormOnTaskBar = true;", "//** Application->MainFormOnTaskBar = true;"},
    {"SetApplicationMainFormOnTaskBar(Application, true);", "//** SetApplicationMainFormOnTaskBar(Application, true);"},
}};

// The bare entry point becomes the FMX one. A lone "int" line above it (the
// return type on its own line) would leave "int extern ..." behind, which
// does not compile, so it goes too.
void ReplaceBareEntryPoint(const std::string& path) {
  auto lines = rtl::ReadLines(path);
  if (!lines) return;
  const std::string probe = rtl::UpperAscii(kCppBareEntry);
  rtl::StringList out;
  bool matched = false;
  for (const auto& line : *lines) {
    if (rtl::UpperAscii(line).find(probe) == std::string::npos) {
      out.push_back(line);
      continue;
    }
    matched = true;
    if (!out.empty() && rtl::Trim(out.back()) == "int") out.pop_back();
    out.push_back(engine::StrTran_CASE_INSENS(line, kCppBareEntry, kFmxMain));
  }
  if (matched) rtl::WriteLines(path, out);
}

constexpr std::string_view kPackageImportsVcl =
    "<PackageImports>bindcompfmx;fmx;rtl;dbrtl;IndySystem;DbxClientDriver;bindcomp;inetdb;DBXInterBaseDriver;"
    "DataSnapCommon;DataSnapClient;DataSnapServer;DataSnapProviderClient;xmlrtl;DbxCommonDriver;IndyProtocols;"
    "DBXMySQLDriver;dbxcds;soaprtl;bindengine;DBXOracleDriver;dsnap;DBXInformixDriver;IndyCore;fmxase;"
    "DBXFirebirdDriver;inet;fmxobj;inetdbxpress;DBXSybaseASADriver;fmxdae;dbexpress;DataSnapIndy10ServerTransport;"
    "IPIndyImpl;$(PackageImports)</PackageImports>";
constexpr std::string_view kPackageImportsFmx =
    "<PackageImports>bindcompfmx;fmx;rtl;dbrtl;IndySystem;DbxClientDriver;bindcomp;inetdb;DBXInterBaseDriver;"
    "DataSnapCommon;DataSnapClient;DataSnapServer;DataSnapProviderClient;xmlrtl;ibxpress;DbxCommonDriver;"
    "IndyProtocols;DBXMySQLDriver;dbxcds;soaprtl;bindengine;DBXOracleDriver;dsnap;DBXInformixDriver;IndyCore;"
    "fmxase;CloudService;DBXFirebirdDriver;inet;fmxobj;inetdbxpress;DBXSybaseASADriver;fmxdae;dbexpress;"
    "DataSnapIndy10ServerTransport;IPIndyImpl;$(PackageImports)</PackageImports>";

// Pairs 1 to 20 of the C++ project; ";vcl.lib" runs twice in a row.
constexpr std::array<Pair, 21> kCbprojPairs{{
    {"<UsePackages>true</UsePackages>", "<UsePackages>false</UsePackages>"},
    {"<FrameworkType>VCL</FrameworkType>", "<FrameworkType>FMX</FrameworkType>"},
    {"<ProjectType>CppVCLApplication</ProjectType>", "<ProjectType>FmxGuiApplication</ProjectType>"},
    {"<IncludePath>$(BDSINCLUDE)\\windows\\vcl;$(IncludePath)</IncludePath>",
     "<IncludePath>$(BDSINCLUDE)\\windows\\fmx;$(IncludePath)</IncludePath>"},
    {"<IncludePath>$(BDS)\\include\\windows\\vcl;$(IncludePath)</IncludePath>",
     "<IncludePath>$(BDSINCLUDE)\\windows\\fmx;$(IncludePath)</IncludePath>"},
    {"<ILINK_LibraryPath>$(BDS)\\lib\\debug;$(ILINK_LibraryPath)</ILINK_LibraryPath>",
     "<ILINK_LibraryPath>$(BDSLIB)\\$(PLATFORM)\\debug;$(ILINK_LibraryPath)</ILINK_LibraryPath>"},
    {"<FormType>dfm</FormType>", "<FormType>fmx</FormType>"},
    {".dfm\"", ".fmx\""},
    {"<AllPackageLibs>rtl.lib;vcl.lib</AllPackageLibs>", "<AllPackageLibs>fmx.lib;rtl.lib;vcl.lib</AllPackageLibs>"},
    {";vcl.lib", ""},
    {";vcl.lib", ""},
    {";vclx.lib", ""},
    {";vclactnband.lib", ""},
    {";vclimg.lib", ""},
    {";vcldb.lib", ""},
    {";VclSmp.lib", ""},
    {kPackageImportsVcl, kPackageImportsFmx},
    {";xmlrtl;DbxCommonDriver;", ";xmlrtl;ibxpress;DbxCommonDriver;"},
    {"<DCC_Namespace>System;Xml;Data;Datasnap;Web;Soap;Vcl;Vcl.Imaging;Vcl.Touch;Vcl.Samples;Vcl.Shell;"
     "$(DCC_Namespace)</DCC_Namespace>",
     "<DCC_Namespace>System;Xml;Data;Datasnap;Web;Soap;$(DCC_Namespace)</DCC_Namespace>"},
    {"Vcl;Vcl.Imaging;Vcl.Touch;Vcl.Samples;Vcl.Shell;$(DCC_Namespace)</DCC_Namespace>",
     "$(DCC_Namespace)</DCC_Namespace>"},
    {"<Borland.ProjectType>CppVCLApplication</Borland.ProjectType>",
     "\t<Borland.ProjectType>FmxGuiApplication</Borland.ProjectType>"},
}};
constexpr std::string_view kPlatformWin32 = "<Platform value=\"Win32\">True</Platform>";
constexpr std::string_view kPlatformOSX32 = "<Platform value=\"OSX32\">False</Platform>";
// Any OSX32 line, enabled or not: a second one would contradict it.
constexpr std::string_view kPlatformOSX32Any = "<Platform value=\"OSX32\">";
constexpr Pair kCbprojLibraryPath{"$(BDS)\\lib;", "$(BDSLIB)\\$(PLATFORM)\\release;"};

constexpr std::string_view kBasePropertyGroup = "<PropertyGroup Condition=\"'$(Base)'!=''\">";

struct DprojEdit {
  std::string path;  // the .dproj file
  std::string item;  // the text with the project's name
};

DprojEdit PrepareDprojEdit(const std::string& path, std::string_view text) {
  std::string dproj = rtl::ChangeFileExt(path, ".dproj");
  std::string name = rtl::ChangeFileExt(rtl::ExtractFileName(path), "");
  return {rtl::FindFileIgnoreCase(dproj).value_or(dproj), engine::StrTran(text, "[PROJECT_NAME]", name)};
}

// The .dpr's FMX edits and custom items, on its copy.
void DprEdits(EngineServices& s, const std::string& destPath) {
  if (FmxEditsApply(s, true)) {
    Dpr_UseFmxForms(destPath);
    Dpr_CommentMainFormOnTaskbar(destPath);
  }
  if (!s.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION) return;

  const ui::OptionControls& o = s.options;
  if (std::string found = OptionText(o, "ediDPR_USES_FOUND"); !found.empty())
    File_ReplaceText(destPath, found, OptionText(o, "ediDPR_USES_REPLACE"));
  if (std::string text = OptionText(o, "ediDPR_USES"); !text.empty())
    Dpr_InsertAfterUses(destPath, "  " + text);
  if (std::string text = OptionText(o, "ediDPR_AFTERINITIALIZE"); !text.empty())
    engine::File_InsertAfterLine(destPath, "Application.Initialize;", "  " + text);
  if (std::string text = OptionText(o, "ediDPR_AFTERRUN"); !text.empty())
    engine::File_InsertAfterLine(destPath, "Application.Run;", "  " + text);
  if (std::string text = OptionText(o, "ediDPR_NewClassTForm"); !text.empty()) Dpr_UpdateFormComments(destPath, text);
}

}  // namespace

bool Dpr_CopyAndEdit(EngineServices& s, const std::string& sourcePath, const std::string& destPath) {
  rtl::StepSession documents;
  if (!CopyOrReport(s, documents, sourcePath, destPath)) return false;
  if (!ReportedUnreadable(s, sourcePath, destPath)) DprEdits(s, destPath);
  documents.Save();
  return true;
}

void Cpp_EditForFmx(EngineServices& s, const std::string& destPath) {
  // A UTF-16 unit was reported by its conversion and stays as it is.
  if (!FmxEditsApply(s, false) || engine::TextFileProblem(destPath)) return;
  rtl::StepSession documents;
  documents.Session().Open(destPath);
  ReplaceAll(destPath, kCppEntryPairs);
  ReplaceBareEntryPoint(destPath);
  ReplaceAll(destPath, kCppResourcePairs);
  documents.Save();
}

bool Cbproj_CopyAndEdit(EngineServices& s, const std::string& sourcePath, const std::string& destPath) {
  rtl::StepSession documents;
  if (!CopyOrReport(s, documents, sourcePath, destPath)) return false;
  if (!ReportedUnreadable(s, sourcePath, destPath) && FmxEditsApply(s, true)) {
    ReplaceAll(destPath, kCbprojPairs);
    if (!engine::File_Contains(destPath, kPlatformOSX32Any))
      File_ReplaceText(destPath, kPlatformWin32, std::string(kPlatformOSX32) + "\r\n" + std::string(kPlatformWin32));
    File_ReplaceText(destPath, kCbprojLibraryPath.first, kCbprojLibraryPath.second);
  }
  documents.Save();
  return true;
}

void Dproj_AddCustomItems(EngineServices& s, const std::string& dprojPath) {
  if (!s.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION) return;
  const std::string item = OptionText(s.options, "ediDPR_DProjOptionItem");
  const std::string groupItem = OptionText(s.options, "ediDPR_DProjOptionItemGroup");
  if ((item.empty() && groupItem.empty()) || ReportedUnreadable(s, dprojPath, dprojPath)) return;
  rtl::StepSession documents;
  if (!item.empty()) Dproj_InsertPropertyGroupItem(s, dprojPath, item);
  if (!groupItem.empty()) Dproj_InsertItemGroupItem(s, dprojPath, groupItem);
  documents.Save();
}

void Project_AddTemplateFile(EngineServices& s, const std::string& dprPath) {
  if (!s.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION) return;
  const std::string name = OptionText(s.options, "ediAddFiles_Project");
  if (name.empty()) return;
  if (!IsPlainFileName(name)) {
    s.log.Log_LineIndented("Template project file ignored (not a plain file name) : " + rtl::PrintableName(name));
    return;
  }
  auto file = Template_FindFile(s, name);
  if (!file) return;
  // It takes the place of the project file of that extension, whatever its case.
  std::string target = rtl::ChangeFileExt(dprPath, rtl::ExtractFileExt(name));
  rtl::CopyFileOverwrite(*file, rtl::FindFileIgnoreCase(target).value_or(target));
}

void Dproj_InsertPropertyGroupItem(EngineServices& s, const std::string& path, std::string_view text) {
  DprojEdit edit = PrepareDprojEdit(path, text);
  rtl::StepSession documents;
  documents.Session().Open(edit.path);
  const bool found = engine::File_InsertAfterLine(edit.path, kBasePropertyGroup, edit.item);
  documents.Save();
  s.log.Logga("", edit.path,
              found ? "File Project updated Text: " + edit.item
                    : "ERROR UPDATE .DPROJ FILE: " + rtl::PrintableName(edit.path) + " - Text: " + edit.item,
              0);
}

void Dproj_InsertItemGroupItem(EngineServices& s, const std::string& path, std::string_view text) {
  DprojEdit edit = PrepareDprojEdit(path, text);
  edit.item = "    " + edit.item;
  rtl::StepSession documents;
  documents.Session().Open(edit.path);
  const bool found = engine::File_InsertAfterLine(edit.path, "<ItemGroup>", edit.item);
  documents.Save();
  s.log.Logga("", edit.path,
              found ? "File Project updated text itemgroup: " + edit.item
                    : "ERROR UPDATE .DPROJ FILE GROUP: " + rtl::PrintableName(edit.path) + " - Text: " + edit.item,
              0);
}

}  // namespace vexa::app
