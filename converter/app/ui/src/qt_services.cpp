#include "vexa/app/ui/qt_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace vexa::app::gui {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

std::string FromQt(const QString& text) { return text.toStdString(); }

// ---------------------------------------------------------------- boxes

void QtMessageService::Beep() { QApplication::beep(); }

ui::MessageResult QtMessageService::DoShow(const std::string& text, const std::string& caption, ui::MessageIcon icon,
                                           ui::MessageButtons buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(ToQt(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQt(text));
  switch (icon) {
    case ui::MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case ui::MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case ui::MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case ui::MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case ui::MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  // The first button is the default one; Escape gives the last.
  QMessageBox::StandardButtons set;
  QMessageBox::StandardButton first = QMessageBox::Ok;
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (buttons) {
    case ui::MessageButtons::Ok: set = QMessageBox::Ok; break;
    case ui::MessageButtons::OkCancel:
      set = QMessageBox::Ok | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case ui::MessageButtons::YesNo:
      set = QMessageBox::Yes | QMessageBox::No;
      first = QMessageBox::Yes;
      escape = QMessageBox::No;
      break;
    case ui::MessageButtons::YesNoCancel:
      set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      first = QMessageBox::Yes;
      escape = QMessageBox::Cancel;
      break;
  }
  box.setStandardButtons(set);
  box.setDefaultButton(first);
  box.setEscapeButton(escape);
  switch (box.exec()) {
    case QMessageBox::Yes: return ui::MessageResult::Yes;
    case QMessageBox::No: return ui::MessageResult::No;
    case QMessageBox::Cancel: return ui::MessageResult::Cancel;
    case QMessageBox::Ok: return ui::MessageResult::Ok;
    default: return ui::DefaultAnswer(buttons);
  }
}

// ---------------------------------------------------------------- pump

void QtEventPump::ProcessEvents() { QCoreApplication::processEvents(); }

// ---------------------------------------------------------------- desktop

namespace {

// The desktop's opener first; xdg-open, with the target as its one
// argument, when the desktop has none.
void OpenWithDesktop(const QUrl& url) {
  if (QDesktopServices::openUrl(url)) return;
  QProcess::startDetached(QStringLiteral("xdg-open"), {url.isLocalFile() ? url.toLocalFile() : url.toString()});
}

}  // namespace

QtDesktopServices::~QtDesktopServices() {
  if (!QGuiApplication::instance()) return;
  for (; busy_ > 0; --busy_) QGuiApplication::restoreOverrideCursor();
}

std::optional<std::string> QtDesktopServices::BrowseFolder(const std::string& startFolder) {
  const QString chosen = QFileDialog::getExistingDirectory(parent_, QStringLiteral("Select a directory"),
                                                           ToQt(startFolder), QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return std::nullopt;
  return FromQt(chosen);
}

void QtDesktopServices::OpenFolder(const std::string& folder) {
  const QFileInfo info(ToQt(folder));
  if (folder.empty() || !info.isDir()) return;
  OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void QtDesktopServices::OpenDocument(const std::string& file) {
  const QFileInfo info(ToQt(file));
  if (file.empty() || !info.isFile()) return;
  OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void QtDesktopServices::OpenUrl(const std::string& url) {
  const QUrl address(ToQt(url), QUrl::StrictMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return;
  OpenWithDesktop(address);
}

void QtDesktopServices::SetBusyCursor(bool busy) {
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_;
  } else if (busy_ > 0) {
    QGuiApplication::restoreOverrideCursor();
    --busy_;
  }
}

}  // namespace vexa::app::gui
