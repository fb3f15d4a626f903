// The feedback window: its texts, the like/dislike panels, the checks
// before a send, the fields it sends, the boxes after it, and the wait for
// the answer. With a fake transport, and against a local HTTPS server, also
// opened from the main window's Help menu.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/app_form.h"
#include "app/feedback_form.h"
#include "net/curl_transport.h"
#include "net/form_transport.h"
#include "net/net_errors.h"
#include "tests/support/form_server.h"
#include "update/check.h"

using namespace runeweave;
using runeweave::testing::FormServer;
using runeweave::testing::TestCertificates;

namespace {

// One message box the window asked for, kept instead of shown. Recorder fills it by position, so
// the member order has to match the `{icon, caption, text}` in its append.
struct Message {
  MessageIcon icon;
  QString caption;
  QString text;
};

// Stands in for the services the windows use to reach the user, so that no test stops at a real
// box or dialog.
struct Recorder {
  // The lambdas hold `this`, so the recorder has to stay at its address and outlive every form
  // given these services.
  UiServices services() {
    UiServices ui;
    ui.beep = [this] { ++beeps; };
    ui.messageBox = [this](MessageIcon icon, const QString& caption, const QString& text) {
      messages.append({icon, caption, text});
    };
    ui.openUrl = [](const QUrl&) { return true; };
    ui.execDialog = [this](QDialog& dialog) {
      // With no `answer` set, a dialog counts as cancelled and is never shown.
      if (!answer) return int(QDialog::Rejected);
      return answer(dialog);
    };
    return ui;
  }
  int beeps = 0;
  QList<Message> messages;
  // Plays the user for a dialog the form would run modally: it gets the dialog and returns the
  // result code.
  std::function<int(QDialog&)> answer;
};

// Answers each post with `answer` (or fails when it is empty) and records
// the fields; with `hold` set, waits for release() before answering.
class FakeTransport : public FormTransport {
 public:
  explicit FakeTransport(QString answer = QStringLiteral("OK"), bool hold = false)
      : answer_(std::move(answer)), hold_(hold) {}
  // A held post blocks its thread here while the window's own thread goes on, so the two share the
  // recorded values under the mutex.
  QString PostForm(const QString& url, const QStringList& fields, int timeout_ms) override {
    {
      // The block ends before the answer is given, so the lock covers just the recording and the
      // wait.
      std::unique_lock<std::mutex> lock(mutex_);
      urls.append(url);
      posted.append(fields);
      timeout = timeout_ms;
      // Recording comes before the wait, and waiting gives up the mutex, so posts() already
      // returns 1 while the post is held. The condition is tested first: without a hold, or after
      // an early release(), it passes straight through.
      released_.wait(lock, [this] { return !hold_; });
    }
    if (answer_.isEmpty()) throw ENetHTTPClientException("unreachable");
    return answer_;
  }
  // The flag changes under the mutex, so a waiting post can't miss the change between testing it
  // and going to sleep.
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hold_ = false;
    }
    released_.notify_all();
  }
  // Takes the lock because a post may be running. Once it returns 1, the URL, fields and time-out
  // of that post are all in place, since they are recorded under one lock.
  int posts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(posted.size());
  }
  // Public and read without the lock; a test does so after the post has been recorded.
  QStringList urls;
  QList<QStringList> posted;
  int timeout = 0;

 private:
  QString answer_;
  bool hold_;
  std::mutex mutex_;
  std::condition_variable released_;
};

const QString kEndpoint = QStringLiteral("feedback.example/php/feedback.php");

// A shown feedback form with its recorder and transport. By default each post is answered with
// "OK", so a test that doesn't care about sending needs no arguments.
struct Window {
  explicit Window(std::shared_ptr<FormTransport> transport = std::make_shared<FakeTransport>(),
                  QString endpoint = kEndpoint)
      : form(QStringLiteral("Runeweave"), QStringLiteral("KESTRIL - Runeweave"), QStringLiteral("2.3"),
             recorder.services(), std::move(transport), nullptr, std::move(endpoint), false) {
    // Shown at once, because the tests tell a closed window from an open one by isVisible().
    form.show();
  }
  template <typename T>
  T* child(const char* name) {
    // Gives null when no child has both this object name and this type. The names used below are
    // therefore fixed: renaming a control in the form means changing them here too.
    return form.findChild<T*>(QString::fromLatin1(name));
  }
  FeedbackPanel* like() { return child<FeedbackPanel>("Panel4"); }
  FeedbackPanel* dislike() { return child<FeedbackPanel>("Panel5"); }
  QPlainTextEdit* memo() { return child<QPlainTextEdit>("Memo1"); }
  QLineEdit* email() { return child<QLineEdit>("Edit1"); }
  // Returns only when the send is over, answer and box included, so the tests can check the
  // results on the next line.
  void send() { QTest::mouseClick(child<QPushButton>("BitBtn1"), Qt::LeftButton); }

  // Has to be declared before `form`: the form's constructor arguments call recorder.services(),
  // and the form, destroyed first, can still use the recorder until it is gone.
  Recorder recorder;
  TFeedbackForm form;
};

// The box texts break their lines with a lone CR, not LF or CR LF, and are compared exactly.
const QString kSuccess = QStringLiteral("Your feedback is received.\r\rThank you!");
const QString kFailure =
    QStringLiteral("Something went wrong. Your feedback could not be delivered.\r\rPlease try again later.");

}  // namespace

// Each test builds its own windows, so none depends on text, panels or messages left by another.
// What the whole process shares, the palette and the environment, is put back by the test that
// changes it.
class FeedbackFormTest : public QObject {
  Q_OBJECT

 private slots:
  void showsItsTexts() {
    Window window;
    QCOMPARE(window.form.windowTitle(), QStringLiteral("Runeweave feedback"));
    QCOMPARE(window.form.size(), QSize(525, 326));
    QCOMPARE(window.child<QLabel>("Label1")->text(), QStringLiteral("We would really appreciate your feedback."));
    // With an access letter each, for the keyboard.
    QCOMPARE(window.child<QLabel>("Label2")->text(), QStringLiteral("&What did you like or dislike?"));
    QCOMPARE(window.child<QLabel>("Label3")->text(), QStringLiteral("Include &my e-mail:"));
    QCOMPARE(window.child<QPushButton>("BitBtn1")->text(), QStringLiteral("&Send"));
    QCOMPARE(window.email()->maxLength(), 100);
    // 50 characters over the limit: the memo cuts set text too, not just typed text, and keeps the
    // first 10000.
    window.memo()->setPlainText(QString(10050, u'x'));
    QCOMPARE(window.memo()->toPlainText().size(), 10000);
  }

  // Clicks on the panels, in order; "L"/"D" the left button on like or
  // dislike, "l"/"d" the right button.
  void panels_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<bool>("likeSelected");
    QTest::addColumn<bool>("dislikeSelected");
    QTest::newRow("none") << QString() << false << false;
    QTest::newRow("like") << QStringLiteral("L") << true << false;
    // A second click on a selected panel clears it, so neither is selected.
    QTest::newRow("like twice") << QStringLiteral("LL") << false << false;
    // At most one panel is selected: choosing one clears the other, in both orders.
    QTest::newRow("like, then dislike") << QStringLiteral("LD") << false << true;
    QTest::newRow("dislike, then like") << QStringLiteral("DL") << true << false;
    QTest::newRow("right button") << QStringLiteral("l") << false << false;
    // "L" selects like, then "d" right-clicks dislike. Were the right button to count, like would
    // lose its selection.
    QTest::newRow("right button keeps a selection") << QStringLiteral("Ld") << true << false;
  }

  void panels() {
    QFETCH(QString, clicks);
    QFETCH(bool, likeSelected);
    QFETCH(bool, dislikeSelected);
    Window window;
    for (const QChar c : clicks) {
      // The letter picks the panel and its case the button: 'd' becomes 'D', so dislike, and being
      // lower case it is a right click.
      FeedbackPanel* panel = c.toUpper() == u'L' ? window.like() : window.dislike();
      QTest::mouseClick(panel, c.isUpper() ? Qt::LeftButton : Qt::RightButton);
    }
    QCOMPARE(window.like()->isSelected(), likeSelected);
    QCOMPARE(window.dislike()->isSelected(), dislikeSelected);
    // The look follows the palette: highlight when selected, button face when not.
    const QPalette theme = QApplication::palette(window.like());
    QCOMPARE(window.like()->palette().color(QPalette::Window),
             theme.color(likeSelected ? QPalette::Highlight : QPalette::Button));
    QCOMPARE(window.like()->frameShadow(), likeSelected ? QFrame::Sunken : QFrame::Raised);
  }

  void panelsFollowAChangeOfTheme() {
    Window window;
    QTest::mouseClick(window.like(), Qt::LeftButton);
    const QPalette saved = QApplication::palette();
    // The palette belongs to the application, so a dark one left behind would colour the later
    // tests. The guard also runs when a failed comparison leaves the function early.
    auto restore = qScopeGuard([&] { QApplication::setPalette(saved); });
    // One changed colour for each thing checked: Highlight for the selected like panel, Button and
    // WindowText for the unselected dislike panel.
    QPalette dark = saved;
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    QApplication::setPalette(dark);
    // Retries while events are handled, since the new palette may reach the panel a little later.
    // Once like has followed, dislike is compared directly.
    QTRY_COMPARE(window.like()->palette().color(QPalette::Window), QColor(0x2A, 0x82, 0xDA));
    QCOMPARE(window.dislike()->palette().color(QPalette::Window), QColor(0x35, 0x35, 0x35));
    QCOMPARE(window.dislike()->palette().color(QPalette::WindowText), QColor(0xEE, 0xEE, 0xEE));
  }

  void sendsTheFields_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("fields");
    // These three fields open each post, in this order. The name sent is the form's second
    // argument, "KESTRIL - Runeweave", while the window title uses the first, "Runeweave".
    const QStringList head{QStringLiteral("cmd=feedback"), QStringLiteral("appname=KESTRIL - Runeweave"),
                           QStringLiteral("version=2.3")};
    // With an empty address box there is no email field at all, not an empty one. The panel's
    // sentence goes before the message, parted from it by a lone CR.
    QTest::newRow("liked, no address") << QStringLiteral("L") << QStringLiteral("Nice tool") << QString()
                                       << head + QStringList{QStringLiteral("feedback=I like it!\rNice tool")};
    QTest::newRow("disliked, address trimmed")
        << QStringLiteral("D") << QStringLiteral("  Too slow\n") << QStringLiteral("  me@example.org ")
        << head +
               QStringList{QStringLiteral("feedback=I dislike it!\rToo slow"), QStringLiteral("email=me@example.org")};
    // Without a panel the message stands alone. Each LF of the memo becomes CR LF, so the empty
    // line between "two" and "three" gives two pairs in a row.
    QTest::newRow("no panel, two lines: CR LF")
        << QString() << QStringLiteral("one\ntwo\n\nthree") << QString()
        << head + QStringList{QStringLiteral("feedback=one\r\ntwo\r\n\r\nthree")};
  }

  void sendsTheFields() {
    QFETCH(QString, clicks);
    QFETCH(QString, message);
    QFETCH(QString, email);
    QFETCH(QStringList, fields);
    auto transport = std::make_shared<FakeTransport>();
    Window window(transport);
    for (const QChar c : clicks) QTest::mouseClick(c == u'L' ? window.like() : window.dislike(), Qt::LeftButton);
    window.memo()->setPlainText(message);
    window.email()->setText(email);
    window.send();
    // Comparing the whole list also proves that there was exactly one post, with no extra field
    // and in the right order.
    QCOMPARE(transport->posted, QList<QStringList>{fields});
    QCOMPARE(transport->urls, QStringList{QStringLiteral("https://") + kEndpoint});
    // In milliseconds; the stopped-server test below builds its own limit on these 3 seconds.
    QCOMPARE(transport->timeout, 3000);
    QCOMPARE(window.recorder.messages.size(), 1);
    QCOMPARE(window.recorder.messages[0].caption, QStringLiteral("Success"));
    QCOMPARE(window.recorder.messages[0].text, kSuccess);
    QCOMPARE(window.recorder.messages[0].icon, MessageIcon::kInformation);
    // Success closes the window with Accepted, while a failed send leaves it open.
    QVERIFY(!window.form.isVisible());
    QCOMPARE(window.form.result(), int(QDialog::Accepted));
  }

  void refusesBeforeSending_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("beeps");
    // An empty `box` means that no box may appear; the user gets just the beep.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty message") << QString() << QString() << 1 << QString() << QStringLiteral("Memo1");
    // The message is judged after trimming, so spaces, tabs and line breaks alone count as empty.
    QTest::newRow("blanks and line breaks only")
        << QStringLiteral(" \n\t\n ") << QString() << 1 << QString() << QStringLiteral("Memo1");
    // Here the domain has no dot. A bad address gives a box and no beep, the reverse of an empty
    // message, and moves the focus to the address box.
    QTest::newRow("invalid address") << QStringLiteral("Hi") << QStringLiteral("me@localhost") << 0
                                     << QStringLiteral("Invalid e-mail address!") << QStringLiteral("Edit1");
  }

  void refusesBeforeSending() {
    QFETCH(QString, message);
    QFETCH(QString, email);
    QFETCH(int, beeps);
    QFETCH(QString, box);
    QFETCH(QString, focus);
    auto transport = std::make_shared<FakeTransport>();
    Window window(transport);
    QTest::mouseClick(window.like(), Qt::LeftButton);  // a selected panel alone is not sent
    window.memo()->setPlainText(message);
    window.email()->setText(email);
    window.send();
    QCOMPARE(transport->posts(), 0);
    QCOMPARE(window.recorder.beeps, beeps);
    if (box.isEmpty()) {
      QVERIFY(window.recorder.messages.isEmpty());
    } else {
      QCOMPARE(window.recorder.messages.size(), 1);
      QCOMPARE(window.recorder.messages[0].caption, QStringLiteral("Failure"));
      QCOMPARE(window.recorder.messages[0].text, box);
      QCOMPARE(window.recorder.messages[0].icon, MessageIcon::kError);
    }
    // The form's own focus widget, which is known even when the window isn't the active one. It
    // can be null, and then compares as an empty name.
    QCOMPARE(window.form.focusWidget() ? window.form.focusWidget()->objectName() : QString(), focus);
    QVERIFY(window.form.isVisible());
  }

  void aFailedOrUnconfirmedSendKeepsTheText_data() {
    QTest::addColumn<QString>("answer");
    // An empty answer makes FakeTransport throw, so this row tests the exception and the others an
    // answer that isn't a confirmation.
    QTest::newRow("unreachable") << QString();
    QTest::newRow("lower-case ok") << QStringLiteral("ok");
    QTest::newRow("OK with a full stop") << QStringLiteral("OK.");
  }

  void aFailedOrUnconfirmedSendKeepsTheText() {
    QFETCH(QString, answer);
    Window window(std::make_shared<FakeTransport>(answer));
    window.memo()->setPlainText(QStringLiteral("Please keep this"));
    window.email()->setText(QStringLiteral("me@example.org"));
    window.send();
    QCOMPARE(window.recorder.messages.size(), 1);
    QCOMPARE(window.recorder.messages[0].caption, QStringLiteral("Failure"));
    QCOMPARE(window.recorder.messages[0].text, kFailure);
    QVERIFY(window.form.isVisible());
    // The text and the address both have to survive, so that the user can try again without typing
    // them anew.
    QCOMPARE(window.memo()->toPlainText(), QStringLiteral("Please keep this"));
    QCOMPARE(window.email()->text(), QStringLiteral("me@example.org"));
  }

  // The box takes at most 10000 characters of its text with CR LF line
  // breaks: a break counts as two.
  void theMessageLimitCountsABreakAsTwo_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString x(5000, u'x');
    QTest::newRow("no breaks") << QString(10001, u'a') << QString(10000, u'a');
    // 5000 + 2 for the break + 4998 = 10000, which just fits, though the memo itself holds only
    // 9999 characters.
    QTest::newRow("one break, fits") << x + u'\n' + QString(4998, u'y') << x + u'\n' + QString(4998, u'y');
    // One more 'y' makes 5000 + 2 + 4999 = 10001, so the last 'y' is cut.
    QTest::newRow("one break, too long") << x + u'\n' + QString(4999, u'y') << x + u'\n' + QString(4998, u'y');
    // 9999 + 2 = 10001: the break doesn't fit and is never halved, so it goes whole, and the "b"
    // after it goes too. That leaves 9999.
    QTest::newRow("a break that no longer fits") << QString(9999, u'a') + QStringLiteral("\nb") << QString(9999, u'a');
  }

  void theMessageLimitCountsABreakAsTwo() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto transport = std::make_shared<FakeTransport>();
    Window window(transport);
    window.memo()->setPlainText(typed);
    QCOMPARE(window.memo()->toPlainText(), kept);
    window.send();
    QCOMPARE(transport->posted.size(), 1);
    // Index 3 is the message, after cmd, appname and version. No panel was clicked, so no sentence
    // comes before it.
    const QString sent = transport->posted[0][3];
    QCOMPARE(sent, QStringLiteral("feedback=") + QString(kept).replace(u'\n', QStringLiteral("\r\n")));
    // 9 is the length of "feedback=". What is left is the message with its CR LF pairs, the form
    // in which the limit counts.
    QVERIFY(sent.size() - 9 <= 10000);
  }

  // Enter and keypad Enter on the focused Send button send, as Space does;
  // Enter in the address box sends nothing.
  void enterOnTheSendButtonSends_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("posts");
    QTest::newRow("Enter on Send") << "BitBtn1" << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad Enter on Send") << "BitBtn1" << int(Qt::Key_Enter) << 1;
    QTest::newRow("Space on Send") << "BitBtn1" << int(Qt::Key_Space) << 1;
    // Keeps Enter in the address box from pressing Send as a default button would; with a valid
    // message in the memo, such a press would post.
    QTest::newRow("Enter in the address box") << "Edit1" << int(Qt::Key_Return) << 0;
  }

  void enterOnTheSendButtonSends() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, posts);
    auto transport = std::make_shared<FakeTransport>();
    Window window(transport);
    window.memo()->setPlainText(QStringLiteral("Keys only"));
    // Looked up as a plain QWidget, because the rows name controls of different types.
    QWidget* target = window.child<QWidget>(focus.toLatin1().constData());
    target->setFocus();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QCOMPARE(transport->posts(), posts);
  }

  // Everything by keyboard: Alt with an access letter reaches each control
  // that takes the keyboard, Space and Enter toggle a focused panel, and a
  // focused panel shows a frame.
  void everyControlByKeyboard() {
    auto transport = std::make_shared<FakeTransport>();
    Window window(transport);
    window.form.activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, and
    // `press` below needs a widget to send its keys to.
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    // Sends each key to whatever has the focus at that moment, as a real keyboard does, so each
    // step relies on the focus left by the one before.
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_I, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), window.like());
    // Taken while dislike has neither focus nor selection. The later picture is taken before it is
    // selected, so the focus is what makes the two differ.
    const QImage unfocused = window.dislike()->grab().toImage();
    press(Qt::Key_Space);
    QVERIFY(window.like()->isSelected());
    press(Qt::Key_Return);
    QVERIFY(!window.like()->isSelected());
    // Three toggles leave like selected, so that selecting dislike below has something to clear.
    press(Qt::Key_Enter);
    QVERIFY(window.like()->isSelected());
    press(Qt::Key_D, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), window.dislike());
    QVERIFY(window.dislike()->grab().toImage() != unfocused);  // the focus frame
    press(Qt::Key_Space);
    QVERIFY(window.dislike()->isSelected());
    QVERIFY(!window.like()->isSelected());
    press(Qt::Key_W, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), window.memo());
    QTest::keyClicks(window.memo(), QStringLiteral("By keys"));
    press(Qt::Key_M, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), window.email());
    QTest::keyClicks(window.email(), QStringLiteral("me@example.org"));
    press(Qt::Key_S, Qt::AltModifier);  // pressed the way a shortcut presses, after a moment
    QTRY_COMPARE(transport->posts(), 1);
    QCOMPARE(transport->posted[0][3], QStringLiteral("feedback=I dislike it!\rBy keys"));
  }

  void escapeClosesTheWindow() {
    Window window;
    // The key goes to the memo, so it has to get through the text box to the dialog.
    QTest::keyClick(window.memo(), Qt::Key_Escape);
    QVERIFY(!window.form.isVisible());
  }

  // While the post runs the window keeps handling its events (it paints),
  // shows the busy cursor, and neither closes nor takes keys.
  void waitsForTheAnswerWithoutFreezing() {
    // The post stays open until release(), which gives the checks below a send that is surely
    // still running.
    auto transport = std::make_shared<FakeTransport>(QStringLiteral("OK"), /*hold=*/true);
    Window window(transport);
    window.memo()->setPlainText(QStringLiteral("Hello"));
    bool checked = false;
    int ticks = 0;
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(10);
    // Queued before the click. send() doesn't return until the answer is there, so these checks
    // run from the events the form handles while it waits.
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(window.form.isSending());
      // isSending() may turn true before the other thread has reached PostForm, so both are
      // awaited.
      QTRY_VERIFY(transport->posts() == 1);
      // Without an override cursor the pointer is null; the arrow then makes the comparison fail
      // instead of the test crashing.
      QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
               Qt::BusyCursor);
      const int before = ticks;
      // Counts from `before`, so ticks from before the post don't help. At 10 ms each, the four
      // needed take about 40 ms of a live event loop.
      QTRY_VERIFY(ticks > before + 3);  // timers, and so painting, go on
      window.form.close();
      QVERIFY(window.form.isVisible());
      QTest::keyClick(window.memo(), Qt::Key_A);
      // Shows after the send that the lambda ran and came through its checks.
      checked = true;
      // Comes last, as the window stops sending once it has the answer.
      transport->release();
    });
    window.send();
    QVERIFY(checked);
    QVERIFY(!window.form.isSending());
    // The busy cursor is set for the whole application, so it has to be gone after the send.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(window.recorder.messages.size(), 1);
    QCOMPARE(window.recorder.messages[0].caption, QStringLiteral("Success"));
    QVERIFY(!window.form.isVisible());
  }

  void againstALocalHttpsServer() {
    QVERIFY(TestCertificates::Get().ok());
    // The answer ends in CR LF and still counts as a success, while the "OK." of an earlier test
    // doesn't.
    FormServer server({{QStringLiteral("/php/feedback.php"), FormServer::Answer(QStringLiteral("OK\r\n"))}});
    QVERIFY(server.ok());
    CurlTransportOptions options;
    // Hands the transport the CA file that belongs to the test certificates, for its HTTPS
    // connection to this server.
    options.extraCaFile = TestCertificates::Get().caFile();
    Window window(std::make_shared<CurlTransport>(options), server.host() + QStringLiteral("/php/feedback.php"));
    QTest::mouseClick(window.like(), Qt::LeftButton);
    // Chosen for the encoding: a letter outside ASCII, the form's own separators & and =, a
    // percent sign and a line break.
    window.memo()->setPlainText(QStringLiteral(u"Sch\u00f6n & gut = 100%\nZeile 2"));
    // A plus sign in a form body means a space, so this one has to arrive as %2B.
    window.email()->setText(QStringLiteral("me+rw@example.org"));
    window.send();
    QCOMPARE(window.recorder.messages.size(), 1);
    QCOMPARE(window.recorder.messages[0].caption, QStringLiteral("Success"));
    QVERIFY(!window.form.isVisible());
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].path, QStringLiteral("/php/feedback.php"));
    // The CR after the panel's sentence is %0D and the typed break %0D%0A. Spaces become +, and
    // the o with two dots becomes its two UTF-8 bytes, %C3%B6.
    QCOMPARE(
        requests[0].body,
        QByteArray("cmd=feedback&appname=KESTRIL+-+Runeweave&version=2.3"
                   "&feedback=I+like+it%21%0DSch%C3%B6n+%26+gut+%3D+100%25%0D%0AZeile+2&email=me%2Brw%40example.org"));
  }

  void aStoppedServerGivesTheFailureBoxWithinTheTimeOut() {
    QVERIFY(TestCertificates::Get().ok());
    // In an optional, so that the test can stop the server in mid-function with reset().
    std::optional<FormServer> server(std::in_place,
                                     QJsonObject{{QStringLiteral("*"), FormServer::Answer(QStringLiteral("OK"))}});
    QVERIFY(server->ok());
    // Read while the server still exists; after reset() there is nothing to ask for its host.
    const QString endpoint = server->host() + QStringLiteral("/php/feedback.php");
    server.reset();
    CurlTransportOptions options;
    options.extraCaFile = TestCertificates::Get().caFile();
    Window window(std::make_shared<CurlTransport>(options), endpoint);
    window.memo()->setPlainText(QStringLiteral("Still here?"));
    QElapsedTimer timer;
    timer.start();
    window.send();
    qInfo("failure box after %lld ms", timer.elapsed());
    // The 3000 ms time-out of the post plus 2 seconds for a slow machine. A refused connection may
    // fail much sooner, which is fine too.
    QVERIFY(timer.elapsed() < 3000 + 2000);
    QCOMPARE(window.recorder.messages.size(), 1);
    QCOMPARE(window.recorder.messages[0].text, kFailure);
    QCOMPARE(window.memo()->toPlainText(), QStringLiteral("Still here?"));
  }

  // Tried as a new user would: the main window pointed at a local HTTPS
  // server; once the update check is over, Help, "Send Feedback...", "I
  // like it!", a message, an address, Send.
  void fromTheHelpMenu() {
    QVERIFY(TestCertificates::Get().ok());
    // Only the feedback path confirms. Any other request, such as the update check's, gets
    // "ERROR", so a post to a wrong path could not show the success box.
    FormServer server({{QStringLiteral("/php/feedback.php"), FormServer::Answer(QStringLiteral("OK"))},
                       {QStringLiteral("*"), FormServer::Answer(QStringLiteral("ERROR"))}});
    QVERIFY(server.ok());
    // Kept so that it can be put back after the feedback is sent.
    const QByteArray host = qgetenv("RUNEWEAVE_WEB_HOST");
    // The main window gets no endpoint and its transport no options, so the host and the CA file
    // reach them through the environment, set before either is built.
    qputenv("RUNEWEAVE_WEB_HOST", server.host().toUtf8());
    qputenv("RUNEWEAVE_CA_FILE", TestCertificates::Get().caFile().toUtf8());
    // Folders of the test's own, so that the main window touches no real settings. Declared before
    // the form, they are removed after it is destroyed.
    QTemporaryDir exe_dir;
    QTemporaryDir config_dir;
    Recorder recorder;
    bool shown = false;
    // Takes the place of running the dialog modally: it shows the dialog, fills it in and clicks
    // Send as the user would.
    recorder.answer = [&](QDialog& dialog) {
      shown = dialog.objectName() == u"FeedbackForm";
      dialog.show();
      QTest::mouseClick(dialog.findChild<FeedbackPanel*>(QStringLiteral("Panel4")), Qt::LeftButton);
      dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("Works well"));
      dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("new.user@example.com"));
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
      // Already final, because the click on Send returns only after the answer, and success has
      // set Accepted.
      return dialog.result();
    };
    TAppForm form(std::make_shared<CurlTransport>(), recorder.services(), QStringLiteral(RUNEWEAVE_EXECUTABLE),
                  DataFolderPlaces{exe_dir.path(), config_dir.path()});
    // The check keeps its state in a store of the test's own, so that it
    // runs as on a new user's first start.
    form.setUpdateCheckSetup(
        {[&](UpdateCheckConfig& config) { config.storePath = config_dir.filePath(QStringLiteral("update.ini")); }});
    form.show();
    // The update check posts first through the same transport, and is over
    // (its worker gone) before the feedback is sent.
    const int checks = kUpdateCheckBuilt ? 1 : 0;
    // Without the check this holds at once, with 0 requests expected.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), checks, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<TChecker*>() == nullptr, 10000);
    // Runs the whole dialog before it returns, through `recorder.answer`, so the environment can
    // be put back on the next lines.
    form.findChild<QAction*>(QStringLiteral("SendFeedback1"))->trigger();
    qputenv("RUNEWEAVE_WEB_HOST", host);  // the test's own again
    qunsetenv("RUNEWEAVE_CA_FILE");
    QVERIFY(shown);
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].caption, QStringLiteral("Success"));
    const auto requests = server.requests();
    // One more than before: the feedback was posted exactly once, and no second update check came
    // in between.
    QCOMPARE(requests.size(), checks + 1);
    QCOMPARE(requests[checks].body, QByteArray("cmd=feedback&appname=KESTRIL+-+Runeweave&version=2.3"
                                               "&feedback=I+like+it%21%0DWorks+well&email=new.user%40example.com"));
  }
};

QTEST_MAIN(FeedbackFormTest)
#include "feedback_form_test.moc"
