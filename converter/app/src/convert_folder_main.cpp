// vexa-convert-folder: converts a VCL project folder into a FireMonkey
// project folder, without the main window, the rule database or the
// rule-data service.
//
//   vexa-convert-folder <source folder> [<destination folder>]
//
// With one argument the destination is the source folder followed by
// "FireMonkey". It runs with the window's start options and converts every
// form unit and lone unit of the folder: the stand-in for the batch mode of
// `Vexa` until that converts folders itself.
#include <cstdio>
#include <iostream>
#include <string>

#include "vexa/engine/pipeline_steps.h"
#include "vexa/engine/unit_converter.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace {

using namespace vexa;

void SetStartOptions(ui::OptionControls& o) {
  ui::AddEngineControls(o);
  for (const char* box :
       {"cbOnlyCustomConv_3Party_anche", "cbStyle_IPAD_ColoriOriginaliApple", "cbActiveTImageDentroButton",
        "cbConvert_TImage", "cbLiveBindings", "cbStyleBook", "cbUpdateSourceCode", "cbCreateClassBeforeAfter",
        "cbAdd_DevExpress", "cbAdd_JVCL", "cbAdd_TMS", "cbAdd_Raize", "cbAdd_BusinessSkinForms", "cbAdd_PNG_Button",
        "rbConv_Grid_TStringGrid"})
    o.SetChecked(box, true);
}

std::string FolderArgument(const std::string& arg) {
  std::string path = rtl::NormalizePath(arg);
  std::string upper = rtl::UpperAscii(path);
  if (upper.find(".DPROJ") != std::string::npos || upper.find(".CBPROJ") != std::string::npos)
    path = rtl::ExtractFilePath(path);
  return rtl::IncludeTrailingSeparator(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: vexa-convert-folder <source folder> [<destination folder>]\n";
    return 2;
  }
  const std::string source = FolderArgument(argv[1]);
  const std::string destination =
      argc == 3 ? FolderArgument(argv[2]) : rtl::IncludeTrailingSeparator(source + "FireMonkey");
  if (!rtl::DirectoryExists(source)) {
    std::cerr << "[Error] Source directory not found : " << source << "\n";
    return 2;
  }
  if (rtl::SamePath(source, destination)) {
    std::cerr << "[Error] Source and destination are the same folder\n";
    return 2;
  }

  ui::OptionControls options;
  SetStartOptions(options);
  options.SetText("ediDir_Partenza", source);
  options.SetText("ediDestDir", destination);
  engine::ConversionContext context;
  context.K_VEXA_IDE_OUTPUT = "DX103";
  context.K_VEXA_IDE_OUTPUT_FMX = true;
  engine::ConversionLog log;
  ui::HeadlessMessageService messages;
  ui::NullEventPump pump;
  engine::MemoryRuleTables rules;
  engine::EngineServices services{options,
                                  context,
                                  log,
                                  messages,
                                  pump,
                                  rtl::SystemClock::Instance(),
                                  rules,
                                  engine::Get_UserDataFolder(messages),
                                  rtl::ProgramFolder()};
  engine::PipelineSteps steps(services);
  engine::UnitConverter converter(services, steps);

  if (!rtl::ForceDirectories(destination)) {
    std::cerr << "[Error] Cannot create destination directory : " << destination << "\n";
    return 2;
  }
  int units = 0;
  for (const char* mask : {"*.dfm", "*.xfm", "*.fmx"})
    for (const auto& form : rtl::ListFiles(source, mask)) {
      converter.ConvertFile(form, false);
      ++units;
    }
  for (const auto& unit : rtl::ListFiles(source, "*.pas")) {
    bool hasForm = false;
    for (const char* ext : {".dfm", ".xfm", ".fmx"})
      hasForm |= rtl::FindFileIgnoreCase(rtl::ChangeFileExt(unit, ext)).has_value();
    if (!hasForm) {
      converter.ConvertFile(unit, true);
      ++units;
    }
  }
  for (const auto& unit : rtl::ListFiles(source, "*.cpp")) {
    converter.ConvertFile(unit, true);
    ++units;
  }
  log.Log_Line("Operation Complete");
  log.SaveToFile(destination + "VEXA_log.txt");
  std::cout << units << " units converted into " << destination << "\n";
  return messages.raisedProblem() ? 1 : 0;
}
