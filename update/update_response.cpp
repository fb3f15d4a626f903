#include "update/update_response.h"

namespace runeweave {

QString ExtractTag(const QString& line, const QString& name) {
  if (line.isEmpty() || name.isEmpty()) return {};
  const QString lower = name.toLower();
  const QString start = u'<' + lower + u'>';
  const QString end = QStringLiteral("</") + lower + u'>';
  // A line shorter than both tags together cannot hold them apart.
  if (line.size() < start.size() + end.size()) return {};
  if (!line.startsWith(start) || !line.endsWith(end)) return {};
  return line.mid(start.size(), line.size() - start.size() - end.size());
}

QStringList ResponseLines(const QString& text) {
  QStringList lines;
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  const qsizetype size = nul < 0 ? text.size() : nul;
  qsizetype begin = 0;
  qsizetype i = 0;
  while (i < size) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.append(text.mid(begin, i - begin));
      if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
      begin = i + 1;
    }
    ++i;
  }
  if (begin < size) lines.append(text.mid(begin, size - begin));
  return lines;
}

QString LineAt(const QStringList& lines, qsizetype index) { return index < lines.size() ? lines[index] : QString(); }

bool IsErrorAnswer(const QString& text) { return text.startsWith(QLatin1String("ERROR")); }

bool HasValidResult(const QStringList& lines) {
  const QString result = ExtractTag(LineAt(lines, 3), QStringLiteral("result"));
  return result == u"0" || result == u"1";
}

}  // namespace runeweave
