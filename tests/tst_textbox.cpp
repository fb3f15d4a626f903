// The text-box rules, seen through the real widget: line breaks, the cut at
// U+0000, an equal text that changes nothing, and the capacity.

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "app_errors.h"
#include "text_box_widget.h"

using runeweave::EInvalidOperation;
using runeweave::TextBox;

namespace {

// A literal with every unit it spells, embedded U+0000 included.
template <std::size_t N>
QString Text(const char16_t (&literal)[N]) {
  // N counts the literal's closing zero, so N - 1 drops that one alone: u"ab\0cd" has N = 6 and
  // gives five units. A conversion that stops at the first zero would lose the very part the cut
  // rows need.
  return QString(reinterpret_cast<const QChar*>(literal), static_cast<qsizetype>(N - 1));
}

// Counts the editor's paragraphs. The cast is unchecked, so it holds only as long as editor()
// returns a QPlainTextEdit.
int EditorLines(const TextBox& box) { return static_cast<QPlainTextEdit*>(box.editor())->blockCount(); }

}  // namespace

class TestTextBox : public QObject {
  Q_OBJECT

 private slots:
  void setText_data();
  void setText();
  void typedLineBreakReadsAsCrLf();
  void selectionReadsWithCrLf();
  void capacity_data();
  void capacity();
};

void TestTextBox::setText_data() {
  QTest::addColumn<QString>("current");
  QTest::addColumn<QString>("incoming");
  QTest::addColumn<bool>("changed");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("lines");  // as the editor shows them

  QTest::newRow("LF becomes CR LF") << "" << "a\nb" << true << "a\r\nb" << 2;
  QTest::newRow("lone CR becomes CR LF") << "" << "a\rb" << true << "a\r\nb" << 2;
  QTest::newRow("LF CR is two breaks") << "" << "a\n\rb" << true << "a\r\n\r\nb" << 3;
  QTest::newRow("break at the end kept") << "" << "a\n" << true << "a\r\n" << 2;
  QTest::newRow("equal once normalised: no change") << "a\r\nb" << "a\nb" << false << "a\r\nb" << 2;
  QTest::newRow("empty into empty: no change") << "" << "" << false << "" << 1;
  QTest::newRow("cut before U+0000") << "" << Text(u"ab\0cd") << true << "ab" << 1;
  // The old text and the cut text are both "ab", yet a change is expected: the cut itself counts
  // as one.
  QTest::newRow("cut text equal to the old one still reports")
      << "ab" << Text(u"ab\0x") << true << "ab" << 1;
  QTest::newRow("U+0000 first empties the box") << "old" << Text(u"\0new") << true << "" << 1;
  // Two lines, not three: in the editor U+2029 starts a new block, while U+2028 only breaks the
  // line inside its block.
  QTest::newRow("no-break space, line and paragraph separators kept as they are")
      << "" << Text(u"a\u00A0b\u2028c\u2029d") << true << Text(u"a\u00A0b\u2028c\u2029d") << 2;
}

void TestTextBox::setText() {
  QFETCH(QString, current);
  QFETCH(QString, incoming);
  QFETCH(bool, changed);
  QFETCH(QString, text);
  QFETCH(int, lines);

  TextBox box;
  // The starting text goes in before the spy exists, so its own signal is not counted.
  box.setText(current);
  QSignalSpy spy(&box, &TextBox::changed);
  QCOMPARE(box.setText(incoming), changed);
  QCOMPARE(spy.count(), changed ? 1 : 0);
  QCOMPARE(box.text(), text);
  QCOMPARE(EditorLines(box), lines);
}

void TestTextBox::typedLineBreakReadsAsCrLf() {
  TextBox box;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QSignalSpy spy(&box, &TextBox::changed);
  QTest::keyClicks(box.editor(), QStringLiteral("a"));
  QTest::keyClick(box.editor(), Qt::Key_Return);
  QTest::keyClicks(box.editor(), QStringLiteral("b"));
  // One signal for each key: Return counts once although it reads back as two units.
  QCOMPARE(spy.count(), 3);
  QCOMPARE(box.text(), QStringLiteral("a\r\nb"));
  // Backspace takes only the "b"; the break before it stays and still reads as CR LF.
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

void TestTextBox::capacity_data() {
  QTest::addColumn<QString>("incoming");
  QTest::addColumn<bool>("fits");
  QTest::addColumn<QString>("text");

  QTest::newRow("exactly full") << "12345" << true << "12345";
  QTest::newRow("one unit over") << "123456" << false << "old";
  // Five units as given, but seven once both breaks are CR LF, so the capacity of 5 is measured on
  // the normalised text.
  QTest::newRow("normalising pushes it over") << "1\n2\n3" << false << "old";
  QTest::newRow("what follows U+0000 does not count") << Text(u"12345\0zzzz") << true << "12345";
}

void TestTextBox::capacity() {
  QFETCH(QString, incoming);
  QFETCH(bool, fits);
  QFETCH(QString, text);

  TextBox box;
  box.setText(QStringLiteral("old"));
  // Set after "old" is in the box, whose three units fit.
  box.setCapacity(5);
  QSignalSpy spy(&box, &TextBox::changed);
  try {
    QVERIFY(box.setText(incoming));
    // Reached only when setText did not throw, so a row that should be refused fails here if it is
    // accepted.
    QVERIFY(fits);
  } catch (const EInvalidOperation& error) {
    QVERIFY(!fits);
    QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Text exceeds memo capacity"));
  }
  // A refused text must leave no trace: no signal, and "old" still in the box.
  QCOMPARE(spy.count(), fits ? 1 : 0);
  QCOMPARE(box.text(), text);
}

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
