// The body of a form post and the text of an answer's body.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <utility>

#include "net/form_encoding.h"
#include "net/net_errors.h"
#include "net/response_body.h"

namespace runeweave {
namespace {

struct EncodeCase {
  const char* name;
  QString text;
  QByteArray encoded;
};

// Letters, digits and the four signs * - . _ stay, a space becomes a plus sign, and every other
// character is written as %XX for each of its UTF-8 bytes, in capitals. The euro sign U+20AC is E2
// 82 AC in UTF-8 and so gives "%E2%82%AC". A lone surrogate has no UTF-8 form and is sent as
// U+FFFD.
TEST(FormEncodingTest, EncodesNamesAndValuesByteByByte) {
  const EncodeCase cases[] = {
      {"kept as they are", QStringLiteral("AZaz09*-._"), "AZaz09*-._"},
      {"space", QStringLiteral("a b"), "a+b"},
      {"ampersand", QStringLiteral("a&b"), "a%26b"},
      {"equals sign", QStringLiteral("a=b"), "a%3Db"},
      {"plus, percent, slash, tilde", QStringLiteral("+%/~"), "%2B%25%2F%7E"},
      {"line breaks", QStringLiteral("\r\n"), "%0D%0A"},
      {"NUL", QString(QChar(0)), "%00"},
      {"two-byte UTF-8", QStringLiteral(u"caf\u00e9"), "caf%C3%A9"},
      {"three-byte UTF-8", QStringLiteral(u"\u20ac"), "%E2%82%AC"},
      {"surrogate pair", QString::fromUtf16(u"\U0001F600"), "%F0%9F%98%80"},
      {"unpaired surrogate as U+FFFD", QString(QChar(0xD800)), "%EF%BF%BD"},
      {"empty", QString(), ""},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormEncodeText(c.text), c.encoded);
  }
}

// Name and value are encoded separately and rejoined with a bare equals sign. "a=b=c" splits into
// "a" and "b=c", whose own equals sign becomes %3D. A field without one counts as a name with an
// empty value, hence "flag=".
TEST(FormEncodingTest, SplitsEachFieldAtTheFirstEqualsSign) {
  struct Case {
    const char* name;
    QStringList fields;
    QByteArray body;
  } const cases[] = {
      {"the update request",
       {QStringLiteral("cmd=check"), QStringLiteral("appname=KESTRIL - Runeweave"), QStringLiteral("version=2.3")},
       "cmd=check&appname=KESTRIL+-+Runeweave&version=2.3"},
      {"value with an equals sign", {QStringLiteral("a=b=c")}, "a=b%3Dc"},
      {"name part encoded too", {QStringLiteral(u"n\u00e4me x&y=v")}, "n%C3%A4me+x%26y=v"},
      {"empty value", {QStringLiteral("email=")}, "email="},
      {"field without equals sign", {QStringLiteral("flag")}, "flag="},
      {"no fields", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormEncode(c.fields), c.body);
  }
}

// The parameter's name is matched without regard to case; blanks and quotes around the value are
// removed, and the value keeps its letters as sent. Without the parameter the result is empty,
// which leaves the choice of set to the decoder.
TEST(ResponseBodyTest, FindsTheDeclaredCharacterSet) {
  const std::pair<QByteArray, QByteArray> cases[] = {
      {"text/plain; charset=utf-8", "utf-8"},
      {"text/plain;charset=\"ISO-8859-1\"", "ISO-8859-1"},
      {"text/html; Charset = windows-1252 ; q=1", "windows-1252"},
      {"text/plain", ""},
      {"", ""},
      {"text/plain; format=flowed", ""},
  };
  for (const auto& [content_type, charset] : cases) {
    SCOPED_TRACE(content_type.constData());
    EXPECT_EQ(ContentTypeCharset(content_type), charset);
  }
}

// A declared set decides whatever the connection is: the first row reads UTF-8 although tls is
// false. The flag counts just when none is declared, and then C3 A9 is é over TLS but two
// characters without. The byte 80 tells windows-1252, where it is the euro sign, from Latin-1,
// where it is a control character.
TEST(ResponseBodyTest, DecodesByTheDeclaredSetOrByTheConnection) {
  struct Case {
    const char* name;
    QByteArray body;
    QByteArray content_type;
    bool tls;
    QString text;
  } const cases[] = {
      {"UTF-8 declared", "caf\xC3\xA9", "text/plain; charset=UTF-8", false, QStringLiteral(u"caf\u00e9")},
      {"Latin-1 declared over TLS", "caf\xE9", "text/plain; charset=iso-8859-1", true, QStringLiteral(u"caf\u00e9")},
      {"windows-1252 declared", "\x80", "text/plain; charset=windows-1252", true, QStringLiteral(u"\u20ac")},
      {"none over TLS: UTF-8", "caf\xC3\xA9", "text/plain", true, QStringLiteral(u"caf\u00e9")},
      {"none over plain HTTP: bytes as U+0000-U+00FF", "caf\xC3\xA9", "", false, QStringLiteral(u"caf\u00c3\u00a9")},
      {"NUL bytes stay", QByteArray("a\0b", 3), "", true, QString::fromUtf16(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeResponseBody(c.body, c.content_type, c.tls), c.text);
  }
}

// A body that does not decode cleanly by its set is not what the server
// sent: it is refused, not read with replacement characters.
TEST(ResponseBodyTest, RefusesABodyThatIsNotWellFormedInItsSet) {
  // FF occurs nowhere in UTF-8. C0 B1 is an overlong form of the digit "1" (31 hex), which a
  // strict decoder must refuse as well. The first literal is split because "\xFFb" would be read
  // as one longer hex escape.
  for (const auto& [body, content_type] : {std::pair<QByteArray, QByteArray>{"a\xFF"
                                                                             "b",
                                                                             ""},
                                           {"2.4\xFF\xFE", "text/plain; charset=utf-8"},
                                           {"\xC0\xB1", "text/plain; charset=UTF-8"}}) {
    // Shown as hex, since these bytes have no readable text form.
    SCOPED_TRACE(body.toHex().constData());
    // With tls set, the row that declares no set is read as UTF-8 too and can fail.
    EXPECT_THROW(DecodeResponseBody(body, content_type, true), ENetHTTPClientException);
  }
  // Over plain HTTP without a set every byte is a character: nothing to refuse.
  EXPECT_EQ(DecodeResponseBody("a\xFF"
                               "b",
                               "", false),
            QStringLiteral(u"a\u00ffb"));
}

// "x" would be valid in nearly any set, so the refusal comes from the unknown name alone: there is
// no quiet fallback to UTF-8.
TEST(ResponseBodyTest, RefusesAnUnknownCharacterSet) {
  EXPECT_THROW(DecodeResponseBody("x", "text/plain; charset=x-no-such-set", true), ENetHTTPClientException);
}

}  // namespace
}  // namespace runeweave
