// The headless and the recording message services: default answers and scripted ones.
#include "vexa/ui/message_service.h"

#include <iostream>

#include "vexa/rtl/utf8.h"

namespace vexa::ui {

MessageResult DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return MessageResult::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageResult::Yes;
  }
  return MessageResult::Ok;
}

MessageResult MessageService::Show(const std::string& text, const std::string& caption, MessageIcon icon,
                                   MessageButtons buttons) {
  return DoShow(rtl::PrintableText(text), rtl::PrintableText(caption), icon, buttons);
}

MessageResult HeadlessMessageService::DoShow(const std::string& text, const std::string& caption, MessageIcon icon,
                                             MessageButtons buttons) {
  if (icon == MessageIcon::Error || icon == MessageIcon::Warning) raisedProblem_ = true;
  std::cerr << "[" << caption << "] " << text << std::endl;
  return DefaultAnswer(buttons);
}

MessageResult RecordingMessageService::DoShow(const std::string& text, const std::string& caption, MessageIcon icon,
                                              MessageButtons buttons) {
  shown.push_back({text, caption, icon, buttons});
  if (!answers_.empty()) {
    MessageResult r = answers_.front();
    answers_.pop_front();
    return r;
  }
  return DefaultAnswer(buttons);
}

}  // namespace vexa::ui
