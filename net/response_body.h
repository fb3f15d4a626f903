// The text of an answer's body.

#ifndef RUNEWEAVE_NET_RESPONSE_BODY_H_
#define RUNEWEAVE_NET_RESPONSE_BODY_H_

#include <QByteArray>
#include <QString>

namespace runeweave {

// The "charset" parameter of a Content-Type header value ("text/plain;
// charset=\"UTF-8\"" gives "UTF-8"), quotes removed; empty when there is none.
QByteArray ContentTypeCharset(const QByteArray& content_type);

// `body` as text, decoded by the character set that `content_type` declares
// (any that Qt knows: UTF-8, UTF-16, ISO-8859-1, windows-1252, ...); NUL
// bytes stay U+0000. Without a declared set the body is UTF-8 when it came
// over TLS, and each byte is the character of the same code (U+0000 to
// U+00FF) when it came over plain HTTP. Raises ENetHTTPClientException for a
// character set Qt does not know, and for a body with a sequence that is not
// well-formed in its set.
QString DecodeResponseBody(const QByteArray& body, const QByteArray& content_type, bool tls);

}  // namespace runeweave

#endif  // RUNEWEAVE_NET_RESPONSE_BODY_H_
