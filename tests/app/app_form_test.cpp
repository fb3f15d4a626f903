// The main window, driven as a user drives it: typing, picking schemes,
// switching direction, keys in the output box, menu commands; and the real
// program started twice.

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>

#include "app/app_form.h"
#include "app/conversion_controller.h"
#include "app/error_handler.h"
#include "app/ui_services.h"
#include "editor/text_box_widget.h"
#include "editor/text_view.h"
#include "engine/pipeline.h"
#include "net/curl_transport.h"
#include "net/web_host.h"

using namespace runeweave;

// Drives the main window through real widgets and simulated keys and clicks, then checks what the
// boxes, controller and dialogs show. The usual test builds a fixture that owns a recorder, a
// temporary data folder and the window. The recorder hands the window callbacks in place of
// dialogs, beeps and the browser, so a test queues prompt answers before an action and reads the
// logged calls after it. Input flows from the first text box through the controller's conversion
// to the second, and signal spies count conversions and output changes. The last test runs the
// built program as separate processes instead.
Q_DECLARE_METATYPE(Direction)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A menu or item caption as it reads: without the "&" before its access
// letter.
QString Caption(const QAction* action) {
  // Works on a copy, so the action keeps its access letter: "E&xit" reads "Exit" here while the
  // menu itself is unchanged.
  QString text = action->text();
  return text.remove(u'&');
}

// One logged message box. The fields stand in the order in which messageBox receives them, and the
// recorder fills them by position, so reordering them here means changing that callback too.
struct Message {
  MessageIcon icon;
  QString caption;
  QString text;
};

// Stands in for the modal and system services, and remembers every call.
struct Recorder {
  // Builds callbacks that hold a plain pointer to this recorder. The recorder must therefore stay
  // at the same address and outlive whatever was given the result; moving or copying it would
  // leave the callbacks writing to the old object.
  UiServices services() {
    UiServices ui;
    ui.beep = [this] { ++beeps; };
    ui.inputQuery = [this](const QString& caption, const QString& prompt) {
      // The prompt is logged first, then the hook runs, then the answer is taken. A hook can
      // therefore look at the window exactly as it stands while the user would be reading the
      // prompt.
      prompts.append({caption, prompt});
      if (on_prompt) on_prompt();
      // With no answer queued the result stays nullopt, so an unexpected prompt acts as a
      // cancelled one and doesn't block the test. Queued answers are used up in order, one per
      // prompt.
      std::optional<QString> answer;
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
      return answer;
    };
    ui.messageBox = [this](MessageIcon icon, const QString& caption, const QString& text) {
      messages.append({icon, caption, text});
    };
    ui.openUrl = [this](const QUrl& url) {
      urls.append(url);
      // Returning false plays the part of a system that could not open the address; the help test
      // relies on this to show that no message follows.
      return false;  // no browser here; the window must not care
    };
    return ui;
  }

  int beeps = 0;
  QList<std::pair<QString, QString>> prompts;
  std::deque<std::optional<QString>> answers;  // nullopt: Cancel
  // Optional hook, called inside inputQuery before the answer is returned. An empty function is
  // skipped.
  std::function<void()> on_prompt;
  QList<Message> messages;
  QList<QUrl> urls;
};

// The fixture for most tests. Members are built in the order they are declared and destroyed in
// reverse, so the recorder and the folder exist before the form uses them and are still there
// while it closes. Keep the form last.
struct Window {
  // The settings live in a folder of the test's own.
  Window()
      : form(std::make_shared<CurlTransport>(), recorder.services(), QStringLiteral(RUNEWEAVE_EXECUTABLE),
             DataFolderPlaces{data.path(), data.path()}) {
    form.show();
  }
  // Finds a widget or action by object name and type, so renaming an object in the form breaks the
  // tests that look it up. A miss ends the whole test program through qFatal: QVERIFY returns
  // without a value, which a function returning a pointer can't do.
  template <typename T>
  T* child(const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no child %s", name);
    return found;
  }
  TextBox* memo1() { return child<TextBox>("Memo1"); }
  TextBox* memo2() { return child<TextBox>("Memo2"); }
  QComboBox* schemes() { return child<QComboBox>("ComboBox1"); }
  QRadioButton* decode() { return child<QRadioButton>("RadioButton1"); }
  QRadioButton* encode() { return child<QRadioButton>("RadioButton2"); }
  QAction* action(const char* name) { return child<QAction>(name); }
  ConversionController& controller() { return form.controller(); }

  // Picks a scheme the way a user does: from the dropped-down list.
  void pick(const QString& scheme) {
    QComboBox* combo = schemes();
    const int index = combo->findText(scheme);
    // A failed check here leaves only this helper, not the test that called it. The test is still
    // marked as failed, but its remaining lines run.
    QVERIFY2(index >= 0, qPrintable(scheme));
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, 0));
    // Return in the open list counts as a user's choice even when the row is already the current
    // one. Setting the index on the combo box would not, and keyPrompt needs it, because it picks
    // the same scheme twice.
    QTest::keyClick(view, Qt::Key_Return);
  }
  void choose(Direction direction) {
    // Clicks the middle of the radio button, so the window reacts to a real click and not to a
    // property being set.
    QTest::mouseClick(direction == Direction::kDecode ? decode() : encode(), Qt::LeftButton);
  }
  // The keys go to the inner editor, the widget that takes the keyboard, one character at a time.
  // Each character is a change of its own and starts a conversion, so a test that wants a single
  // run uses setText.
  void type(const QString& text) { QTest::keyClicks(memo1()->editor(), text); }

  // Declared before the form because the form is given callbacks that point into it.
  Recorder recorder;
  QTemporaryDir data;
  TAppForm form;
};

}  // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data isn't a
// test but fills the rows for the slot of the same name, which then runs once per row. The class
// has no fields, so no state passes through it from one test to the next.
class TestAppForm : public QObject {
  Q_OBJECT

 private slots:
  void startsEmptyWithFirstSchemeAndDecode();
  void captionAndVersionComeFromVersionBlock();
  void missingVersionBlockIsReportedAndWindowStillComesUp();
  void laysOutControlsAtDesignSizes();
  void menusHoldEveryItem_data();
  void menusHoldEveryItem();
  void minimumSizeKeepsBoxesAndControlsUsable();
  void windowShowsTheProgramIcon();
  void screenReadersHearWhatEachControlIs();

  void typingConvertsEachKeystroke();
  void outputKeepsTextBoxRules_data();
  void outputKeepsTextBoxRules();
  void equalResultChangesNothing();
  void failedConversionBeepsAndKeepsOutput_data();
  void failedConversionBeepsAndKeepsOutput();
  void schemePickEmptiesOutputBeforeAnythingElse();

  void directionSwapsBoxes_data();
  void directionSwapsBoxes();
  void failedSwapShowsOldInput();
  void theSwapIsOneUndoStepOfTheInput();
  void activeDirectionClickedAgainRunsNothing_data();
  void activeDirectionClickedAgainRunsNothing();

  void keyPrompt_data();
  void keyPrompt();
  void keyReachesCipher();
  void theKeyPromptShowsItsCaptionWhole();

  void ctrlASelectsAllOutput_data();
  void ctrlASelectsAllOutput();
  void plainKeyTypesNothingInOutput();

  void splitterCollapsesAtThirtyOrLess();
  void onlineHelpOpensHelpAddress();
  void exitClosesWindow();
  void generalErrorHandler_data();
  void generalErrorHandler();

  void twoInstancesRunSideBySide();
};

// Checks the state before any input, then that the window is ready to type in. The empty recorder
// matters as much as the values: start-up must not beep, prompt or report anything.
void TestAppForm::startsEmptyWithFirstSchemeAndDecode() {
  Window w;
  QCOMPARE(w.schemes()->currentText(), QStringLiteral("Base64"));
  QCOMPARE(w.controller().scheme(), QStringLiteral("Base64"));
  QVERIFY(w.decode()->isChecked());
  QVERIFY(!w.encode()->isChecked());
  QVERIFY(w.controller().IsDecoding());
  QCOMPARE(w.memo1()->text(), QString());
  QCOMPARE(w.memo2()->text(), QString());
  QCOMPARE(w.controller().encryptionKey(), 0);
  QVERIFY(w.controller().removeNullCharacters());
  QCOMPARE(w.recorder.beeps, 0);
  QVERIFY(w.recorder.prompts.isEmpty());
  QVERIFY(w.recorder.messages.isEmpty());

  // Typing right after the start goes into the input box.
  w.form.activateWindow();
  // Focus is only dependable once the window is active, and the window system may take a while to
  // grant that.
  QVERIFY(QTest::qWaitForWindowActive(&w.form));
  QCOMPARE(QApplication::focusWidget(), w.memo1()->editor());
  // The keys go to whichever widget has the focus, not to the input box by name, so the "Hi" below
  // shows that typing really lands there.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SGk="));
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));
}

// The fixture passes the path of the built program, and the names and version are read from that
// file. The title joins them as company, " - ", product.
void TestAppForm::captionAndVersionComeFromVersionBlock() {
  Window w;
  QCOMPARE(w.form.windowTitle(), QStringLiteral("KESTRIL - Runeweave"));
  QCOMPARE(w.form.identity().AppCompanyName, QStringLiteral("KESTRIL"));
  QCOMPARE(w.form.identity().AppProductName, QStringLiteral("Runeweave"));
  QCOMPARE(w.form.identity().AppVersion, QStringLiteral("2.3"));
}

// Builds the form by hand because the fixture always points at the real program. The recorder and
// folder are again declared before the form, so they outlive it.
void TestAppForm::missingVersionBlockIsReportedAndWindowStillComesUp() {
  Recorder recorder;
  QTemporaryDir data;
  // This test program carries no version block.
  TAppForm form(std::make_shared<CurlTransport>(), recorder.services(), QCoreApplication::applicationFilePath(),
                DataFolderPlaces{data.path(), data.path()});
  QCOMPARE(recorder.messages.size(), 1);
  QCOMPARE(recorder.messages.first().icon, MessageIcon::kError);
  QCOMPARE(recorder.messages.first().caption, QStringLiteral("Runeweave"));
  // Code 61 is ENODATA on Linux, and the second line is the system's text for it. The message
  // already ends in a full stop, so none is added.
  QCOMPARE(recorder.messages.first().text, QStringLiteral("System Error.  Code: 61.\r\nNo data available."));
  QCOMPARE(form.identity().AppVersion, QStringLiteral("65535.65535"));
  // Both names are empty, which leaves only the separator between them. The message box above
  // still has its caption, so that doesn't depend on the names read from the file.
  QCOMPARE(form.windowTitle(), QStringLiteral(" - "));
  // The rest of the start-up still ran.
  QCOMPARE(form.controller().scheme(), QStringLiteral("Base64"));
}

void TestAppForm::laysOutControlsAtDesignSizes() {
  Window w;
  // Sizes are final only after the window has been shown and laid out, so measuring earlier could
  // read provisional values.
  QVERIFY(QTest::qWaitForWindowExposed(&w.form));
  // Client area 478 x 385 below the menu bar; the status bar in it.
  QCOMPARE(w.form.centralWidget()->width(), 478);
  // The two heights share the 385 pixels: with the status bar at 19, the central widget gets 366.
  QCOMPARE(w.form.centralWidget()->height() + w.form.statusBar()->height(), 385);
  QCOMPARE(w.child<QWidget>("Panel1")->height(), 25);
  QCOMPARE(w.decode()->width(), 81);
  QCOMPARE(w.encode()->width(), 81);
  QCOMPARE(w.memo1()->height(), 140);
  QCOMPARE(w.child<QSplitter>("Splitter1")->handleWidth(), 5);
  QCOMPARE(w.child<QStatusBar>("StatusBar1")->height(), 19);
  QCOMPARE(w.child<QLabel>("Label1")->text(), QStringLiteral("Input Text:"));
  QCOMPARE(w.child<QLabel>("Label2")->text(), QStringLiteral("Output Text:"));
  QCOMPARE(w.decode()->text(), QStringLiteral("DECODE"));
  QCOMPARE(w.encode()->text(), QStringLiteral("ENCODE"));

  QStringList names;
  for (const runeweave::Scheme& scheme : runeweave::Schemes()) {
    // The scheme name is UTF-16 text with a length, read here as QChar units without conversion.
    // The length is passed along, so the text needs no terminating zero.
    names << QString(reinterpret_cast<const QChar*>(scheme.name.data()), static_cast<qsizetype>(scheme.name.size()));
  }
  QStringList shown;
  for (int i = 0; i < w.schemes()->count(); ++i) shown << w.schemes()->itemText(i);
  // Compares whole lists, so a missing, extra or reordered scheme fails, not just a misspelt one.
  QCOMPARE(shown, names);
  QCOMPARE(w.schemes()->maxVisibleItems(), 20);
  QVERIFY(!w.schemes()->isEditable());

  // The design fonts are asked for by name, whatever face stands in for them.
  QCOMPARE(w.decode()->font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(w.decode()->font().pointSize(), 8);
  QCOMPARE(w.memo1()->font().family(), QStringLiteral("Consolas"));
  QCOMPARE(w.memo1()->font().pointSize(), 12);
  QCOMPARE(w.memo2()->font(), w.memo1()->font());
  QVERIFY(w.memo2()->isReadOnly());
  QVERIFY(!w.memo1()->isReadOnly());
}

// Asks for less room than the window allows and checks that it stops at its minimum size, then
// that this minimum leaves everything usable.
void TestAppForm::minimumSizeKeepsBoxesAndControlsUsable() {
  Window w;
  QVERIFY(QTest::qWaitForWindowExposed(&w.form));
  w.form.resize(220, 160);  // where the input box was a sliver
  QTRY_COMPARE(w.form.size(), w.form.minimumSize());
  QVERIFY(w.form.minimumWidth() > 220 && w.form.minimumHeight() > 160);

  // Every control lies whole within the client area, the scheme list shows
  // its longest name, and each box shows at least three lines.
  QWidget* client = w.form.centralWidget();
  for (const char* name :
       {"Panel1", "RadioButton1", "RadioButton2", "ComboBox1", "Label1", "Memo1", "Label2", "Memo2"}) {
    auto* control = w.child<QWidget>(name);
    // Each control's corner is mapped to the central widget first, because a nested control's own
    // position is relative to its parent and could not be compared with the client area.
    const QRect in_client(control->mapTo(client, QPoint(0, 0)), control->size());
    QVERIFY2(client->rect().contains(in_client), name);
  }
  QCOMPARE(w.decode()->width(), 81);
  QCOMPARE(w.encode()->width(), 81);
  QVERIFY(w.schemes()->width() >= w.schemes()->sizeHint().width());
  for (TextBox* box : {w.memo1(), w.memo2()}) {
    // Whole lines only, as the division drops the rest: with a line spacing of 19, a 60-pixel
    // viewport counts as 3 lines and a 56-pixel one as 2.
    const int lines = box->view()->viewport()->height() / QFontMetrics(box->font()).lineSpacing();
    QVERIFY2(lines >= 3, qPrintable(box->objectName() + QStringLiteral(": %1 lines").arg(lines)));
  }
  // The status bar must end exactly at the window's lower edge; a layout too tall for the window
  // would push it past that.
  QCOMPARE(w.form.statusBar()->geometry().bottom(), w.form.rect().bottom());
}

// What an assistive technology reads of the controls without a caption of
// their own: the scheme list's name and both boxes' names and descriptions,
// on the views that take the keyboard.
void TestAppForm::screenReadersHearWhatEachControlIs() {
  Window w;
  auto read = [](QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // The placeholder keeps the test from following a null pointer and makes a missing interface
    // readable in the failure text.
    return accessible ? accessible->text(text) : QStringLiteral("<none>");
  };
  QCOMPARE(w.schemes()->accessibleName(), QStringLiteral("Scheme"));
  QAccessibleInterface* schemes = QAccessible::queryAccessibleInterface(w.schemes());
  QStringList labels;
  // A control can be named directly or through a label related to it. Both are gathered here, and
  // the check below accepts either.
  for (const auto& [label, relation] : schemes->relations(QAccessible::Label))
    labels.append(label->text(QAccessible::Name));
  QVERIFY2(schemes->text(QAccessible::Name) == QLatin1String("Scheme") || labels.contains(QStringLiteral("Scheme")),
           qPrintable(labels.join(u',')));
  QCOMPARE(read(w.memo1()->editor(), QAccessible::Name), QStringLiteral("Input Text"));
  QCOMPARE(read(w.memo2()->editor(), QAccessible::Name), QStringLiteral("Output Text"));
  const QString input = read(w.memo1()->editor(), QAccessible::Description);
  const QString output = read(w.memo2()->editor(), QAccessible::Description);
  QVERIFY2(input.size() > 10, qPrintable(input));
  // The wording of the descriptions is left open. What is fixed is that each says more than a word
  // or two and that the two boxes don't share one text.
  QVERIFY2(output.size() > 10 && output != input, qPrintable(output));
}

void TestAppForm::windowShowsTheProgramIcon() {
  Window w;
  const QImage want = QIcon(QStringLiteral(":/icons/runeweave.svg")).pixmap(32, 32).toImage();
  // Without this check two empty images would compare equal, and the test would pass with no icon
  // at all.
  QVERIFY(!want.isNull());
  QCOMPARE(w.form.windowIcon().pixmap(32, 32).toImage(), want);
}

// Each row lists a menu's items from top to bottom and, apart from that, the ones that carry a
// picture. The second list is checked both ways, so an item gaining a picture fails just as one
// losing it does.
void TestAppForm::menusHoldEveryItem_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QStringList>("items");  // "-" is a separator
  QTest::addColumn<QStringList>("pictured");

  QTest::newRow("Input") << "Input"
                         << QStringList{"Load from file...", "Detect Encoding...", "Reload with Encoding", "-", "Exit"}
                         << QStringList{"Load from file...", "Exit"};
  QTest::newRow("Output") << "Output"
                          << QStringList{"Save to file...", "Save As with Encoding...", "-",
                                         "Fix Broken UTF-8 Encoding", "Fix Broken Encoding..."}
                          << QStringList{"Save to file..."};
  QTest::newRow("Settings") << "Settings"
                            << QStringList{"Change Font...", "-", "Remove Null Characters", "-", "Reset to Defaults..."}
                            << QStringList{};
  QTest::newRow("Help") << "Help"
                        << QStringList{"Online Help", "-", "Update Notifications", "-", "Send Feedback...", "About..."}
                        << QStringList{"Online Help", "Send Feedback...", "About..."};
}

void TestAppForm::menusHoldEveryItem() {
  QFETCH(QString, menu);
  QFETCH(QStringList, items);
  QFETCH(QStringList, pictured);
  Window w;
  QMenu* found = nullptr;
  for (QAction* top : w.form.menuBar()->actions()) {
    // The menu is found by its caption without the access letter, so moving the "&" within a title
    // doesn't break the test.
    if (Caption(top) == menu) found = top->menu();
  }
  QVERIFY(found);
  QStringList texts;
  for (QAction* item : found->actions()) {
    texts << (item->isSeparator() ? QStringLiteral("-") : Caption(item));
    const bool has_picture = !item->icon().pixmap(16, 16).isNull();
    // Checked for each entry, separators too: a picture must be there exactly when the row names
    // the item.
    QCOMPARE(has_picture, pictured.contains(Caption(item)));
  }
  QCOMPARE(texts, items);

  if (menu == QLatin1String("Help")) {
    QCOMPARE(w.action("Help2")->shortcut(), QKeySequence(Qt::Key_F1));
    // The help action takes the platform's whole set of help keys, and the line above requires F1
    // to be the first of them.
    QCOMPARE(w.action("Help2")->shortcuts(), QKeySequence::keyBindings(QKeySequence::HelpContents));
    QVERIFY(w.action("UpdateNotifications1")->isChecked());
    // The item shows a tick but can't be switched off by the user.
    QVERIFY(!w.action("UpdateNotifications1")->isEnabled());
  }
  if (menu == QLatin1String("Settings")) {
    QVERIFY(w.action("RemoveNullCharacters1")->isCheckable());
    QVERIFY(w.action("RemoveNullCharacters1")->isChecked());
  }
}

// Follows the output after each key: "H" is the byte 48 hex and gives "SA==", and "Hi" gives
// "SGk=".
void TestAppForm::typingConvertsEachKeystroke() {
  Window w;
  w.choose(Direction::kEncode);
  // Created after the switch to encoding, which runs a conversion itself, so the count covers the
  // two keystrokes only.
  QSignalSpy runs(&w.controller(), &ConversionController::pipelineRan);
  w.type(QStringLiteral("H"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("SA=="));
  w.type(QStringLiteral("i"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("SGk="));
  QCOMPARE(runs.count(), 2);
  QCOMPARE(runs.last().at(0).toBool(), true);
}

// The inputs differ in their middle byte: "YQpi" is 61 0A 62, "YQ1i" is 61 0D 62 and "YQBi" is 61
// 00 62, all in hex. Either lone line break becomes CR LF, and the zero byte ends the text, so the
// "b" after it is lost.
void TestAppForm::outputKeepsTextBoxRules_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("output");
  // Base64 decoding, so that any character can come out.
  QTest::newRow("lone LF in the result shows as CR LF") << "YQpi"
                                                        << "a\r\nb";
  QTest::newRow("lone CR in the result shows as CR LF") << "YQ1i"
                                                        << "a\r\nb";
  QTest::newRow("result cut at U+0000") << "YQBi"
                                        << "a";
}

void TestAppForm::outputKeepsTextBoxRules() {
  QFETCH(QString, input);
  QFETCH(QString, output);
  Window w;
  w.type(input);
  QCOMPARE(w.memo2()->text(), output);
  // Covers each step of the typing, not just the finished text: "Y", "YQ" and "YQp" are converted
  // on the way and must not count as failures.
  QCOMPARE(w.recorder.beeps, 0);
}

void TestAppForm::equalResultChangesNothing() {
  Window w;
  w.type(QStringLiteral("SGk="));
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));
  // The two spies separate converting from displaying. The extra character must cause a run, yet
  // the output box must not report a change when the result is the text it already shows.
  QSignalSpy output_changes(w.memo2(), &TextBox::changed);
  QSignalSpy runs(&w.controller(), &ConversionController::pipelineRan);
  w.type(QStringLiteral("!"));  // outside the alphabet: skipped, same result
  QCOMPARE(runs.count(), 1);
  QCOMPARE(output_changes.count(), 0);
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));
}

void TestAppForm::failedConversionBeepsAndKeepsOutput_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QString>("good");
  QTest::addColumn<QString>("bad");
  QTest::addColumn<QString>("output");
  // "/w==" decodes to the single byte FF, which can't occur in UTF-8.
  QTest::newRow("bytes that are not UTF-8") << "Base64"
                                            << "SGk="
                                            << "/w=="
                                            << "Hi";
  QTest::newRow("ASCII codes with a trailing space") << "ASCII Code"
                                                     << "72 105"
                                                     << "72 -105"
                                                     << "Hi";
}

// First gets a good result into the output box, then feeds input that must fail. The failure shows
// up as one beep and a false argument in the signal, with no message box and the earlier output
// untouched.
void TestAppForm::failedConversionBeepsAndKeepsOutput() {
  QFETCH(QString, scheme);
  QFETCH(QString, good);
  QFETCH(QString, bad);
  QFETCH(QString, output);
  Window w;
  w.pick(scheme);
  w.memo1()->setText(good);
  QCOMPARE(w.memo2()->text(), output);
  QSignalSpy runs(&w.controller(), &ConversionController::pipelineRan);
  // Replaces the whole input in one change, so exactly one run and one beep are expected. Typed
  // keys would convert each partial text as well.
  w.memo1()->setText(bad);
  QCOMPARE(runs.count(), 1);
  QCOMPARE(runs.last().at(0).toBool(), false);
  QCOMPARE(w.recorder.beeps, 1);
  QCOMPARE(w.memo2()->text(), output);
  QVERIFY(w.recorder.messages.isEmpty());
}

void TestAppForm::schemePickEmptiesOutputBeforeAnythingElse() {
  Window w;
  w.type(QStringLiteral("SG  k="));  // Base64 skips the spaces; Binary will not
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));

  QString output_at_prompt = QStringLiteral("(no prompt)");
  // Runs while the key prompt is open. Reading the output there shows that it is emptied before
  // the user is asked, not only once the new conversion has finished.
  w.recorder.on_prompt = [&] { output_at_prompt = w.memo2()->text(); };
  w.recorder.answers.push_back(QStringLiteral("7"));
  w.pick(QStringLiteral("Simple Encryption"));
  QCOMPARE(output_at_prompt, QString());
  QCOMPARE(w.controller().scheme(), QStringLiteral("Simple Encryption"));

  // A pick whose conversion fails leaves the emptied output empty.
  w.pick(QStringLiteral("Binary"));
  // The count covers the whole test, so it also shows that the earlier pick of Simple Encryption
  // converted without a beep.
  QCOMPARE(w.recorder.beeps, 1);
  // Unlike a failure while typing, nothing earlier is kept here, since the pick had already
  // cleared the box.
  QCOMPARE(w.memo2()->text(), QString());
}

// Each typed text is exactly what encoding "Hi" gives under that scheme. That is what lets the
// test expect the boxes to trade places; an unusual spelling such as unpadded Base64 would come
// back changed.
void TestAppForm::directionSwapsBoxes_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("converted");
  QTest::newRow("Base64") << "Base64"
                          << "SGk="
                          << "Hi";
  QTest::newRow("ASCII Code") << "ASCII Code"
                              << "72 105"
                              << "Hi";
  QTest::newRow("Unicode Escaping") << "Unicode Escaping"
                                    << "\\u0048\\u0069"
                                    << "Hi";
}

// Switches direction and back. On each switch the old output becomes the input and is converted
// anew, which for these rows brings back the other text.
void TestAppForm::directionSwapsBoxes() {
  QFETCH(QString, scheme);
  QFETCH(QString, typed);
  QFETCH(QString, converted);
  Window w;
  w.pick(scheme);
  w.type(typed);
  QCOMPARE(w.memo2()->text(), converted);

  QSignalSpy runs(&w.controller(), &ConversionController::pipelineRan);
  w.choose(Direction::kEncode);
  QVERIFY(!w.controller().IsDecoding());
  QCOMPARE(w.memo1()->text(), converted);
  QCOMPARE(w.memo2()->text(), typed);
  QCOMPARE(runs.count(), 1);  // the swap itself runs nothing

  w.choose(Direction::kDecode);
  QVERIFY(w.controller().IsDecoding());
  QCOMPARE(w.memo1()->text(), typed);
  QCOMPARE(w.memo2()->text(), converted);
  // One more run for the second switch. Had filling the input box started a conversion of its own,
  // each switch would have counted twice.
  QCOMPARE(runs.count(), 2);
  QCOMPARE(w.recorder.beeps, 0);
}

void TestAppForm::failedSwapShowsOldInput() {
  Window w;
  w.type(QStringLiteral("SGk"));  // unpadded, read all the same
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));
  // Re-encoding gives "SGk=", one unit more than the output box now holds.
  w.memo2()->setCapacity(3);
  w.choose(Direction::kEncode);
  QCOMPARE(w.recorder.beeps, 1);
  QCOMPARE(w.memo1()->text(), QStringLiteral("Hi"));
  // The old input is already in the output box when the conversion fails, and the failure leaves
  // it there.
  QCOMPARE(w.memo2()->text(), QStringLiteral("SGk"));
  QVERIFY(w.recorder.messages.isEmpty());
}

// A new user types a sentence in DECODE and clicks ENCODE: the swap puts
// the failed decoding's output in the input. Ctrl+Z right after gives the
// sentence back, converted in the new direction; Ctrl+Y swaps it out again.
void TestAppForm::theSwapIsOneUndoStepOfTheInput() {
  Window w;
  w.type(QStringLiteral("Hi there"));
  // Puts the cursor somewhere other than the end, so the later check can tell a restored position
  // from a cursor that merely landed at the end of the text.
  w.memo1()->view()->setCursorPosition(3);
  // Read from the box and not written out, because it is only what an earlier keystroke's
  // successful conversion left there.
  const QString decoded = w.memo2()->text();
  w.choose(Direction::kEncode);
  QCOMPARE(w.memo1()->text(), decoded);  // the sentence is gone from both boxes
  QVERIFY(w.memo2()->text() != QStringLiteral("Hi there"));

  QSignalSpy runs(&w.controller(), &ConversionController::pipelineRan);
  QTest::keyClick(w.memo1()->editor(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.memo1()->text(), QStringLiteral("Hi there"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("SGkgdGhlcmU="));
  QCOMPARE(w.memo1()->view()->cursorPosition(), 3);
  QCOMPARE(runs.count(), 1);
  // Undo restores the text but not the direction, which is why the sentence now appears encoded.
  QVERIFY(!w.controller().IsDecoding());

  // The typing before the swap is still there to undo, and redo comes back
  // to the swapped text.
  QTest::keyClick(w.memo1()->editor(), Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(w.memo1()->text(), decoded);
  // The first undo takes back the swap and the second the typing. All eight characters go in that
  // one step, leaving the box empty.
  QTest::keyClick(w.memo1()->editor(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(w.memo1()->editor(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.memo1()->text(), QString());
}

void TestAppForm::activeDirectionClickedAgainRunsNothing_data() {
  QTest::addColumn<Direction>("direction");
  QTest::newRow("DECODE while decoding") << Direction::kDecode;
  QTest::newRow("ENCODE while encoding") << Direction::kEncode;
}

// The first click puts the window into the direction under test and the second repeats it. The spy
// is created between them, after the typing, so any run it sees comes from the repeated click.
void TestAppForm::activeDirectionClickedAgainRunsNothing() {
  QFETCH(Direction, direction);
  Window w;
  w.choose(direction);
  w.type(QStringLiteral("SGk="));
  const QString input = w.memo1()->text();
  const QString output = w.memo2()->text();
  QSignalSpy runs(&w.controller(), &ConversionController::pipelineRan);
  w.choose(direction);
  QCOMPARE(runs.count(), 0);
  QCOMPARE(w.memo1()->text(), input);
  QCOMPARE(w.memo2()->text(), output);
}

// Accepted keys run from 0 to 65535, in decimal or in hexadecimal after "$": "$FF" is 15 * 16 + 15
// = 255. Each refused answer, and Cancel too, gives key 0 and a warning.
void TestAppForm::keyPrompt_data() {
  QTest::addColumn<std::optional<QString>>("answer");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("warned");
  QTest::newRow("\" 42\": leading space allowed") << std::optional<QString>(" 42") << 42 << false;
  QTest::newRow("\"42 \": trailing space refused") << std::optional<QString>("42 ") << 0 << true;
  QTest::newRow("\"$FF\": hexadecimal") << std::optional<QString>("$FF") << 255 << false;
  QTest::newRow("\"65535\": largest") << std::optional<QString>("65535") << 65535 << false;
  QTest::newRow("\"65536\": too large") << std::optional<QString>("65536") << 0 << true;
  QTest::newRow("\"-1\": negative") << std::optional<QString>("-1") << 0 << true;
  QTest::newRow("\"abc\": not a number") << std::optional<QString>("abc") << 0 << true;
  QTest::newRow("empty answer") << std::optional<QString>("") << 0 << true;
  QTest::newRow("Cancel") << std::optional<QString>() << 0 << true;
}

void TestAppForm::keyPrompt() {
  QFETCH(std::optional<QString>, answer);
  QFETCH(int, key);
  QFETCH(bool, warned);
  Window w;
  // A key from an earlier prompt, so that "0" is seen to be set.
  w.recorder.answers.push_back(QStringLiteral("9"));
  // Sets key 9 first. Without it the refused rows would expect 0 from a key that is 0 from the
  // start, and would prove nothing.
  w.pick(QStringLiteral("Simple Encryption"));
  QCOMPARE(w.controller().encryptionKey(), 9);

  QSignalSpy runs(&w.controller(), &ConversionController::pipelineRan);
  // Must be queued before the pick, since the prompt is answered while the pick is being handled.
  // A nullopt row goes through the same queue as Cancel.
  w.recorder.answers.push_back(answer);
  w.pick(QStringLiteral("Simple Encryption"));  // asked on every pick, input empty or not
  QCOMPARE(w.recorder.prompts.size(), 2);
  QCOMPARE(w.recorder.prompts.last().first, QStringLiteral("Simple Encryption"));
  QCOMPARE(w.recorder.prompts.last().second, QStringLiteral("Please enter key: (0 - 65535)"));
  QCOMPARE(w.controller().encryptionKey(), key);
  // The spy was created after the first pick, so this single run belongs to the second one, and it
  // happens for refused answers as well.
  QCOMPARE(runs.count(), 1);  // and the pipeline runs whatever the answer
  QCOMPARE(w.recorder.messages.size(), warned ? 1 : 0);
  if (warned) {
    const Message& message = w.recorder.messages.last();
    QCOMPARE(message.icon, MessageIcon::kWarning);
    QCOMPARE(message.caption, QStringLiteral("Warning"));
    QCOMPARE(message.text, QStringLiteral("Key must be between 0 and 65535!"));
  }
}

// The real prompt is wide enough for its caption in a title bar (in a bold
// font, beside the window's buttons) and shows its prompt whole.
void TestAppForm::theKeyPromptShowsItsCaptionWhole() {
  const QString caption = QStringLiteral("Simple Encryption");
  const QString prompt = QStringLiteral("Please enter key: (0 - 65535)");
  int width = 0;
  int wanted = 0;
  bool prompt_whole = false;
  // Has to be set up before the prompt opens, because inputQuery blocks until the dialog closes.
  // The timer fires inside the dialog's own event loop and measures it there.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    QFont bold = dialog->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    width = dialog->width();
    // The room for the buttons scales with the font: at a text height of 16, six heights add 96
    // pixels to the caption's width.
    wanted = metrics.horizontalAdvance(caption) + 6 * metrics.height();  // the icon and three buttons
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->text() == prompt) prompt_whole = label->width() >= label->sizeHint().width();
    }
    // Closes the dialog so that inputQuery can return. Rejecting it gives no answer, which the
    // QVERIFY below expects.
    dialog->reject();
  });
  QVERIFY(!DefaultUiServices().inputQuery(caption, prompt));
  QVERIFY2(width >= wanted, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(wanted)));
  QVERIFY(prompt_whole);
}

// Checks that the number entered at the prompt changes the result. "A" is 41 hex, and with mask 1
// its lowest bit flips, giving 40.
void TestAppForm::keyReachesCipher() {
  Window w;
  w.choose(Direction::kEncode);
  w.type(QStringLiteral("A"));
  w.recorder.answers.push_back(QStringLiteral("256"));  // first mask 1
  w.pick(QStringLiteral("Simple Encryption"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("40"));
  // Switching direction keeps the key: "40" decodes back to "A".
  w.choose(Direction::kDecode);
  // The decoded text ends in a line break that the "A" typed at first did not have.
  QCOMPARE(w.memo2()->text(), QStringLiteral("A\r\n"));
  // Only the scheme pick asked for a key; changing direction must not ask again.
  QCOMPARE(w.recorder.prompts.size(), 1);
}

void TestAppForm::ctrlASelectsAllOutput_data() {
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  // Wrapped in the flags type because a test row must match its column's type exactly, and a
  // single modifier has a different type.
  QTest::newRow("Ctrl+A") << Qt::KeyboardModifiers(Qt::ControlModifier);
  // The brackets are needed: << binds tighter than |, so without them only the first modifier
  // would go into the row.
  QTest::newRow("Ctrl+Shift+A") << (Qt::ControlModifier | Qt::ShiftModifier);
  QTest::newRow("Ctrl+Alt+A") << (Qt::ControlModifier | Qt::AltModifier);
}

void TestAppForm::ctrlASelectsAllOutput() {
  QFETCH(Qt::KeyboardModifiers, modifiers);
  Window w;
  w.type(QStringLiteral("YQpi"));
  // Shows that nothing is selected before the key press, so the selection found afterwards comes
  // from it.
  QCOMPARE(w.memo2()->selectedText(), QString());
  QTest::keyClick(w.memo2()->editor(), Qt::Key_A, modifiers);
  QCOMPARE(w.memo2()->selectedText(), QStringLiteral("a\r\nb"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("a\r\nb"));
}

// The counterpart to the Ctrl+A test: the same key without a modifier must neither enter text, nor
// select it, nor report a change.
void TestAppForm::plainKeyTypesNothingInOutput() {
  Window w;
  w.type(QStringLiteral("YQpi"));
  QSignalSpy output_changes(w.memo2(), &TextBox::changed);
  QTest::keyClick(w.memo2()->editor(), Qt::Key_A);
  QCOMPARE(w.memo2()->text(), QStringLiteral("a\r\nb"));
  QCOMPARE(w.memo2()->selectedText(), QString());
  QCOMPARE(output_changes.count(), 0);
}

void TestAppForm::splitterCollapsesAtThirtyOrLess() {
  Window w;
  QVERIFY(QTest::qWaitForWindowExposed(&w.form));
  auto* splitter = w.child<QSplitter>("Splitter1");
  // Handle 1 lies between the first and second widgets. Qt keeps handle 0 hidden at the edge,
  // where it can't be dragged.
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint grip = handle->rect().center();
  auto drag_memo1_to = [&](int height) {
    // The upper side of the splitter is the input box and its 3-pixel margin.
    const int shift = height + 3 - splitter->sizes().first();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(0, shift));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, shift));
  };
  QCOMPARE(w.memo1()->height(), 140);
  drag_memo1_to(60);
  QTRY_COMPARE(w.memo1()->height(), 60);
  drag_memo1_to(31);
  // The drags share one window, so their order matters. 31 is the smallest height that stays open,
  // and one pixel less closes the box completely.
  QTRY_COMPARE(w.memo1()->height(), 31);
  drag_memo1_to(30);
  QTRY_COMPARE(splitter->sizes().first(), 0);
  drag_memo1_to(20);  // still closed
  QTRY_COMPARE(splitter->sizes().first(), 0);
  drag_memo1_to(50);  // and it opens again
  QTRY_COMPARE(w.memo1()->height(), 50);
}

void TestAppForm::onlineHelpOpensHelpAddress() {
  Window w;
  // A keyboard shortcut fires only in the active window, so the key press has to wait for that.
  w.form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.form));
  QTest::keyClick(&w.form, Qt::Key_F1);
  QCOMPARE(w.recorder.urls.size(), 1);
  QCOMPARE(w.recorder.urls.first().toString(),
           QStringLiteral("http://") + WebHost() + QStringLiteral("/help/runeweave/"));
  QVERIFY(w.recorder.messages.isEmpty());  // the browser's refusal is ignored
}

void TestAppForm::exitClosesWindow() {
  Window w;
  QVERIFY(w.form.isVisible());
  w.action("Exit1")->trigger();
  QVERIFY(!w.form.isVisible());
  QVERIFY(w.recorder.messages.isEmpty());
}

// The rows follow one rule on the last character's code: above 46, the full stop itself, a full
// stop is added; at 46 or below it isn't. So "/" at 47 gets one, while "!" at 33 and ")" at 41
// don't. This is about codes, not about what reads as the end of a sentence.
void TestAppForm::generalErrorHandler_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("letter: full stop added") << "Text exceeds memo capacity"
                                           << "Text exceeds memo capacity.";
  QTest::newRow("digit: full stop added") << "System Error.  Code: 2"
                                          << "System Error.  Code: 2.";
  QTest::newRow("\"/\" (47): full stop added") << "a/"
                                               << "a/.";
  QTest::newRow("\".\" (46) already ends it") << "Done."
                                              << "Done.";
  QTest::newRow("\"!\" ends it") << "Key must be between 0 and 65535!"
                                 << "Key must be between 0 and 65535!";
  QTest::newRow("\")\" ends it") << "(see above)"
                                 << "(see above)";
  QTest::newRow("empty stays empty") << ""
                                     << "";
}

void TestAppForm::generalErrorHandler() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  Recorder recorder;
  // The exception must end inside RunCommand and become exactly one error box. If it got out, the
  // checks below would not be reached.
  RunCommand(recorder.services(), [&] { throw std::runtime_error(message.toStdString()); });
  QCOMPARE(recorder.messages.size(), 1);
  QCOMPARE(recorder.messages.first().icon, MessageIcon::kError);
  QCOMPARE(recorder.messages.first().caption, QStringLiteral("Runeweave"));
  QCOMPARE(recorder.messages.first().text, shown);
}

// Starts real processes, since the marker file and its removal can't be seen from a window inside
// the test. Two run together and are killed, then a third starts in the same folder and ends by
// itself.
void TestAppForm::twoInstancesRunSideBySide() {
  // The running-instance marker lives in the user's runtime folder, here
  // one of the test's own, and leaves nothing there once the program ends.
  QTemporaryDir runtime;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Lets the program run without a display, so the test also works on a machine with no screen.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("RUNEWEAVE_ANNOUNCE_READY"), QStringLiteral("1"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  const QDir folder(runtime.path());
  const QStringList marker{QStringLiteral("KESTRIL_Runeweave.lock")};
  // Held by pointer because a QProcess can't be copied. If a check fails early, their destructors
  // kill processes that are still running, before the runtime folder is deleted.
  std::unique_ptr<QProcess> instances[2];
  for (auto& instance : instances) {
    instance = std::make_unique<QProcess>();
    instance->setProcessEnvironment(environment);
    instance->start(QStringLiteral(RUNEWEAVE_DEMO_EXECUTABLE), {});
    QVERIFY(instance->waitForStarted());
    QByteArray said;
    // Output may arrive in pieces, so each try appends to what came before: "rea" and then "dy"
    // still match. The macro evaluates the expression repeatedly, which only adds text.
    QTRY_VERIFY_WITH_TIMEOUT((said += instance->readAllStandardOutput()).contains("ready"), 30000);
  }
  for (auto& instance : instances) QCOMPARE(instance->state(), QProcess::Running);
  // Two programs are running but there is one file: they share the marker, and neither stops the
  // other from starting.
  QCOMPARE(folder.entryList(QDir::Files), marker);
  for (auto& instance : instances) {
    // A killed process gets no chance to clean up, so the third run begins with a marker left
    // behind.
    instance->kill();
    instance->waitForFinished();
  }

  // One that ends normally (here after saving a picture of itself) takes
  // the file away with it, the killed ones' included.
  QProcess last;
  QTemporaryDir pictures;
  // Has to come before setProcessEnvironment, which takes a copy; a variable added later would not
  // reach the program.
  environment.insert(QStringLiteral("RUNEWEAVE_DEMO_SCREENSHOT"), pictures.filePath(QStringLiteral("shot.png")));
  last.setProcessEnvironment(environment);
  last.start(QStringLiteral(RUNEWEAVE_DEMO_EXECUTABLE), {});
  QVERIFY(last.waitForFinished(30000));
  QCOMPARE(last.exitStatus(), QProcess::NormalExit);
  QCOMPARE(last.exitCode(), 0);
  // An empty folder means the third run removed the marker that the killed ones had left.
  QCOMPARE(folder.entryList(QDir::Files), QStringList());
}

// Supplies main with a QApplication, which the widgets need, and runs the slots above. The
// generated file included after it holds the class's meta-object code, without which the program
// would not link.
QTEST_MAIN(TestAppForm)
#include "app_form_test.moc"
