// Message boxes and beeps. The window shows real boxes; a headless run writes
// "[caption] text" to stderr and takes the default answer; tests script the
// answers and read back what was shown.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace vexa::ui {

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class MessageResult { Ok, Cancel, Yes, No };

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows a modal box; the answer is one of the buttons offered. Bytes that
  // are no text (a file's raw bytes quoted in a message) are shown escaped,
  // so that every box and the error stream hold UTF-8 text.
  MessageResult Show(const std::string& text, const std::string& caption, MessageIcon icon,
                     MessageButtons buttons = MessageButtons::Ok);
  virtual void Beep() = 0;

 protected:
  virtual MessageResult DoShow(const std::string& text, const std::string& caption, MessageIcon icon,
                               MessageButtons buttons) = 0;
};

// The answer a box gives when nobody can answer it.
MessageResult DefaultAnswer(MessageButtons buttons);

class HeadlessMessageService : public MessageService {
 public:
  void Beep() override {}
  // A box with the error or warning icon was shown.
  bool raisedProblem() const { return raisedProblem_; }

 protected:
  MessageResult DoShow(const std::string& text, const std::string& caption, MessageIcon icon,
                       MessageButtons buttons) override;

 private:
  bool raisedProblem_ = false;
};

struct ShownMessage {
  std::string text;
  std::string caption;
  MessageIcon icon;
  MessageButtons buttons;
};

// Records every box and beep; answers from a script, then by default.
class RecordingMessageService : public MessageService {
 public:
  void Beep() override { ++beeps; }
  void ScriptAnswer(MessageResult r) { answers_.push_back(r); }

  std::vector<ShownMessage> shown;
  int beeps = 0;

 protected:
  MessageResult DoShow(const std::string& text, const std::string& caption, MessageIcon icon,
                       MessageButtons buttons) override;

 private:
  std::deque<MessageResult> answers_;
};

}  // namespace vexa::ui
