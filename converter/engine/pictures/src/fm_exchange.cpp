// One exchange with the FM module: picture files out, the module run and waited for, the answer in.
#include "vexa/engine/fm_exchange.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "exchange_folder.h"
#include "module_process.h"
#include "picture_classes.h"
#include "vexa/engine/component_pictures.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

namespace {

enum class Wait { Answered, Ended, TimedOut };

Wait WaitForAnswer(EngineServices& s, detail::ModuleProcess& module, const std::string& answerFile) {
  const auto deadline = s.clock.Now() + kFmModuleTimeBudget;
  for (;;) {
    s.pump.ProcessEvents();
    if (rtl::FileExists(answerFile)) return Wait::Answered;
    // The answer is renamed into place before the module ends.
    if (module.Exited()) return rtl::FileExists(answerFile) ? Wait::Answered : Wait::Ended;
    const auto now = s.clock.Now();
    if (now >= deadline) return Wait::TimedOut;
    s.clock.SleepFor(std::min<rtl::Clock::Duration>(deadline - now, kFmModulePollInterval));
  }
}

std::string ProgramFolderOf(const EngineServices& s) {
  return s.programFolder.empty() ? rtl::ProgramFolder() : rtl::IncludeTrailingSeparator(s.programFolder);
}

std::string Seconds(std::chrono::milliseconds d) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(d.count()) / 1000.0);
  return text;
}

}  // namespace

std::string Convert_Image_With_Addon(EngineServices& s, const std::string& objectText, const std::string& className,
                                     const std::string& form) {
  const std::string box = "Error in Vexa FM Module (" + className + ")";
  const std::string objectLine = ObjectLineOf(objectText);
  // The box names the cause (the time-out box keeps its own short text); the
  // log line also names the form and the object.
  auto failed = [&](const std::string& title, const std::string& cause, bool causeInBox) {
    s.log.Log_LineIndented(title + " : " + rtl::PrintableName(form) + " : " + objectLine + " (" + cause + ")");
    s.messages.Show(causeInBox ? title + " : " + cause : title, "Error", ui::MessageIcon::Error);
    return std::string();
  };

  const detail::PictureClass* pictureClass = detail::FindPictureClass(className);
  const bool list = pictureClass && pictureClass->kind == detail::PictureKind::ImageList;
  std::string error;
  auto exchange = detail::ExchangeFolder::Create(error);
  if (!exchange) return failed(box, error, true);
  const std::string base = exchange->path() + "vexa_image";
  const std::string answerFile = base + ".txt";

  int count = 0;
  try {
    rtl::WriteLines(base + ".src", rtl::SplitLines(objectText));
    count = Save_ComponentImages(s, objectText, base, ".png", className);
  } catch (const rtl::FileError& e) {
    return failed(box, e.what(), true);
  }
  s.pump.ProcessEvents();
  // Nothing to convert: the module would only answer that.
  if (count == 0) return {};

  const std::string folder = ProgramFolderOf(s);
  const std::string program = folder + std::string(kFmModuleProgram);
  std::vector<std::string> args{"/convert"};
  if (list) args = {"/convert-il", std::to_string(count)};
  detail::ModuleProcess module;
  if (std::string why = module.Start(program, args, folder, {"VEXA_FM_DIR=" + exchange->path()}); !why.empty())
    return failed(box, why, true);

  switch (WaitForAnswer(s, module, answerFile)) {
    case Wait::Answered:
      break;
    case Wait::Ended:
      return failed(box, program + " ended with " + module.EndText() + " without an answer", true);
    case Wait::TimedOut:
      module.Kill();
      return failed("[TIMEOUT] " + box, "no answer within " + Seconds(kFmModuleTimeBudget) + " s; the module was ended",
                    false);
  }

  std::optional<std::string> bytes;
  try {
    bytes = rtl::ReadFileBytes(answerFile);
  } catch (const rtl::FileError&) {
  }
  if (!bytes) {
    s.messages.Beep();
    return {};
  }
  std::string text = rtl::JoinLines(rtl::SplitLines(*bytes));
  if (!list && !text.empty()) text = "    MultiResBitmap = <\r\n      item\r\n" + text + "\r\n      end>\r\n";
  return text;
}

}  // namespace vexa::engine
