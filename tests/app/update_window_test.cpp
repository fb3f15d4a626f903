// The update check as the window runs it: started by the first tick of
// TimerChecker, its result shown by a later tick (the menu toggle enabled,
// the popup when a new version is published), and the toggle writing
// "ShowUpdate". With a fake transport, and against a local HTTPS server
// through the real libcurl transport, including hostile servers.

#include <QAction>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#include "app/app_form.h"
#include "app/new_version_form.h"
#include "net/curl_transport.h"
#include "net/form_encoding.h"
#include "net/net_errors.h"
#include "tests/support/form_server.h"
#include "update/check.h"
#include "update/identity_fields.h"

using namespace runeweave;
using runeweave::testing::FormServer;
using runeweave::testing::ServerCertificate;
using runeweave::testing::TestCertificates;

namespace {

// The version, the URL, a blank line and result 1 together make an answer the check accepts,
// publishing 9.9. The hostile rows send this same text behind a bad certificate or a redirect, so
// a refusal there cannot be put down to the text itself.
const QString kValidAnswer = QStringLiteral(
    "<version>9.9</version>\r\n<url>https://dl.example/runeweave-9.9.zip</url>\r\n\r\n<result>1</result>\r\n");
const QString kGroup = QStringLiteral("1B2AACB143762D062A8CDF3A2DFDD975");  // Md5Hex("KESTRIL - Runeweave")

// Answers every post with one text and counts the posts.
class FakeTransport : public FormTransport {
 public:
  explicit FakeTransport(QString answer) : answer_(std::move(answer)) {}
  QString PostForm(const QString&, const QStringList&, int) override {
    // Counted before the answer is returned, so a test that can already see a result also sees the
    // post that brought it.
    ++posts;
    return answer_;
  }
  // Atomic because the check posts from its worker while the test reads the count on its own
  // thread.
  std::atomic<int> posts{0};

 private:
  QString answer_;
};

// One user: data folders and the update store of their own, kept across the
// windows a test opens in turn.
class User {
 public:
  // Lies under the folder that open() passes as the config place, so each User has a store of its
  // own and it goes away with the temporary folder.
  QString storePath() const { return config_.filePath(QStringLiteral("KESTRIL/Runeweave/update.ini")); }
  QString storedValue(const char* name) const {
    // Opened anew on each call, so that what the window has written since the last call is read.
    QSettings settings(storePath(), QSettings::IniFormat);
    return settings.value(kGroup + u'/' + QLatin1String(name), QStringLiteral("<none>")).toString();
  }
  // Prepares the store before a window is opened; the QSettings object writes its change to the
  // file when it is destroyed at the end of the function.
  void store(const char* name, const QString& value) const {
    QSettings settings(storePath(), QSettings::IniFormat);
    settings.setValue(kGroup + u'/' + QLatin1String(name), value);
  }

  // A new window, its check set up by `setup` on top of this user's store.
  // Posting through `transport`, the libcurl one when none is given.
  std::unique_ptr<TAppForm> open(TAppForm::UpdateCheckSetup setup = {},
                                 std::shared_ptr<FormTransport> transport = nullptr) {
    UiServices ui;
    ui.beep = [] {};
    // The callback keeps a pointer to this User, and the window works in its folders, so the User
    // must outlive the window. The tests declare the user first, which makes the window go first.
    ui.messageBox = [this](MessageIcon, const QString&, const QString& text) { messages.append(text); };
    ui.openUrl = [](const QUrl&) { return true; };
    if (!transport) transport = std::make_shared<CurlTransport>();
    auto form = std::make_unique<TAppForm>(std::move(transport), ui, QStringLiteral(RUNEWEAVE_EXECUTABLE),
                                           DataFolderPlaces{exe_.path(), config_.path()});
    // Copied out, as the path goes into a callback that may run long after open() has returned.
    const QString path = storePath();
    // The caller's tune has to be taken out before setup.tune is replaced below, since the new
    // function calls it.
    auto tune = setup.tune;
    setup.tune = [path, tune](UpdateCheckConfig& config) {
      // The User's path is set first and the caller's tune runs second, so a test can still point
      // the check at another store, as the one with the blocked path does.
      config.storePath = path;
      if (tune) tune(config);
    };
    // Handed over before control returns to the event loop, so the setup is in place when the
    // first tick of the timer starts the check.
    form->setUpdateCheckSetup(std::move(setup));
    form->show();
    return form;
  }

  // Texts of the message boxes the window asked for; none is really shown, so no test hangs on
  // one.
  QStringList messages;

 private:
  QTemporaryDir exe_;
  QTemporaryDir config_;
};

QAction* Toggle(TAppForm& form) { return form.findChild<QAction*>(QStringLiteral("UpdateNotifications1")); }

// Having a popup is not enough: it is made first and becomes visible a moment later, so both are
// asked.
bool PopupShown(const TAppForm& form) { return form.newVersionPopup() && form.newVersionPopup()->isVisible(); }

// The longest stretch in which the window handled no timer event while
// `done` was false: how responsive it stayed.
qint64 WaitWatchingTheWindow(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer since_tick;
  since_tick.start();
  // The heartbeat runs in the same event loop as the window, so whatever blocks the window also
  // delays it. With ticks due every 20 ms, a block of 3000 ms makes the next restart() return
  // about 3000, which becomes the longest stretch.
  qint64 longest = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { longest = std::max(longest, since_tick.restart()); });
  heartbeat.start(20);
  QElapsedTimer total;
  total.start();
  while (!done() && total.elapsed() < timeout_ms) QTest::qWait(10);
  // The stretch after the last tick counts too; a block that ends just as `done` turns true would
  // otherwise be missed.
  return std::max(longest, since_tick.elapsed());
}

}  // namespace

// The tests steer the check through environment variables and through the setup passed to
// User::open(). The variables belong to the whole process, so cleanup() puts them back after each
// test; a new test that sets another one must have it reset there as well.
class UpdateWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(TestCertificates::Get().ok());
    // Remembered before a test overwrites it, so that cleanup() can restore it.
    host_ = qgetenv("RUNEWEAVE_WEB_HOST");
    TNewVer::CloseCountdown() = 1'000'000;  // the popups stay while the tests look
  }

  void init() {
    // With the check left out there is no result to wait for, so the other tests are skipped and
    // leftOutOfTheBuild alone goes through. It is matched by its name, which must change here if
    // the function is renamed.
    if (!kUpdateCheckBuilt && QLatin1String(QTest::currentTestFunction()) != "leftOutOfTheBuild") {
      QSKIP("the update check is left out of this build");
    }
  }

  void leftOutOfTheBuild() {
    if (kUpdateCheckBuilt) QSKIP("the update check is built");
    User user;
    auto transport = std::make_shared<FakeTransport>(kValidAnswer);
    auto form = user.open({}, transport);
    // The timer must stop by itself, although no check can ever complete here.
    QTRY_VERIFY_WITH_TIMEOUT(!form->findChild<QTimer*>(QStringLiteral("TimerChecker"))->isActive(), 3000);
    QVERIFY(!Toggle(*form)->isEnabled());
    // The transport holds an answer that would announce 9.9, so a post would have been possible;
    // the count shows that none was tried.
    QCOMPARE(transport->posts.load(), 0);
  }

  void cleanup() {
    // The host the test program was started with, if any.
    if (host_.isEmpty()) {
      qunsetenv("RUNEWEAVE_WEB_HOST");
    } else {
      qputenv("RUNEWEAVE_WEB_HOST", host_);
    }
    // Tests that set no CA file count on this, for they would otherwise inherit the one of the
    // test before.
    qunsetenv("RUNEWEAVE_CA_FILE");
  }

  void aNewVersionShowsThePopupAndEnablesTheToggle() {
    User user;
    auto transport = std::make_shared<FakeTransport>(kValidAnswer);
    auto form = user.open({}, transport);
    QAction* toggle = Toggle(*form);
    // The event loop has not run since the window was made, so this is the state before the first
    // tick: disabled, yet already checked.
    QVERIFY(!toggle->isEnabled());
    QVERIFY(toggle->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(toggle->isEnabled(), 5000);
    QVERIFY(toggle->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(PopupShown(*form), 2000);  // it shows itself a moment after it is made
    QCOMPARE(form->newVersionPopup()->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
             QStringLiteral("Click to download Runeweave 9.9"));
    // One post although several ticks have passed by now: later ticks pick up the result and do
    // not start the check again.
    QCOMPARE(transport->posts.load(), 1);
    QVERIFY(!form->findChild<QTimer*>(QStringLiteral("TimerChecker"))->isActive());
  }

  void theToggleWritesShowUpdate() {
    User user;
    // An answer that is no valid version record still completes the check, so the toggle becomes
    // usable without a popup.
    auto form = user.open({}, std::make_shared<FakeTransport>(QStringLiteral("ERROR")));
    QAction* toggle = Toggle(*form);
    QTRY_VERIFY_WITH_TIMEOUT(toggle->isEnabled(), 5000);
    QVERIFY(!PopupShown(*form));
    // Completing the check must not write the setting; the key appears with the user's first
    // click.
    QCOMPARE(user.storedValue("ShowUpdate"), QStringLiteral("<none>"));
    // trigger() acts like a click: it flips the check mark and then runs the handler, so the
    // stored value follows the new state, "0" for off and "1" for on.
    toggle->trigger();
    QVERIFY(!toggle->isChecked());
    QCOMPARE(user.storedValue("ShowUpdate"), QStringLiteral("0"));
    toggle->trigger();
    QVERIFY(toggle->isChecked());
    QCOMPARE(user.storedValue("ShowUpdate"), QStringLiteral("1"));
  }

  void notificationsOffSendNothingAndUncheckTheToggle() {
    User user;
    // Stored before the window opens, as if an earlier session had switched the notifications off.
    user.store("ShowUpdate", QStringLiteral("0"));
    auto transport = std::make_shared<FakeTransport>(kValidAnswer);
    auto form = user.open({}, transport);
    QTRY_VERIFY_WITH_TIMEOUT(Toggle(*form)->isEnabled(), 5000);
    QVERIFY(!Toggle(*form)->isChecked());
    QVERIFY(!PopupShown(*form));
    // The toggle was enabled without a post: the check counts as done when the user has turned it
    // off. The start itself is still counted in HowMany below.
    QCOMPARE(transport->posts.load(), 0);
    QCOMPARE(user.storedValue("HowMany"), QStringLiteral("1"));
  }

  void aStoreThatCannotBeWrittenLeavesTheToggleDisabled() {
    User user;
    // An ordinary file stands where the store's folder would have to be. A path below it can be
    // neither created nor opened, and this holds whatever rights the test runs with.
    QFile blocker(user.storePath() + QStringLiteral(".blocker"));
    QVERIFY(QDir().mkpath(QFileInfo(blocker).absolutePath()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Needed for the wait below: before the first tick there is no TChecker either, so its absence
    // alone would pass at once and prove nothing.
    bool started = false;
    auto form = user.open({[&](UpdateCheckConfig& config) {
                            config.storePath = blocker.fileName() + "/update.ini";
                            started = true;
                          }},
                          std::make_shared<FakeTransport>(kValidAnswer));
    // The worker ends (and frees itself) without completing the check.
    QTRY_VERIFY_WITH_TIMEOUT(started && form->findChild<TChecker*>() == nullptr, 5000);
    // A failed store leaves the state not done, unlike a failed post, and that is why the toggle
    // stays disabled and the timer keeps running.
    QVERIFY(!form->updateCheckState().done());
    QCOMPARE(
        form->updateCheckState().CheckErrorText,
        QStringLiteral("Error: Registry open problem!\r\rERegistryException Error:\rFailed to get data for 'HowMany'"));
    QTest::qWait(1500);  // a tick or two more: still polling, still disabled
    QVERIFY(!Toggle(*form)->isEnabled());
    QVERIFY(form->findChild<QTimer*>(QStringLiteral("TimerChecker"))->isActive());
  }

  // Tried as a new user would: pointed by the environment at a local HTTPS
  // server that publishes 9.9.
  void againstAServerPublishingANewVersion() {
    FormServer server({{QStringLiteral("/php/check2.php"),
                        FormServer::Answer(kValidAnswer, QStringLiteral("text/plain; charset=utf-8"))}});
    QVERIFY(server.ok());
    // Both variables are set before open(), so the window finds them when it starts its check.
    // With no transport given, open() uses the libcurl one.
    qputenv("RUNEWEAVE_WEB_HOST", server.host().toUtf8());
    qputenv("RUNEWEAVE_CA_FILE", TestCertificates::Get().caFile().toUtf8());
    User user;
    QElapsedTimer since_start;
    since_start.start();
    auto form = user.open();
    QTRY_VERIFY_WITH_TIMEOUT(PopupShown(*form), 10000);
    qInfo("popup shown %lld ms after the window was created", since_start.elapsed());
    QVERIFY(Toggle(*form)->isEnabled());
    QCOMPARE(form->newVersionPopup()->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
             QStringLiteral("Click to download Runeweave 9.9"));
    QCOMPARE(user.storedValue("CurrentVersion"), QStringLiteral("9.9"));
    QCOMPARE(form->updateCheckState().CheckErrorText, QString());

    // The request as the server received it.
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QStringLiteral("POST"));
    QCOMPARE(requests[0].path, QStringLiteral("/php/check2.php"));
    QCOMPARE(requests[0].header(QStringLiteral("Connection")), QStringLiteral("close"));
    QCOMPARE(requests[0].header(QStringLiteral("Content-Type")),
             QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    // Parts of the body depend on the machine, so the expected text is built with the program's
    // own functions. The literal start compared afterwards keeps a mistake in FormEncode from
    // hiding on both sides: it fixes the order of the fields and the plus signs for spaces.
    const QByteArray body = FormEncode({QStringLiteral("cmd=check"), QStringLiteral("appname=KESTRIL - Runeweave"),
                                        QStringLiteral("version=2.3"), QStringLiteral("os=") + OsDescription(),
                                        QStringLiteral("local=") + UserLocaleName(),
                                        QStringLiteral("guid=") + GetMachineGuid(), QStringLiteral("howmany=1")});
    QCOMPARE(requests[0].body, body);
    QVERIFY(requests[0].body.startsWith("cmd=check&appname=KESTRIL+-+Runeweave&version=2.3&os="));

    // Switched off, the next start sends nothing.
    Toggle(*form)->trigger();
    // The first window has to be gone before the second opens on the same store, as in two runs of
    // the program.
    form.reset();
    auto next = user.open();
    QTRY_VERIFY_WITH_TIMEOUT(Toggle(*next)->isEnabled(), 5000);
    QVERIFY(!Toggle(*next)->isChecked());
    QVERIFY(!PopupShown(*next));
    // Still the one request of the first window.
    QCOMPARE(server.requests().size(), 1);
  }

  // Each row: a server that answers badly. Whatever it does, the window
  // stays responsive, the check completes, nothing of the answer is stored,
  // no popup shows, and the record says why. The real time-out (10000 ms)
  // is in force.
  void hostileServers_data() {
    QTest::addColumn<QJsonObject>("rule");
    // Carried as an int and turned back into the enum when the row is run.
    QTest::addColumn<int>("certificate");
    QTest::addColumn<QString>("record");
    const int trusted = int(ServerCertificate::kTrusted);
    const auto mode = [](const char* name) { return QJsonObject{{QStringLiteral("mode"), QString::fromLatin1(name)}}; };
    // The body travels to the server as hex digits because a JSON string could not hold a NUL or
    // ill-formed UTF-8 unharmed.
    const auto hex = [](const QByteArray& bytes) {
      return QJsonObject{{QStringLiteral("mode"), QStringLiteral("answer")},
                         {QStringLiteral("body_hex"), QString::fromLatin1(bytes.toHex())}};
    };
    const QJsonObject valid = FormServer::Answer(kValidAnswer);
    QTest::newRow("wrong certificate") << valid << int(ServerCertificate::kRogue)
                                       << QStringLiteral(
                                              "HTTPS Response:\rSSL peer certificate or SSH remote key was not OK: SSL "
                                              "certificate problem: self-signed certificate");
    QTest::newRow("wrong host name")
        << valid << int(ServerCertificate::kWrongHost)
        << QStringLiteral(
               "HTTPS Response:\rSSL peer certificate or SSH remote key was not OK: SSL: no alternative certificate "
               "subject name matches target host name '127.0.0.1'");
    // The redirect carries a good answer in its own body, so the row also fails if the check reads
    // the body of a response it should refuse.
    QTest::newRow("redirect to plain HTTP")
        << QJsonObject{{QStringLiteral("mode"), QStringLiteral("redirect")},
                       {QStringLiteral("location"), QStringLiteral("http://127.0.0.1:9/php/check2.php")},
                       {QStringLiteral("body"), kValidAnswer}}
        << trusted
        << QStringLiteral(
               "HTTPS Response:\rThe server answered with a redirect (HTTP status 302) to "
               "\"http://127.0.0.1:9/php/check2.php\", which is not followed");
    QTest::newRow("100 MB body") << mode("huge") << trusted
                                 << QStringLiteral("HTTPS Response:\rThe answer is longer than 65536 bytes");
    // The record gives the elapsed milliseconds, which vary a little. The prefix ending in 100
    // accepts 10000 to 10099, so the time-out must strike within a tenth of a second of its 10000
    // ms.
    QTest::newRow("one byte a second") << mode("drip") << trusted
                                       << QStringLiteral(
                                              "HTTPS Response:\rTimeout was reached: Operation timed out after 100");
    QTest::newRow("closed halfway")
        << mode("cut") << trusted
        << QStringLiteral(
               "HTTPS Response:\rTransferred a partial file: transfer closed with 100 bytes remaining to read");
    QTest::newRow("NUL bytes")
        << hex(QByteArray("<version>9.9</version>\r\n<url>https://x/</url>\r\n\0\r\n<result>1</result>\r\n", 64))
        << trusted << QStringLiteral("INVALIDSERVERRESPONSE");
    // C0 B1 is an overlong form of "1": its payload bits give 0x31. A lenient decoder would read
    // result 1 and believe the answer, so the bytes must be refused before the text is parsed.
    QTest::newRow("invalid UTF-8")
        << hex("<version>9.9</version>\r\n<url>https://x/</url>\r\n\r\n<result>\xC0\xB1</result>\r\n") << trusted
        << QStringLiteral("HTTPS Response:\rThe answer is not valid UTF-8");
    // Here the result is good and the ill-formed bytes sit in the version. The declared charset
    // also shows in the record, which names it in the server's spelling, "utf-8".
    QJsonObject declared = hex("<version>2.4\xFF\xFE</version>\r\n<url>https://x/</url>\r\n\r\n<result>1</result>\r\n");
    declared.insert(QStringLiteral("content_type"), QStringLiteral("text/plain; charset=utf-8"));
    QTest::newRow("invalid UTF-8 in a valid answer")
        << declared << trusted << QStringLiteral("HTTPS Response:\rThe answer is not valid utf-8");
  }

  void hostileServers() {
    QFETCH(QJsonObject, rule);
    QFETCH(int, certificate);
    QFETCH(QString, record);
    // The "*" rule answers whatever path is asked for.
    FormServer server({{QStringLiteral("*"), rule}}, ServerCertificate(certificate));
    QVERIFY(server.ok());
    qputenv("RUNEWEAVE_WEB_HOST", server.host().toUtf8());
    qputenv("RUNEWEAVE_CA_FILE", TestCertificates::Get().caFile().toUtf8());
    User user;
    auto form = user.open();
    QElapsedTimer timer;
    timer.start();
    // Twice the real time-out, so the slowest row can finish. The wait also returns when time runs
    // out, hence the check of the toggle that follows.
    const qint64 longest_pause = WaitWatchingTheWindow([&] { return Toggle(*form)->isEnabled(); }, 20000);
    const qint64 ms = timer.elapsed();
    QVERIFY(Toggle(*form)->isEnabled());
    const QString text = form->updateCheckState().CheckErrorText;
    qInfo("%s: %lld ms from start to the toggle enabled; longest pause of the window %lld ms; record: %s",
          QTest::currentDataTag(), ms, longest_pause, qPrintable(QString(text).replace(u'\r', QStringLiteral("\\r"))));
    // Compared as a prefix, since the library's message may go on with times and byte counts that
    // differ from run to run.
    QVERIFY2(text.startsWith(record), qPrintable(text));
    // A failed check must not switch the notifications off.
    QVERIFY(Toggle(*form)->isChecked());
    QVERIFY(!form->newVersionPopup());
    QCOMPARE(user.storedValue("CurrentVersion"), QStringLiteral("<none>"));
    QCOMPARE(user.storedValue("CurrentURL"), QStringLiteral("<none>"));
    // The start is counted even when the answer is refused.
    QCOMPARE(user.storedValue("HowMany"), QStringLiteral("1"));
    // Far below the 10000 ms time-out: were the post made on the window's own thread, the dripping
    // server would hold the window for the whole of it.
    QVERIFY2(longest_pause < 2000, qPrintable(QString::number(longest_pause)));
  }

  // A server on the HTTPS port that speaks plain HTTP: with the fallback
  // (off unless the build turns it on) the check goes on over plain HTTP and
  // believes it; without it, the failure is recorded and nothing else sent.
  void plainHttpFallback_data() {
    QTest::addColumn<bool>("fallback");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
  }

  void plainHttpFallback() {
    QFETCH(bool, fallback);
    FormServer server({{QStringLiteral("*"), FormServer::Answer(kValidAnswer)}}, ServerCertificate::kNone);
    QVERIFY(server.ok());
    qputenv("RUNEWEAVE_WEB_HOST", server.host().toUtf8());
    User user;
    // Set in both rows, so the outcome does not depend on which default the build has.
    auto form = user.open({[fallback](UpdateCheckConfig& config) { config.plainHttpFallback = fallback; }});
    QTRY_VERIFY_WITH_TIMEOUT(Toggle(*form)->isEnabled(), 15000);
    const QString text = form->updateCheckState().CheckErrorText;
    if (fallback) {
      QCOMPARE(text, QString());
      QTRY_VERIFY(PopupShown(*form));
      QCOMPARE(server.requests().size(), 1);  // the TLS attempt never got as far as a request
      QCOMPARE(server.requests()[0].version, QStringLiteral("HTTP/1.0"));
    } else {
      QVERIFY2(text.startsWith(QStringLiteral("HTTPS Response:\rSSL connect error")) ||
                   text.startsWith(QStringLiteral("HTTPS Response:\r")),
               qPrintable(text));
      // "HTTPS Response:" does not contain this text, because of its S, so a match would mean that
      // plain HTTP had been tried after all.
      QVERIFY(!text.contains(QStringLiteral("HTTP Response:")));
      QVERIFY(!form->newVersionPopup());
      QCOMPARE(server.requests().size(), 0);
      QCOMPARE(user.storedValue("CurrentVersion"), QStringLiteral("<none>"));
    }
  }

  void closingTheWindowEndsARunningCheckAtOnce() {
    FormServer server({{QStringLiteral("*"), QJsonObject{{QStringLiteral("mode"), QStringLiteral("drip")}}}});
    QVERIFY(server.ok());
    qputenv("RUNEWEAVE_WEB_HOST", server.host().toUtf8());
    qputenv("RUNEWEAVE_CA_FILE", TestCertificates::Get().caFile().toUtf8());
    User user;
    auto form = user.open();
    // The window is closed only after the request has arrived, so the worker is certainly in the
    // middle of a transfer.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 5000);
    QElapsedTimer timer;
    timer.start();
    // Destroying the window has to break off the transfer. Waiting for the time-out instead would
    // take up to ten seconds, well over the limit of one second below.
    form.reset();
    qInfo("window closed %lld ms into a dripping answer", timer.elapsed());
    QVERIFY(timer.elapsed() < 1000);
  }

 private:
  // Empty when the variable was not set; cleanup() then removes the variable instead of setting it
  // to nothing.
  QByteArray host_;
};

QTEST_MAIN(UpdateWindowTest)
#include "update_window_test.moc"
