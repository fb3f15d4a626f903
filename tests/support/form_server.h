// A local web server for the network tests: tests/net/form_server.py run on
// 127.0.0.1 with a port the system chooses, over HTTPS with certificates
// made for the test run (or over plain HTTP), answering as a plan says and
// recording every request it receives.
//
// The server and the certificate script are started with posix_spawn, not
// QProcess: under ThreadSanitizer the runtime cannot follow the way QProcess
// forks. FORM_SERVER_SCRIPT, MAKE_TEST_CERTS and PYTHON3_EXECUTABLE are
// defined by the build (tests/CMakeLists.txt).

#ifndef RUNEWEAVE_TESTS_SUPPORT_FORM_SERVER_H_
#define RUNEWEAVE_TESTS_SUPPORT_FORM_SERVER_H_

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace runeweave::testing {

// A program run as a child, its standard output read through a pipe when
// asked for; killed and waited for when it goes out of scope.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Kill(); }

  // False when the program cannot be started.
  bool Start(const std::vector<std::string>& args, bool read_output) {
    int pipe_fds[2] = {-1, -1};
    if (read_output && ::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (read_output) posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (read_output) {
      ::close(pipe_fds[1]);
      output_ = pipe_fds[0];
    }
    if (spawned != 0) pid_ = -1;
    return spawned == 0;
  }

  // The next line of its output without the line break; empty when none
  // came within `timeout_ms` or the output ended.
  std::string ReadLine(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{output_, POLLIN, 0};
      if (output_ < 0 || left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
      char chunk[4096];
      const ssize_t n = ::read(output_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Waits for it to end; its exit status, or -1 when it did not exit
  // normally.
  int Wait() {
    if (pid_ < 0) return -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    CloseOutput();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void Kill() {
    if (pid_ >= 0) ::kill(pid_, SIGKILL);
    Wait();
  }

 private:
  void CloseOutput() {
    if (output_ >= 0) ::close(output_);
    output_ = -1;
  }

  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffer_;
};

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
    ChildProcess make;
    ok_ = make.Start({"bash", MAKE_TEST_CERTS, dir_.path().toStdString()}, /*read_output=*/false) && make.Wait() == 0;
    if (!ok_) qWarning("making the test certificates failed");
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
  QString version;                         // "HTTP/1.1", "HTTP/1.0"
  QList<QPair<QString, QString>> headers;  // in the order sent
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
  explicit FormServer(const QJsonObject& plan, ServerCertificate certificate = ServerCertificate::kTrusted) {
    const TestCertificates& certs = TestCertificates::Get();
    QFile file(dir_.filePath(QStringLiteral("plan.json")));
    if (!certs.ok() || !file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(plan).toJson());
    file.close();
    std::vector<std::string> arguments{
        PYTHON3_EXECUTABLE,     FORM_SERVER_SCRIPT, "--plan", file.fileName().toStdString(), "--log",
        logPath().toStdString()};
    const char* name = certificate == ServerCertificate::kTrusted     ? "server"
                       : certificate == ServerCertificate::kWrongHost ? "wronghost"
                                                                      : "rogue";
    if (certificate != ServerCertificate::kNone) {
      arguments.insert(arguments.end(), {"--cert", certs.path((std::string(name) + ".pem").c_str()).toStdString(),
                                         "--key", certs.path((std::string(name) + ".key").c_str()).toStdString()});
    }
    if (!process_.Start(arguments, /*read_output=*/true)) return;
    const QByteArray line = QByteArray::fromStdString(process_.ReadLine(10000)).trimmed();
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
  void stop() { process_.Kill(); }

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
    QJsonObject rule{{QStringLiteral("mode"), QStringLiteral("answer")}, {QStringLiteral("body"), body}};
    if (!content_type.isEmpty()) rule.insert(QStringLiteral("content_type"), content_type);
    return rule;
  }

 private:
  QString logPath() const { return dir_.filePath(QStringLiteral("requests.jsonl")); }

  QTemporaryDir dir_;
  ChildProcess process_;
  int port_ = 0;
};

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_FORM_SERVER_H_
