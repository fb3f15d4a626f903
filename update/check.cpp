#include "update/check.h"

#include <QLocale>

#include <exception>
#include <string_view>

#include "engine/errors.h"
#include "engine/simple_cipher.h"
#include "engine/text_helpers.h"
#include "net/net_errors.h"
#include "net/web_host.h"
#include "qt_text/qt_text.h"
#include "update/identity_fields.h"
#include "update/update_response.h"

#ifndef RUNEWEAVE_URL_KEY
#error "RUNEWEAVE_URL_KEY must be defined by the build"
#endif

namespace runeweave {
namespace {

QString MessageOf(const std::exception& error) { return QString::fromUtf8(error.what()); }

// "<class> Error:" CR "<message>", the record of an error that escapes the
// steps from the request to the decision.
QString ClassMessage(const std::exception& error) {
  const auto* engine_error = dynamic_cast<const NamedError*>(&error);
  const QString name = engine_error ? QString::fromLatin1(engine_error->ClassName()) : QStringLiteral("Exception");
  return name + QStringLiteral(" Error:\r") + MessageOf(error);
}

// Runs `step`; any error it raises is dropped.
template <typename Step>
void Guarded(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// Runs `step`; any error it raises records `message`.
template <typename Step>
void Guarded(UpdateCheckState& state, const char* message, Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
    state.ReportError(QString::fromLatin1(message));
  }
}

}  // namespace

std::uint16_t UrlScrambleKey() { return static_cast<std::uint16_t>(RUNEWEAVE_URL_KEY); }

void UpdateCheckState::ReportError(const QString& message) {
  if (Trim(View(message)).empty()) return;
  CheckFailed = true;
  if (CheckErrorText.isEmpty()) {
    CheckErrorText = message;
  } else {
    CheckErrorText += QStringLiteral("\r\r") + message;
  }
}

void UpdateCheckState::ClearErrors() {
  CheckFailed = false;
  CheckErrorText.clear();
}

UpdateCheckConfig DefaultUpdateCheckConfig(const QString& app_name, const QString& app_version,
                                           const QString& config_base, const QString& company, const QString& product,
                                           FormTransport* transport) {
  UpdateCheckConfig config;
  config.AppName = app_name;
  config.AppVersion = app_version;
  config.storePath = UpdateStore::DefaultPath(config_base, company, product);
  config.endpoint = WebHost() + QLatin1String(kUpdateEndpointPath);
  config.transport = transport;
  config.machineGuid = [] { return GetMachineGuid(); };
  config.localeName = [] { return UserLocaleName(); };
  config.osDescription = [] { return OsDescription(); };
  config.today = [] { return TodayText(); };
  return config;
}

void CheckNow(const UpdateCheckConfig& config, UpdateCheckState& state) {
  // Forgets the errors of the check before.
  state.ClearErrors();

  // The group of the store.
  QString app_key_hash;
  Guarded(state, "Error: MD5 generate problem!", [&] { app_key_hash = Md5Hex(config.AppName); });

  // The machine identifier.
  QString machine_guid;
  Guarded(state, "Error: GUID generate problem!", [&] {
    if (config.machineGuid) machine_guid = config.machineGuid();
  });

  // Opens the store. When it cannot be opened the check goes on; the run
  // counter below then raises, and the check is not done.
  Guarded(state, "Error: Registry open problem!",
          [&] { state.UpdateRegistry = std::make_shared<UpdateStore>(config.storePath, app_key_hash); });
  UpdateStore* const store = state.UpdateRegistry.get();
  const auto require_store = [store](const char* name) -> UpdateStore& {
    if (!store) throw ERegistryException(std::string("Failed to get data for '") + name + "'");
    return *store;
  };

  // Reads what may fail without stopping the check.
  QString last_date;
  std::int32_t day_count = 0;
  QString installed_version;
  Guarded([&] { last_date = require_store("LastUpdateCheck").ReadString(QStringLiteral("LastUpdateCheck")); });
  Guarded([&] {
    day_count = require_store("LastUpdateCheckCount").ReadInteger(QStringLiteral("LastUpdateCheckCount"), 0);
  });
  Guarded(
      [&] { installed_version = require_store("InstalledVersion").ReadString(QStringLiteral("InstalledVersion")); });

  // Counts the run (a failure stops the check).
  std::int32_t run_count = require_store("HowMany").ReadInteger(QStringLiteral("HowMany"), 0);
  if (run_count < 0) run_count = 0;
  if (installed_version != config.AppVersion) run_count = 0;
  if (run_count < INT32_MAX) ++run_count;
  require_store("HowMany").WriteInteger(QStringLiteral("HowMany"), run_count);

  // Stores the version that ran (a failure stops the check).
  require_store("InstalledVersion").WriteString(QStringLiteral("InstalledVersion"), config.AppVersion);

  // Notifications on (1, the default) or off (0).
  state.ShowUpdateValue = 1;
  Guarded([&] { state.ShowUpdateValue = require_store("ShowUpdate").ReadInteger(QStringLiteral("ShowUpdate"), 1); });

  // Skips the network when notifications are off, or after five online
  // checks today.
  QString today;
  Guarded([&] {
    if (config.today) today = config.today();
  });
  const bool skip = state.ShowUpdateValue == 0 || (last_date == today && day_count >= 5);

  if (!skip) {
    // Counts today's online checks.
    Guarded([&] {
      day_count = last_date == today ? day_count + 1 : 1;
      require_store("LastUpdateCheck").WriteString(QStringLiteral("LastUpdateCheck"), today);
      require_store("LastUpdateCheckCount").WriteInteger(QStringLiteral("LastUpdateCheckCount"), day_count);
    });

    try {
      // Builds the request.
      QStringList fields;
      fields << QStringLiteral("cmd=check") << QStringLiteral("appname=") + config.AppName
             << QStringLiteral("version=") + config.AppVersion
             << QStringLiteral("os=") + (config.osDescription ? config.osDescription() : QString());
      Guarded(state, "Error: LocaleName2 problem!",
              [&] { fields << QStringLiteral("local=") + (config.localeName ? config.localeName() : QString()); });
      fields << QStringLiteral("guid=") + machine_guid;
      Guarded(state, "Error: HM variable problem!",
              [&] { fields << QStringLiteral("howmany=") + QString::number(run_count); });

      // Posts it, over plain HTTP only when the build allows it.
      QString response;
      if (!config.transport) throw ENetHTTPClientException("No transport");
      try {
        response = config.transport->PostForm(QStringLiteral("https://") + config.endpoint, fields, config.timeoutMs);
      } catch (const std::exception& tls_error) {
        state.ReportError(QStringLiteral("HTTPS Response:\r") + MessageOf(tls_error));
        if (config.plainHttpFallback) {
          try {
            response =
                config.transport->PostForm(QStringLiteral("http://") + config.endpoint, fields, config.timeoutMs);
            state.ClearErrors();
          } catch (const std::exception& plain_error) {
            state.ReportError(QStringLiteral("HTTP Response:\r") + MessageOf(plain_error));
            response.clear();
          }
        }
      }

      // Checks the answer.
      const QStringList lines = ResponseLines(response);
      if (IsErrorAnswer(response)) state.ReportError(QStringLiteral("INVALIDSERVERRESPONSE"));
      if (!state.CheckFailed && !HasValidResult(lines)) {
        state.ReportError(QStringLiteral("INVALIDSERVERRESPONSE"));
      }

      if (!state.CheckFailed) {
        // Stores the published version and address as received.
        Guarded([&] {
          state.LatestVersion = ExtractTag(LineAt(lines, 0), QStringLiteral("version"));
          require_store("CurrentVersion").WriteString(QStringLiteral("CurrentVersion"), state.LatestVersion);
        });
        Guarded([&] {
          state.DownloadURL = ExtractTag(LineAt(lines, 1), QStringLiteral("url"));
          require_store("CurrentURL")
              .WriteString(QStringLiteral("CurrentURL"),
                           ToQString(EncryptText(View(state.DownloadURL), config.urlKey)));
        });

        // Any other version counts as newer; it must be a number once its
        // dots are gone.
        if (state.LatestVersion != config.AppVersion) {
          QString digits = state.LatestVersion;
          digits.remove(u'.');
          if (TryStrToInt(View(digits)).has_value() && state.ShowUpdateValue == 1 && day_count <= 3) {
            state.UpdateAvailable = true;
          }
        }
      }
    } catch (const std::exception& error) {
      state.ReportError(ClassMessage(error));
    }
  }

  // The window takes the store over from here on.
  if (state.UpdateRegistry) state.UpdateRegistry->HandToMainThread();
  state.UpdateCheckDone.store(true, std::memory_order_release);
}

TChecker::TChecker(UpdateCheckConfig config, std::shared_ptr<FormTransport> transport,
                   std::shared_ptr<UpdateCheckState> state, QObject* parent)
    : QThread(parent), config_(std::move(config)), transport_(std::move(transport)), state_(std::move(state)) {
  config_.transport = transport_.get();
}

TChecker::~TChecker() {
  // The transport may serve others after the check: only a check that
  // still runs is cut short.
  if (isRunning()) abort();
  wait();
}

void TChecker::abort() {
  if (transport_) transport_->abort();
}

void TChecker::Execute() {
  state_->UpdateCheckDone.store(false, std::memory_order_release);
  // An exception that left this thread would end the process. What escapes
  // CheckNow is the store refusing the run counter: the check then stays
  // not done, and the record says why.
  try {
    CheckNow(config_, *state_);
  } catch (const std::exception& error) {
    state_->ReportError(ClassMessage(error));
  } catch (...) {
    state_->ReportError(QStringLiteral("Unknown error"));
  }
}

}  // namespace runeweave
