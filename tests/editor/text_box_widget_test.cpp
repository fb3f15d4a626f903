// The text-box rules, seen through the real widget: line breaks, the cut at
// U+0000, an equal text that changes nothing, and the capacity; and the
// user's edits, each reported once as a change.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_errors.h"
#include "editor/text_box_widget.h"
#include "editor/text_buffer.h"
#include "editor/text_view.h"
#include "engine/simd.h"
#include "qt_text/qt_text.h"

using runeweave::EInvalidOperation;
using runeweave::TextBox;
using runeweave::View;

namespace {

// A literal with every unit it spells, embedded U+0000 included.
template <std::size_t N>
QString Text(const char16_t (&literal)[N]) {
  // N counts the literal's closing null as well, so N - 1 is the number of units spelled:
  // u"ab\0cd" is an array of 6 and gives a string of 5. The length has to be passed, since a scan
  // for the end would stop at the embedded null.
  return QString(reinterpret_cast<const QChar*>(literal), static_cast<qsizetype>(N - 1));
}

// Narrowed to int so that it compares with the "lines" column, which is declared as int.
int EditorLines(const TextBox& box) { return static_cast<int>(box.view()->lineCount()); }

// A line of `units` characters.
QString LongLine(qsizetype units) { return QString(units, QLatin1Char('Q')); }

// The line starts of a text in box form, found the slow way; nullopt for a
// text that is not in box form.
std::optional<std::vector<std::uint32_t>> LineStartsByTheRule(const QString& text) {
  // The first line starts at 0 before anything is read, so an empty text still has one line.
  std::vector<std::uint32_t> starts{0};
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QChar(0)) return std::nullopt;
    // The test for the last unit comes first: it rejects a CR that ends the text and keeps text[i
    // + 1] within the string. The LF check below guards text[i - 1] in the same way.
    if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) return std::nullopt;
    if (c == u'\n' && (i == 0 || text[i - 1] != u'\r')) return std::nullopt;
    // A line starts at the unit after its LF: "a\r\nb" gives {0, 3}.
    if (c == u'\n') starts.push_back(static_cast<std::uint32_t>(i + 1));
  }
  return starts;
}

// Sends the first combination the platform binds to the standard key, so the tests don't spell out
// shortcuts that differ between platforms. It needs a key that has a binding, because the sequence
// is indexed at 0.
void Press(QWidget* widget, QKeySequence::StandardKey key) {
  const QKeyCombination combination = QKeySequence(key)[0];
  QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
}

}  // namespace

// Qt Test finds the private slots by name and runs them as tests. A slot ending in _data fills a
// table first, and the slot without that ending then runs once for each row. Every test builds its
// own TextBox, so the state that outlives one is global: the clipboard and the SIMD level.
class TestTextBox : public QObject {
  Q_OBJECT

 private slots:
  void setText_data();
  void setText();
  void boxFormIndexMatchesTheRule();
  void typedLineBreakReadsAsCrLf();
  void selectionReadsWithCrLf();
  void capacity_data();
  void capacity();
  void capacityLimitsTyping();
  void userEditReportsOneChange_data();
  void userEditReportsOneChange();
  void readOnlyBoxTakesNoEditsAndShowsItsPalette();
};

// Each row is a text already in the box, a text to set over it, and what must follow. `changed`
// stands both for the setter's return value and for whether the signal is emitted. The column
// names must stay equal to the QFETCH names in setText.
void TestTextBox::setText_data() {
  QTest::addColumn<QString>("current");
  QTest::addColumn<QString>("incoming");
  QTest::addColumn<bool>("changed");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("lines");  // as the editor shows them

  QTest::newRow("LF becomes CR LF") << ""
                                    << "a\nb" << true << "a\r\nb" << 2;
  QTest::newRow("lone CR becomes CR LF") << ""
                                         << "a\rb" << true << "a\r\nb" << 2;
  // Only the order CR LF is a single break. Here the LF ends the first line and the CR ends an
  // empty second one, which makes three lines.
  QTest::newRow("LF CR is two breaks") << ""
                                       << "a\n\rb" << true << "a\r\n\r\nb" << 3;
  QTest::newRow("break at the end kept") << ""
                                         << "a\n"
                                         << true << "a\r\n"
                                         << 2;
  // `changed` is false because the comparison is with the normalised text: "a\nb" becomes the
  // "a\r\nb" that the box already shows.
  QTest::newRow("equal once normalised: no change") << "a\r\nb"
                                                    << "a\nb" << false << "a\r\nb" << 2;
  QTest::newRow("empty into empty: no change") << ""
                                               << "" << false << "" << 1;
  QTest::newRow("cut before U+0000") << "" << Text(u"ab\0cd") << true << "ab" << 1;
  // Here a change is reported although the box reads "ab" before and after, so a cut at U+0000
  // counts as a change by itself.
  QTest::newRow("cut text equal to the old one still reports") << "ab" << Text(u"ab\0x") << true << "ab" << 1;
  QTest::newRow("U+0000 first empties the box") << "old" << Text(u"\0new") << true << "" << 1;
  // Only CR LF ends a line; the Unicode separators are characters of it.
  QTest::newRow("no-break space, line and paragraph separators kept as they are")
      << "" << Text(u"a\u00A0b\u2028c\u2029d") << true << Text(u"a\u00A0b\u2028c\u2029d") << 1;
  QTest::newRow("1 MiB line") << "" << LongLine(1 << 20) << true << LongLine(1 << 20) << 1;
  QTest::newRow("1 MiB line set again: no change")
      << LongLine(1 << 20) << LongLine(1 << 20) << false << LongLine(1 << 20) << 1;
  QTest::newRow("1 MiB line, LF at its end") << "" << LongLine(1 << 20) + "\n"
                                             << true << LongLine(1 << 20) + "\r\n"
                                             << 2;
  // The view copies a conversion's result in pieces of 32 Ki units.
  QTest::newRow("CR LF across a piece of 32 Ki units")
      << "" << QString(32767, u'a') + "\r\n" + QString(40000, u'b') << true
      << QString(32767, u'a') + "\r\n" + QString(40000, u'b') << 2;
  // The CR has index 32767, the last place of the first piece of 32768 units, and nothing follows
  // it. In the row above, the LF of the pair has index 32768 and so falls into the next piece.
  QTest::newRow("lone CR at the end of a piece of 32 Ki units")
      << "" << QString(32767, u'a') + "\r" << true << QString(32767, u'a') + "\r\n"
      << 2;
  // The null lies right after the first 1 << 20 units, so a long run has to be taken before the
  // cut is found.
  QTest::newRow("1 MiB line cut at U+0000 near its end")
      << "" << LongLine(1 << 20) + Text(u"\0tail") << true << LongLine(1 << 20) << 1;
}

void TestTextBox::setText() {
  QFETCH(QString, current);
  QFETCH(QString, incoming);
  QFETCH(bool, changed);
  QFETCH(QString, text);
  QFETCH(int, lines);

  // The rules hold for any text and for a conversion's result.
  for (const bool converted : {false, true}) {
    // A new box for each way of setting, or the second pass would find the first one's result and
    // report no change.
    TextBox box;
    // The starting text is set before the spy exists, so its own signal is not counted.
    box.setText(current);
    QSignalSpy spy(&box, &TextBox::changed);
    // Both setters take the same units and return whether the box changed. setConverted is given a
    // std::u16string of its own, as a conversion would hand over.
    QCOMPARE(converted ? box.setConverted(std::u16string(View(incoming))) : box.setText(incoming), changed);
    QCOMPARE(spy.count(), changed ? 1 : 0);
    QCOMPARE(box.text(), text);
    QCOMPARE(EditorLines(box), lines);
  }
}

// Builds random texts and compares IndexBoxText, in both its forms, and IsBoxText with
// LineStartsByTheRule, which looks at one unit at a time.
void TestTextBox::boxFormIndexMatchesTheRule() {
  // Mostly letters, with breaks, lone CRs and LFs, U+0000 and other
  // controls at random places; lengths around the 32-unit blocks of the
  // scan and the pieces of the copy.
  std::mt19937 rng(7);
  // CR is in the list twice, as \r and as \x0D, so it is drawn two times in eight.
  const char16_t kRare[] = {u'\r', u'\n', u'\0', u'\t', u'\x0B', u'\x0C', u'\x0E', u'\x0D'};
  for (int round = 0; round < 3000; ++round) {
    // The first 2900 rounds ask for 0 to 99 units, the last 100 for 32728 to 32807, on both sides
    // of 32768. A text may come out longer, because a CR LF is added on top of the unit counted.
    const qsizetype size =
        round < 2900 ? static_cast<qsizetype>(rng() % 100) : 32768 + static_cast<qsizetype>(rng() % 80) - 40;
    // One unit in `density` on average takes the rare branch. With 1, every unit does; with 40,
    // long runs of letters lie between the breaks.
    const auto density = static_cast<unsigned>(1 + rng() % 40);
    QString text;
    for (qsizetype i = 0; i < size; ++i) {
      const auto pick = static_cast<unsigned>(rng() % density);
      if (pick == 0) {
        text += (rng() % 4 == 0) ? QChar(kRare[rng() % std::size(kRare)]) : QChar(u'a');
        if (rng() % 2) text += QStringLiteral("\r\n");
      } else {
        text += QChar(static_cast<char16_t>(u'a' + pick % 26));
      }
    }
    const auto expected = LineStartsByTheRule(text);
    // Every vector width the processor has, down to none.
    for (int level = static_cast<int>(runeweave::SupportedSimdLevel()); level >= 0; --level) {
      runeweave::SetSimdLevel(static_cast<runeweave::SimdLevel>(level));
      // The QString overload and the overload for a view of its units must agree with each other
      // and with the rule at every level.
      const auto shared = runeweave::IndexBoxText(text);
      const auto copied = runeweave::IndexBoxText(View(text));
      QCOMPARE(shared.has_value(), expected.has_value());
      QCOMPARE(copied.has_value(), expected.has_value());
      QCOMPARE(runeweave::IsBoxText(text), expected.has_value());
      // A text that is not in box form has no index, so the results may be dereferenced only past
      // this point.
      if (!expected) continue;
      QVERIFY(shared->line_starts == *expected);
      QVERIFY(copied->line_starts == *expected);
      QCOMPARE(copied->text, text);
    }
    // The level is global, so it is put back to the highest before the next text and the tests
    // that follow.
    runeweave::SetSimdLevel(runeweave::SupportedSimdLevel());
  }
}

// Return puts in two units but is one edit, so three keys make three signals. Backspace then takes
// only the "b" and leaves the break whole.
void TestTextBox::typedLineBreakReadsAsCrLf() {
  TextBox box;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QSignalSpy spy(&box, &TextBox::changed);
  QTest::keyClicks(box.editor(), QStringLiteral("a"));
  QTest::keyClick(box.editor(), Qt::Key_Return);
  QTest::keyClicks(box.editor(), QStringLiteral("b"));
  QCOMPARE(spy.count(), 3);
  QCOMPARE(box.text(), QStringLiteral("a\r\nb"));
  QTest::keyClick(box.editor(), Qt::Key_Backspace);
  QCOMPARE(spy.count(), 4);
  QCOMPARE(box.text(), QStringLiteral("a\r\n"));
}

void TestTextBox::selectionReadsWithCrLf() {
  TextBox box;
  box.setText(QStringLiteral("one\ntwo"));
  box.selectAll();
  QCOMPARE(box.selectedText(), QStringLiteral("one\r\ntwo"));
}

// The capacity is 5 units, counted in box form. "1\n2\n3" comes in with 5 units but needs 7 once
// each LF is CR LF, and "12345\0zzzz" has 10 but is cut to 5. Where a text doesn't fit, the box
// must still read "old".
void TestTextBox::capacity_data() {
  QTest::addColumn<QString>("incoming");
  QTest::addColumn<bool>("fits");
  QTest::addColumn<QString>("text");

  QTest::newRow("exactly full") << "12345" << true << "12345";
  QTest::newRow("one unit over") << "123456" << false << "old";
  QTest::newRow("normalising pushes it over") << "1\n2\n3" << false << "old";
  QTest::newRow("what follows U+0000 does not count") << Text(u"12345\0zzzz") << true << "12345";
}

void TestTextBox::capacity() {
  QFETCH(QString, incoming);
  QFETCH(bool, fits);
  QFETCH(QString, text);

  for (const bool converted : {false, true}) {
    TextBox box;
    box.setText(QStringLiteral("old"));
    box.setCapacity(5);
    QSignalSpy spy(&box, &TextBox::changed);
    try {
      // A text over the capacity makes either setter throw, so the line after this one is reached
      // only if the text was taken.
      QVERIFY(converted ? box.setConverted(std::u16string(View(incoming))) : box.setText(incoming));
      QVERIFY(fits);
    } catch (const EInvalidOperation& error) {
      QVERIFY(!fits);
      QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Text exceeds memo capacity"));
    }
    // A refusal leaves no trace: no signal, and the old text still in place.
    QCOMPARE(spy.count(), fits ? 1 : 0);
    QCOMPARE(box.text(), text);
  }
}

void TestTextBox::capacityLimitsTyping() {
  TextBox box;
  box.setText(QStringLiteral("1234"));
  box.setCapacity(5);
  // The box holds 4 of its 5 units. After End, the "5" fits and is reported; the "6" is refused
  // without a signal, hence one change for two keys.
  QSignalSpy spy(&box, &TextBox::changed);
  QTest::keyClick(box.editor(), Qt::Key_End);
  QTest::keyClicks(box.editor(), QStringLiteral("56"));
  QCOMPARE(box.text(), QStringLiteral("12345"));
  QCOMPARE(spy.count(), 1);
}

void TestTextBox::userEditReportsOneChange_data() {
  using Action = std::function<void(TextBox&)>;
  // QFETCH looks the column up by its type too, so this alias and the one in
  // userEditReportsOneChange must name the same type.
  QTest::addColumn<Action>("action");
  QTest::addColumn<int>("changes");
  QTest::addColumn<QString>("text");

  // Each starts from "one two" with "two" selected and "ab\ncd" on the clipboard.
  QTest::newRow("typing over the selection")
      << Action([](TextBox& box) { QTest::keyClick(box.editor(), Qt::Key_X); }) << 1 << "one x";
  QTest::newRow("Enter") << Action([](TextBox& box) { QTest::keyClick(box.editor(), Qt::Key_Return); }) << 1
                         << "one \r\n";
  QTest::newRow("Backspace") << Action([](TextBox& box) { QTest::keyClick(box.editor(), Qt::Key_Backspace); }) << 1
                             << "one ";
  QTest::newRow("paste, its LF made CR LF")
      << Action([](TextBox& box) { Press(box.editor(), QKeySequence::Paste); }) << 1 << "one ab\r\ncd";
  QTest::newRow("cut") << Action([](TextBox& box) { Press(box.editor(), QKeySequence::Cut); }) << 1 << "one ";
  // Two signals, since the undo is reported as a change of its own. It brings back the selected
  // "two" that the paste replaced.
  QTest::newRow("paste, then undo") << Action([](TextBox& box) {
    Press(box.editor(), QKeySequence::Paste);
    Press(box.editor(), QKeySequence::Undo);
  }) << 2 << "one two";
  // Composing over a selection removes it first, as typing would.
  QTest::newRow("composing, then committing") << Action([](TextBox& box) {
    // The composition removes "two" and gives the first change; the commit puts in its character
    // and gives the second. The composed "k" never becomes part of the text.
    QInputMethodEvent compose(QStringLiteral("k"), {});
    QApplication::sendEvent(box.editor(), &compose);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u304B"));
    QApplication::sendEvent(box.editor(), &commit);
  }) << 2 << "one \u304B";
}

void TestTextBox::userEditReportsOneChange() {
  using Action = std::function<void(TextBox&)>;
  QFETCH(Action, action);
  QFETCH(int, changes);
  QFETCH(QString, text);
  TextBox box;
  box.setText(QStringLiteral("one two"));
  box.view()->setSelection(4, 7);
  // Set afresh for every row, because the cut row leaves its own text on the clipboard.
  QGuiApplication::clipboard()->setText(QStringLiteral("ab\ncd"));
  QStringList seen;
  // The text is read inside the slot, so the box must already hold the new text when it emits the
  // signal.
  connect(&box, &TextBox::changed, &box, [&] { seen << box.text(); });
  action(box);
  QCOMPARE(seen.size(), changes);
  QCOMPARE(seen.last(), text);
  QCOMPARE(box.text(), text);
}

void TestTextBox::readOnlyBoxTakesNoEditsAndShowsItsPalette() {
  // As the window sets up its output box: on the button face.
  TextBox box;
  box.setReadOnly(true);
  box.setBaseRole(QPalette::Button);
  QPalette palette = box.palette();
  // The face and the highlight are two plainly different colours, so a single pixel tells which of
  // them was painted.
  const QColor face(0xC0, 0xD0, 0xE0);
  const QColor highlight(0x20, 0x40, 0xC0);
  palette.setColor(QPalette::Button, face);
  palette.setColor(QPalette::Highlight, highlight);
  box.setPalette(palette);
  box.setText(QStringLiteral("result"));
  box.resize(200, 100);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));

  QSignalSpy spy(&box, &TextBox::changed);
  QTest::keyClicks(box.editor(), QStringLiteral("xy"));
  QTest::keyClick(box.editor(), Qt::Key_Backspace);
  QCOMPARE(box.text(), QStringLiteral("result"));
  QCOMPARE(spy.count(), 0);
  // Selecting still works in a read-only box: the caret is at the start after setText, so
  // Shift+End takes the whole word.
  QTest::keyClick(box.editor(), Qt::Key_End, Qt::ShiftModifier);
  QCOMPARE(box.selectedText(), QStringLiteral("result"));

  // With the focus, a frame in the highlight colour shows where the keyboard
  // is; without it, none.
  QWidget* viewport = box.view()->viewport();
  box.activateWindow();
  box.setFocus();
  // Focus arrives through the window system, perhaps some time after the request, so the test
  // waits for it before it grabs the picture.
  QTRY_VERIFY(box.view()->hasFocus());
  QImage image = viewport->grab().toImage();
  // One point on the left border at half height, where the frame passes, and one 10 pixels in from
  // the bottom right corner, clear of both the frame and the short text at the top.
  const QPoint edge(0, viewport->height() / 2);
  const QPoint inside(viewport->width() - 10, viewport->height() - 10);
  QCOMPARE(image.pixelColor(edge), highlight);
  QCOMPARE(image.pixelColor(inside), face);
  box.view()->clearFocus();
  QTRY_VERIFY(!box.view()->hasFocus());
  image = viewport->grab().toImage();
  QCOMPARE(image.pixelColor(edge), face);
  QCOMPARE(image.pixelColor(inside), face);
}

// Supplies main with a QApplication and runs the slots. The generated .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTextBox)
#include "text_box_widget_test.moc"
