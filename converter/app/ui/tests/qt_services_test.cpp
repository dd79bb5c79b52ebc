// The Qt services of the window: message boxes with the caption, icon and
// buttons asked for and the button pressed as the answer; the desktop opening
// only what it should, each as a single argument.
#include "vexa/app/ui/qt_services.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

TEST(QtMessageBoxes, ShowWhatIsAskedAndAnswerWithTheButtonPressed) {
  struct Row {
    ui::MessageIcon icon;
    ui::MessageButtons buttons;
    QMessageBox::Icon shownIcon;
    QMessageBox::StandardButtons shownButtons;
    QMessageBox::StandardButton press;  // NoButton: Escape
    ui::MessageResult answer;
  };
  // clang-format off
  const Row rows[] = {
      {ui::MessageIcon::Error, ui::MessageButtons::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok,
       ui::MessageResult::Ok},
      {ui::MessageIcon::Warning, ui::MessageButtons::OkCancel, QMessageBox::Warning,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, ui::MessageResult::Cancel},
      {ui::MessageIcon::Question, ui::MessageButtons::YesNo, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, ui::MessageResult::Yes},
      {ui::MessageIcon::Question, ui::MessageButtons::YesNo, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, ui::MessageResult::No},
      {ui::MessageIcon::Information, ui::MessageButtons::YesNoCancel, QMessageBox::Information,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, ui::MessageResult::No},
      {ui::MessageIcon::None, ui::MessageButtons::YesNoCancel, QMessageBox::NoIcon,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton, ui::MessageResult::Cancel},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.press));
    QtMessageService service;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      format = box->textFormat();
      icon = box->icon();
      buttons = box->standardButtons();
      if (r.press == QMessageBox::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(r.press)->click();
    });
    EXPECT_EQ(service.Show("<b>Vexa</b> text", "Attention", r.icon, r.buttons), r.answer);
    EXPECT_EQ(title, QStringLiteral("Attention"));
    EXPECT_EQ(text, QStringLiteral("<b>Vexa</b> text"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, r.shownIcon);
    EXPECT_EQ(buttons, r.shownButtons);
  }
}

// Takes what the desktop is asked to open, in place of the real opener.
class Opener : public QObject {
  Q_OBJECT

 public:
  QStringList opened;

 public slots:
  void open(const QUrl& url) { opened << url.toString(); }
};

TEST(QtDesktop, OpensOnlyExistingTargetsAndWebAddresses) {
  testing::TempDir dir;
  testing::WriteFile(dir / "out/VEXA_log.txt", "log");
  Opener opener;
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::setUrlHandler(scheme, &opener, "open");

  QtDesktopServices desktop;
  desktop.OpenFolder(dir / "out");
  desktop.OpenFolder(dir / "missing");
  desktop.OpenFolder(dir / "out/VEXA_log.txt");  // not a folder
  EXPECT_EQ(desktop.OpenDocument(dir / "out/VEXA_log.txt"), std::nullopt);
  EXPECT_EQ(desktop.OpenDocument(dir / "out"), "it is not a file");
  EXPECT_EQ(desktop.OpenDocument(dir / "out/none.txt"), "the file does not exist");
  desktop.OpenUrl("https://vexa.example/faq/");
  desktop.OpenUrl("javascript:alert(1)");
  desktop.OpenUrl("file:///etc/passwd");
  for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);

  EXPECT_EQ(opener.opened,
            (QStringList{QUrl::fromLocalFile(QString::fromStdString(dir / "out")).toString(),
                         QUrl::fromLocalFile(QString::fromStdString(dir / "out/VEXA_log.txt")).toString(),
                         QStringLiteral("https://vexa.example/faq/")}));

  desktop.SetBusyCursor(true);
  desktop.SetBusyCursor(true);
  desktop.SetBusyCursor(false);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  desktop.SetBusyCursor(false);
  desktop.SetBusyCursor(false);  // one too many does no harm
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// "Open in NotePad" on the Last Log page of the window with the desktop's
// own services: a log that is missing, or that no program on this desktop
// can open, is reported; one that opens is not.
TEST_F(ViewTest, OpenInNotePadSaysWhenNothingCouldOpenTheLog) {
  QtDesktopServices qtDesktop;
  window = std::make_unique<TfrmVexaMain>(
      WindowEnvironment{.messages = messages, .pump = pump, .desktop = qtDesktop, .programFolder = dir / "prog"});
  view = std::make_unique<MainWindowView>(*window);
  view->show();
  Controls().SetText("ediDestDir", dir / "out");
  ShowPage("Last Log");
  auto* button = Widget<QPushButton>("AdvGlowButton2");
  const std::string log = dir / "out/VEXA_log.txt";

  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Cannot open " + log + ": the file does not exist");
  EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Warning);

  // No desktop opener and no xdg-open to be found.
  testing::WriteFile(log, "Operation Complete\r\n");
  {
    ScopedEnv path("PATH", dir / "no-programs");
    QTest::mouseClick(button, Qt::LeftButton);
  }
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_TRUE(messages.shown[1].text.starts_with("Cannot open " + log + ": no program could open it"))
      << messages.shown[1].text;

  Opener opener;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
  QTest::mouseClick(button, Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(opener.opened, QStringList{QUrl::fromLocalFile(QString::fromStdString(log)).toString()});
  EXPECT_EQ(messages.shown.size(), 2u) << "an opened log is not reported";
  view.reset();
  window.reset();  // before the desktop it uses
}

}  // namespace
}  // namespace vexa::app::gui

#include "qt_services_test.moc"
