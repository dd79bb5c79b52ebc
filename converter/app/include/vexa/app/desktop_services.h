// What the window asks of the desktop: the folder and file dialogs, opening a
// folder, a document or a web page with the program the system gives it, and
// the busy cursor. Paths and addresses travel as single arguments, never inside
// a command line that a shell would read.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vexa::app {

// What a file dialog offers: the filter ("Vexa Custom|*.vexa": a description
// and its patterns, "|" between them), the extension given to a name typed
// without one, the proposed file name and the folder it starts in.
struct FileDialogOptions {
  std::string filter;
  std::string defaultExt;
  std::string fileName;
  std::string startFolder;
};

class DesktopServices {
 public:
  virtual ~DesktopServices() = default;
  // The folder dialog, starting in `startFolder` ("" leaves the start to the
  // dialog). The chosen folder, or nullopt when the user cancels.
  virtual std::optional<std::string> BrowseFolder(const std::string& startFolder) = 0;
  // The save dialog (it asks before an existing file is replaced) and the
  // open dialog (an existing file). The chosen file, or nullopt when the
  // user cancels; without a desktop both are cancelled.
  virtual std::optional<std::string> SaveFileDialog(const FileDialogOptions&) { return std::nullopt; }
  virtual std::optional<std::string> OpenFileDialog(const FileDialogOptions&) { return std::nullopt; }
  // Shows a folder in the file manager.
  virtual void OpenFolder(const std::string& folder) = 0;
  // Opens a file with the program associated with its kind; the cause when
  // nothing could open it (no such file, no program for it).
  virtual std::optional<std::string> OpenDocument(const std::string& file) = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  // The hour-glass cursor on (true) or back to normal (false).
  virtual void SetBusyCursor(bool busy) = 0;
};

// Without a display: dialogs are cancelled, nothing is opened.
class HeadlessDesktopServices final : public DesktopServices {
 public:
  std::optional<std::string> BrowseFolder(const std::string&) override { return std::nullopt; }
  void OpenFolder(const std::string&) override {}
  std::optional<std::string> OpenDocument(const std::string&) override { return "there is no desktop to open it on"; }
  void OpenUrl(const std::string&) override {}
  void SetBusyCursor(bool) override {}
};

// Records every request; the folder and file dialogs answer from their
// scripts, then cancel.
class RecordingDesktopServices final : public DesktopServices {
 public:
  struct Call {
    // "BrowseFolder", "SaveFileDialog", "OpenFileDialog" (with the start folder), "OpenFolder",
    // "OpenDocument", "OpenUrl", "BusyCursor", "NormalCursor"
    std::string what;
    std::string argument;
    friend bool operator==(const Call&, const Call&) = default;
  };

  void ScriptFolder(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }
  void ScriptFile(std::optional<std::string> answer) { fileAnswers_.push_back(std::move(answer)); }

  std::optional<std::string> BrowseFolder(const std::string& startFolder) override {
    calls.push_back({"BrowseFolder", startFolder});
    if (answers_.empty()) return std::nullopt;
    auto a = answers_.front();
    answers_.pop_front();
    return a;
  }
  std::optional<std::string> SaveFileDialog(const FileDialogOptions& options) override {
    return FileAnswer("SaveFileDialog", options);
  }
  std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) override {
    return FileAnswer("OpenFileDialog", options);
  }
  void OpenFolder(const std::string& folder) override { calls.push_back({"OpenFolder", folder}); }
  std::optional<std::string> OpenDocument(const std::string& file) override {
    calls.push_back({"OpenDocument", file});
    return documentFailure;
  }
  void OpenUrl(const std::string& url) override { calls.push_back({"OpenUrl", url}); }
  void SetBusyCursor(bool busy) override { calls.push_back({busy ? "BusyCursor" : "NormalCursor", ""}); }

  std::vector<Call> calls;
  std::vector<FileDialogOptions> fileDialogs;  // what each file dialog offered
  std::optional<std::string> documentFailure;  // what OpenDocument answers: nullopt, the file opened

 private:
  std::optional<std::string> FileAnswer(const char* what, const FileDialogOptions& options) {
    calls.push_back({what, options.startFolder});
    fileDialogs.push_back(options);
    if (fileAnswers_.empty()) return std::nullopt;
    auto a = fileAnswers_.front();
    fileAnswers_.pop_front();
    return a;
  }

  std::deque<std::optional<std::string>> answers_;
  std::deque<std::optional<std::string>> fileAnswers_;
};

}  // namespace vexa::app
