// The text view as a user meets it: keyboard and mouse, clipboard, undo,
// input methods, scrolling and the accessible interface, on short lines and
// on one-line texts of a mebibyte, where only the part on screen is laid out.

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "editor/text_view.h"

using runeweave::TextView;

namespace {

// `words` repeated to at least `units` units, then " omega": a line whose
// last word is known.
QString LineOf(const QString& words, qsizetype units) {
  QString line;
  // The loop ends fewer than words.size() units past `units`, and " omega" adds 6, so this room is
  // enough and a line of a mebibyte grows without reallocation.
  line.reserve(units + words.size() + 6);
  while (line.size() < units) line += words;
  return line + QStringLiteral(" omega");
}

// Presses the first key combination the platform binds to `key`.
void Press(QWidget* widget, QKeySequence::StandardKey key) {
  const QKeyCombination combination = QKeySequence(key)[0];
  QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
}

// `text` with LF line breaks, as text leaves for the clipboard (outside
// Windows).
QString Lf(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Both fonts come from the system, so the tests compare measured places and never rely on fixed
// pixel widths.
QFont FixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }
QFont ProportionalFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

// Drags `data` onto the view's viewport at `at` and drops it there as a
// copy; false when the view refused the drag on entering.
bool DragAndDrop(TextView& view, const QMimeData& data, const QPoint& at) {
  // A scroll area receives its drag events through the viewport, so they are sent there and not to
  // the view itself.
  QWidget* target = view.viewport();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The event is ignored beforehand, so that an accepted state afterwards can only come from the
  // view. The drop below is treated the same way.
  enter.ignore();
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  QApplication::sendEvent(target, &drop);
  // Both copy and move are offered, and the view has to settle on copy: after a move, the source
  // of the drag would delete its own data.
  return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// A Ctrl+wheel turn of `delta` eighths of a degree over the view.
void CtrlWheel(TextView& view, int delta) {
  const QPoint center = view.viewport()->rect().center();
  // The turn is given as an angle, with no pixel delta. 120 is one notch of a common wheel.
  QWheelEvent wheel(center, view.viewport()->mapToGlobal(center), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
}

// The point a user clicks to put the caret before the character at
// `position`: inside the character, near its leading edge.
QPoint LeadingEdgeOf(TextView& view, qsizetype position) {
  const QRect rect = view.characterRect(position);
  // A quarter of the width in, and at least one pixel: a character 8 pixels wide is clicked 2
  // pixels from its left edge. That is well before its middle, from where a click could mean the
  // place after it.
  return QPoint(rect.left() + std::max(1, rect.width() / 4), rect.center().y());
}

}  // namespace

// init() makes a new view before each test row and cleanup() destroys it, so text, undo steps and
// settings never pass from one row to the next. The clipboard does, so tests that paste fill it
// first. Tests call show() to set a text and wait until the window is on screen.
class TestTextView : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  // This _data slot and the six others like it share the rows of lineRows(), so each of these
  // tests runs on the short line and on both long ones.
  void endAndHomeReachTheLineEnds_data() { lineRows(); }
  void endAndHomeReachTheLineEnds();
  void selectAllCopiesWholeText_data() { lineRows(); }
  void selectAllCopiesWholeText();
  void shiftEndSelectsToLineEndAndOverTheBreak_data() { lineRows(); }
  void shiftEndSelectsToLineEndAndOverTheBreak();
  void ctrlArrowsMoveByWord_data() { lineRows(); }
  void ctrlArrowsMoveByWord();
  void typeDeleteUndoRedo_data() { lineRows(); }
  void typeDeleteUndoRedo();
  void clickPlacesCaretAndDoubleClickSelectsWord_data() { lineRows(); }
  void clickPlacesCaretAndDoubleClickSelectsWord();
  void textIsDrawnWhereTheCaretIs_data() { lineRows(); }
  void textIsDrawnWhereTheCaretIs();
  void clicksFindTheCharacterAnywhereOnALongLine_data();
  void clicksFindTheCharacterAnywhereOnALongLine();
  void charactersOfFixedPitchFollowEvenlyAcrossPieces();

  void caretMovesOverWholeCharacters();
  void typedTextJoinsOneUndoStep();
  void pasteNormalisesLineBreaksAndCutsAtNull();
  void editPastMaxLengthIsRefused();
  void readOnlySelectsAndCopiesButTakesNoEdit();
  void pageDownMovesCaretAndView();
  void wheelScrolls();
  void inputMethodComposesThenCommits();
  void copyLeavesWithLfAndPastesBack_data();
  void copyLeavesWithLfAndPastesBack();
  void redoKeys_data();
  void redoKeys();
  void contextMenuFromKeyboard_data();
  void contextMenuFromKeyboard();
  void commandChordsTypeNothing_data();
  void commandChordsTypeNothing();
  void droppedTextGoesInLikeAPaste();
  void droppedFileIsHandedOn_data();
  void droppedFileIsHandedOn();
  void ctrlWheelAsksForZoom();
  void accessibleAsEditableText();
  void accessibleReadOnlyField();
  void tellsScreenReadersWhereTheCaretMoves();

 private:
  void lineRows();
  void show(const QString& text, const QFont& font = FixedFont());

  std::unique_ptr<TextView> view_;
};

// Every line ends in " omega", so a test can work out places from the line's length alone: the
// last word starts at line.size() - 5. In the third row, characters differ in width, and some take
// two units or carry a combining mark.
void TestTextView::lineRows() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QFont>("font");
  QTest::newRow("short line") << QStringLiteral("alpha beta gamma omega") << FixedFont();
  QTest::newRow("1 MiB line") << LineOf(QStringLiteral("lorem ipsum dolor "), 1 << 20) << FixedFont();
  QTest::newRow("1 MiB mixed-script line, proportional font")
      << LineOf(QStringLiteral("caf\u00E9 \u041F\u0440\u0438\u0432\u0435\u0442 \u6F22\u5B57 "
                               "\U0001F600 nai\u0308ve "),
                1 << 20)
      << ProportionalFont();
}

// Runs before every row of every test, not once for the whole class.
void TestTextView::init() { view_ = std::make_unique<TextView>(); }

// Destroys the view while the application still runs, and before init() makes the next.
void TestTextView::cleanup() { view_.reset(); }

// Font and size are set before the text, and the view is kept small (360 by 180), so that a long
// line needs scrolling and only a part of it can be seen.
void TestTextView::show(const QString& text, const QFont& font) {
  view_->setFont(font);
  view_->resize(360, 180);
  view_->setText(text);
  view_->show();
  QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
}

void TestTextView::endAndHomeReachTheLineEnds() {
  QFETCH(QString, line);
  QFETCH(QFont, font);
  show(line + QStringLiteral("\r\nsecond"), font);
  QTest::keyClick(view_.get(), Qt::Key_End);
  // End stops in front of the CR LF, so the position is the length of the line without its break.
  QCOMPARE(view_->cursorPosition(), line.size());
  // repaint() paints at once, so the caret's place is asked for after the end of the line has been
  // drawn.
  view_->viewport()->repaint();
  QVERIFY(view_->viewport()->rect().contains(view_->cursorRect()));
  QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ShiftModifier);
  QCOMPARE(view_->cursorPosition(), 0);
  QCOMPARE(view_->selectedText(), line);
  // Going Home must also scroll a long line all the way back, not just move the caret.
  QCOMPARE(view_->horizontalScrollBar()->value(), 0);
}

void TestTextView::selectAllCopiesWholeText() {
  QFETCH(QString, line);
  QFETCH(QFont, font);
  // A break before the line and one after it, so the selection has to reach over line ends and
  // include the empty last line.
  const QString text = QStringLiteral("first\r\n") + line + QStringLiteral("\r\n");
  show(text, font);
  Press(view_.get(), QKeySequence::SelectAll);
  QCOMPARE(view_->selectedText(), text);
  Press(view_.get(), QKeySequence::Copy);
  // The view's own selection keeps CR LF; only what goes to the clipboard is changed to LF.
  QCOMPARE(QGuiApplication::clipboard()->text(), Lf(text));
}

void TestTextView::shiftEndSelectsToLineEndAndOverTheBreak() {
  QFETCH(QString, line);
  QFETCH(QFont, font);
  show(line + QStringLiteral("\r\nsecond"), font);
  QTest::keyClick(view_.get(), Qt::Key_End, Qt::ShiftModifier);
  QCOMPARE(view_->selectedText(), line);
  // One step to the right takes both the CR and the LF; the caret never stops between them.
  QTest::keyClick(view_.get(), Qt::Key_Right, Qt::ShiftModifier);
  QCOMPARE(view_->selectedText(), line + QStringLiteral("\r\n"));
  // The caret is now at the start of the last line. With no line below, Down goes to the end of
  // the text, so "second" is selected as well.
  QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(view_->selectedText(), line + QStringLiteral("\r\nsecond"));
  Press(view_.get(), QKeySequence::Copy);
  QCOMPARE(QGuiApplication::clipboard()->text(), Lf(view_->text()));
}

void TestTextView::ctrlArrowsMoveByWord() {
  QFETCH(QString, line);
  QFETCH(QFont, font);
  show(line + QStringLiteral("\r\nnext"), font);
  // "omega" has 5 units, so this is where the last word starts in every row.
  const qsizetype omega = line.size() - 5;
  QTest::keyClick(view_.get(), Qt::Key_End);
  QTest::keyClick(view_.get(), Qt::Key_Left, Qt::ControlModifier);
  QCOMPARE(view_->cursorPosition(), omega);
  QTest::keyClick(view_.get(), Qt::Key_Left, Qt::ControlModifier);
  // The word before "omega" differs from row to row, so only the direction is checked here. The
  // step back to the right must then land exactly on `omega`.
  QVERIFY(view_->cursorPosition() < omega);
  QTest::keyClick(view_.get(), Qt::Key_Right, Qt::ControlModifier);
  QCOMPARE(view_->cursorPosition(), omega);
  QTest::keyClick(view_.get(), Qt::Key_Right, Qt::ControlModifier);
  QCOMPARE(view_->cursorPosition(), line.size());
  QTest::keyClick(view_.get(), Qt::Key_Right, Qt::ControlModifier);
  // Three stops to the right, then: the word's start, the line's end, and the next line's start,
  // which lies two units on because the break is CR LF.
  QCOMPARE(view_->cursorPosition(), line.size() + 2);  // the next line's start
  QTest::keyClick(view_.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  // Back from the next line's start, a word step covers the break and nothing more.
  QCOMPARE(view_->selectedText(), QStringLiteral("\r\n"));
}

void TestTextView::typeDeleteUndoRedo() {
  QFETCH(QString, line);
  QFETCH(QFont, font);
  const QString text = line + QStringLiteral("\r\nnext");
  show(text, font);
  QSignalSpy edits(view_.get(), &TextView::textEdited);
  QTest::keyClick(view_.get(), Qt::Key_End);
  QTest::keyClicks(view_.get(), QStringLiteral("xy"));
  QCOMPARE(view_->text(), line + QStringLiteral("xy\r\nnext"));
  QTest::keyClick(view_.get(), Qt::Key_Backspace);
  QCOMPARE(view_->text(), line + QStringLiteral("x\r\nnext"));
  QTest::keyClick(view_.get(), Qt::Key_Delete);  // joins the lines
  QCOMPARE(view_->text(), line + QStringLiteral("xnext"));
  // Two typed letters, one Backspace and one Delete, each reported by its own signal. The Delete
  // removes CR and LF together and still counts once.
  QCOMPARE(edits.count(), 4);

  // The steps come back in reverse order. The Delete and the Backspace are undone separately,
  // while "x" and "y" were typed in one go and leave together at the third Undo.
  Press(view_.get(), QKeySequence::Undo);
  QCOMPARE(view_->text(), line + QStringLiteral("x\r\nnext"));
  Press(view_.get(), QKeySequence::Undo);
  QCOMPARE(view_->text(), line + QStringLiteral("xy\r\nnext"));
  Press(view_.get(), QKeySequence::Undo);
  QCOMPARE(view_->text(), text);
  // Undo puts the caret back where the typing began; Redo, below, puts it behind the "xy" again.
  QCOMPARE(view_->cursorPosition(), line.size());
  Press(view_.get(), QKeySequence::Redo);
  QCOMPARE(view_->text(), line + QStringLiteral("xy\r\nnext"));
  QCOMPARE(view_->cursorPosition(), line.size() + 2);
  // Undo and Redo are reported as edits too: 4 from the keys, 3 from Undo and 1 from Redo.
  QCOMPARE(edits.count(), 8);
}

void TestTextView::clickPlacesCaretAndDoubleClickSelectsWord() {
  QFETCH(QString, line);
  QFETCH(QFont, font);
  show(line + QStringLiteral("\r\nnext"), font);
  // Brings the end of the line on screen. LeadingEdgeOf gives a point in the viewport, and a click
  // is meaningful only where the character can be seen.
  QTest::keyClick(view_.get(), Qt::Key_End);
  view_->viewport()->repaint();

  const qsizetype target = line.size() - 3;  // the "e" of "omega"
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, LeadingEdgeOf(*view_, target));
  QCOMPARE(view_->cursorPosition(), target);
  QVERIFY(!view_->hasSelection());

  // A Shift+click extends the selection from the caret left by the click before. Going back two
  // places from the "e" reaches the "o", so "om" is selected.
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier, LeadingEdgeOf(*view_, target - 2));
  QCOMPARE(view_->selectedText(), QStringLiteral("om"));

  QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, LeadingEdgeOf(*view_, target));
  QCOMPARE(view_->selectedText(), QStringLiteral("omega"));
}

void TestTextView::textIsDrawnWhereTheCaretIs() {
  QFETCH(QString, line);
  QFETCH(QFont, font);
  show(line, font);
  QTest::keyClick(view_.get(), Qt::Key_End);
  const QImage image = view_->viewport()->grab().toImage();
  const QRect caret = view_->cursorRect();
  const QRgb background = view_->viewport()->palette().color(QPalette::Base).rgb();
  // The last word lies left of the caret; some of its pixels are ink.
  int ink = 0;
  // Looks at up to 40 pixels to the left of the caret, never beyond the left edge. It stops short
  // of the caret, whose own pixels would otherwise count as ink.
  for (int x = std::max(0, caret.left() - 40); x < caret.left() - 1; ++x) {
    for (int y = caret.top(); y <= caret.bottom(); ++y) ink += image.pixel(x, y) != background;
  }
  // The limit is above 10 so that a few stray pixels don't pass for a drawn word.
  QVERIFY2(ink > 10, qPrintable(QStringLiteral("%1 ink pixels").arg(ink)));
}

// The rows differ in how character widths behave: all equal, different within ASCII, and mixed
// over several scripts with a surrogate pair and a combining mark.
void TestTextView::clicksFindTheCharacterAnywhereOnALongLine_data() {
  QTest::addColumn<QString>("words");
  QTest::addColumn<QFont>("font");
  QTest::newRow("ASCII, fixed pitch") << QStringLiteral("SGVsbG8gd29ybGQh ") << FixedFont();
  QTest::newRow("ASCII, proportional") << QStringLiteral("Wide and ill-fitting words ") << ProportionalFont();
  QTest::newRow("many scripts, proportional")
      << QStringLiteral("\u00C5ngstr\u00F6m \u043C\u0438\u0440 \u65E5\u672C\u8A9E \U0001F680ok e\u0301 ")
      << ProportionalFont();
}

void TestTextView::clicksFindTheCharacterAnywhereOnALongLine() {
  QFETCH(QString, words);
  QFETCH(QFont, font);
  const QString line = LineOf(words, 1 << 20);
  show(line, font);
  // Around the first cuts between laid-out pieces, in the middle, at the end;
  // visited from the far end back, so that each lies left of the last.
  const qsizetype positions[] = {
      line.size() - 1, line.size() / 2 + 7, line.size() / 2, 1300, 1025, 1024, 1023, 600, 257, 256, 255, 0};
  // A wanted place may fall inside a character, so it is moved to that character's start by
  // stepping to the next boundary and back. With an "e" at 10 and its accent at 11, the place 11
  // goes to 12 and then to 10.
  for (qsizetype wanted : positions) {
    // The start of the character (the whole cluster) at that place.
    const qsizetype position = view_->buffer().previousCharacter(view_->buffer().nextCharacter(wanted));
    // The character has to be scrolled into view and painted before its rectangle is used, as the
    // click goes to a point on screen.
    view_->setCursorPosition(position);
    view_->ensureCursorVisible();
    view_->viewport()->repaint();
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, LeadingEdgeOf(*view_, position));
    // The click has to find the same index from the pixel alone, so drawing and hit testing must
    // agree wherever the line is cut into pieces.
    QCOMPARE(view_->cursorPosition(), position);
  }
}

void TestTextView::charactersOfFixedPitchFollowEvenlyAcrossPieces() {
  const QString line = LineOf(QStringLiteral("0123456789+/"), 1 << 20);
  show(line);
  // Kept as a fraction, since the advance of one character need not be a whole number of pixels.
  const qreal advance = QFontMetricsF(FixedFont()).horizontalAdvance(QLatin1Char('x'));
  // Across the first cut between pieces, and far into the line.
  for (qsizetype position : {qsizetype{250}, qsizetype{5000}, line.size() - 300}) {
    view_->setCursorPosition(position);
    view_->ensureCursorVisible();
    view_->viewport()->repaint();
    const int left = view_->characterRect(position).left();
    // From 250 this covers the characters 251 to 262, on both sides of 256.
    for (int n = 1; n <= 12; ++n) {
      const int x = view_->characterRect(position + n).left();
      // Each distance is measured from the first character, so a small error at every step would
      // add up and show. One pixel is allowed because the rectangles have whole coordinates.
      QVERIFY2(std::abs(x - left - n * advance) <= 1.0,
               qPrintable(
                   QStringLiteral("character %1: x %2, expected %3").arg(position + n).arg(x).arg(left + n * advance)));
    }
  }
}

void TestTextView::caretMovesOverWholeCharacters() {
  // e + combining acute, x, an emoji (a surrogate pair), y
  show(QStringLiteral("e\u0301x\U0001F600y"));
  // In units, the "e" is 0 and its accent 1, "x" is 2, the emoji 3 and 4, and "y" is 5. The first
  // step therefore goes to 2, and the next two go over "x" and the emoji to 5.
  QTest::keyClick(view_.get(), Qt::Key_Right);
  QCOMPARE(view_->cursorPosition(), 2);
  QTest::keyClick(view_.get(), Qt::Key_Right);
  QTest::keyClick(view_.get(), Qt::Key_Right);
  QCOMPARE(view_->cursorPosition(), 5);
  QTest::keyClick(view_.get(), Qt::Key_Backspace);  // the whole emoji
  QCOMPARE(view_->text(), QStringLiteral("e\u0301xy"));
  QTest::keyClick(view_.get(), Qt::Key_Home);
  QTest::keyClick(view_.get(), Qt::Key_Delete);  // the whole cluster
  QCOMPARE(view_->text(), QStringLiteral("xy"));
  view_->setText(QStringLiteral("e\u0301"));
  QTest::keyClick(view_.get(), Qt::Key_End);
  // Backspace and Delete differ on a cluster: Delete above took the "e" with its accent, while
  // Backspace takes off only the last code point. An emoji is one code point, so there both of its
  // units go.
  QTest::keyClick(view_.get(), Qt::Key_Backspace);  // the mark alone
  QCOMPARE(view_->text(), QStringLiteral("e"));
}

// Letters and Return typed without a break form one undo step, so the second Undo takes away "cd",
// the line break and "e" together. The "f" is a step of its own because the caret was moved before
// it.
void TestTextView::typedTextJoinsOneUndoStep() {
  show(QStringLiteral("ab"));
  QTest::keyClick(view_.get(), Qt::Key_End);
  QTest::keyClicks(view_.get(), QStringLiteral("cd"));
  QTest::keyClick(view_.get(), Qt::Key_Return);
  QTest::keyClicks(view_.get(), QStringLiteral("e"));
  QCOMPARE(view_->text(), QStringLiteral("abcd\r\ne"));
  QTest::keyClick(view_.get(), Qt::Key_Left);  // moving the caret ends the step
  QTest::keyClicks(view_.get(), QStringLiteral("f"));
  Press(view_.get(), QKeySequence::Undo);
  QCOMPARE(view_->text(), QStringLiteral("abcd\r\ne"));
  Press(view_.get(), QKeySequence::Undo);
  QCOMPARE(view_->text(), QStringLiteral("ab"));
  // Exactly two steps were made, so nothing is left to undo.
  QVERIFY(!view_->isUndoAvailable());
}

void TestTextView::pasteNormalisesLineBreaksAndCutsAtNull() {
  show(QStringLiteral("[]"));
  view_->setCursorPosition(1);
  QSignalSpy edits(view_.get(), &TextView::textEdited);
  // Holds each kind of break once, then a null with a letter behind it that must not arrive. The
  // length is passed below without the closing null, so the string has 10 units.
  const char16_t pasted[] = u"a\nb\rc\r\nd\0e";
  QGuiApplication::clipboard()->setText(
      QString(reinterpret_cast<const QChar*>(pasted), static_cast<qsizetype>(std::size(pasted) - 1)));
  Press(view_.get(), QKeySequence::Paste);
  QCOMPARE(view_->text(), QStringLiteral("[a\r\nb\r\nc\r\nd]"));
  // The pasted part ends up as 4 letters and 3 breaks of two units, 10 in all, and the caret
  // started at 1.
  QCOMPARE(view_->cursorPosition(), 11);
  QCOMPARE(edits.count(), 1);
  // The paste is one step, however many lines it brings.
  Press(view_.get(), QKeySequence::Undo);
  QCOMPARE(view_->text(), QStringLiteral("[]"));
}

void TestTextView::editPastMaxLengthIsRefused() {
  show(QStringLiteral("1234"));
  view_->setMaxLength(5);
  QSignalSpy edits(view_.get(), &TextView::textEdited);
  QTest::keyClick(view_.get(), Qt::Key_End);
  QTest::keyClicks(view_.get(), QStringLiteral("56"));
  QCOMPARE(view_->text(), QStringLiteral("12345"));
  // Only the "5" was taken. The refused "6" changes nothing and emits nothing.
  QCOMPARE(edits.count(), 1);
  QTest::keyClick(view_.get(), Qt::Key_Return);  // two units: refused as well
  QCOMPARE(view_->text(), QStringLiteral("12345"));
}

void TestTextView::readOnlySelectsAndCopiesButTakesNoEdit() {
  show(QStringLiteral("out\r\nput"));
  view_->setReadOnly(true);
  QSignalSpy edits(view_.get(), &TextView::textEdited);
  // Puts a text on the clipboard so that a paste, if it were let through, would show in the view.
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTest::keyClicks(view_.get(), QStringLiteral("x"));
  QTest::keyClick(view_.get(), Qt::Key_Delete);
  QTest::keyClick(view_.get(), Qt::Key_Return);
  Press(view_.get(), QKeySequence::Paste);
  // Moving and selecting stay possible: from the start of the text, Shift+Down takes the first
  // line with its break.
  QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(view_->selectedText(), QStringLiteral("out\r\n"));
  // With a selection in place, Cut would have something to remove, so the unchanged text below
  // means that it was refused.
  Press(view_.get(), QKeySequence::Cut);
  QCOMPARE(view_->text(), QStringLiteral("out\r\nput"));
  Press(view_.get(), QKeySequence::SelectAll);
  Press(view_.get(), QKeySequence::Copy);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("out\nput"));
  QCOMPARE(edits.count(), 0);
  // Input methods are told that they are not wanted here, so no composition can begin in a
  // read-only view.
  QVERIFY(!view_->inputMethodQuery(Qt::ImEnabled).toBool());
}

void TestTextView::pageDownMovesCaretAndView() {
  QString text;
  for (int i = 0; i < 100; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  show(text);
  QTest::keyClick(view_.get(), Qt::Key_PageDown);
  // How many lines fit on a page depends on the font, so the line is read from the caret and used
  // for the checks that follow.
  const qsizetype line = view_->buffer().lineOf(view_->cursorPosition());
  QVERIFY(line > 3);
  QCOMPARE(view_->verticalScrollBar()->value(), int(line));
  QVERIFY(view_->viewport()->rect().contains(view_->cursorRect()));
  QTest::keyClick(view_.get(), Qt::Key_PageUp, Qt::ShiftModifier);
  QCOMPARE(view_->cursorPosition(), 0);
  // PageUp returns to the start, and the selection runs back from the start of the line that
  // PageDown had reached.
  QCOMPARE(view_->selectedText(), view_->buffer().text().left(view_->buffer().lineStart(line)));
}

void TestTextView::wheelScrolls() {
  QString text;
  for (int i = 0; i < 100; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  // The long line comes after a hundred short ones, so it is out of sight when the horizontal
  // range is checked below.
  show(text + LineOf(QStringLiteral("long "), 100'000));
  const QPoint center = view_->viewport()->rect().center();
  QWheelEvent down(center, view_->viewport()->mapToGlobal(center), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view_->viewport(), &down);
  // One notch scrolls by the number of lines set for the application, and the bar counts lines, so
  // the two numbers are equal.
  QCOMPARE(view_->verticalScrollBar()->value(), QApplication::wheelScrollLines());

  // The range has to allow for a line that has not been on screen yet.
  QVERIFY(view_->horizontalScrollBar()->maximum() > 100'000);
  QWheelEvent right(center, view_->viewport()->mapToGlobal(center), QPoint(), QPoint(-120, 0), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view_->viewport(), &right);
  QVERIFY(view_->horizontalScrollBar()->value() > 0);
}

void TestTextView::inputMethodComposesThenCommits() {
  show(QStringLiteral("ab\r\ncd"));
  view_->setCursorPosition(1);
  QSignalSpy edits(view_.get(), &TextView::textEdited);
  // The input method is shown the caret's line without its break, and the position it gets is
  // counted from the start of that line.
  QCOMPARE(view_->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
  QCOMPARE(view_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);

  const QRect before = view_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // The Cursor attribute places the caret at 2, behind both composed letters; its length of 1
  // makes it visible.
  QInputMethodEvent compose(QStringLiteral("ni"), {{QInputMethodEvent::Cursor, 2, 1, QVariant()}});
  QApplication::sendEvent(view_.get(), &compose);
  // Composed text is only displayed. It enters neither the text nor the edits until it is
  // committed.
  QCOMPARE(view_->text(), QStringLiteral("ab\r\ncd"));
  QCOMPARE(edits.count(), 0);
  // The caret stands after the composed text.
  QVERIFY(view_->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() > before.left());

  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("\u4F60"));
  QApplication::sendEvent(view_.get(), &commit);
  QCOMPARE(view_->text(), QStringLiteral("a\u4F60b\r\ncd"));
  QCOMPARE(view_->cursorPosition(), 2);
  QCOMPARE(edits.count(), 1);

  // A commit may replace text before the caret.
  QInputMethodEvent replace;
  // The replaced range is given relative to the caret. With the caret at 2, a start of -2 and a
  // length of 1 mean the unit at 0, so "a" becomes "A" and the rest stays.
  replace.setCommitString(QStringLiteral("A"), -2, 1);
  QApplication::sendEvent(view_.get(), &replace);
  QCOMPARE(view_->text(), QStringLiteral("A\u4F60b\r\ncd"));
}

void TestTextView::copyLeavesWithLfAndPastesBack_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("two lines") << QStringLiteral("alpha\r\nbeta");
  // Breaks at the very start, doubled and at the very end, where one could be lost or an extra one
  // added.
  QTest::newRow("blank lines and a final break") << QStringLiteral("\r\na\r\n\r\nb\r\n");
  QTest::newRow("one line") << QStringLiteral("no break");
  QString many;
  for (int i = 0; i < 12548; ++i) many += QStringLiteral("line %1\r\n").arg(i);
  QTest::newRow("12,548 lines") << many;
}

void TestTextView::copyLeavesWithLfAndPastesBack() {
  // Other programs get LF line breaks (a terminal shows a CR as a stray
  // character); pasting back gives the box's own CR LF again.
  QFETCH(QString, text);
  show(text);
  Press(view_.get(), QKeySequence::SelectAll);
  Press(view_.get(), QKeySequence::Copy);
  const QString copied = QGuiApplication::clipboard()->text();
  QVERIFY(!copied.contains(u'\r'));
  // Each CR LF becomes exactly one LF, so no break is lost or doubled on the way out.
  QCOMPARE(copied.count(u'\n'), text.count(QStringLiteral("\r\n")));

  // A second, empty view takes the paste, so what it holds can only have come from the clipboard.
  TextView other;
  other.show();
  Press(&other, QKeySequence::Paste);
  QCOMPARE(other.text(), text);

  // The primary selection, where there is one, gets the same form.
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Only some platforms have a primary selection, X11 among them, so this part runs only where the
  // clipboard reports one.
  if (clipboard->supportsSelection()) {
    const QPoint center = view_->viewport()->rect().center();
    // The click drops the old selection. All is then selected anew, and a release of the button
    // follows, as at the end of a selection made with the mouse.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, center);
    Press(view_.get(), QKeySequence::SelectAll);
    QTest::mouseRelease(view_->viewport(), Qt::LeftButton, {}, center);
    QCOMPARE(clipboard->text(QClipboard::Selection), copied);
  }
}

// Both chords are named outright and not taken from the platform's bindings, so each must work
// whatever the platform prefers.
void TestTextView::redoKeys_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::newRow("Ctrl+Y") << QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
  QTest::newRow("Ctrl+Shift+Z") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

void TestTextView::redoKeys() {
  QFETCH(QKeyCombination, key);
  // An empty view, so that one Undo of the typed "ab" gives an empty text again.
  show(QString());
  QTest::keyClicks(view_.get(), QStringLiteral("ab"));
  Press(view_.get(), QKeySequence::Undo);
  QCOMPARE(view_->text(), QString());
  QTest::keyClick(view_.get(), key.key(), key.keyboardModifiers());
  QCOMPARE(view_->text(), QStringLiteral("ab"));
  QVERIFY(!view_->isRedoAvailable());
}

void TestTextView::contextMenuFromKeyboard_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<bool>("read_only");
  QTest::newRow("Menu key") << QKeyCombination(Qt::Key_Menu) << false;
  QTest::newRow("Shift+F10") << QKeyCombination(Qt::ShiftModifier, Qt::Key_F10) << false;
  QTest::newRow("Shift+F10, read-only") << QKeyCombination(Qt::ShiftModifier, Qt::Key_F10) << true;
}

void TestTextView::contextMenuFromKeyboard() {
  QFETCH(QKeyCombination, key);
  QFETCH(bool, read_only);
  show(QStringLiteral("some text"));
  view_->setReadOnly(read_only);
  QTest::keyClick(view_.get(), Qt::Key_End);
  // The menu runs its own event loop; it is read and closed from there.
  QStringList items;
  QRect menu_at;
  // Queued before the key is sent, because the key press doesn't return while the menu is open.
  // The timer fires inside the menu's own loop.
  QTimer::singleShot(0, this, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // If no menu is open, the list stays empty and the comparison below fails; the test doesn't
    // hang.
    if (!menu) return;
    // The place is read while the menu is still open, and compared after it has closed.
    menu_at = menu->geometry();
    for (QAction* action : menu->actions()) {
      // Keeps only the label: what follows the tab is the shortcut, and "&" marks the access key,
      // so "&Copy\tCtrl+C" is read as "Copy".
      if (!action->isSeparator()) items << action->text().section(u'\t', 0, 0).remove(u'&');
    }
    // Ends the menu's loop, which lets the keyClick below return.
    menu->close();
  });
  QTest::keyClick(view_.get(), key.key(), key.keyboardModifiers());
  // A read-only view offers only what leaves the text as it is.
  const QStringList want = read_only ? QStringList{"Copy", "Select All"}
                                     : QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
  QCOMPARE(items, want);
  // At the caret, below its line.
  const QRect caret = view_->cursorRect();
  QCOMPARE(menu_at.topLeft(), view_->viewport()->mapToGlobal(caret.bottomLeft()));
  QCOMPARE(view_->text(), QStringLiteral("some text"));
}

void TestTextView::commandChordsTypeNothing_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::newRow("Alt+Z") << QKeyCombination(Qt::AltModifier, Qt::Key_Z);
  QTest::newRow("Alt+Shift+Z") << QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Z);
  QTest::newRow("Meta+Z") << QKeyCombination(Qt::MetaModifier, Qt::Key_Z);
  // Undo has nothing to do here, and the key must still not fall through and be typed as a letter.
  QTest::newRow("Ctrl+Z with nothing to undo") << QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

void TestTextView::commandChordsTypeNothing() {
  QFETCH(QKeyCombination, key);
  show(QStringLiteral("x"));
  QSignalSpy edits(view_.get(), &TextView::textEdited);
  // The letter as the keyboard would deliver it alongside the chord.
  QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), QStringLiteral("z"));
  // The event is built by hand and sent directly, because it must carry both the modifiers and the
  // text "z".
  QApplication::sendEvent(view_.get(), &press);
  QCOMPARE(view_->text(), QStringLiteral("x"));
  QCOMPARE(edits.count(), 0);
  // The same letter alone is typed.
  QTest::keyClick(view_.get(), Qt::Key_Z);
  // The caret is still at 0, so the letter goes in before the "x". This shows that it was the
  // modifiers that kept it out above.
  QCOMPARE(view_->text(), QStringLiteral("zx"));
}

void TestTextView::droppedTextGoesInLikeAPaste() {
  show(QStringLiteral("[]"));
  QSignalSpy edits(view_.get(), &TextView::textEdited);
  QMimeData data;
  const char16_t dropped[] = u"a\nb\rc\r\nd\0e";
  data.setText(QString(reinterpret_cast<const QChar*>(dropped), static_cast<qsizetype>(std::size(dropped) - 1)));
  // Dropped between the brackets, wherever the caret was.
  view_->setCursorPosition(0);
  // The point lies at the leading edge of "]", place 1, while the caret is at 0: the pointer
  // decides where the text goes.
  QVERIFY(DragAndDrop(*view_, data, LeadingEdgeOf(*view_, 1)));
  QCOMPARE(view_->text(), QStringLiteral("[a\r\nb\r\nc\r\nd]"));
  // Ten units went in at 1, counted as for the paste, and the caret ends up behind them.
  QCOMPARE(view_->cursorPosition(), 11);
  QCOMPARE(edits.count(), 1);
  Press(view_.get(), QKeySequence::Undo);
  QCOMPARE(view_->text(), QStringLiteral("[]"));

  // Past the most the view takes, it is refused as a paste is.
  view_->setMaxLength(4);
  // The drop itself is accepted, but the edit is not made: 2 units and 10 more would go past 4.
  QVERIFY(DragAndDrop(*view_, data, LeadingEdgeOf(*view_, 1)));
  QCOMPARE(view_->text(), QStringLiteral("[]"));

  // A read-only view takes no text at all.
  view_->setReadOnly(true);
  // Raised far enough for the text to fit, so that being read-only is the only reason left to
  // refuse it.
  view_->setMaxLength(100);
  QVERIFY(!DragAndDrop(*view_, data, LeadingEdgeOf(*view_, 1)));
  QCOMPARE(view_->text(), QStringLiteral("[]"));
}

// Only a single local file is taken. With two, or with a web address, the drag must be refused on
// entering.
void TestTextView::droppedFileIsHandedOn_data() {
  QTest::addColumn<QList<QUrl>>("urls");
  QTest::addColumn<QString>("want");  // empty: the drag is refused
  QTest::newRow("one local file") << QList<QUrl>{QUrl::fromLocalFile("/data/in.txt")} << "/data/in.txt";
  QTest::newRow("two local files") << QList<QUrl>{QUrl::fromLocalFile("/a.txt"), QUrl::fromLocalFile("/b.txt")} << "";
  QTest::newRow("a web address") << QList<QUrl>{QUrl("https://example.com/in.txt")} << "";
}

void TestTextView::droppedFileIsHandedOn() {
  QFETCH(QList<QUrl>, urls);
  QFETCH(QString, want);
  show(QStringLiteral("kept"));
  QMimeData data;
  // The data carries text beside the URLs, so a view that looked for text first would insert the
  // name.
  data.setUrls(urls);  // file managers add the names as text, too
  data.setText(urls.first().toString());
  const QPoint at = view_->viewport()->rect().center();
  // Nobody to open it: refused, and never inserted as text.
  QVERIFY(!DragAndDrop(*view_, data, at));

  // The spy is also the receiver that was absent a moment ago: from here on, somebody listens to
  // fileDropped, and the same drag can be accepted.
  QSignalSpy dropped(view_.get(), &TextView::fileDropped);
  // Handing on a file doesn't edit the text, so a read-only view has to do it just the same.
  for (const bool read_only : {false, true}) {
    view_->setReadOnly(read_only);
    QCOMPARE(DragAndDrop(*view_, data, at), !want.isEmpty());
  }
  // One signal for each of the two passes when the file is taken, and none when the drag is
  // refused.
  QCOMPARE(dropped.count(), want.isEmpty() ? 0 : 2);
  if (!want.isEmpty()) QCOMPARE(dropped.last().at(0).toString(), want);
  QCOMPARE(view_->text(), QStringLiteral("kept"));
  // The file left no edit behind, not even one that could be undone.
  QVERIFY(!view_->isUndoAvailable());
}

void TestTextView::ctrlWheelAsksForZoom() {
  QString text;
  for (int i = 0; i < 100; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  show(text);
  QSignalSpy zoom(view_.get(), &TextView::zoomRequested);
  CtrlWheel(*view_, 120);
  CtrlWheel(*view_, 60);  // half a notch: nothing yet
  CtrlWheel(*view_, 60);
  CtrlWheel(*view_, -360);
  // Four turns make three signals. The first 120 gives 1, the two halves of 60 add up to another
  // 1, and -360 gives -3 in a single signal.
  QCOMPARE(zoom.count(), 3);
  QCOMPARE(zoom.at(0).at(0).toInt(), 1);
  QCOMPARE(zoom.at(1).at(0).toInt(), 1);
  QCOMPARE(zoom.at(2).at(0).toInt(), -3);
  QCOMPARE(view_->verticalScrollBar()->value(), 0);  // zooming does not scroll
  QCOMPARE(view_->font(), FixedFont());              // nor scale the view itself
}

void TestTextView::accessibleAsEditableText() {
  show(QStringLiteral("one two\r\nthree"));
  // The selection is "two", with the caret at its end, place 7.
  view_->setSelection(4, 7);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view_.get());
  QVERIFY(accessible);
  QCOMPARE(accessible->role(), QAccessible::EditableText);
  QVERIFY(accessible->state().editable);
  QVERIFY(accessible->state().multiLine);
  QCOMPARE(accessible->text(QAccessible::Value), view_->text());

  QAccessibleTextInterface* text = accessible->textInterface();
  QVERIFY(text);
  // 7 units, the break's 2 and 5 more: offsets given to assistive technology count CR and LF
  // separately, as the view's own positions do.
  QCOMPARE(text->characterCount(), 14);
  QCOMPARE(text->text(0, 14), view_->text());
  QCOMPARE(text->cursorPosition(), 7);
  // Set to -1, which is no valid offset, so a call that leaves them untouched is noticed.
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  QCOMPARE(start, 4);
  QCOMPARE(end, 7);
  // Offset 10 is the "h" of "three". The whole line comes back, and `start` is the line's first
  // unit, 9.
  QCOMPARE(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), QStringLiteral("three"));
  QCOMPARE(start, 9);
  QCOMPARE(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end), QStringLiteral("two"));
  QCOMPARE(start, 4);
  const QRect on_screen = text->characterRect(9);
  // Both calls use screen coordinates, so the centre of a character's rectangle must lead back to
  // that character.
  QCOMPARE(text->offsetAtPoint(on_screen.center()), 9);

  QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
  QVERIFY(editable);
  QSignalSpy edits(view_.get(), &TextView::textEdited);
  // Replaces the units 0 to 2, "one". An edit made through this interface is reported like one
  // from the keyboard, by a single textEdited.
  editable->replaceText(0, 3, QStringLiteral("1"));
  QCOMPARE(view_->text(), QStringLiteral("1 two\r\nthree"));
  QCOMPARE(edits.count(), 1);
}

void TestTextView::accessibleReadOnlyField() {
  show(QStringLiteral("output"));
  view_->setReadOnly(true);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view_.get());
  QVERIFY(accessible);
  QVERIFY(accessible->state().readOnly);
  QVERIFY(!accessible->state().editable);
  // The editable interface is withheld altogether, so assistive technology has no way in to change
  // the text.
  QVERIFY(!accessible->editableTextInterface());
  QCOMPARE(accessible->textInterface()->text(0, 6), QStringLiteral("output"));
}

// Every move of the caret reaches an assistive technology as a caret-moved
// event with the new position: typing, deleting, undoing, moving by key or
// mouse, and a new text.
namespace {
// Kept outside the class because the update handler is a plain function pointer, which cannot
// carry an object along.
std::vector<int> caret_moves;
QObject* watched_view = nullptr;
void RecordCaretMoves(QAccessibleEvent* event) {
  // The handler is installed for the whole application, so events about other objects have to be
  // dropped here.
  if (event->object() != watched_view) return;
  if (event->type() == QAccessible::TextCaretMoved) {
    // The cast holds because the type was checked first: TextCaretMoved events are of the class
    // QAccessibleTextCursorEvent.
    caret_moves.push_back(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
  }
}
}  // namespace

void TestTextView::tellsScreenReadersWhereTheCaretMoves() {
  show(QStringLiteral("one\r\ntwo"));
  view_->setFocus();
  caret_moves.clear();
  watched_view = view_.get();
  // Qt hands on accessibility events only while an assistive technology
  // listens (text_view_test_screen_reader runs this with one).
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) QSKIP("no assistive technology listens here");
  // The assistive technology may connect only after the window has appeared, so it is given up to
  // 5 seconds.
  QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
  if (!QAccessible::isActive()) QSKIP("no assistive technology listens here");
  QAccessible::installUpdateHandler(RecordCaretMoves);
  // A failing check returns from the test at once. The guard still takes the handler out and
  // clears the pointer before cleanup() destroys the view.
  const auto restore = qScopeGuard([] {
    QAccessible::installUpdateHandler(nullptr);
    watched_view = nullptr;
  });
  // -1 means that no event has come, which no real position can be mistaken for.
  auto last = [] { return caret_moves.empty() ? -1 : caret_moves.back(); };

  QTest::keyClick(view_.get(), Qt::Key_End);
  // Each check looks at the latest event only: 3 at the end of "one", 5 after two letters, 4 after
  // Backspace, 5 after the undo, and 7 once the break has added two units.
  QCOMPARE(last(), 3);
  QTest::keyClicks(view_.get(), QStringLiteral("ab"));
  QCOMPARE(last(), 5);
  QTest::keyClick(view_.get(), Qt::Key_Backspace);
  QCOMPARE(last(), 4);
  QTest::keyClick(view_.get(), Qt::Key_Z, Qt::ControlModifier);  // the caret as before the deletion
  QCOMPARE(last(), 5);
  QTest::keyClick(view_.get(), Qt::Key_Return);  // CR LF
  QCOMPARE(last(), 7);
  // A point near the top left corner lies on the first character, so the click has to report 0.
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(last(), 0);
  // The caret is first moved away from 0, so that the new text really moves it. The list is then
  // emptied, and the 0 expected below can come only from setText.
  view_->setCursorPosition(2);
  caret_moves.clear();
  view_->setText(QStringLiteral("new"));
  QCOMPARE(last(), 0);
}

// Creates the QApplication that the widgets need and runs the slots of the class.
QTEST_MAIN(TestTextView)
#include "text_view_test.moc"
