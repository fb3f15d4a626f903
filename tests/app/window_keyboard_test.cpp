// The main window without a mouse: every menu command through its access
// letters and through its shortcut where it has one, none of them typing
// into a box; and the session zoom of the two boxes by keys and Ctrl+wheel.

#include <QApplication>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "app/access_letter_style.h"
#include "app/font_dialog.h"
#include "editor/text_view.h"
#include "tests/support/window_harness.h"

using namespace runeweave;
using namespace runeweave::testing;

using Keys = QList<QKeyCombination>;

namespace {

QKeyCombination Alt(Qt::Key key) { return QKeyCombination(Qt::AltModifier, key); }
QKeyCombination Ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }
// A letter in an open menu is pressed without Alt; Alt is needed only to open the menu from the
// bar.
QKeyCombination Plain(Qt::Key key) { return QKeyCombination(key); }

// Presses each key where a user's key would go: into the open menu while
// one is open, else to the widget with the focus.
void Press(const Keys& keys) {
  for (const QKeyCombination key : keys) {
    // Looked up anew for each key, since the one before may have opened or closed a menu. For
    // Alt+I, L the first key goes to the focused editor and opens the menu, and the second then
    // goes to that menu.
    QWidget* target = QApplication::activePopupWidget();
    if (!target) target = QApplication::focusWidget();
    // On failure this leaves only the helper: the test is marked as failed, but its caller carries
    // on.
    QVERIFY(target);
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
  }
}

// The window up, active, with the input box focused and holding text.
void StartTyping(Harness& w) {
  w.start();
  w.form().activateWindow();
  // Focus is given only inside an active window, so the typing below would get lost without this
  // wait.
  QVERIFY(QTest::qWaitForWindowActive(&w.form()));
  w.memo1()->setFocus();
  // Typed as real key events and then read back. This proves that keys reach the box, which gives
  // "nothing was typed" at the end of a test its meaning.
  QTest::keyClicks(w.memo1()->editor(), QStringLiteral("SGk="));
  QCOMPARE(w.memo1()->text(), QStringLiteral("SGk="));
}

// The commands that commandReachedByKeys watches, all at once, so that a key which runs a second
// command besides the wanted one is noticed. A new menu command belongs here too.
const char* const kCommands[] = {
    "Loadfromfile1",          "Exit1",       "Savetofile1",
    "FixBrokenUTF8Encoding1", "ChangeFont1", "RemoveNullCharacters1",
    "ResettoDefaults1",       "Help2",       "UpdateNotifications1",
    "SendFeedback1",          "About1",
};

double PointSize(const TextBox* box) { return box->font().pointSizeF(); }

void CtrlWheel(TextBox* box, int delta) {
  QWidget* viewport = box->view()->viewport();
  const QPoint center = viewport->rect().center();
  // An angle delta of 120 is one notch of an ordinary wheel. The pixel delta stays empty, as with
  // a mouse, so the zoom has to work from the angle.
  QWheelEvent wheel(center, viewport->mapToGlobal(center), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  // Sent to the viewport because a scroll area receives its wheel events there, and handled before
  // sendEvent returns, so the caller can check the font at once.
  QApplication::sendEvent(viewport, &wheel);
}

}  // namespace

class TestWindowKeyboard : public QObject {
  Q_OBJECT

 private slots:
  void commandReachedByKeys_data();
  void commandReachedByKeys();
  void standardCommandsTakeTheDesktopsKeys();
  void accessLettersAreUniqueInEachMenu();
  void accessLettersShowWithAlt();
  void zoomScalesBothBoxesForTheSession_data();
  void zoomScalesBothBoxesForTheSession();
  void zoomStaysOverAChangedFont();
};

void TestWindowKeyboard::commandReachedByKeys_data() {
  QTest::addColumn<Keys>("keys");
  QTest::addColumn<QString>("command");
  // Names the dialog the command must open; empty means that none may appear.
  QTest::addColumn<QString>("dialog");  // the dialog it shows, if any

  // The access letters and the shortcut have rows of their own although they lead to the same
  // command, because either way can break alone.
  QTest::newRow("Alt+I, L: Load from file...") << Keys{Alt(Qt::Key_I), Plain(Qt::Key_L)} << "Loadfromfile1"
                                               << "OpenDialog1";
  QTest::newRow("Ctrl+O: Load from file...") << Keys{Ctrl(Qt::Key_O)} << "Loadfromfile1"
                                             << "OpenDialog1";
  QTest::newRow("Alt+I, X: Exit") << Keys{Alt(Qt::Key_I), Plain(Qt::Key_X)} << "Exit1"
                                  << "";
  QTest::newRow("Ctrl+Q: Exit") << Keys{Ctrl(Qt::Key_Q)} << "Exit1"
                                << "";
  QTest::newRow("Alt+O, A: Save to file...") << Keys{Alt(Qt::Key_O), Plain(Qt::Key_A)} << "Savetofile1"
                                             << "SaveDialog1";
  QTest::newRow("Ctrl+S: Save to file...") << Keys{Ctrl(Qt::Key_S)} << "Savetofile1"
                                           << "SaveDialog1";
  QTest::newRow("Alt+O, F: Fix Broken UTF-8 Encoding")
      << Keys{Alt(Qt::Key_O), Plain(Qt::Key_F)} << "FixBrokenUTF8Encoding1"
      << "";
  QTest::newRow("Alt+S, C: Change Font...") << Keys{Alt(Qt::Key_S), Plain(Qt::Key_C)} << "ChangeFont1"
                                            << "FontDialog1";
  QTest::newRow("Alt+S, R: Remove Null Characters") << Keys{Alt(Qt::Key_S), Plain(Qt::Key_R)} << "RemoveNullCharacters1"
                                                    << "";
  QTest::newRow("Alt+S, D: Reset to Defaults...") << Keys{Alt(Qt::Key_S), Plain(Qt::Key_D)} << "ResettoDefaults1"
                                                  << "CustomMessageDlg";
  QTest::newRow("Alt+H, N: Online Help") << Keys{Alt(Qt::Key_H), Plain(Qt::Key_N)} << "Help2"
                                         << "";
  QTest::newRow("F1: Online Help") << Keys{Plain(Qt::Key_F1)} << "Help2"
                                   << "";
  QTest::newRow("Alt+H, U: Update Notifications") << Keys{Alt(Qt::Key_H), Plain(Qt::Key_U)} << "UpdateNotifications1"
                                                  << "";
  QTest::newRow("Alt+H, F: Send Feedback...") << Keys{Alt(Qt::Key_H), Plain(Qt::Key_F)} << "SendFeedback1"
                                              << "FeedbackForm";
  QTest::newRow("Alt+H, A: About...") << Keys{Alt(Qt::Key_H), Plain(Qt::Key_A)} << "About1"
                                      << "AboutBox";
  // An empty command matches no entry of kCommands, so this row and the next require that no
  // command runs at all.
  QTest::newRow("menu opened and closed with Escape") << Keys{Alt(Qt::Key_I), Plain(Qt::Key_Escape)} << ""
                                                      << "";
  QTest::newRow("Alt with a letter no menu has") << Keys{Alt(Qt::Key_Z)} << ""
                                                 << "";
}

void TestWindowKeyboard::commandReachedByKeys() {
  QFETCH(Keys, keys);
  QFETCH(QString, command);
  QFETCH(QString, dialog);
  Harness w;
  StartTyping(w);
  // As once the update check is done, so that its item can be reached.
  w.action("UpdateNotifications1")->setEnabled(true);
  // Held by pointer because a QSignalSpy can be neither copied nor moved into the vector.
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (const char* name : kCommands) spies.push_back(std::make_unique<QSignalSpy>(w.action(name), &QAction::triggered));
  // Queued before the keys, since the dialog opens while Press is still running. Cancelling keeps
  // the commands from changing files or settings.
  if (!dialog.isEmpty()) w.services.answers.push_back(Cancel());

  Press(keys);

  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    // The wanted command must have run exactly once and the others not at all, which also catches
    // a key that triggers its command twice.
    QCOMPARE(spies[i]->count(), command == QLatin1String(kCommands[i]) ? 1 : 0);
  }
  // The list of dialogs is compared as a whole, so an extra one fails the row as well as a missing
  // one.
  QCOMPARE(w.services.shown, dialog.isEmpty() ? QStringList() : QStringList{dialog});
  QVERIFY(!QApplication::activePopupWidget());  // no menu left open
  // Nothing was typed on the way.
  QCOMPARE(w.memo1()->text(), QStringLiteral("SGk="));
  // Exit is the one command that closes the window; after the others it must still be there.
  QCOMPARE(w.form().isVisible(), command != QLatin1String("Exit1"));
}

void TestWindowKeyboard::standardCommandsTakeTheDesktopsKeys() {
  // The platform's key scheme for these, or the usual key where it names
  // none (the offscreen platform has no Quit key).
  Harness w;
  w.start();
  struct Command {
    const char* name;
    QKeySequence::StandardKey key;
    QKeySequence usual;
  };
  const Command commands[] = {{"Loadfromfile1", QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)},
                              {"Exit1", QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                              {"Savetofile1", QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)},
                              {"Help2", QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)}};
  for (const Command& command : commands) {
    // A platform may bind several keys to one command, so the whole list is compared with the
    // action's shortcuts. If it names none, as offscreen for Quit, the usual key alone is
    // expected.
    QList<QKeySequence> expected = QKeySequence::keyBindings(command.key);
    if (expected.isEmpty()) expected = {command.usual};
    QCOMPARE(w.action(command.name)->shortcuts(), expected);
    // Even where the platform has its own scheme, the usual key must be part of it: the rows of
    // commandReachedByKeys press Ctrl+O, Ctrl+Q, Ctrl+S and F1.
    QVERIFY(expected.contains(command.usual));
  }
}

void TestWindowKeyboard::accessLettersAreUniqueInEachMenu() {
  // Each menu title and each item has one access letter; within a menu the
  // letters differ, and none repeats a title's, so that a letter pressed in
  // an open menu always means one of its items.
  Harness w;
  w.start();
  QString titles;
  for (QAction* top : w.form().menuBar()->actions()) {
    // mnemonic() turns the letter marked with an ampersand into an Alt shortcut and gives an empty
    // sequence when no letter is marked. key() further down drops the Alt and leaves the capital
    // letter.
    const QKeySequence mnemonic = QKeySequence::mnemonic(top->text());
    QVERIFY2(!mnemonic.isEmpty(), qPrintable(top->text()));
    titles += QChar(mnemonic[0].key());
  }
  // The letters are fixed here in menu order, since the rows of commandReachedByKeys press them.
  // The second loop needs the complete set, which is why the titles get a pass of their own.
  QCOMPARE(titles, QStringLiteral("IOSH"));
  for (QAction* top : w.form().menuBar()->actions()) {
    // Starts empty for each menu, so two menus may use the same letter: A is Save to file... in
    // one and About... in another.
    QString letters;
    for (QAction* item : top->menu()->actions()) {
      // A separator has no text and so no letter to look for.
      if (item->isSeparator()) continue;
      const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
      QVERIFY2(!mnemonic.isEmpty(), qPrintable(item->text()));
      const QChar letter(mnemonic[0].key());
      QVERIFY2(!letters.contains(letter) && !titles.contains(letter), qPrintable(item->text()));
      letters += letter;
    }
  }
}

void TestWindowKeyboard::accessLettersShowWithAlt() {
  const QString saved_style = QApplication::style()->name();
  // Runs even when a failed check leaves the function early, so the tests that follow get their
  // old style back. It is declared before the window and is therefore run after the window has
  // been destroyed.
  auto restore = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(saved_style)); });
  // Fusion is named so that the result does not depend on the desktop's style. The application
  // takes ownership in setStyle, and the plain pointer stays usable until another style is set.
  auto* style = new AccessLetterStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setStyle(style);
  Harness w;
  StartTyping(w);
  QMenuBar* menus = w.form().menuBar();
  QWidget* label = w.child<QWidget>("Label1");
  // The hint is asked for each widget separately, because the menu bar and the label can differ,
  // as they do after Alt is released.
  auto shown = [&](const QWidget* widget) { return style->styleHint(QStyle::SH_UnderlineShortcut, nullptr, widget); };

  QCOMPARE(shown(menus), 0);
  QCOMPARE(shown(label), 0);
  // Pressed without a release: the letters must show while the key is still down.
  QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
  QCOMPARE(shown(menus), 1);
  QCOMPARE(shown(label), 1);
  // Alt alone hands the keyboard to the menu bar, which keeps its letters.
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
  // The label has lost its letter already, whereas the menu bar shows its own for as long as it
  // has the keyboard.
  QCOMPARE(shown(label), 0);
  QTRY_VERIFY(menus->hasFocus());
  QCOMPARE(shown(menus), 1);
  QTest::keyClick(menus, Qt::Key_Escape);
  QTRY_VERIFY(!menus->hasFocus());
  QCOMPARE(shown(menus), 0);

  // An open menu shows the letters of its items, however it was opened.
  Press({Alt(Qt::Key_H)});
  auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(open);
  // Alt is no longer held here; being open is enough for the menu to show its letters.
  QCOMPARE(shown(open), 1);
  QTest::keyClick(open, Qt::Key_Escape);
  // Neither Alt, Escape nor the menu's key may have left a character in the box.
  QCOMPARE(w.memo1()->text(), QStringLiteral("SGk="));
}

void TestWindowKeyboard::zoomScalesBothBoxesForTheSession_data() {
  QTest::addColumn<Keys>("keys");
  QTest::addColumn<QList<int>>("wheel");  // Ctrl+wheel turns over the input box
  // The expected zoom, counted from the stored size: 0 is unzoomed and negative steps are smaller.
  QTest::addColumn<int>("steps");
  QTest::newRow("Ctrl+plus") << Keys{QKeyCombination(Qt::ControlModifier, Qt::Key_Plus)} << QList<int>{} << 1;
  // On many keyboards plus is Shift and =, so Ctrl+= has to zoom in without Shift. Pressed twice
  // it gives two steps.
  QTest::newRow("Ctrl+=") << Keys{Ctrl(Qt::Key_Equal), Ctrl(Qt::Key_Equal)} << QList<int>{} << 2;
  QTest::newRow("Ctrl+plus on the keypad")
      << Keys{QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)} << QList<int>{} << 1;
  QTest::newRow("Ctrl+minus") << Keys{Ctrl(Qt::Key_Minus)} << QList<int>{} << -1;
  QTest::newRow("Ctrl+minus, then Ctrl+0") << Keys{Ctrl(Qt::Key_Minus), Ctrl(Qt::Key_0)} << QList<int>{} << 0;
  // The steps run -1, -2, 0, -1: the reset must clear both earlier steps, and the zoom must go on
  // from there.
  QTest::newRow("Ctrl+minus and Ctrl+0 on the keypad")
      << Keys{QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus),
              QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus),
              QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0),
              QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)}
      << QList<int>{} << -1;
  QTest::newRow("Ctrl+wheel up twice") << Keys{} << QList<int>{120, 120} << 2;
  QTest::newRow("Ctrl+wheel down") << Keys{} << QList<int>{-120} << -1;
  // One turn of -3600 is worth thirty steps down, and the zoom stops at -8.
  QTest::newRow("no smaller than the least step") << Keys{} << QList<int>{-120 * 30} << -8;
}

void TestWindowKeyboard::zoomScalesBothBoxesForTheSession() {
  QFETCH(Keys, keys);
  QFETCH(QList<int>, wheel);
  QFETCH(int, steps);
  Harness w;
  StartTyping(w);
  // Read before any zoom, since the expected size is worked out from it.
  const double stored = PointSize(w.memo1());
  const QFont label_font = w.child<QWidget>("Label1")->font();
  Press(keys);
  for (const int delta : wheel) CtrlWheel(w.memo1(), delta);

  QCOMPARE(w.form().zoomSteps(), steps);
  // Each step is a factor of 1.1, so two steps up give 1.21 times the stored size and eight down a
  // little under half of it.
  const double want = stored * std::pow(1.1, steps);
  // A small tolerance, as the window may reach the size by another order of multiplications or
  // round it.
  QVERIFY2(std::abs(PointSize(w.memo1()) - want) < 0.01, qPrintable(QString::number(PointSize(w.memo1()))));
  QCOMPARE(w.memo2()->font(), w.memo1()->font());
  QCOMPARE(w.child<QWidget>("Label1")->font(), label_font);  // the boxes only
  // For the session only: the stored font and the settings file stay.
  QCOMPARE(w.form().memoFont(), MemoDesignFont());
  // The harness starts without a settings file, and zooming must not create one.
  QVERIFY(!w.settingsExist());
  QCOMPARE(w.memo1()->text(), QStringLiteral("SGk="));
}

void TestWindowKeyboard::zoomStaysOverAChangedFont() {
  Harness w;
  StartTyping(w);
  // A turn of 240 is two steps, so the factor is 1.21 from here until the reset.
  CtrlWheel(w.memo2(), 240);  // over the output box: both boxes all the same
  // Called with the font dialog in place of a user's choice. If the dialog began with the zoomed
  // size it is rejected, and the check for size 14 after the click then fails.
  w.services.answers.push_back([](QDialog& dialog) {
    auto& fonts = dynamic_cast<FontDialog&>(dialog);
    // The dialog starts from the stored font, not the zoomed one.
    if (fonts.storedFont().size != 12) return int(QDialog::Rejected);
    fonts.picker()->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 14));
    fonts.accept();
    return fonts.result();
  });
  // The answer above runs inside this call, so the new font has been applied and stored when it
  // returns.
  w.click("ChangeFont1");
  QCOMPARE(w.form().memoFont().size, 14);
  // The file gets the chosen 14 and not the enlarged size; otherwise the zoom would be applied to
  // itself at the next start.
  QVERIFY(w.settingsBytes().contains("FontSize=14\r\n"));
  // The two steps are kept over the new font: 14 times 1.21 is 16.94 points.
  QVERIFY(std::abs(PointSize(w.memo1()) - 14 * 1.21) < 0.01);
  QCOMPARE(w.memo1()->font().family(), QStringLiteral("DejaVu Serif"));
  // The key goes to the input box and the size is read from the output box, so the reset has to
  // reach both. It returns to the newly chosen 14, not to the 12 of the start.
  QTest::keyClick(w.memo1()->editor(), Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(PointSize(w.memo2()), 14.0);
}

QTEST_MAIN(TestWindowKeyboard)
#include "window_keyboard_test.moc"
