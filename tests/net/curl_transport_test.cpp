// The libcurl transport against a real local server: what the server
// receives, how answers are read, and every way a post must fail.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

#include <exception>
#include <optional>
#include <thread>

#include "net/curl_transport.h"
#include "net/net_errors.h"
#include "tests/support/form_server.h"

using namespace runeweave;
using runeweave::testing::FormServer;
using runeweave::testing::ServerCertificate;
using runeweave::testing::TestCertificates;

namespace {

// Adds the test authority's certificate to the options, without which the local server's
// certificate would be rejected. Tests that need that rejection use default options instead.
CurlTransportOptions Trusting() {
  CurlTransportOptions options;
  options.extraCaFile = TestCertificates::Get().caFile();
  return options;
}

// Tells an empty answer from a failure: a successful post with an empty body has a text that is
// set but empty, a failed one has no text at all.
struct Outcome {
  std::optional<QString> text;  // the answer, when the post succeeded
  QString error;                // the message, when it failed
  qint64 ms = 0;
};

// Turns the transport's exception into a value, so that a test can compare message and duration.
// Other exception types are not caught here; on a worker thread one of them would end the program.
Outcome Post(CurlTransport& transport, const QString& url, int timeout_ms,
             const QStringList& fields = {QStringLiteral("cmd=check")}) {
  Outcome outcome;
  QElapsedTimer timer;
  timer.start();
  try {
    outcome.text = transport.PostForm(url, fields, timeout_ms);
  } catch (const ENetHTTPClientException& error) {
    outcome.error = QString::fromUtf8(error.what());
  }
  outcome.ms = timer.elapsed();
  return outcome;
}

// One rule under the key "*" serves whatever path a test asks for.
QJsonObject Plan(const QJsonObject& rule) { return {{QStringLiteral("*"), rule}}; }

}  // namespace

class CurlTransportTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots and skips them all if it fails, so missing
  // certificates show up as one clear failure.
  void initTestCase() { QVERIFY(TestCertificates::Get().ok()); }

  // The scheme is written in capitals to show that it is matched without regard to case. In the
  // body the ampersand inside the value becomes %26, so it cannot be read as the start of another
  // field, and é becomes its two UTF-8 bytes, %C3%A9.
  void sendsTheFormOverTlsWithItsHeaders() {
    FormServer server(Plan(FormServer::Answer(QStringLiteral("fine"))));
    QVERIFY(server.ok());
    CurlTransport transport(Trusting());
    const Outcome outcome =
        Post(transport, QStringLiteral("HTTPS://") + server.host() + QStringLiteral("/php/check2.php"), 5000,
             {QStringLiteral("cmd=check"), QStringLiteral(u"appname=KESTRIL - Rune&w\u00e9ave")});
    // Compared before the text, so that a failed post reports its message first.
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.text, QStringLiteral("fine"));

    const auto requests = server.requests();
    // QCOMPARE leaves the function when it fails, so the access to the first element below is not
    // reached with an empty list.
    QCOMPARE(requests.size(), 1);
    const auto& request = requests[0];
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.path, QStringLiteral("/php/check2.php"));
    QCOMPARE(request.version, QStringLiteral("HTTP/1.1"));
    QCOMPARE(request.header(QStringLiteral("Connection")), QStringLiteral("close"));
    QCOMPARE(request.header(QStringLiteral("Content-Type")),
             QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    // libcurl can add "Expect: 100-continue" to a post by itself and then wait for an interim
    // reply before it sends the body. The request must go out without that header.
    QCOMPARE(request.header(QStringLiteral("Expect")), QString());
    QCOMPARE(request.body, QByteArray("cmd=check&appname=KESTRIL+-+Rune%26w%C3%A9ave"));
  }

  // The same transport takes another form without TLS: the version drops to HTTP/1.0 and the
  // content type names no character set.
  void sendsTheFormOverPlainHttpAsHttp10() {
    FormServer server(Plan(FormServer::Answer(QStringLiteral("fine"))), ServerCertificate::kNone);
    QVERIFY(server.ok());
    CurlTransport transport(Trusting());
    const Outcome outcome =
        Post(transport, QStringLiteral("http://") + server.host() + QStringLiteral("/php/feedback.php"), 5000);
    QCOMPARE(outcome.text, QStringLiteral("fine"));
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].version, QStringLiteral("HTTP/1.0"));
    QCOMPARE(requests[0].header(QStringLiteral("Content-Type")), QStringLiteral("application/x-www-form-urlencoded"));
    QCOMPARE(requests[0].body, QByteArray("cmd=check"));
  }

  void readsTheAnswer_data() {
    QTest::addColumn<QJsonObject>("rule");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("text");
    // The body travels as hex because a JSON string cannot carry arbitrary bytes: "636166e9" is
    // "caf" followed by the single byte E9.
    const auto hex = [](const char* name, const char* body_hex, const char* content_type) {
      return QJsonObject{{QStringLiteral("mode"), QStringLiteral("answer")},
                         {QStringLiteral("body_hex"), QString::fromLatin1(body_hex)},
                         {QStringLiteral("content_type"), QString::fromLatin1(content_type)},
                         {QStringLiteral("name"), QString::fromLatin1(name)}};
    };
    // The server compresses the body, yet the expected text is the plain one, so unpacking must
    // happen before the character set is applied.
    QJsonObject gzip = FormServer::Answer(QStringLiteral(u"<version>9.9</version>\r\ncaf\u00e9"),
                                          QStringLiteral("text/plain; charset=utf-8"));
    gzip.insert(QStringLiteral("gzip"), true);
    QTest::newRow("gzip answer decompressed") << gzip << true << QStringLiteral(u"<version>9.9</version>\r\ncaf\u00e9");
    // E9 at the end of a body is not valid UTF-8, so this row passes just when the declared set is
    // the one used.
    QTest::newRow("latin-1 declared") << hex("", "636166e9", "text/plain; charset=ISO-8859-1") << true
                                      << QStringLiteral(u"caf\u00e9");
    QTest::newRow("none declared over TLS: UTF-8")
        << hex("", "636166c3a9", "text/plain") << true << QStringLiteral(u"caf\u00e9");
    // The same bytes as in the row above. Over plain HTTP each byte becomes one character, so C3
    // A9 gives two characters instead of é.
    QTest::newRow("none declared over HTTP: bytes")
        << hex("", "636166c3a9", "text/plain") << false << QStringLiteral(u"caf\u00c3\u00a9");
    // The length 3 is given explicitly, since fromUtf16 would otherwise stop at the NUL and expect
    // just "O".
    QTest::newRow("NUL bytes") << hex("", "4f004b", "") << true << QString::fromUtf16(u"O\0K", 3);
    // An empty body is an answer, not a failure.
    QTest::newRow("empty body") << hex("", "", "") << true << QString();
  }

  // The flag picks both the server's certificate and the scheme of the address; the two have to
  // agree or no connection comes about.
  void readsTheAnswer() {
    QFETCH(QJsonObject, rule);
    QFETCH(bool, tls);
    QFETCH(QString, text);
    FormServer server(Plan(rule), tls ? ServerCertificate::kTrusted : ServerCertificate::kNone);
    QVERIFY(server.ok());
    CurlTransport transport(Trusting());
    const Outcome outcome =
        Post(transport, (tls ? QStringLiteral("https://") : QStringLiteral("http://")) + server.host() + u'/', 5000);
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.text, text);
  }

  // Each row: how the server answers, and what the failure message says.
  // The times are printed; the drip case shows the time-out at work.
  void failsWithAReason_data() {
    QTest::addColumn<QJsonObject>("rule");
    // The enum is stored as an int and cast back in the test; QFETCH requires the very type the
    // column was declared with.
    QTest::addColumn<int>("certificate");
    QTest::addColumn<bool>("trustTestCa");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QString>("message");
    // A perfectly good answer, so that in the certificate rows the certificate alone can be the
    // reason for the failure.
    const QJsonObject ok = FormServer::Answer(QStringLiteral("OK"));
    const auto mode = [](const char* name, std::initializer_list<std::pair<const char*, int>> extra = {}) {
      QJsonObject rule{{QStringLiteral("mode"), QString::fromLatin1(name)}};
      for (const auto& [key, value] : extra) rule.insert(QString::fromLatin1(key), value);
      return rule;
    };
    const int trusted = int(ServerCertificate::kTrusted);
    QTest::newRow("self-signed certificate")
        << ok << int(ServerCertificate::kRogue) << true << 5000 << QStringLiteral("SSL peer certificate");
    QTest::newRow("certificate for another host")
        << ok << int(ServerCertificate::kWrongHost) << true << 5000 << QStringLiteral("SSL peer certificate");
    // The same certificate as in the rows that get through the handshake; what differs is that the
    // transport is not told about the test authority.
    QTest::newRow("test CA not trusted") << ok << trusted << false << 5000 << QStringLiteral("SSL peer certificate");
    // The redirect carries a body that looks like a version answer. It must not be returned, and
    // the message has to name the target that was not visited.
    QTest::newRow("redirect to plain HTTP")
        << QJsonObject{{QStringLiteral("mode"), QStringLiteral("redirect")},
                       {QStringLiteral("location"), QStringLiteral("http://127.0.0.1:9/php/check2.php")},
                       {QStringLiteral("body"), QStringLiteral("<version>6.6</version>")}}
        << trusted << true << 5000
        << QStringLiteral("redirect (HTTP status 302) to \"http://127.0.0.1:9/php/check2.php\", which is not followed");
    // The body says "OK", which would pass for success if the status were not checked first.
    QTest::newRow("HTTP status 500") << QJsonObject{{QStringLiteral("mode"), QStringLiteral("answer")},
                                                    {QStringLiteral("status"), 500},
                                                    {QStringLiteral("body"), QStringLiteral("OK")}}
                                     << trusted << true << 5000
                                     << QStringLiteral("The server answered with HTTP status 500");
    // The limit has to act while the body is still arriving, as the message speaks of 65536 bytes
    // and not of the time-out.
    QTest::newRow("100 MB body") << mode("huge") << trusted << true << 5000
                                 << QStringLiteral("The answer is longer than 65536 bytes");
    // The time-out covers the whole post, not the silence between bytes. A byte arrives about
    // every 1000 ms, so an idle limit of 1500 ms would keep being reset and the post would not
    // end.
    QTest::newRow("one byte a second") << mode("drip") << trusted << true << 1500
                                       << QStringLiteral("Timeout was reached");
    // An answer that does not decode cleanly by its character set is no
    // answer: its text is not what the server meant.
    QTest::newRow("invalid UTF-8, none declared")
        << QJsonObject{{QStringLiteral("mode"), QStringLiteral("answer")},
                       {QStringLiteral("body_hex"), QStringLiteral("4fff4b")}}
        << trusted << true << 5000 << QStringLiteral("The answer is not valid UTF-8");
    // The bytes read "2.4" and then FF FE. The readable beginning must not be handed out as a
    // version.
    QTest::newRow("invalid UTF-8, declared")
        << QJsonObject{{QStringLiteral("mode"), QStringLiteral("answer")},
                       {QStringLiteral("body_hex"), QStringLiteral("322e34fffe")},
                       {QStringLiteral("content_type"), QStringLiteral("text/plain; charset=UTF-8")}}
        << trusted << true << 5000 << QStringLiteral("The answer is not valid UTF-8");
    // 4F 4B is "OK", and 81 opens a two-byte Shift_JIS character whose second byte is absent. A
    // decoder that drops the incomplete end would wrongly report "OK".
    QTest::newRow("invalid Shift_JIS") << QJsonObject{{QStringLiteral("mode"), QStringLiteral("answer")},
                                                      {QStringLiteral("body_hex"), QStringLiteral("4f4b81")},
                                                      {QStringLiteral("content_type"),
                                                       QStringLiteral("text/plain; charset=Shift_JIS")}}
                                       << trusted << true << 5000
                                       << QStringLiteral("The answer is not valid Shift_JIS");
    // The text is libcurl's own for a body that ends before its announced length.
    QTest::newRow("connection closed halfway")
        << mode("cut") << trusted << true << 5000 << QStringLiteral("Transferred a partial file");
  }

  void failsWithAReason() {
    QFETCH(QJsonObject, rule);
    QFETCH(int, certificate);
    QFETCH(bool, trustTestCa);
    QFETCH(int, timeout);
    QFETCH(QString, message);
    FormServer server(Plan(rule), ServerCertificate(certificate));
    QVERIFY(server.ok());
    // Default options know nothing of the test authority, which is what makes the "not trusted"
    // row fail.
    CurlTransport transport(trustTestCa ? Trusting() : CurlTransportOptions{});
    const Outcome outcome = Post(transport, QStringLiteral("https://") + server.host() + u'/', timeout);
    qInfo("%s: %lld ms: %s", QTest::currentDataTag(), outcome.ms, qPrintable(outcome.error));
    QVERIFY2(!outcome.text, qPrintable(outcome.text.value_or(QString())));
    QVERIFY2(outcome.error.contains(message), qPrintable(outcome.error));
    // Leaves 2000 ms for a slow machine: the drip row, with its time-out of 1500, must be over
    // before 3500 ms.
    QVERIFY(outcome.ms < timeout + 2000);
  }

  void failsWhenNothingListens() {
    // Held in an optional so that the server can be shut down in the middle of the test.
    std::optional<FormServer> server(std::in_place, Plan(FormServer::Answer(QStringLiteral("OK"))));
    QVERIFY(server->ok());
    // Built while the server still exists, since its host is asked for here. The address thus
    // points to a port that was in use a moment ago.
    const QString url = QStringLiteral("https://") + server->host() + u'/';
    server.reset();
    CurlTransport transport(Trusting());
    const Outcome outcome = Post(transport, url, 3000);
    QVERIFY(!outcome.text);
    QVERIFY2(outcome.error.startsWith(QStringLiteral("Couldn't connect to server")), qPrintable(outcome.error));
  }

  // The unreadable file is reported by the post, not by the constructor, which runs outside Post
  // and its catch. The message also shows that the file is looked at before any connection is
  // tried.
  void failsWhenTheCertificateFileCannotBeRead() {
    CurlTransportOptions options;
    options.extraCaFile = QStringLiteral("/nonexistent/ca.pem");
    CurlTransport transport(options);
    const Outcome outcome = Post(transport, QStringLiteral("https://127.0.0.1:9/"), 1000);
    QVERIFY(outcome.error.startsWith(QStringLiteral("Cannot read the certificate file \"/nonexistent/ca.pem\"")));
  }

  // Two posts under way at once, as the update check's and the feedback
  // form's may be on the program's one transport: abort ends both.
  void abortEndsEveryPostAtOnce() {
    // The slow answer keeps both posts busy far beyond the test's patience, so an early end can
    // come from abort alone.
    FormServer server(Plan({{QStringLiteral("mode"), QStringLiteral("drip")}}));
    QVERIFY(server.ok());
    CurlTransport transport(Trusting());
    Outcome outcomes[2];
    std::thread workers[2];
    for (int i = 0; i < 2; ++i) {
      // The index is captured by value because the loop goes on changing it. Each thread writes
      // its own element of outcomes, so no lock is needed for them; the transport is shared on
      // purpose.
      workers[i] = std::thread(
          [&, i] { outcomes[i] = Post(transport, QStringLiteral("https://") + server.host() + u'/', 20000); });
    }
    // Waits until both requests have reached the server. An abort before that could catch a post
    // that had not connected yet, and the count at the end would no longer be 2.
    QTRY_COMPARE(server.requests().size(), 2);
    QElapsedTimer timer;
    timer.start();
    transport.abort();
    // The outcomes may be read once the threads are joined, not before.
    for (std::thread& worker : workers) worker.join();
    // Both posts had 20000 ms to run, so ending within 1000 ms shows that abort interrupts a
    // transfer in progress.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    for (const Outcome& outcome : outcomes) QCOMPARE(outcome.error, QStringLiteral("The request was cancelled"));
    // And every later post fails the same way, without a connection.
    QCOMPARE(Post(transport, QStringLiteral("https://") + server.host() + u'/', 1000).error,
             QStringLiteral("The request was cancelled"));
    // Still the two from the threads: the third post failed before it reached the server.
    QCOMPARE(server.requests().size(), 2);
  }
};

// Runs without a graphical application object, so no display is needed. The generated moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CurlTransportTest)
#include "curl_transport_test.moc"
