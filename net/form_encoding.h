// The body of a form post (application/x-www-form-urlencoded).

#ifndef RUNEWEAVE_NET_FORM_ENCODING_H_
#define RUNEWEAVE_NET_FORM_ENCODING_H_

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace runeweave {

// One name or value, form-encoded: its UTF-8 bytes (unpaired surrogates as
// U+FFFD), with ASCII letters, digits and "*", "-", ".", "_" kept, a space
// written as "+", and every other byte as "%" and two upper-case hex digits.
QByteArray FormEncodeText(const QString& text);

// The body for `fields`, each "name=value": for each field in order, the
// text before the first "=" and the text after it, each encoded by
// FormEncodeText and joined by "="; fields joined by "&", none at the end.
// A field without "=" is a name with an empty value ("name=").
QByteArray FormEncode(const QStringList& fields);

}  // namespace runeweave

#endif  // RUNEWEAVE_NET_FORM_ENCODING_H_
