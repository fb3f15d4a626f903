// The text-file commands of the main window, "Load from file..." and "Save to
// file...", and "Fix Broken UTF-8 Encoding", driven through the menus with
// the file dialogs answered as a user would; and files dropped on the
// window, which load by the same rules.

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileSystemModel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "app/file_dialogs.h"
#include "editor/text_view.h"
#include "tests/support/window_harness.h"

using namespace runeweave;
using namespace runeweave::testing;

namespace {

// Whether Qt may show the desktop's own dialog for `dialog` where the
// platform theme has one: not switched off, and of the class QFileDialog
// itself as far as the meta-object system sees (Qt checks the class name).
bool NativeAllowed(const QFileDialog& dialog) {
  // All three conditions must hold. The class name is compared because a subclass that declares
  // Q_OBJECT reports its own name there, which would make this false even with native dialogs left
  // on; qstrcmp gives 0 for equal names.
  return !dialog.testOption(QFileDialog::DontUseNativeDialog) &&
         qstrcmp(dialog.metaObject()->className(), "QFileDialog") == 0 &&
         !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
}

// The length comes from the terminating U+0000, so a literal passed here cannot carry a U+0000
// inside its text.
QString Utf16(const char16_t* text) { return QString::fromUtf16(text); }

// How a file reaches the input box: by the menu command (read at once, or
// off the user-interface thread as a large file is), or dropped.
enum class Way { kMenu, kMenuOffThread, kDropOnWindow, kDropOnInput, kDropOnOutput };

// Drags `data` over the middle of `over` and drops it, as the window system
// delivers a drag: to the nearest widget that takes drops. True when that
// widget took the drop (as a copy).
bool DragAndDrop(QWidget* over, const QMimeData& data) {
  // The walk up the parents ends at the window even if that takes no drops; the window then gets
  // the event and can refuse it.
  QWidget* target = over;
  while (target && !target->acceptDrops() && !target->isWindow()) target = target->parentWidget();
  // Event positions are relative to the receiving widget. mapTo needs `target` to be `over` or one
  // of its ancestors, which the walk guarantees.
  const QPoint at = over->mapTo(target, over->rect().center());
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Cleared before sending, here and for the two events below, so that isAccepted() afterwards
  // reflects what happened during delivery and not the state the event was built with.
  enter.ignore();
  QApplication::sendEvent(target, &enter);
  // A refusal ends the drag here, as with a real one: a widget that refuses the enter gets no move
  // and no drop.
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  move.ignore();
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  QApplication::sendEvent(target, &drop);
  // The drag offers both copy and move, so the action taken is checked too: a move would tell the
  // source of the drag that it may remove its file.
  return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// Puts the file at `path` into the input box the `way` given, as a user
// does. In the open dialog it is chosen past the dialog's own checks when
// `forced` (a file that is not there, or a folder).
void Load(Harness& w, Way way, const QString& path, bool forced = false) {
  // With the limit at 0 bytes even the tiny test files take the route of a large one.
  if (way == Way::kMenuOffThread) w.form().setBackgroundLoadBytes(0);
  if (way == Way::kMenu || way == Way::kMenuOffThread) {
    // Queued before the click, because the command runs its dialog during the click and needs the
    // answer by then.
    w.services.answers.push_back(forced ? ForceFile(path) : ChooseFile(path));
    w.click("Loadfromfile1");
    return;
  }
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QWidget* over = way == Way::kDropOnWindow  ? w.child<QWidget>("Label1")
                  : way == Way::kDropOnInput ? w.memo1()->view()->viewport()
                                             : w.memo2()->view()->viewport();
  // QVERIFY needs a function that returns void, and on failure it leaves only this helper; the
  // calling test goes on to its own comparisons.
  QVERIFY(DragAndDrop(over, data));
  // The file is read once the drop is over.
  QCoreApplication::sendPostedEvents();
}

// Each row of `rows` once for each way of loading, the way in its name.
template <typename AddRow>
void ForEachWay(AddRow add_row) {
  // The names end up in the row titles, so they have to differ for a failure to show which way it
  // came by.
  const std::pair<Way, const char*> ways[] = {{Way::kMenu, "menu"},
                                              {Way::kMenuOffThread, "menu, off the thread"},
                                              {Way::kDropOnWindow, "dropped on the window"},
                                              {Way::kDropOnInput, "dropped on the input box"},
                                              {Way::kDropOnOutput, "dropped on the output box"}};
  for (const auto& [way, name] : ways) add_row(way, name);
}

}  // namespace

// Lets a Way be stored in a test table column and fetched again. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Way)

class TestFileCommands : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  // Qt Test calls the private slots in the order declared. One whose name ends in _data is not a
  // test itself: it fills the table for the slot of the same name without the ending, which then
  // runs once for each row.
  void loadPutsTextIntoInput_data();
  void loadPutsTextIntoInput();
  void aLoadOverTypedTextIsOneUndoStep_data();
  void aLoadOverTypedTextIsOneUndoStep();
  void loadFailureKeepsInput_data();
  void loadFailureKeepsInput();
  void loadCancelledDoesNothing();
  void loadCancelledOffTheThreadKeepsInput();
  void loadTooLargeBySizeIsRefusedBeforeReading();
  void dropRefusesWhatItCannotLoad_data();
  void dropRefusesWhatItCannotLoad();
  void openDialogRemembersAndFilters();
  void openDialogAddsExtensionOnlyWhereNeeded();

  void saveWritesOutputBytes_data();
  void saveWritesOutputBytes();
  void saveFailureWritesNothing_data();
  void saveFailureWritesNothing();
  void saveDialogAddsExtensionAndRemembers();

  void fixRepairsOutputOnly_data();
  void fixRepairsOutputOnly();
};

// Qt Test runs this once before the first test, so the locale is set before any Harness exists.
// LC_ALL overrides the other locale variables, and rows such as the byte E9 read as U+00E9 then
// give the same result on every machine.
void TestFileCommands::initTestCase() {
  // The legacy code page follows the locale; a UTF-8 one means Windows-1252.
  qputenv("LC_ALL", "C.UTF-8");
}

// ---- Load from file ---------------------------------------------------------------

void TestFileCommands::loadPutsTextIntoInput_data() {
  // Rows stream their values in the order of these columns, and each value must have exactly the
  // column's type; the `row` helper below supplies the first one.
  QTest::addColumn<Way>("way");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("before");  // the input box's text beforehand
  QTest::addColumn<QString>("want");
  QTest::addColumn<int>("runs");  // conversions run
  ForEachWay([](Way way, const char* how) {
    // Makes the title, for example "UTF-8, menu", and fills in the way; the caller streams the
    // other four values. Eleven rows in five ways give 55 runs of the test.
    auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", name, how) << way; };
    row("UTF-8") << QByteArray("h\xC3\xA9llo") << "" << Utf16(u"h\u00E9llo") << 1;
    row("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFh\xC3\xA9llo") << "" << Utf16(u"h\u00E9llo") << 1;
    // The length is given because the bytes contain zeros, at which a plain C string would end: 2
    // bytes of mark and five characters of 2 bytes make 12.
    row("UTF-16 LE with its mark") << QByteArray("\xFF\xFEH\0i\0\r\0\n\0\xE9\0", 12) << "" << Utf16(u"Hi\r\n\u00E9")
                                   << 1;
    row("UTF-16 BE with its mark") << QByteArray("\xFE\xFF\0H\0i", 6) << ""
                                   << "Hi" << 1;
    // Without a mark the zero bytes are not taken as halves of UTF-16 units. The text is H,
    // U+0000, i, U+0000, and it ends before the first U+0000, which leaves "H".
    row("UTF-16 without a mark: up to the first U+0000") << QByteArray("H\0i\0", 4) << ""
                                                         << "H" << 1;
    // E9 opens a three-byte sequence in UTF-8, and nothing follows it here, so the bytes are not
    // well-formed UTF-8 and the code page decides.
    row("Windows-1252 caf\\xE9") << QByteArray("caf\xE9") << "" << Utf16(u"caf\u00E9") << 1;
    // The code page would read these as two characters, U+00C3 and U+00A9; well-formed UTF-8 comes
    // first.
    row("bytes C3 A9 are one character") << QByteArray("\xC3\xA9") << "" << Utf16(u"\u00E9") << 1;
    row("LF and CR breaks become CR LF") << QByteArray("a\nb\rc") << ""
                                         << "a\r\nb\r\nc" << 1;
    row("empty file over empty input: nothing runs") << QByteArray() << ""
                                                     << "" << 0;
    // The comparison is made after the line breaks are converted: "same\n" becomes "same\r\n",
    // which the box already holds, so no conversion is started.
    row("equal text: nothing runs") << QByteArray("same\n") << "same\r\n"
                                    << "same\r\n"
                                    << 0;
    // An empty file is still a change when the box held text, so one conversion runs, unlike the
    // two rows above.
    row("empty file empties the input") << QByteArray() << "old"
                                        << "" << 1;
  });
}

void TestFileCommands::loadPutsTextIntoInput() {
  QFETCH(Way, way);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, before);
  QFETCH(QString, want);
  QFETCH(int, runs);
  Harness w;
  w.start();
  w.memo1()->setText(before);
  const QString path = w.file(QStringLiteral("in.txt"));
  Harness::WriteBytes(path, bytes);
  // Made after the starting text is set, so that a conversion caused by setText is not counted in
  // `runs`.
  QSignalSpy ran(&w.form().controller(), &ConversionController::pipelineRan);

  Load(w, way, path);
  const bool menu = way == Way::kMenu || way == Way::kMenuOffThread;
  // A drop must not open a dialog, while the menu opens the one open dialog and nothing else.
  QCOMPARE(w.services.shown, menu ? QStringList{QStringLiteral("OpenDialog1")} : QStringList());
  QCOMPARE(w.memo1()->text(), want);
  QCOMPARE(ran.size(), runs);
  QVERIFY(w.services.messages.isEmpty());
}

void TestFileCommands::aLoadOverTypedTextIsOneUndoStep_data() {
  QTest::addColumn<Way>("way");
  ForEachWay([](Way way, const char* how) { QTest::newRow(how) << way; });
}

void TestFileCommands::aLoadOverTypedTextIsOneUndoStep() {
  QFETCH(Way, way);
  Harness w;
  w.start();
  // Typed key by key, so the undo history already has entries before the load. "SGk=" is Base64
  // for "Hi", and "Zm9v" below is Base64 for "foo", which is how the output box shows which input
  // it was made from.
  QTest::keyClicks(w.memo1()->editor(), QStringLiteral("SGk="));
  const QString path = w.file(QStringLiteral("in.txt"));
  Harness::WriteBytes(path, QByteArray("Zm9v"));
  Load(w, way, path);
  QCOMPARE(w.memo1()->text(), QStringLiteral("Zm9v"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("foo"));
  // One undo must bring back the typed text. If the load were recorded as a removal and an
  // insertion, the first Ctrl+Z would leave an empty box. The output has to follow the undo as
  // well.
  QTest::keyClick(w.memo1()->editor(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.memo1()->text(), QStringLiteral("SGk="));
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));
}

void TestFileCommands::loadFailureKeepsInput_data() {
  QTest::addColumn<Way>("way");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");  // null: no such file
  QTest::addColumn<QString>("message");   // %1: the file's full path
  ForEachWay([](Way way, const char* how) {
    auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", name, how) << way; };
    // A null QByteArray, as opposed to an empty one, tells the test not to create the file.
    row("missing file") << "gone.txt" << QByteArray() << "Cannot open file \"%1\". No such file or directory.";
    // "<folder>" is not file content but a sign for the test to make a folder at that path.
    row("a folder") << "folder.txt" << QByteArray("<folder>") << "Cannot open file \"%1\". Is a directory.";
    // The mark settles the encoding, so the stray E9 is an error here instead of a reason to use
    // the code page. The literal is split after BF because c, a and f are hex digits and would be
    // read as part of that escape. Its 7 bytes stay within the capacity of 8, so size cannot be
    // what refuses it.
    row("UTF-8 mark, then ill-formed bytes")
        << "bad.txt"
        << QByteArray(
               "\xEF\xBB\xBF"
               "caf\xE9")
        << "No mapping for the Unicode character exists in the target multi-byte code page.";
    // Ten characters against the capacity of 8 that the test sets.
    row("too large for the box") << "big.txt" << QByteArray("0123456789") << "Text exceeds memo capacity.";
  });
}

void TestFileCommands::loadFailureKeepsInput() {
  QFETCH(Way, way);
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, message);
  Harness w;
  w.start();
  w.memo1()->setText(QStringLiteral("SGk="));
  w.memo1()->setCapacity(8);
  const QString path = w.file(name);
  if (bytes == "<folder>") {
    QVERIFY(QDir().mkpath(path));
  } else if (!bytes.isNull()) {
    Harness::WriteBytes(path, bytes);
  }
  QSignalSpy ran(&w.form().controller(), &ConversionController::pipelineRan);

  // Only the menu ways use `forced`; a drop has no dialog to get past.
  Load(w, way, path, /*forced=*/true);
  QCOMPARE(w.services.messages.size(), 1);
  QCOMPARE(w.services.messages[0].icon, MessageIcon::kError);
  QCOMPARE(w.services.messages[0].caption, QStringLiteral("Runeweave"));
  // Messages without a place marker are compared as they are, because arg() on such a string logs
  // a warning.
  QCOMPARE(w.services.messages[0].text, message.contains(u'%') ? message.arg(path) : message);
  QCOMPARE(w.memo1()->text(), QStringLiteral("SGk="));
  QCOMPARE(ran.size(), 0);
  QVERIFY(w.form().isVisible());
}

void TestFileCommands::loadCancelledDoesNothing() {
  Harness w;
  w.start();
  w.memo1()->setText(QStringLiteral("keep"));
  w.services.answers.push_back(Cancel());
  w.click("Loadfromfile1");
  QCOMPARE(w.memo1()->text(), QStringLiteral("keep"));
  QVERIFY(w.services.messages.isEmpty());
}

// Cancel while a large file loads: the input stays as it was, and nothing
// runs.
void TestFileCommands::loadCancelledOffTheThreadKeepsInput() {
  Harness w;
  w.start();
  w.form().setBackgroundLoadBytes(0);
  // The watcher is handed the function that cancels the load and calls it at once, so the test
  // depends on no timing of its own. It must be set before the click that starts the load.
  w.form().setLoadWatcher([](const std::function<void()>& cancel) { cancel(); });
  w.memo1()->setText(QStringLiteral("keep"));
  const QString path = w.file(QStringLiteral("in.txt"));
  Harness::WriteBytes(path, QByteArray(1 << 20, 'x'));
  QSignalSpy ran(&w.form().controller(), &ConversionController::pipelineRan);
  w.services.answers.push_back(ChooseFile(path));
  w.click("Loadfromfile1");
  QCOMPARE(w.memo1()->text(), QStringLiteral("keep"));
  QCOMPARE(ran.size(), 0);
  QVERIFY(w.services.messages.isEmpty());
}

// A file whose size alone shows that the box cannot take its text is refused
// before it is read: here its bytes would have failed to load otherwise.
void TestFileCommands::loadTooLargeBySizeIsRefusedBeforeReading() {
  Harness w;
  w.start();
  w.memo1()->setCapacity(4);
  const QString path = w.file(QStringLiteral("big.txt"));
  Harness::WriteBytes(path, QByteArray("\xEF\xBB\xBF"
                                       "caf\xE9 and more bytes than fit"));
  w.services.answers.push_back(ChooseFile(path));
  w.click("Loadfromfile1");
  QCOMPARE(w.services.messages.size(), 1);
  // The message tells which check came first. The file has 31 bytes for a capacity of 4; had they
  // been decoded, the E9 after the UTF-8 mark would have given the "No mapping" message instead.
  QCOMPARE(w.services.messages[0].text, QStringLiteral("Text exceeds memo capacity."));
  QCOMPARE(w.memo1()->text(), QString());
}

void TestFileCommands::dropRefusesWhatItCannotLoad_data() {
  QTest::addColumn<QList<QUrl>>("urls");
  QTest::addColumn<QString>("text");
  // Neither file is created: the drag is to be refused for carrying two URLs, whatever they point
  // to.
  QTest::newRow("two files") << QList<QUrl>{QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b.txt")}
                             << QString();
  QTest::newRow("a web address") << QList<QUrl>{QUrl("https://example.com/a.txt")} << QString();
  QTest::newRow("plain text") << QList<QUrl>{} << QStringLiteral("SGk=");
}

void TestFileCommands::dropRefusesWhatItCannotLoad() {
  // Outside the input box, only a single local file is taken; text dropped
  // there goes nowhere.
  QFETCH(QList<QUrl>, urls);
  QFETCH(QString, text);
  Harness w;
  w.start();
  QMimeData data;
  // Only the format under test is put into the drag, so the plain text row carries no URL list,
  // not even an empty one.
  if (!urls.isEmpty()) data.setUrls(urls);
  if (!text.isEmpty()) data.setText(text);
  QVERIFY(!DragAndDrop(w.child<QWidget>("Label1"), data));
  QVERIFY(!DragAndDrop(w.memo2()->view()->viewport(), data));
  // The plain text row is left out here, since the input box is the one place where dropped text
  // may be taken.
  if (!urls.isEmpty()) QVERIFY(!DragAndDrop(w.memo1()->view()->viewport(), data));
  // A dropped file is read after the drop, from the event queue. Without this, a load started by
  // mistake would not yet show in the checks below.
  QCoreApplication::sendPostedEvents();
  QCOMPARE(w.memo1()->text(), QString());
  QVERIFY(w.services.messages.isEmpty());
}

void TestFileCommands::openDialogRemembersAndFilters() {
  Harness w;
  w.start();
  const QString first = w.file(QStringLiteral("first.txt"));
  const QString readme = w.file(QStringLiteral("README"));
  Harness::WriteBytes(first, "one");
  Harness::WriteBytes(readme, "two");

  QStringList filters;
  QString selected_filter;
  bool native = false;
  // Runs while the dialog is open. It only collects values in the locals outside, which outlive
  // the click; the comparisons come afterwards because QCOMPARE returns no value and this function
  // has to return the dialog's result.
  w.services.answers.push_back([&](QDialog& dialog) {
    auto& files = dynamic_cast<OpenFileDialog&>(dialog);
    native = NativeAllowed(files);
    filters = files.nameFilters();
    selected_filter = files.selectedNameFilter();
    // ChooseFile makes an answer function; calling it on this dialog completes the choice and
    // gives the result to pass on.
    return ChooseFile(first)(dialog);
  });
  w.click("Loadfromfile1");
  // The text before the last parentheses is what the dialog shows.
  QCOMPARE(filters, (QStringList{QStringLiteral("Text File (*.txt) (*.txt)"), QStringLiteral("Any File (*.*) (*)")}));
  // The label keeps its own "(*.txt)"; the last parentheses, which hold the pattern itself, are
  // not part of it.
  QCOMPARE(selected_filter, QStringLiteral("Text File (*.txt)"));
  QVERIFY(native);

  // The next time the dialog starts at the file chosen last; "Any File"
  // lists a file without a dot in its name.
  QStringList offered;
  bool lists_readme = false;
  w.services.answers.push_back([&](QDialog& dialog) {
    auto& files = dynamic_cast<OpenFileDialog&>(dialog);
    // Read before the filter is changed or a file chosen, so it is what the dialog itself
    // proposes.
    offered = files.selectedFiles();
    // "Any File" is the last filter. Its label says *.* but its pattern is *, and that is what
    // lets README through.
    files.selectNameFilter(files.nameFilters().last());
    auto* model = files.findChild<QFileSystemModel*>();
    // An empty name gives the test folder itself.
    const QModelIndex folder = model->index(w.file(QString()));
    // Looks through the rows afresh at each call, as the number of rows grows while the folder is
    // being read.
    auto listed = [&] {
      for (int row = 0; row < model->rowCount(folder); ++row) {
        const QModelIndex item = model->index(row, 0, folder);
        if (model->fileName(item) == QLatin1String("README")) return true;
      }
      return false;
    };
    // Waiting this way keeps the event loop running, which the model needs to deliver its entries,
    // and ends as soon as README is listed; 10000 ms is the upper limit.
    lists_readme = QTest::qWaitFor(listed, 10000);  // the model fills in the background
    return ChooseFile(readme)(dialog);
  });
  w.click("Loadfromfile1");
  QCOMPARE(offered, QStringList{first});
  QVERIFY(lists_readme);
  QCOMPARE(w.memo1()->text(), QStringLiteral("two"));
}

void TestFileCommands::openDialogAddsExtensionOnlyWhereNeeded() {
  Harness w;
  w.start();
  Harness::WriteBytes(w.file(QStringLiteral("notes.txt")), "with extension");
  Harness::WriteBytes(w.file(QStringLiteral("plain")), "as typed");
  Harness::WriteBytes(w.file(QStringLiteral("plain.txt")), "not this one");

  // No file "notes" exists, so the name gets the extension and notes.txt is loaded.
  w.services.answers.push_back(ChooseFile(w.file(QStringLiteral("notes"))));
  w.click("Loadfromfile1");
  QCOMPARE(w.memo1()->text(), QStringLiteral("with extension"));

  // "plain" exists, so it is taken as typed although plain.txt is there too; the differing
  // contents show which one was read.
  w.services.answers.push_back(ChooseFile(w.file(QStringLiteral("plain"))));
  w.click("Loadfromfile1");
  QCOMPARE(w.memo1()->text(), QStringLiteral("as typed"));
  QVERIFY(w.services.messages.isEmpty());
}

// ---- Save to file -----------------------------------------------------------------

void TestFileCommands::saveWritesOutputBytes_data() {
  QTest::addColumn<QString>("output");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("CR LF, nothing added, no mark") << "a\r\nb" << QByteArray("a\r\nb");
  QTest::newRow("empty output, empty file") << "" << QByteArray("");
  QTest::newRow("UTF-8") << Utf16(u"\u00E9\u20AC") << QByteArray("\xC3\xA9\xE2\x82\xAC");
  QTest::newRow("lone surrogate as U+FFFD") << Utf16(u"a\xD800z") << QByteArray("a\xEF\xBF\xBDz");
}

void TestFileCommands::saveWritesOutputBytes() {
  QFETCH(QString, output);
  QFETCH(QByteArray, bytes);
  Harness w;
  w.start();
  w.memo2()->setText(output);
  // Kept as the box returns it, so the later check compares the box with itself and does not
  // depend on how setText stores `output`.
  const QString shown = w.memo2()->text();
  const QString path = w.file(QStringLiteral("out.txt"));
  // At 21 bytes it is longer than the output of all four rows, 5 bytes at most, so a file that was
  // overwritten but not cut would show the old tail.
  Harness::WriteBytes(path, "an older, longer file");  // replaced whole
  QSignalSpy ran(&w.form().controller(), &ConversionController::pipelineRan);

  w.services.answers.push_back(ForceFile(path));  // past the question about replacing
  w.click("Savetofile1");
  QCOMPARE(w.services.shown, QStringList{QStringLiteral("SaveDialog1")});
  QCOMPARE(Harness::ReadBytes(path), bytes);
  QCOMPARE(ran.size(), 0);
  QCOMPARE(w.memo2()->text(), shown);
  QVERIFY(w.services.messages.isEmpty());
}

void TestFileCommands::saveFailureWritesNothing_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing folder") << "no/such/folder/out.txt"
                                  << "Cannot create file \"%1\". No such file or directory.";
  QTest::newRow("a folder of that name") << "taken.txt"
                                         << "Cannot create file \"%1\". Is a directory.";
}

void TestFileCommands::saveFailureWritesNothing() {
  QFETCH(QString, name);
  QFETCH(QString, message);
  Harness w;
  w.start();
  w.memo2()->setText(QStringLiteral("Hi"));
  const QString path = w.file(name);
  // Only this row needs a folder in the way; in the other row the parent folders are left missing.
  if (name == QLatin1String("taken.txt")) QVERIFY(QDir().mkpath(path));

  w.services.answers.push_back(ForceFile(path));
  w.click("Savetofile1");
  QCOMPARE(w.services.messages.size(), 1);
  QCOMPARE(w.services.messages[0].icon, MessageIcon::kError);
  QCOMPARE(w.services.messages[0].text, message.arg(path));
  // Hidden files are listed too, so a temporary file left behind would show. The folder taken.txt
  // does not count, as only files are asked for.
  QCOMPARE(QDir(w.file(QString())).entryList(QDir::Files | QDir::Hidden), QStringList());
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));
}

void TestFileCommands::saveDialogAddsExtensionAndRemembers() {
  Harness w;
  w.start();
  w.memo2()->setText(QStringLiteral("Hi"));
  QStringList filters;
  QString suffix;
  bool asks = false;
  bool native = false;
  w.services.answers.push_back([&](QDialog& dialog) {
    auto& files = dynamic_cast<SaveFileDialog&>(dialog);
    native = NativeAllowed(files);
    filters = files.nameFilters();
    suffix = files.defaultSuffix();
    asks = !files.testOption(QFileDialog::DontConfirmOverwrite);
    // Chosen as "out" without an extension: the default suffix has to turn it into out.txt, and no
    // file "out" may appear beside it.
    return ChooseFile(w.file(QStringLiteral("out")))(dialog);
  });
  w.click("Savetofile1");
  QCOMPARE(filters, QStringList{QStringLiteral("Text File (*.txt) (*.txt)")});
  QCOMPARE(suffix, QStringLiteral("txt"));
  QVERIFY(asks);
  QVERIFY(native);
  QCOMPARE(Harness::ReadBytes(w.file(QStringLiteral("out.txt"))), QByteArray("Hi"));
  QVERIFY(!QFile::exists(w.file(QStringLiteral("out"))));

  QStringList offered;
  // Looks at the proposed name and then cancels, so the second command ends without choosing a
  // file.
  w.services.answers.push_back([&](QDialog& dialog) {
    offered = dynamic_cast<QFileDialog&>(dialog).selectedFiles();
    dialog.reject();
    return dialog.result();
  });
  w.click("Savetofile1");
  // What is remembered is the name that was written, extension included, not the "out" that was
  // typed.
  QCOMPARE(offered, QStringList{w.file(QStringLiteral("out.txt"))});
}

// ---- Fix Broken UTF-8 Encoding ----------------------------------------------------

void TestFileCommands::fixRepairsOutputOnly_data() {
  QTest::addColumn<QString>("output");
  QTest::addColumn<QString>("want");
  // The text is turned back into code-page bytes and those are read as UTF-8: U+00C3 U+00A9 give
  // C3 A9, which is U+00E9.
  QTest::newRow("\\u00C3\\u00A9 is \\u00E9") << Utf16(u"\u00C3\u00A9") << Utf16(u"\u00E9");
  // U+00A0, a no-break space, is byte A0 in the code page, so the second line starts with C3 A0,
  // which is U+00E0. The CR LF comes through unchanged.
  QTest::newRow("lines kept") << Utf16(u"caf\u00C3\u00A9\r\n\u00C3\u00A0 la") << Utf16(u"caf\u00E9\r\n\u00E0 la");
  // Its byte E9 starts a UTF-8 sequence that is never finished, so text that was not broken before
  // is replaced.
  QTest::newRow("a lone \\u00E9 becomes U+FFFD") << Utf16(u"\u00E9") << Utf16(u"\uFFFD");
  QTest::newRow("ASCII unchanged") << "plain text"
                                   << "plain text";
  // U+4E2D has no byte in the code page and becomes "?", which then reads as plain ASCII.
  QTest::newRow("no code-page character: ?") << Utf16(u"\u4E2D") << "?";
}

void TestFileCommands::fixRepairsOutputOnly() {
  QFETCH(QString, output);
  QFETCH(QString, want);
  Harness w;
  w.start();
  // The input is set before the output, because a change of the input can run a conversion that
  // writes the output box. The spy follows both, so it counts only what the command itself starts.
  w.memo1()->setText(QStringLiteral("input"));
  w.memo2()->setText(output);
  QSignalSpy ran(&w.form().controller(), &ConversionController::pipelineRan);
  w.click("FixBrokenUTF8Encoding1");
  QCOMPARE(w.memo2()->text(), want);
  QCOMPARE(w.memo1()->text(), QStringLiteral("input"));
  QCOMPARE(ran.size(), 0);
  QVERIFY(w.services.messages.isEmpty());
  QVERIFY(w.services.shown.isEmpty());
}

// Supplies main(), which creates the application object the widgets need and runs the test slots.
// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestFileCommands)
#include "file_commands_test.moc"
