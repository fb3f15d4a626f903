// The texts to translate: the extraction (the runeweave_ts target's script)
// must find every text the windows show, under the context the program looks
// it up in. The test extracts the .ts file, installs a translator that
// answers "<text>" for exactly the (context, text) pairs in it, and then
// walks the windows: every text a user reads must have come back wrapped.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include "app/file_dialogs.h"
#include "app/shared_dialogs.h"
#include "app/window_arguments.h"
#include "tests/support/extract_texts.h"
#include "tests/support/window_harness.h"

using namespace runeweave;
using namespace runeweave::testing;

namespace {

// Answers "<text>" for the pairs it holds, nothing for the rest.
class WrappingTranslator : public QTranslator {
 public:
  QSet<QPair<QString, QString>> pairs;  // (context, source text)

  bool isEmpty() const override { return pairs.isEmpty(); }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override {
    const QString text = QString::fromUtf8(source);
    if (!pairs.contains({QString::fromUtf8(context), text})) return QString();
    return u'<' + text + u'>';
  }
};

bool Wrapped(const QString& text) { return text.startsWith(u'<') && text.endsWith(u'>'); }

// Every text shown in `root` and below that does not come from the
// translator, by object name. `skip` names the widgets that show data, not
// interface text (a product name, a web address), or Qt's own widgets, which
// Qt's catalogue translates; "<title>" skips the window title. Standard
// buttons of a button box are Qt's too.
QStringList UntranslatedTexts(QWidget* root, const QSet<QString>& skip = {}) {
  QStringList found;
  const auto skipped = [&](const QObject* object) {
    for (; object && object != root; object = object->parent()) {
      if (skip.contains(object->objectName()) || qobject_cast<const QDialogButtonBox*>(object)) return true;
    }
    return false;
  };
  const auto check = [&](const QObject* object, const QString& text) {
    if (text.isEmpty() || Wrapped(text) || skipped(object)) return;
    found.append(object->objectName() + QStringLiteral(": ") + text);
  };
  if (!skip.contains(QStringLiteral("<title>"))) {
    check(root, root->windowTitle());
  }
  for (QLabel* label : root->findChildren<QLabel*>()) {
    if (label->pixmap().isNull()) check(label, label->text());
  }
  for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    if (!button->objectName().startsWith(QStringLiteral("qt_"))) check(button, button->text());
  }
  for (QAction* action : root->findChildren<QAction*>()) {
    if (!action->isSeparator()) check(action, action->text());
  }
  for (QMenu* menu : root->findChildren<QMenu*>()) check(menu, menu->title());
  for (QComboBox* box : root->findChildren<QComboBox*>()) {
    for (int i = 0; i < box->count(); ++i) check(box, box->itemText(i));
  }
  return found;
}

}  // namespace

class TestTranslations : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyExtractedTextKeepsItsContext();
  void mainWindow();
  void dialogsOfTheMenus_data();
  void dialogsOfTheMenus();
  void fileDialogsAndTables();

 private:
  QTemporaryDir folder_;
  WrappingTranslator translator_;
};

void TestTranslations::initTestCase() {
  const QString ts = folder_.filePath(QStringLiteral("runeweave.ts"));
  // Warnings of lupdate mean a text it could not place.
  QCOMPARE(ExtractTexts(ts), QString());

  QFile file(ts);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source")) translator_.pairs.insert({context, xml.readElementText()});
  }
  QVERIFY(!xml.hasError());
  QVERIFY(translator_.pairs.size() > 50);
  QVERIFY(QCoreApplication::installTranslator(&translator_));
}

void TestTranslations::everyExtractedTextKeepsItsContext() {
  // tr() under its class, TranslateText() under the program's one context.
  const auto has = [this](const char* context, const char* text) {
    return translator_.pairs.contains({QString::fromUtf8(context), QString::fromUtf8(text)});
  };
  QVERIFY(has("runeweave::TAppForm", "&Load from file..."));  // with its access letter
  QVERIFY(has("runeweave::ConversionController", "Please enter key: (0 - 65535)"));
  QVERIFY(has(kTranslationContext, "File not found!"));       // the about box
  QVERIFY(has(kTranslationContext, "Restart Application?"));  // the main window
  QVERIFY(has(kTranslationContext, "Fuchsia"));               // a table
  QCOMPARE(TranslateText("Invalid e-mail address!"), QStringLiteral("<Invalid e-mail address!>"));
  QVERIFY(Wrapped(WindowHelpText()));
}

void TestTranslations::mainWindow() {
  Harness w;
  w.start();
  // The caption is the identity of the version block; the scheme list holds
  // the schemes' names, by which the conversion knows them.
  const QStringList untranslated = UntranslatedTexts(
      &w.form(), {QStringLiteral("<title>"), QStringLiteral("ComboBox1"), QStringLiteral("EncodingNames")});
  QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
  QVERIFY(!w.form().menuBar()->actions().isEmpty());
}

void TestTranslations::dialogsOfTheMenus_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("skip");  // see UntranslatedTexts
  QTest::newRow("About...") << "About1" << QStringList{"Label2", "Label5"};
  QTest::newRow("Send Feedback...") << "SendFeedback1" << QStringList{"<title>"};
  // The face, style and size picker is Qt's font dialog.
  QTest::newRow("Change Font...") << "ChangeFont1" << QStringList{"FontPicker"};
  // Encodings and code pages go by their own names.
  QTest::newRow("Save As with Encoding...") << "SaveAswithEncoding1" << QStringList{"SaveEncoding"};
  QTest::newRow("Fix Broken Encoding...") << "FixBrokenEncoding1" << QStringList{"RepairCodePage"};
}

void TestTranslations::dialogsOfTheMenus() {
  QFETCH(QString, command);
  QFETCH(QStringList, skip);
  Harness w;
  w.start();
  QStringList untranslated;
  bool shown = false;
  w.services.answers.push_back([&](QDialog& dialog) {
    shown = true;
    untranslated = UntranslatedTexts(&dialog, QSet<QString>(skip.begin(), skip.end()));
    return int(QDialog::Rejected);
  });
  w.click(command.toLatin1().constData());
  QVERIFY(shown);
  QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
}

void TestTranslations::fileDialogsAndTables() {
  OpenFileDialog open(nullptr, QString());
  for (const QString& filter : open.nameFilters()) QVERIFY2(filter.startsWith(u'<'), qPrintable(filter));
  SaveFileDialog save(nullptr, QString());
  for (const QString& filter : save.nameFilters()) QVERIFY2(filter.startsWith(u'<'), qPrintable(filter));

  // The standard captions of the message dialog's buttons.
  UiServices ui;
  QStringList captions;
  ui.execDialog = [&](QDialog& dialog) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) captions.append(button->text());
    return int(QDialog::Rejected);
  };
  CustomMessageDlg(ui, QStringLiteral("?"), DialogKind::kConfirmation,
                   DialogButton::kOk | DialogButton::kCancel | DialogButton::kNoToAll, QStringLiteral("c"), {});
  QCOMPARE(captions.size(), 3);
  for (const QString& caption : captions) QVERIFY2(Wrapped(caption), qPrintable(caption));
}

QTEST_MAIN(TestTranslations)
#include "translations_test.moc"
