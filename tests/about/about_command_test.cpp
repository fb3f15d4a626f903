// "About..." in the main window's Help menu: a new modal about box for this
// program, over the maker's web host and the licence beside the executable,
// through the window's own services; freed when it closes.

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "about/about_box.h"
#include "about/license_viewer.h"
#include "app/app_form.h"
#include "app/web_addresses.h"
#include "net/curl_transport.h"

using namespace runeweave;

namespace {

struct Message {
  MessageIcon icon;
  QString caption;
  QString text;
};

// The main window over a data folder of its own, with every address, message
// box and dialog handed to the test.
struct Window {
  explicit Window(const QString& executable = QStringLiteral(RUNEWEAVE_EXECUTABLE)) {
    UiServices ui;
    ui.beep = [] {};
    ui.inputQuery = [](const QString&, const QString&) { return std::optional<QString>(); };
    ui.messageBox = [this](MessageIcon icon, const QString& caption, const QString& text) {
      messages.append({icon, caption, text});
    };
    ui.openUrl = [this](const QUrl& url) {
      urls.append(url);
      return false;
    };
    ui.execDialog = [this](QDialog& dialog) {
      shown.append(dialog.objectName());
      if (answer) answer(dialog);
      return int(QDialog::Rejected);
    };
    ui.startProgram = [](const QString&, QString&) { return false; };
    form = std::make_unique<TAppForm>(std::make_shared<CurlTransport>(), std::move(ui), executable,
                                      DataFolderPlaces{data.path(), data.path()});
  }

  void about() { form->findChild<QAction*>(QStringLiteral("About1"))->trigger(); }

  QTemporaryDir data;
  QList<Message> messages;
  QList<QUrl> urls;
  QStringList shown;
  std::function<void(QDialog&)> answer;
  std::unique_ptr<TAppForm> form;
};

}  // namespace

class AboutCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void opensABoxForThisProgram();
  void reportsAMissingLicence();
};

void AboutCommandTest::opensABoxForThisProgram() {
  Window window;
  QString caption;
  QString product;
  bool icon = false;
  QString licence_shown;
  window.answer = [&](QDialog& dialog) {
    if (auto* viewer = qobject_cast<LicenseViewer*>(&dialog)) {
      licence_shown = viewer->text().trimmed();
      return;
    }
    auto* box = dynamic_cast<TAboutBox*>(&dialog);
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), window.form.get());
    caption = box->windowTitle();
    product = box->findChild<QLabel*>(QStringLiteral("Label2"))->text();
    icon = !box->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull();
    box->findChild<QAction*>(QStringLiteral("Credits1"))->trigger();
    box->findChild<QAction*>(QStringLiteral("LicensePrivacyPolicy1"))->trigger();
  };

  window.about();
  // The identity of the version block.
  QCOMPARE(caption, QStringLiteral("About Runeweave"));
  QCOMPARE(product, QStringLiteral("Runeweave 2.3"));
  QVERIFY(icon);
  // The maker's host of the window, and the licence the build puts beside
  // the executable.
  const QString license = QFileInfo(QStringLiteral(RUNEWEAVE_EXECUTABLE)).absoluteDir().filePath("license.txt");
  // shown in the program's own viewer, through the window's dialog service.
  QCOMPARE(window.urls, QList<QUrl>({CreditsAddress(WebHost())}));
  QCOMPARE(window.shown, QStringList({"AboutBox", "LicenseViewer"}));
  QFile text(license);
  QVERIFY(text.open(QIODevice::ReadOnly));
  QCOMPARE(licence_shown, QString::fromUtf8(text.readAll()).trimmed());
  QVERIFY(licence_shown.startsWith(QStringLiteral("Runeweave - License Agreement")));
  QVERIFY(window.messages.isEmpty());

  // A new box each time; none outlives its closing.
  QVERIFY(window.form->findChildren<TAboutBox*>().isEmpty());
  window.answer = nullptr;
  window.about();
  QCOMPARE(window.shown.size(), 3);
  QVERIFY(window.form->findChildren<TAboutBox*>().isEmpty());
}

void AboutCommandTest::reportsAMissingLicence() {
  // The program alone in a folder, without its licence.
  QTemporaryDir folder;
  const QString executable = folder.filePath(QStringLiteral("runeweave"));
  QVERIFY(QFile::copy(QStringLiteral(RUNEWEAVE_EXECUTABLE), executable));

  Window window(executable);
  window.answer = [](QDialog& dialog) {
    dialog.findChild<QAction*>(QStringLiteral("LicensePrivacyPolicy1"))->trigger();
  };
  window.about();
  QVERIFY(window.urls.isEmpty());
  QCOMPARE(window.messages.size(), 1);
  QCOMPARE(window.messages[0].icon, MessageIcon::kError);
  QCOMPARE(window.messages[0].caption, QStringLiteral("License"));
  QCOMPARE(window.messages[0].text, QStringLiteral("File not found!"));
}

QTEST_MAIN(AboutCommandTest)
#include "about_command_test.moc"
