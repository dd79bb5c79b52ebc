// The window's services on Qt: message boxes, the event pump and the desktop (dialogs, openers, busy cursor).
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
    case ui::MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case ui::MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case ui::MessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case ui::MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case ui::MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  // The first button is the default one; Escape gives the last.
  QMessageBox::StandardButtons set;
  QMessageBox::StandardButton first = QMessageBox::Ok;
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (buttons) {
    case ui::MessageButtons::Ok:
      set = QMessageBox::Ok;
      break;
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
    case QMessageBox::Yes:
      return ui::MessageResult::Yes;
    case QMessageBox::No:
      return ui::MessageResult::No;
    case QMessageBox::Cancel:
      return ui::MessageResult::Cancel;
    case QMessageBox::Ok:
      return ui::MessageResult::Ok;
    default:
      return ui::DefaultAnswer(buttons);
  }
}

// ---------------------------------------------------------------- pump

void QtEventPump::ProcessEvents() { QCoreApplication::processEvents(); }

// ---------------------------------------------------------------- desktop

namespace {

// "Vexa Custom|*.vexa" as Qt writes it: "Vexa Custom (*.vexa)", one entry
// per pair of description and patterns (patterns split by ";").
QStringList NameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
               QLatin1Char(')');
  return out;
}

std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogOptions& options,
                                         QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(NameFilters(options.filter));
  dialog.setDefaultSuffix(ToQt(options.defaultExt));
  if (!options.startFolder.empty()) dialog.setDirectory(ToQt(options.startFolder));
  if (!options.fileName.empty()) dialog.selectFile(ToQt(options.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQt(dialog.selectedFiles().front());
}

// The desktop's opener first; xdg-open, with the target as its one
// argument, when the desktop has none. False when neither could start.
bool OpenWithDesktop(const QUrl& url) {
  if (QDesktopServices::openUrl(url)) return true;
  return QProcess::startDetached(QStringLiteral("xdg-open"), {url.isLocalFile() ? url.toLocalFile() : url.toString()});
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

std::optional<std::string> QtDesktopServices::SaveFileDialog(const FileDialogOptions& options) {
  return RunFileDialog(parent_, options, QFileDialog::AcceptSave);
}

std::optional<std::string> QtDesktopServices::OpenFileDialog(const FileDialogOptions& options) {
  return RunFileDialog(parent_, options, QFileDialog::AcceptOpen);
}

void QtDesktopServices::OpenFolder(const std::string& folder) {
  const QFileInfo info(ToQt(folder));
  if (folder.empty() || !info.isDir()) return;
  OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath()));
}

std::optional<std::string> QtDesktopServices::OpenDocument(const std::string& file) {
  const QFileInfo info(ToQt(file));
  if (file.empty() || !info.exists()) return "the file does not exist";
  if (!info.isFile()) return "it is not a file";
  if (!OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath())))
    return "no program could open it (the desktop has no opener for it and xdg-open is missing)";
  return std::nullopt;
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
