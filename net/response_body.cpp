/*
 * Turns the bytes of an answer into text, taking the character set from the Content-Type value or,
 * without one, from whether TLS was used, and throws rather than return damaged text.
 */
#include "net/response_body.h"

#include <QByteArrayView>
#include <QList>
#include <QStringDecoder>

#include <string>

#include "net/net_errors.h"

namespace runeweave {

QByteArray ContentTypeCharset(const QByteArray& content_type) {
  // type/subtype *( ";" name "=" value ), names without regard to case.
  const QList<QByteArray> parts = content_type.split(';');
  // Part 0 is the media type, so parameters start at 1; the first "charset" wins.
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QByteArray part = parts[i].trimmed();
    const qsizetype equals = part.indexOf('=');
    if (equals < 0 || part.left(equals).trimmed().toLower() != "charset") continue;
    QByteArray value = part.mid(equals + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
      value = value.mid(1, value.size() - 2);
    }
    return value.trimmed();
  }
  return {};
}

QString DecodeResponseBody(const QByteArray& body, const QByteArray& content_type, bool tls) {
  QByteArray charset = ContentTypeCharset(content_type);
  if (charset.isEmpty()) {
    if (!tls) return QString::fromLatin1(body);
    charset = "UTF-8";
  }
  // Stateless makes a sequence cut off at the end an error instead of input held for a next call.
  QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
  if (!decoder.isValid()) {
    throw ENetHTTPClientException("The answer's character set \"" + charset.toStdString() + "\" is not supported");
  }
  // The conversion to QString runs the decoder, so hasError() has to be asked afterwards.
  QString text = decoder.decode(body);
  // Text that does not decode cleanly is not what the server sent.
  if (decoder.hasError()) {
    throw ENetHTTPClientException("The answer is not valid " + charset.toStdString());
  }
  return text;
}

}  // namespace runeweave
