// The window in the user's language. Started with LANG=de_DE.UTF-8 (see
// CMakeLists.txt), the program's loader must find the build's German
// translation and Qt's own, so that both the menus and Qt's standard buttons
// speak German. Then every shipped language in turn: its menus keep one
// access letter per entry, none used twice in one menu, and its direction
// buttons show their whole word. English leaves every
// text as the code writes it.

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>

#include "app/new_version_form.h"
#include "tests/support/window_harness.h"
#include "translations/translation_loader.h"

using namespace runeweave;
using namespace runeweave::testing;

namespace {

const QStringList kFolders = TranslationFolders(QFileInfo(QStringLiteral(RUNEWEAVE_EXECUTABLE)).absolutePath());

const QStringList kEnglishTitles{"&Input", "&Output", "&Settings", "&Help"};

void RemoveTranslations() {
  qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
}

QStringList MenuTitles(TAppForm& form) {
  QStringList titles;
  for (const QAction* action : form.menuBar()->actions()) titles.append(action->text());
  return titles;
}

// The access letter of a text, or a null character when it has not exactly one.
QChar AccessLetter(const QString& text) {
  QChar letter;
  int count = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    letter = text[i + 1].toLower();
    ++count;
  }
  return count == 1 ? letter : QChar();
}

// Entries without exactly one access letter, or sharing one, in `actions`.
QStringList LetterFaults(const QString& menu, const QList<QAction*>& actions) {
  QStringList faults;
  QHash<QChar, QString> taken;
  for (const QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QString text = action->menu() ? action->menu()->title() : action->text();
    const QChar letter = AccessLetter(text);
    if (letter.isNull()) {
      faults.append(menu + QStringLiteral(": no access letter in ") + text);
    } else if (taken.contains(letter)) {
      faults.append(menu + QStringLiteral(": ") + text + QStringLiteral(" and ") + taken[letter]);
    } else {
      taken.insert(letter, text);
    }
  }
  return faults;
}

}  // namespace

class TestLocalizedWindow : public QObject {
  Q_OBJECT

 private slots:
  void germanFromTheEnvironment();
  void menusAndButtonsOfEveryLanguage_data();
  void menusAndButtonsOfEveryLanguage();
  void updatePopupTitleFitsInEveryLanguage_data();
  void updatePopupTitleFitsInEveryLanguage();
  void englishStaysAsWritten_data();
  void englishStaysAsWritten();
};

void TestLocalizedWindow::germanFromTheEnvironment() {
  QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));  // LANG, without generated locales
  RemoveTranslations();
  QCOMPARE(InstallTranslations(kFolders), QStringLiteral("de"));

  Harness w;
  w.start();
  QCOMPARE(MenuTitles(w.form()), (QStringList{"&Eingabe", "&Ausgabe", "Ei&nstellungen", "&Hilfe"}));

  // Qt's own catalogue: the standard buttons.
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
  QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
}

void TestLocalizedWindow::menusAndButtonsOfEveryLanguage_data() {
  QTest::addColumn<QString>("language");
  for (const QString& language : QStringLiteral(LANGUAGES).split(u',')) {
    QTest::newRow(qPrintable(language)) << language;
  }
}

void TestLocalizedWindow::menusAndButtonsOfEveryLanguage() {
  QFETCH(QString, language);
  RemoveTranslations();
  QCOMPARE(InstallTranslations(kFolders, QLocale(language)), language);
  Harness w;
  w.start();
  QStringList faults = LetterFaults(QStringLiteral("menu bar"), w.form().menuBar()->actions());
  for (const QAction* title : w.form().menuBar()->actions()) {
    faults += LetterFaults(title->text(), title->menu()->actions());
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  QVERIFY(MenuTitles(w.form()) != kEnglishTitles);
  // The direction buttons widen for a longer word rather than cut it.
  for (const char* name : {"RadioButton1", "RadioButton2"}) {
    const auto* button = w.form().findChild<QRadioButton*>(QLatin1String(name));
    QVERIFY(button);
    QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
  }
}

void TestLocalizedWindow::updatePopupTitleFitsInEveryLanguage_data() { menusAndButtonsOfEveryLanguage_data(); }

void TestLocalizedWindow::updatePopupTitleFitsInEveryLanguage() {
  // The popup keeps its fixed size; its one-line title must fit it, and the
  // link (which wraps) its height.
  QFETCH(QString, language);
  RemoveTranslations();
  QCOMPARE(InstallTranslations(kFolders, QLocale(language)), language);
  UiServices ui;
  ui.openUrl = [](const QUrl&) { return true; };
  TNewVer popup(QStringLiteral("Runeweave"), QStringLiteral("12.34"), QString(), ui);
  QTRY_VERIFY(popup.isVisible());
  const auto* title = popup.findChild<QLabel*>(QStringLiteral("Label1"));
  const auto* link = popup.findChild<QLabel*>(QStringLiteral("Label2"));
  QVERIFY(title && link);
  // Within the popup (a label too wide for it is laid out past its edges)
  // and wide enough for its text.
  for (const QLabel* label : {title, link}) {
    const QRect area(label->mapTo(&popup, QPoint(0, 0)), label->size());
    QVERIFY2(popup.rect().contains(area), qPrintable(label->text()));
  }
  QVERIFY2(title->fontMetrics().horizontalAdvance(title->text()) <= title->contentsRect().width(),
           qPrintable(title->text()));
  QVERIFY2(link->heightForWidth(link->contentsRect().width()) <= link->contentsRect().height(),
           qPrintable(link->text()));
}

void TestLocalizedWindow::englishStaysAsWritten_data() {
  QTest::addColumn<QString>("locale");
  QTest::newRow("C") << "C";
  QTest::newRow("en_US") << "en_US";
  QTest::newRow("en_GB") << "en_GB";
}

void TestLocalizedWindow::englishStaysAsWritten() {
  QFETCH(QString, locale);
  RemoveTranslations();
  QCOMPARE(InstallTranslations(kFolders, QLocale(locale)), QString());
  Harness w;
  w.start();
  QCOMPARE(MenuTitles(w.form()), kEnglishTitles);
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestLocalizedWindow)
#include "localized_window_test.moc"
