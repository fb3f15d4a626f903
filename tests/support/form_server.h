// A local web server for the network tests: tests/net/form_server.py run on
// 127.0.0.1 with a port the system chooses, over HTTPS with certificates
// made for the test run (or over plain HTTP), answering as a plan says and
// recording every request it receives.
//
// Needs QCoreApplication (QProcess). FORM_SERVER_SCRIPT, MAKE_TEST_CERTS and
// PYTHON3_EXECUTABLE are defined by the build (tests/CMakeLists.txt).

#ifndef RUNEWEAVE_TESTS_SUPPORT_FORM_SERVER_H_
#define RUNEWEAVE_TESTS_SUPPORT_FORM_SERVER_H_

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace runeweave::testing {

// The certificates of one test run, made once per process.
class TestCertificates {
 public:
  static const TestCertificates& Get() {
    static const TestCertificates certificates;
    return certificates;
  }
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QString caFile() const { return path("ca.pem"); }  // the CA the client trusts
  bool ok() const { return ok_; }

 private:
  TestCertificates() {
    QProcess make;
    make.start(QStringLiteral("bash"), {QStringLiteral(MAKE_TEST_CERTS), dir_.path()});
    ok_ = make.waitForFinished(30000) && make.exitStatus() == QProcess::NormalExit &&
          make.exitCode() == 0;
    if (!ok_) qWarning("making the test certificates failed: %s", make.readAllStandardError().constData());
  }
  QTemporaryDir dir_;
  bool ok_ = false;
};

// Which certificate the server shows.
enum class ServerCertificate {
  kTrusted,    // for localhost and 127.0.0.1, signed by the trusted test CA
  kWrongHost,  // signed by the trusted CA, for another host name
  kRogue,      // for localhost, but self-signed
  kNone,       // plain HTTP
};

struct ReceivedRequest {
  QString method;
  QString path;
  QString version;                          // "HTTP/1.1", "HTTP/1.0"
  QList<QPair<QString, QString>> headers;   // in the order sent
  QByteArray body;

  QString header(const QString& name) const {
    for (const auto& [key, value] : headers) {
      if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
  }
};

class FormServer {
 public:
  // Starts the server with `plan` (see form_server.py). ok() tells whether
  // it listens.
  explicit FormServer(const QJsonObject& plan,
                      ServerCertificate certificate = ServerCertificate::kTrusted) {
    const TestCertificates& certs = TestCertificates::Get();
    QFile file(dir_.filePath(QStringLiteral("plan.json")));
    if (!certs.ok() || !file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(plan).toJson());
    file.close();
    QStringList arguments{QStringLiteral(FORM_SERVER_SCRIPT), QStringLiteral("--plan"),
                          file.fileName(), QStringLiteral("--log"), logPath()};
    const char* name = certificate == ServerCertificate::kTrusted     ? "server"
                       : certificate == ServerCertificate::kWrongHost ? "wronghost"
                                                                      : "rogue";
    if (certificate != ServerCertificate::kNone) {
      arguments << QStringLiteral("--cert") << certs.path((std::string(name) + ".pem").c_str())
                << QStringLiteral("--key") << certs.path((std::string(name) + ".key").c_str());
    }
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(PYTHON3_EXECUTABLE), arguments);
    if (!process_.waitForStarted(10000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    const QByteArray line = process_.readLine().trimmed();
    if (line.startsWith("port ")) port_ = line.mid(5).toInt();
  }

  ~FormServer() { stop(); }

  FormServer(const FormServer&) = delete;
  FormServer& operator=(const FormServer&) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  // "127.0.0.1:<port>", for RUNEWEAVE_WEB_HOST or an endpoint.
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

  // Ends the server; later connections are refused.
  void stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }

  // The requests received so far, oldest first.
  QList<ReceivedRequest> requests() const {
    QList<ReceivedRequest> list;
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly)) return list;
    for (const QByteArray& line : log.readAll().split('\n')) {
      if (line.trimmed().isEmpty()) continue;
      const QJsonObject object = QJsonDocument::fromJson(line).object();
      ReceivedRequest request;
      request.method = object.value(QStringLiteral("method")).toString();
      request.path = object.value(QStringLiteral("path")).toString();
      request.version = object.value(QStringLiteral("version")).toString();
      for (const QJsonValue pair : object.value(QStringLiteral("headers")).toArray()) {
        request.headers.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
      }
      request.body = object.value(QStringLiteral("body")).toString().toLatin1();
      list.append(request);
    }
    return list;
  }

  // A plan entry that answers with `body` (UTF-8) and `content_type`.
  static QJsonObject Answer(const QString& body, const QString& content_type = QString()) {
    QJsonObject rule{{QStringLiteral("mode"), QStringLiteral("answer")},
                     {QStringLiteral("body"), body}};
    if (!content_type.isEmpty()) rule.insert(QStringLiteral("content_type"), content_type);
    return rule;
  }

 private:
  QString logPath() const { return dir_.filePath(QStringLiteral("requests.jsonl")); }

  QTemporaryDir dir_;
  QProcess process_;
  int port_ = 0;
};

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_FORM_SERVER_H_
