// The update check: once per run, on a worker thread, ask the maker's
// endpoint which version is current, keep a little state per user, and
// decide whether to tell the user about a new version.
//
// The state lives in an UpdateStore (values "InstalledVersion", "HowMany",
// "LastUpdateCheck", "LastUpdateCheckCount", "CurrentVersion", "CurrentURL"
// and "ShowUpdate"). CheckNow:
//  * counts the runs of this version ("HowMany", restarting at 1 on the
//    first run of a new version) and records the version;
//  * skips the network when notifications are off ("ShowUpdate" 0) or five
//    online checks were made today already;
//  * otherwise counts today's online checks and posts the request
//    (cmd=check, appname, version, os, local, guid, howmany) over HTTPS;
//  * reads a valid answer's version and download address, stores them (the
//    address scrambled with Simple Encryption under the build's key), and
//    sets UpdateAvailable when the published version differs from this one,
//    is a number once its dots are removed, notifications are on (1) and
//    this is one of today's first three online checks.
// Every failure is recorded as a line of CheckErrorText; none is shown.

#ifndef RUNEWEAVE_UPDATE_CHECK_H_
#define RUNEWEAVE_UPDATE_CHECK_H_

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "net/form_transport.h"
#include "update/update_store.h"

namespace runeweave {

// False when the build leaves the update check out (RUNEWEAVE_UPDATE_CHECK
// OFF): then nothing is ever sent and the menu toggle stays disabled.
inline constexpr bool kUpdateCheckBuilt = RUNEWEAVE_UPDATE_CHECK != 0;

// The key that scrambles "CurrentURL" (RUNEWEAVE_URL_KEY).
std::uint16_t UrlScrambleKey();

// The path of the update endpoint on the maker's host.
inline constexpr char kUpdateEndpointPath[] = "/php/check2.php";

// What the check found. The worker writes everything and then sets
// UpdateCheckDone (release); the window reads the rest only after it has seen
// UpdateCheckDone set (acquire).
struct UpdateCheckState {
  std::atomic<bool> UpdateCheckDone{false};
  bool UpdateAvailable = false;
  QString LatestVersion;
  QString DownloadURL;
  int ShowUpdateValue = 1;
  bool CheckFailed = false;
  QString CheckErrorText;  // the recorded failures, oldest first, CR CR apart
  // The store, kept open after the check for the menu toggle; null when it
  // could not be opened.
  std::shared_ptr<UpdateStore> UpdateRegistry;

  bool done() const { return UpdateCheckDone.load(std::memory_order_acquire); }

  // Records `message` unless it is empty once trimmed: sets CheckFailed and
  // appends the untrimmed message to CheckErrorText (after CR CR when there
  // is one already).
  void ReportError(const QString& message);
  // Forgets every recorded failure.
  void ClearErrors();
};

// What the check works with. DefaultUpdateCheckConfig fills it for the real
// program; tests replace the parts they need.
struct UpdateCheckConfig {
  QString AppName;     // "KESTRIL - Runeweave"
  QString AppVersion;  // "2.3"
  // The store's file; the group is Md5Hex(AppName).
  QString storePath;
  // Host and path without a scheme, e.g. "www.example.com/php/check2.php".
  QString endpoint;
  int timeoutMs = 10000;
  bool plainHttpFallback = kPlainHttpFallbackBuilt;
  std::uint16_t urlKey = UrlScrambleKey();
  FormTransport* transport = nullptr;    // not owned; must outlive the check
  std::function<QString()> machineGuid;  // may raise
  std::function<QString()> localeName;   // may raise
  std::function<QString()> osDescription;
  std::function<QString()> today;  // today's date text
};

// The configuration of the real program: the store in the user's
// configuration folder `config_base` under `company` and `product`, the
// maker's endpoint
// (WebHost()), the derived machine id, the system locale and date.
UpdateCheckConfig DefaultUpdateCheckConfig(const QString& app_name, const QString& app_version,
                                           const QString& config_base, const QString& company, const QString& product,
                                           FormTransport* transport);

// The whole check, as described at the top of this file, on the calling
// thread. Sets state.UpdateCheckDone last. Raises only where the store
// refuses the run counter or the version ("HowMany", "InstalledVersion"):
// then the check is not done.
void CheckNow(const UpdateCheckConfig& config, UpdateCheckState& state);

// The worker thread that runs the check once. Whatever escapes CheckNow is
// caught here and recorded; the check then stays not done, as the window
// expects of a check that could not finish.
class TChecker : public QThread {
  Q_OBJECT

 public:
  // `transport` is the one the configuration names, kept alive by the
  // thread; abort() cancels its post.
  TChecker(UpdateCheckConfig config, std::shared_ptr<FormTransport> transport, std::shared_ptr<UpdateCheckState> state,
           QObject* parent = nullptr);
  ~TChecker() override;

  // Ends a post under way at once; the check then records the failure and
  // completes. Safe from any thread.
  void abort();

 protected:
  void run() override { Execute(); }

 private:
  void Execute();

  UpdateCheckConfig config_;
  std::shared_ptr<FormTransport> transport_;
  std::shared_ptr<UpdateCheckState> state_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_UPDATE_CHECK_H_
