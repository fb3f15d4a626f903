// Reading the update endpoint's answer.
//
// The answer is a text of lines (CR LF, CR or LF; a NUL character ends it).
// Line 1 is the element <version>...</version>, line 2 <url>...</url>, line 4
// <result>0</result> or <result>1</result>; line 3 and any after the fourth
// are not read. An answer that begins with "ERROR", or whose fourth line is
// not a result element holding "0" or "1", is invalid.

#ifndef RUNEWEAVE_UPDATE_UPDATE_RESPONSE_H_
#define RUNEWEAVE_UPDATE_UPDATE_RESPONSE_H_

#include <QString>
#include <QStringList>

namespace runeweave {

// The value of the element `name` when `line` is exactly "<name>" + value +
// "</name>" (the tag names in lower case, matched case-sensitively; nothing
// before or after, no trimming, no unescaping); otherwise, or when either
// argument is empty, the empty text.
QString ExtractTag(const QString& line, const QString& name);

// The lines of `text`, split at CR LF, lone CR and lone LF; a NUL character
// ends the text, and a line break at the very end starts no further line.
QStringList ResponseLines(const QString& text);

// Line `index` (0-based) of `lines`, or the empty text past the end.
QString LineAt(const QStringList& lines, qsizetype index);

// True when `text` begins with "ERROR" (case-sensitive).
bool IsErrorAnswer(const QString& text);

// True when the fourth line of `lines` is the element "result" holding "0"
// or "1".
bool HasValidResult(const QStringList& lines);

}  // namespace runeweave

#endif  // RUNEWEAVE_UPDATE_UPDATE_RESPONSE_H_
