// The feedback window's logic without the window: the e-mail check, the
// request's fields, the answer check and the send.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "feedback/feedback.h"
#include "net/form_transport.h"
#include "net/net_errors.h"

namespace runeweave {
namespace {

// Decodes the literal as UTF-8, so that the bytes C3 A9 in a test address arrive as the single
// letter é and not as two Latin-1 characters.
QString Q(const char* text) { return QString::fromUtf8(text); }

// The accepted rows need one at sign, a non-empty local part and a domain with a full stop between
// non-empty labels. The plus sign, the underscore and the full stop are taken before the at sign,
// the hyphen on both sides.
TEST(FeedbackTest, IsValidEmailFollowsThePattern) {
  struct Case {
    const char* address;
    bool valid;
  } const cases[] = {
      // Accepted.
      {"a@b.c", true},
      {"first.last@example.com", true},
      {"first+tag@example.com", true},
      {"first_last@example.com", true},
      {"a@mail.server.example.co.uk", true},
      {"a-b@my-host.example", true},
      {"a@b.c-d.e", true},
      {"A9@B9.C9", true},
      // Rejected.
      {"", false},
      {"a@b", false},     // no full stop after the at sign
      {"a@b.c.", false},  // a full stop at the end
      {"a@b.", false},
      {"a b@c.d", false},  // blank inside
      {"a@b .c", false},
      {"\xC3\xA9@b.c", false},  // non-ASCII letter
      {"a@\xC3\xA9.c", false},
      {"a@@b.c", false},
      {"@b.c", false},
      {"a@.c", false},
      {"a@b_c.d", false},  // "_" only in the local part
      {" a@b.c", false},   // the caller trims first
      {"a@b.c\nx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(IsValidEmail(Q(c.address)), c.valid);
  }
}

// The opinion line is joined to the text by a lone CR, and with neither opinion set the text goes
// out unchanged. The fields are plain name=value strings, still unencoded. An empty address drops
// the email field altogether instead of sending "email=".
TEST(FeedbackTest, FieldsInOrderAndEmailOnlyWhenGiven) {
  EXPECT_EQ(FeedbackText(true, false, Q("Nice")), Q("I like it!\rNice"));
  EXPECT_EQ(FeedbackText(false, true, Q("Meh")), Q("I dislike it!\rMeh"));
  EXPECT_EQ(FeedbackText(false, false, Q("Plain")), Q("Plain"));
  EXPECT_EQ(FeedbackFields(Q("KESTRIL - Runeweave"), Q("2.3"), Q("I like it!\rNice"), Q("")),
            (QStringList{Q("cmd=feedback"), Q("appname=KESTRIL - Runeweave"), Q("version=2.3"),
                         Q("feedback=I like it!\rNice")}));
  EXPECT_EQ(FeedbackFields(Q("A"), Q("1.0"), Q("x"), Q("a@b.c")),
            (QStringList{Q("cmd=feedback"), Q("appname=A"), Q("version=1.0"), Q("feedback=x"), Q("email=a@b.c")}));
}

// White space is trimmed at both ends and the rest must equal "OK" exactly, capitals included.
// "\r\nOK\r\n" therefore passes, while "OK\r\nOK" fails because its line break is inside the text.
TEST(FeedbackTest, OnlyOkMeansReceived) {
  struct Case {
    const char* name;
    QString answer;
    bool received;
  } const cases[] = {
      {"OK", Q("OK"), true},
      {"OK and a line break", Q("OK\r\n"), true},
      {"OK and a lone LF", Q("OK\n"), true},
      {"blanks around", Q(" OK "), true},
      {"empty lines around", Q("\r\n\r\nOK\r\n\r\n"), true},
      {"lower case", Q("ok"), false},
      {"full stop", Q("OK."), false},
      {"two lines", Q("OK\r\nOK"), false},
      {"empty", Q(""), false},
      {"an error page", Q("<html>500</html>"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsFeedbackReceived(c.answer), c.received);
  }
}

// Plays the server from two prepared answers, one for each scheme, and records what it was asked
// for, so the order of attempts can be checked without a network.
class FakeTransport : public FormTransport {
 public:
  std::optional<QString> https;  // nullopt: fails
  std::optional<QString> http;
  std::vector<QString> urls;
  // Holds the value of the latest call; an earlier attempt's time-out is overwritten.
  int timeout = 0;
  QString PostForm(const QString& url, const QStringList&, int timeout_ms) override {
    // Recorded before the possible throw, so that failed attempts appear in the list too.
    urls.push_back(url);
    timeout = timeout_ms;
    const std::optional<QString>& answer = url.startsWith(Q("https://")) ? https : http;
    // The same exception type the real transport raises for a failed post. PostFeedback must catch
    // it: the rows where nothing answers expect an empty string, not an exception.
    if (!answer) throw ENetHTTPClientException("unreachable");
    return *answer;
  }
};

TEST(FeedbackTest, PostsOverHttpsAndOverHttpOnlyWithTheFallback) {
  struct Case {
    const char* name;
    std::optional<QString> https;
    std::optional<QString> http;
    bool fallback;
    QString answer;
    std::vector<QString> urls;
  } const cases[] = {
      {"HTTPS answers", Q("OK"), Q("no"), false, Q("OK"), {Q("https://h/php/feedback.php")}},
      {"HTTPS fails, no fallback", std::nullopt, Q("OK"), false, Q(""), {Q("https://h/php/feedback.php")}},
      {"HTTPS fails, HTTP answers",
       std::nullopt,
       Q("OK"),
       true,
       Q("OK"),
       {Q("https://h/php/feedback.php"), Q("http://h/php/feedback.php")}},
      {"both fail",
       std::nullopt,
       std::nullopt,
       true,
       Q(""),
       {Q("https://h/php/feedback.php"), Q("http://h/php/feedback.php")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new transport for each row, so that the list of addresses starts empty.
    FakeTransport transport;
    transport.https = c.https;
    transport.http = c.http;
    EXPECT_EQ(PostFeedback(transport, Q("h/php/feedback.php"), {Q("cmd=feedback")}, c.fallback), c.answer);
    EXPECT_EQ(transport.urls, c.urls);
    EXPECT_EQ(transport.timeout, 3000);
  }
}

}  // namespace
}  // namespace runeweave
