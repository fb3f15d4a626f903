/*
 * Builds the body of a form post: FormEncode splits each field into name and value, and
 * FormEncodeText turns each half into UTF-8 and escapes it byte by byte, so the separators it adds
 * stay unambiguous.
 */
#include "net/form_encoding.h"

#include <string>
#include <string_view>

#include "engine/utf8.h"

namespace runeweave {
namespace {

// The bytes that stand for themselves in a form body.
bool IsKept(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '*' ||
         byte == '-' || byte == '.' || byte == '_';
}

}  // namespace

QByteArray FormEncodeText(const QString& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string bytes =
      EncodeUtf8({reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())});
  QByteArray out;
  // Room for the worst case, in which every byte becomes three.
  out.reserve(static_cast<qsizetype>(bytes.size() * 3));
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsKept(byte)) {
      out.append(c);
    } else if (byte == ' ') {
      out.append('+');
    } else {
      out.append('%');
      // High four bits first: "é" is C3 A9 in UTF-8 and gives "%C3%A9".
      out.append(kHex[byte >> 4]);
      out.append(kHex[byte & 0x0F]);
    }
  }
  return out;
}

QByteArray FormEncode(const QStringList& fields) {
  QByteArray body;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    const QString& field = fields[i];
    const qsizetype equals = field.indexOf(u'=');
    const QString name = equals < 0 ? field : field.left(equals);
    // Later "=" signs belong to the value: "a=b=c" gives "a=b%3Dc".
    const QString value = equals < 0 ? QString() : field.mid(equals + 1);
    if (i > 0) body.append('&');
    body.append(FormEncodeText(name));
    body.append('=');
    body.append(FormEncodeText(value));
  }
  return body;
}

}  // namespace runeweave
