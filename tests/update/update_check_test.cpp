// The update check's rules (CheckNow) with a fake transport and a store in a
// temporary folder; the reading of the answer; the identity fields.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/errors.h"
#include "engine/simple_cipher.h"
#include "net/form_transport.h"
#include "net/net_errors.h"
#include "qt_text/qt_text.h"
#include "update/check.h"
#include "update/identity_fields.h"
#include "update/update_response.h"

namespace runeweave {
namespace {

// Reads up to the first zero byte, which is why the rows with a NUL append QChar(0) instead of
// writing it in the literal.
QString Q(const char* text) { return QString::fromUtf8(text); }

// Answers each scheme as told and records every post.
class FakeTransport : public FormTransport {
 public:
  struct Post {
    QString url;
    QStringList fields;
    int timeout;
  };
  // nullopt: the post fails with `error`.
  std::optional<QString> https;
  // Both answers start out as nullopt, so a scheme that a test does not set fails its post.
  std::optional<QString> http;
  QString httpsError = Q("HTTPS failed");
  QString httpError = Q("HTTP failed");
  std::vector<Post> posts;

  QString PostForm(const QString& url, const QStringList& fields, int timeout_ms) override {
    // Recorded before the answer is looked up, so a post that then throws still shows in `posts`.
    // The fallback rows rely on this to see the failed HTTPS attempt ahead of the HTTP one.
    posts.push_back({url, fields, timeout_ms});
    const bool tls = url.startsWith(Q("https://"));
    const std::optional<QString>& answer = tls ? https : http;
    if (!answer) throw ENetHTTPClientException((tls ? httpsError : httpError).toStdString());
    return *answer;
  }
};

const QString kAppName = Q("KESTRIL - Runeweave");
// The store's group. The tests write their starting values under it and CheckNow has to find them
// there, so a change of kAppName needs a new digest here as well.
const QString kGroup = Q("1B2AACB143762D062A8CDF3A2DFDD975");  // MD5 of kAppName
const QString kUrl = Q("https://dl.example/runeweave.zip");
constexpr std::uint16_t kKey = 4242;

// Builds an answer of four lines: version, address, a line of no meaning, and the result. The
// position counts: the same elements without the third line are expected to be refused. The result
// is passed in as a whole element so that a row can spoil its tag as well as its value.
QString Answer(const char* version, const char* line_break = "\r\n", const char* result = "<result>0</result>") {
  const QString br = Q(line_break);
  return Q("<version>") + Q(version) + Q("</version>") + br + Q("<url>") + kUrl + Q("</url>") + br + Q("whatever") +
         br + Q(result) + br;
}

using Values = std::map<QString, QString>;

// One row of the decision table. Rows name their members with designated initializers, which must
// follow the order of declaration; a member left out keeps its default. A row that leaves out the
// expected results therefore expects no post, no popup, no version and no error.
struct CheckCase {
  const char* name;
  Values before = {};                          // the store's values before the check
  std::optional<QString> https;                // nullopt: HTTPS fails
  std::optional<QString> http = std::nullopt;  // nullopt: HTTP fails
  bool fallback = false;
  bool guidFails = false;
  bool localeFails = false;
  // Expected:
  QStringList urls = {};  // posted, in order
  QString howmany = {};   // the "howmany=" field (when posted)
  bool available = false;
  QString latest = {};
  QString errors = {};  // CheckErrorText
  // Only the names listed are compared, so a row states just the values it is about.
  Values after = {};    // values of the store after (absent: "<none>")
};

const char* const kToday = "05/06/24";
const QString kHttps = Q("https://updates.example:8443/php/check2.php");
const QString kHttp = Q("http://updates.example:8443/php/check2.php");
const char* const kNone = "<none>";

// The expected outcomes of CheckNow for a program of version 2.3. A popup needs a published
// version that differs from 2.3, older ones included (2.2 shows), but "2.4b" and an empty version
// are stored without one. An answer that is refused stores neither version nor address and leaves
// the latest version empty.
std::vector<CheckCase> Cases() {
  const QString valid = Answer("2.4");
  const QString cipher = [] {
    // Encrypted with the key that Config hands to the check. The rows compare the stored text
    // exactly, so the cipher has to give the same result for the same text and key.
    const std::u16string text = EncryptText(View(kUrl), kKey);
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  }();
  const Values stored_24{{Q("CurrentVersion"), Q("2.4")}, {Q("CurrentURL"), cipher}};
  // What a check that took no answer leaves behind: neither version nor address.
  const Values nothing_stored{{Q("CurrentVersion"), Q(kNone)}, {Q("CurrentURL"), Q(kNone)}};
  // Merges two sets of values; where both hold a name, the second one wins.
  const auto with = [](Values a, const Values& b) {
    for (const auto& [k, v] : b) a[k] = v;
    return a;
  };
  // The state after the first check of a day, whether the store was new or held an earlier date: a
  // count of 9 from the day before also becomes 1.
  const Values today_first{{Q("LastUpdateCheck"), Q(kToday)}, {Q("LastUpdateCheckCount"), Q("1")}};
  const auto day = [](const char* count) {
    return Values{{Q("LastUpdateCheck"), Q(kToday)}, {Q("LastUpdateCheckCount"), Q(count)}};
  };
  // The store already knows the running version. Without this, or with another version such as
  // 2.2, HowMany starts again at 1 instead of counting on from 7 to 8.
  const Values v23{{Q("InstalledVersion"), Q("2.3")}};

  // The daily rows walk along two limits. A stored count of 2 becomes 3 and still shows the popup;
  // 3 becomes 4 and 4 becomes 5, both sent but silent; at 5 nothing is sent and the count stays 5.
  // HowMany is counted apart from this: it goes from 5 to 6 even on the check that sends nothing,
  // and from 2 to 3 with ShowUpdate 0, which leaves the day's count and date alone.
  return {
      {.name = "first run ever",
       .before = {},
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = with(with(today_first, stored_24), {{Q("HowMany"), Q("1")}, {Q("InstalledVersion"), Q("2.3")}})},
      {.name = "same version counts on",
       .before = with(v23, {{Q("HowMany"), Q("7")}}),
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("8"),
       .available = true,
       .latest = Q("2.4"),
       .after = {{Q("HowMany"), Q("8")}}},
      {.name = "after an upgrade the count restarts",
       .before = {{Q("InstalledVersion"), Q("2.2")}, {Q("HowMany"), Q("7")}},
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = {{Q("HowMany"), Q("1")}, {Q("InstalledVersion"), Q("2.3")}}},
      {.name = "negative HowMany counts as 0",
       .before = with(v23, {{Q("HowMany"), Q("-7")}}),
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = {{Q("HowMany"), Q("1")}}},
      {.name = "non-numeric HowMany counts as 0",
       .before = with(v23, {{Q("HowMany"), Q("many")}}),
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = {{Q("HowMany"), Q("1")}}},
      {.name = "third check of the day still shows",
       .before = with(v23, day("2")),
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = day("3")},
      {.name = "fourth check of the day: sent and stored, no popup",
       .before = with(v23, day("3")),
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = false,
       .latest = Q("2.4"),
       .after = with(day("4"), stored_24)},
      {.name = "fifth check of the day: sent, no popup",
       .before = with(v23, day("4")),
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = false,
       .latest = Q("2.4"),
       .after = day("5")},
      {.name = "sixth check of the day: nothing sent",
       .before = with(v23, with(day("5"), {{Q("HowMany"), Q("5")}})),
       .https = valid,
       .urls = {},
       .available = false,
       .after = with(with(day("5"), nothing_stored), {{Q("HowMany"), Q("6")}})},
      {.name = "a new day starts the count again",
       .before = with(v23, {{Q("LastUpdateCheck"), Q("04/06/24")}, {Q("LastUpdateCheckCount"), Q("9")}}),
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = today_first},
      {.name = "ShowUpdate 0: nothing sent, bookkeeping done",
       .before = {{Q("ShowUpdate"), Q("0")}, {Q("HowMany"), Q("2")}, {Q("InstalledVersion"), Q("2.3")}},
       .https = valid,
       .urls = {},
       .available = false,
       .after = with(nothing_stored, {{Q("HowMany"), Q("3")}, {Q("LastUpdateCheck"), Q(kNone)}})},
      {.name = "ShowUpdate 2: sent and stored, no popup",
       .before = with(v23, {{Q("ShowUpdate"), Q("2")}}),
       .https = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = false,
       .latest = Q("2.4"),
       .after = stored_24},
      {.name = "published 2.3: no popup",
       .before = v23,
       .https = Answer("2.3"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = false,
       .latest = Q("2.3"),
       .after = {{Q("CurrentVersion"), Q("2.3")}}},
      {.name = "published 2.2: any difference shows",
       .before = v23,
       .https = Answer("2.2"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.2")},
      {.name = "published 2.4b: stored, no popup",
       .before = v23,
       .https = Answer("2.4b"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = false,
       .latest = Q("2.4b"),
       .after = {{Q("CurrentVersion"), Q("2.4b")}}},
      {.name = "empty version: stored empty, no popup",
       .before = with(v23, {{Q("CurrentVersion"), Q("2.1")}}),
       .https = Answer(""),
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = false,
       .latest = Q(""),
       .after = {{Q("CurrentVersion"), Q("")}}},
      {.name = "lines ending in LF",
       .before = v23,
       .https = Answer("2.4", "\n"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = stored_24},
      {.name = "lines ending in CR",
       .before = v23,
       .https = Answer("2.4", "\r"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = stored_24},
      {.name = "result 1 is valid too",
       .before = v23,
       .https = Answer("2.4", "\r\n", "<result>1</result>"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4")},
      {.name = "<Result> with a capital is invalid",
       .before = v23,
       .https = Answer("2.4", "\r\n", "<Result>1</Result>"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .errors = Q("INVALIDSERVERRESPONSE"),
       .after = nothing_stored},
      {.name = "result 2 is invalid",
       .before = v23,
       .https = Answer("2.4", "\r\n", "<result>2</result>"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .errors = Q("INVALIDSERVERRESPONSE"),
       .after = nothing_stored},
      {.name = "an answer of three lines is invalid",
       .before = v23,
       .https = Q("<version>2.4</version>\r\n<url>x</url>\r\n<result>0</result>"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .errors = Q("INVALIDSERVERRESPONSE"),
       .after = nothing_stored},
      {.name = "an answer beginning with ERROR is invalid",
       .before = v23,
       .https = Q("ERROR\r\n") + Answer("2.4"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .errors = Q("INVALIDSERVERRESPONSE"),
       .after = nothing_stored},
      {.name = "NUL ends the answer",
       .before = v23,
       .https = Q("<version>2.4</version>\r\n<url>x</url>\r\n") + QChar(0) + Q("\r\n<result>0</result>\r\n"),
       .urls = {kHttps},
       .howmany = Q("1"),
       .errors = Q("INVALIDSERVERRESPONSE"),
       .after = nothing_stored},
      {.name = "HTTPS fails, no fallback: recorded, nothing else tried",
       .before = v23,
       .https = std::nullopt,
       .http = valid,
       .urls = {kHttps},
       .howmany = Q("1"),
       .errors = Q("HTTPS Response:\rHTTPS failed"),
       .after = nothing_stored},
      {.name = "HTTPS fails, fallback answers: record cleared",
       .before = v23,
       .https = std::nullopt,
       .http = valid,
       .fallback = true,
       .urls = {kHttps, kHttp},
       .howmany = Q("1"),
       .available = true,
       .latest = Q("2.4"),
       .after = stored_24},
      {.name = "both fail: both recorded",
       .before = v23,
       .https = std::nullopt,
       .http = std::nullopt,
       .fallback = true,
       .urls = {kHttps, kHttp},
       .howmany = Q("1"),
       .errors = Q("HTTPS Response:\rHTTPS failed\r\rHTTP Response:\rHTTP failed"),
       .after = nothing_stored},
      {.name = "no machine id: recorded, sent empty, answer not read",
       .before = v23,
       .https = valid,
       .guidFails = true,
       .urls = {kHttps},
       .howmany = Q("1"),
       .errors = Q("Error: GUID generate problem!"),
       .after = nothing_stored},
      {.name = "no locale: recorded, field left out",
       .before = v23,
       .https = valid,
       .localeFails = true,
       .urls = {kHttps},
       .howmany = Q("1"),
       .errors = Q("Error: LocaleName2 problem!"),
       .after = nothing_stored},
  };
}

// Each test gets its own temporary folder, removed with the fixture, so no store outlives its
// test.
class UpdateCheckTest : public ::testing::Test {
 protected:
  QString storePath() const { return dir_.filePath(Q("KESTRIL/Runeweave/update.ini")); }

  // A configuration in which everything the check would ask the machine for (id, locale, system,
  // date) is a fixed answer. It keeps a bare pointer to the transport, so the transport has to
  // outlive the check. Tests change single members of the returned copy.
  UpdateCheckConfig Config(FakeTransport& transport) const {
    UpdateCheckConfig config;
    config.AppName = kAppName;
    config.AppVersion = Q("2.3");
    config.storePath = storePath();
    config.endpoint = Q("updates.example:8443/php/check2.php");
    // Off unless a row asks for it: a failed HTTPS post is then not repeated over plain HTTP.
    config.plainHttpFallback = false;
    config.urlKey = kKey;
    config.transport = &transport;
    config.machineGuid = [] { return Q("cd9ecce1-9225-4db2-b11a-ab91388ccd36"); };
    config.localeName = [] { return Q("de-AT"); };
    config.osDescription = [] {
      return Q("Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0-18-amd64, 64-bit Edition)");
    };
    config.today = [] { return Q(kToday); };
    return config;
  }

  QTemporaryDir dir_;
};

TEST_F(UpdateCheckTest, FollowsTheDecisionTable) {
  for (const CheckCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The rows share one folder, so the store of the row before has to go first; otherwise its
    // counts and dates would leak into this one.
    QFile::remove(storePath());
    {
      // The block ends this store object before CheckNow opens the same file, so the check starts
      // from what was written and not beside a second open store.
      UpdateStore store(storePath(), kGroup);
      for (const auto& [name, value] : c.before) store.WriteString(name, value);
    }
    FakeTransport transport;
    transport.https = c.https;
    transport.http = c.http;
    UpdateCheckConfig config = Config(transport);
    config.plainHttpFallback = c.fallback;
    // The return type is spelled out because a lambda that only throws would deduce void and not
    // fit a function that returns a QString.
    if (c.guidFails) config.machineGuid = []() -> QString { throw EConvertError("no id"); };
    // A different exception type from the one above: a failure of either source has to end up in
    // the error text and not leave CheckNow.
    if (c.localeFails) config.localeName = []() -> QString { throw std::runtime_error("no locale"); };
    UpdateCheckState state;
    CheckNow(config, state);

    // Holds for every row, those with errors included: done means the check ran to its end, not
    // that it succeeded.
    EXPECT_TRUE(state.done());
    QStringList urls;
    for (const auto& post : transport.posts) urls << post.url;
    EXPECT_EQ(urls, c.urls);
    // Rows that send nothing have no fields to compare.
    if (!transport.posts.empty()) {
      // The lists are compared as a whole, so the order of the fields counts as well as their
      // text.
      QStringList expected{Q("cmd=check"), Q("appname=KESTRIL - Runeweave"), Q("version=2.3"),
                           Q("os=Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0-18-amd64, 64-bit Edition)")};
      // The two failures differ on the wire: without a locale the field is missing, while without
      // a machine id "guid=" is still sent, with nothing after it.
      if (!c.localeFails) expected << Q("local=de-AT");
      expected << (c.guidFails ? Q("guid=") : Q("guid=cd9ecce1-9225-4db2-b11a-ab91388ccd36"))
               << Q("howmany=") + c.howmany;
      EXPECT_EQ(transport.posts[0].fields, expected);
      // Milliseconds, so ten seconds for the post.
      EXPECT_EQ(transport.posts[0].timeout, 10000);
    }
    EXPECT_EQ(state.UpdateAvailable, c.available);
    EXPECT_EQ(state.LatestVersion, c.latest);
    EXPECT_EQ(state.CheckErrorText, c.errors);
    EXPECT_EQ(state.CheckFailed, !c.errors.isEmpty());
    // Fatal, because the store is read through this pointer next; a failure here ends the whole
    // table, not just the row.
    ASSERT_TRUE(state.UpdateRegistry);
    for (const auto& [name, value] : c.after) {
      const QString actual = state.UpdateRegistry->ReadString(name);
      EXPECT_EQ(actual.isEmpty() && value == Q(kNone) ? Q(kNone) : actual, value) << qPrintable(name);
    }
  }
}

TEST_F(UpdateCheckTest, TheStoredAddressDecryptsBack) {
  FakeTransport transport;
  transport.https = Answer("2.4");
  UpdateCheckState state;
  CheckNow(Config(transport), state);
  // The store stays open in the state after CheckNow returns, so the test reads it there and needs
  // no second one.
  const QString stored = state.UpdateRegistry->ReadString(Q("CurrentURL"));
  // The file must not hold the address in plain form; the state, checked last, does hand it out
  // plain.
  EXPECT_NE(stored, kUrl);
  const std::u16string plain = DecryptText(View(stored), kKey);
  EXPECT_EQ(QString(reinterpret_cast<const QChar*>(plain.data()), static_cast<qsizetype>(plain.size())), kUrl);
  EXPECT_EQ(state.DownloadURL, kUrl);
}

TEST_F(UpdateCheckTest, AStoreThatCannotBeOpenedLeavesTheCheckNotDone) {
  // A regular file where the store's folder should be.
  QFile blocker(dir_.filePath(Q("blocker")));
  // With a file at this name no folder can be made below it, so the store cannot be opened
  // whatever rights the test runs with.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  FakeTransport transport;
  transport.https = Answer("2.4");
  UpdateCheckConfig config = Config(transport);
  config.storePath = dir_.filePath(Q("blocker/KESTRIL/update.ini"));
  UpdateCheckState state;
  // The one failure CheckNow passes on to its caller. The message is recorded before the exception
  // leaves, and nothing has been posted by then: the store comes first, the network after it.
  EXPECT_THROW(CheckNow(config, state), ERegistryException);
  EXPECT_FALSE(state.done());
  EXPECT_EQ(state.CheckErrorText, Q("Error: Registry open problem!"));
  EXPECT_TRUE(transport.posts.empty());
}

// A store file that cannot be used (garbage, unreadable, a folder, far
// larger than the few hundred bytes it ever holds) counts as absent: the
// check completes, and the file is written afresh where that is possible.
TEST_F(UpdateCheckTest, ABrokenStoreFileCountsAsAbsent) {
  // One way to ruin the store's path, and whether the check can put a good file there afterwards.
  struct Case {
    const char* name;
    std::function<void(const QString& path)> spoil;
    bool rewritten;  // whether a fresh file takes its place
  };
  // Returns nothing because a fatal assertion is only allowed in a void function; it leaves this
  // lambda, not the test. The file is closed, and so flushed, when `file` goes out of scope.
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  // The garbage is given with an explicit length because it contains a zero byte, at which a plain
  // C string would end.
  const Case cases[] = {
      {"garbage", [&](const QString& path) { write(path, QByteArray("[\xFF\x00\x01=\n\"\\[[=\r]", 12).repeated(99)); },
       true},
      {"unreadable",
       [&](const QString& path) {
         write(path, "[" + kGroup.toUtf8() + "]\nHowMany=7\n");
         // The content is a well-formed store; only the missing right to read it makes it
         // unusable.
         QFile::setPermissions(path, QFileDevice::WriteOwner);
       },
       true},
      {"an empty folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, true},
      {"a folder with a file in it",
       [](const QString& path) {
         // Makes a folder at the path of the store file itself. An empty one can be replaced by a
         // file, but one that holds something cannot simply be removed, hence the `false` below.
         ASSERT_TRUE(QDir().mkpath(path));
         QFile inside(path + Q("/keep"));
         ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
       },
       false},
      {"2 MiB",
       [&](const QString& path) {
         // Well-formed again and ruined only by its size: 200,000 comment lines of 10 bytes each
         // make about two million bytes.
         write(path, "[" + kGroup.toUtf8() + "]\nHowMany=7\n" + QByteArray("; padding\n").repeated(200'000));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away what the case before left, which may be a folder with content that QFile::remove
    // could not delete.
    QDir(dir_.filePath(Q("KESTRIL"))).removeRecursively();
    // Makes only the parent folder; what stands at the store's own path is up to `spoil`.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(storePath()).absolutePath()));
    c.spoil(storePath());
    FakeTransport transport;
    transport.https = Answer("2.4");
    UpdateCheckState state;
    CheckNow(Config(transport), state);
    EXPECT_TRUE(state.done());
    // A ruined store is not reported to the user as an error, unlike one whose folder cannot be
    // made.
    EXPECT_EQ(state.CheckErrorText, QString());
    EXPECT_TRUE(state.UpdateAvailable);
    // Fatal, since the next line reads the first post.
    ASSERT_EQ(transport.posts.size(), 1u);
    // The count of a first run: the HowMany=7 in two of the spoiled files must not reach the
    // server.
    EXPECT_TRUE(transport.posts[0].fields.contains(Q("howmany=1")));
    // The toggle of the menu writes through the same store afterwards.
    ASSERT_TRUE(state.UpdateRegistry);
    EXPECT_NO_THROW(state.UpdateRegistry->WriteInteger(Q("ShowUpdate"), 0));
    // The default given is 1, so reading 0 proves that the write was kept. This holds for the
    // folder that cannot be replaced as well, where no file takes the value.
    EXPECT_EQ(state.UpdateRegistry->ReadInteger(Q("ShowUpdate"), 1), 0);
    // Lets go of the store first, so that the one opened below reads what reached the disk.
    state.UpdateRegistry.reset();
    if (c.rewritten) {
      UpdateStore again(storePath(), kGroup);
      EXPECT_EQ(again.ReadString(Q("HowMany")), Q("1"));
      EXPECT_EQ(again.ReadString(Q("ShowUpdate")), Q("0"));
    }
  }
}

// CheckNow throws when the store cannot be opened, and an exception must not leave a thread's
// function. The worker has to catch it, add it to the error text and still end.
TEST_F(UpdateCheckTest, TheWorkerCatchesWhatEscapesTheCheck) {
  QFile blocker(dir_.filePath(Q("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The configuration holds only a bare pointer to the transport, so the worker is handed shared
  // ownership of it, and of the state, along with the configuration.
  auto transport = std::make_shared<FakeTransport>();
  UpdateCheckConfig config = Config(*transport);
  config.storePath = dir_.filePath(Q("blocker/update.ini"));
  auto state = std::make_shared<UpdateCheckState>();
  TChecker checker(config, transport, state);
  checker.start();
  // The state is read only once the thread has ended; reading it earlier would race with the
  // worker. The limit keeps a hanging worker from blocking the test for good.
  ASSERT_TRUE(checker.wait(10000));
  EXPECT_FALSE(state->done());
  // Two messages joined by "\r\r": the one the check recorded before it threw, then the worker's
  // own, made of the exception's type and its text with a single "\r" between them.
  EXPECT_EQ(state->CheckErrorText,
            Q("Error: Registry open problem!\r\rERegistryException Error:\rFailed to get data for 'HowMany'"));
}

TEST(UpdateResponseTest, ExtractTagTakesOnlyAWholeElement) {
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  } const cases[] = {
      {"<version>2.4</version>", "version", "2.4"},
      {"<version>2.4</version>", "VERSION", "2.4"},  // the name is lower-cased
      {"<url> x </url>", "url", " x "},              // no trimming
      {"<url> x </url> ", "url", ""},                // nothing after the end tag
      {" <url>x</url>", "url", ""},                  // nothing before the start tag
      {"<url>&amp;</url>", "url", "&amp;"},          // no unescaping
      {"<Result>1</Result>", "result", ""},          // tags are case-sensitive
      {"<url></url>", "url", ""},
      {"<a>/a>", "a", ""},  // the tags overlap
      {"<version>2.4</url>", "version", ""},
      {"", "version", ""},
      {"<x>1</x>", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // An element that is missing or malformed and one that is empty both give "", so a caller
    // cannot tell them apart from this result alone.
    EXPECT_EQ(ExtractTag(Q(c.line), Q(c.name)), Q(c.value));
  }
}

// CR LF is one break; any other CR or LF is a break of its own. A break ends a line rather than
// opening the next, so "a\r\nb\r\n" has two lines, a lone "\r\n" has one empty line, and an empty
// text has none.
TEST(UpdateResponseTest, SplitsLinesAtEveryKindOfBreak) {
  struct Case {
    const char* name;
    QString text;
    QStringList lines;
  } const cases[] = {
      {"CR LF", Q("a\r\nb\r\n"), {Q("a"), Q("b")}},
      {"LF", Q("a\nb"), {Q("a"), Q("b")}},
      {"CR", Q("a\rb\r"), {Q("a"), Q("b")}},
      {"mixed, empty lines kept", Q("a\r\rb\n\r\nc"), {Q("a"), Q(""), Q("b"), Q(""), Q("c")}},
      {"LF CR is two breaks", Q("a\n\rb"), {Q("a"), Q(""), Q("b")}},
      {"NUL ends the text", Q("a\r\nb") + QChar(0) + Q("c\r\nd"), {Q("a"), Q("b")}},
      {"empty", Q(""), {}},
      {"one break", Q("\r\n"), {Q("")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResponseLines(c.text), c.lines);
  }
}

TEST(UpdateResponseTest, ReportErrorKeepsMessagesOldestFirst) {
  UpdateCheckState state;
  // A message of nothing but white space is dropped and does not mark the check as failed.
  state.ReportError(Q(" \r\n"));
  EXPECT_FALSE(state.CheckFailed);
  state.ReportError(Q("one "));
  state.ReportError(Q("two"));
  EXPECT_TRUE(state.CheckFailed);
  // Messages are joined by "\r\r" and kept untrimmed: the space after "one" survives.
  EXPECT_EQ(state.CheckErrorText, Q("one \r\rtwo"));
  // Resets the text and the flag together, as needed when the fallback answers after HTTPS has
  // failed.
  state.ClearErrors();
  EXPECT_FALSE(state.CheckFailed);
  EXPECT_EQ(state.CheckErrorText, Q(""));
}

TEST(IdentityFieldsTest, Md5HexOfAsciiBytes) {
  // python3 -c "import hashlib; print(hashlib.md5(b'...').hexdigest().upper())"
  EXPECT_EQ(Md5Hex(kAppName), kGroup);
  // An empty text is hashed like any other; this is MD5's digest of no bytes.
  EXPECT_EQ(Md5Hex(Q("")), Q("D41D8CD98F00B204E9800998ECF8427E"));
  EXPECT_EQ(Md5Hex(QString::fromUtf16(u"caf\u00e9")), Q("333027B148FC48B3494F9B895F9C857A"));  // "caf?"
}

TEST(IdentityFieldsTest, MachineGuidIsDerivedForThisApplication) {
  // python3: hmac.new(bytes.fromhex(machine_id), bytes.fromhex(kApplicationId),
  // hashlib.sha256).digest()[:16], then the version-4 bits, as uuid.UUID.
  EXPECT_EQ(AppSpecificGuid("0123456789abcdef0123456789abcdef"), Q("cd9ecce1-9225-4db2-b11a-ab91388ccd36"));
  // The digits are read as bytes, so their case makes no difference to the result.
  EXPECT_EQ(AppSpecificGuid("0123456789ABCDEF0123456789ABCDEF"), Q("cd9ecce1-9225-4db2-b11a-ab91388ccd36"));
  // Too short here, and in the next line the right length with a last character that is no hex
  // digit: both are refused rather than padded or skipped.
  EXPECT_THROW(AppSpecificGuid("0123"), EConvertError);
  EXPECT_THROW(AppSpecificGuid("0123456789abcdef0123456789abcdeg"), EConvertError);

  QTemporaryDir dir;
  const QString file = dir.filePath(Q("machine-id"));
  EXPECT_EQ(GetMachineGuid(file), Q(""));  // missing: sent empty
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The file ends its id with a line break, which has to be taken off before the 32 digits are
  // read.
  out.write("0123456789abcdef0123456789abcdef\n");
  out.close();
  EXPECT_EQ(GetMachineGuid(file), Q("cd9ecce1-9225-4db2-b11a-ab91388ccd36"));

  // A file that holds no usable id gives the empty text, as a missing one
  // does: the check then records nothing and reads its answer.
  for (const char* unusable : {"uninitialized\n", "", "\n", "0123456789abcdef", "0123456789abcdef0123456789abcdeg",
                               "0123456789abcdef0123456789abcdef0"}) {
    // The same QFile is opened again for each text; truncating keeps the rest of a longer one from
    // staying behind a shorter one.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(unusable);
    out.close();
    // AppSpecificGuid throws on such ids, so GetMachineGuid has to turn that into the empty text
    // itself. An exception that got out would make the check record an error and leave the answer
    // unread.
    EXPECT_EQ(GetMachineGuid(file), Q("")) << unusable;
  }
}

// The first two numbers of the release are the version, and what follows the next separator, a dot
// or a hyphen, is the build: "6.1.0-18-amd64" gives 6.1 and "0-18-amd64", "6.8-rc1" gives 6.8 and
// "rc1". The machine name decides the edition, and an empty system name becomes "Linux".
TEST(IdentityFieldsTest, OsDescriptionFromItsParts) {
  struct Case {
    const char* pretty;
    const char* release;
    const char* machine;
    const char* text;
  } const cases[] = {
      {"Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64", "x86_64",
       "Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0-18-amd64, 64-bit Edition)"},
      {"Ubuntu 22.04.4 LTS", "5.15.0-101-generic", "aarch64",
       "Ubuntu 22.04.4 LTS (Version 5.15, Build 0-101-generic, 64-bit Edition)"},
      {"", "6.8-rc1", "i686", "Linux (Version 6.8, Build rc1, 32-bit Edition)"},
      {"Fedora Linux 40", "6.8.5-301.fc40.x86_64", "x86_64",
       "Fedora Linux 40 (Version 6.8, Build 5-301.fc40.x86_64, 64-bit Edition)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    EXPECT_EQ(OsDescription(Q(c.pretty), Q(c.release), Q(c.machine)), Q(c.text));
  }
  // The NAME line comes first and must not be taken for PRETTY_NAME, although its key is the end
  // of the longer one.
  EXPECT_EQ(OsReleasePrettyName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            Q("Debian GNU/Linux 12 (bookworm)"));
  // Single quotes are taken off as well, a backslash before a quote is dropped, and the last line
  // needs no line break.
  EXPECT_EQ(OsReleasePrettyName("PRETTY_NAME='Arch \\\"Linux\\\"'"), Q("Arch \"Linux\""));
  EXPECT_EQ(OsReleasePrettyName("NAME=x\n"), Q(""));
  // Without arguments it describes the machine the test runs on, so only the fixed ending can be
  // checked.
  EXPECT_TRUE(OsDescription().endsWith(Q("Edition)")));
}

TEST(IdentityFieldsTest, LocaleNameAndDate) {
  EXPECT_EQ(UserLocaleName(QLocale(QLocale::German, QLocale::Austria)), Q("de-AT"));
  EXPECT_EQ(UserLocaleName(QLocale(QLocale::English, QLocale::UnitedStates)), Q("en-US"));
  // The C locale names no language or country, so a fixed "xx" stands in for it.
  EXPECT_EQ(UserLocaleName(QLocale::c()), Q("xx"));
  // Day, month and two-digit year in the style of the locale: dots here, where kToday has slashes.
  // The date is passed in, so the result does not depend on the day of the run.
  EXPECT_EQ(TodayText(QLocale(QLocale::German, QLocale::Germany), QDate(2024, 6, 5)), Q("05.06.24"));
}

}  // namespace
}  // namespace runeweave
