// The window's services on Qt: message boxes, the event pump and the desktop
// (folder dialog, openers, busy cursor). Paths and addresses are handed to
// the desktop as single arguments, never as a command line for a shell.
#pragma once

#include <QPointer>
#include <QWidget>

#include "vexa/app/desktop_services.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"

namespace vexa::app::gui {

// Modal Qt message boxes with the caption, icon and buttons asked for. Texts
// are shown as plain text: some come from the rule-data service.
class QtMessageService final : public ui::MessageService {
 public:
  // The window the boxes belong to (nullptr: no owner).
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Beep() override;

 protected:
  ui::MessageResult DoShow(const std::string& text, const std::string& caption, ui::MessageIcon icon,
                           ui::MessageButtons buttons) override;

 private:
  QPointer<QWidget> parent_;
};

class QtEventPump final : public ui::EventPump {
 public:
  void ProcessEvents() override;
};

class QtDesktopServices final : public DesktopServices {
 public:
  ~QtDesktopServices() override;
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::optional<std::string> BrowseFolder(const std::string& startFolder) override;
  // The file dialogs: a save dialog that asks before replacing a file and
  // gives a name typed without extension the default one, and an open
  // dialog that takes an existing file only.
  std::optional<std::string> SaveFileDialog(const FileDialogOptions& options) override;
  std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) override;
  // Only an existing folder is opened.
  void OpenFolder(const std::string& folder) override;
  // Only an existing regular file is opened: by the desktop's opener, else
  // by xdg-open.
  std::optional<std::string> OpenDocument(const std::string& file) override;
  // Only http and https addresses are opened.
  void OpenUrl(const std::string& url) override;
  void SetBusyCursor(bool busy) override;

 private:
  QPointer<QWidget> parent_;
  int busy_ = 0;  // override cursors pushed and not yet restored
};

// Model texts are bytes; on this desktop they are taken as UTF-8.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

}  // namespace vexa::app::gui
