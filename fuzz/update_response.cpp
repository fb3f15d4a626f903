// The reading of the update endpoint's answer: ResponseLines, ExtractTag,
// HasValidResult, as the update check uses them on whatever comes back.
//
// Input: one option byte, then the text.
//   bit 0: the text is UTF-16 code units (two bytes each), else UTF-8
//   bits 1-2: the element name tried on every line: "version", "url",
//             "result" or "Result"
//
// Properties:
//  * nothing fails;
//  * no line holds CR, LF or NUL, and the lines with one break after each
//    are never longer than the text;
//  * the lines are the text up to its first NUL split at CR LF, CR and LF,
//    with no line after a break at the very end;
//  * ExtractTag gives either nothing or exactly what lies between the start
//    and end tags of a line that is nothing but the element;
//  * HasValidResult holds exactly when the fourth line is <result>0</result>
//    or <result>1</result>.

#include <cstddef>
#include <cstdint>
#include <string>

#include <QString>
#include <QStringList>

#include "fuzz/fuzz_support.h"
#include "qt_text/qt_text.h"
#include "update/update_response.h"

namespace {

using runeweave::View;
using runeweave::fuzz::Show;

// The split written out plainly: breaks normalised to LF, then cut at LF.
QStringList PlainLines(QString text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) text.truncate(nul);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  if (text.isEmpty()) return {};
  if (text.endsWith(u'\n')) text.chop(1);
  return text.split(u'\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > runeweave::fuzz::kMaxInputSize) return 0;
  runeweave::fuzz::FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::u16string units = input.RestAsText(options & 1);
  const QString text(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
  static const char* const kNames[] = {"version", "url", "result", "Result"};
  const QString name = QString::fromLatin1(kNames[(options >> 1) & 3]);

  const QStringList lines = runeweave::ResponseLines(text);
  qsizetype length = 0;
  for (const QString& line : lines) {
    RW_FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(u'\0')),
                  "line " + Show(View(line)));
    length += line.size() + 1;
  }
  RW_FUZZ_CHECK(length <= text.size() + 1, "lines longer than " + Show(View(text)));
  RW_FUZZ_CHECK(lines == PlainLines(text), "split of " + Show(View(text)));

  const QString start = u'<' + name.toLower() + u'>';
  const QString end = QStringLiteral("</") + name.toLower() + u'>';
  for (const QString& line : lines) {
    const QString value = runeweave::ExtractTag(line, name);
    if (!value.isEmpty()) {
      RW_FUZZ_CHECK(start + value + end == line, "tag of " + Show(View(line)));
    } else if (line.startsWith(start) && line.endsWith(end) && line.size() > start.size() + end.size()) {
      RW_FUZZ_CHECK(false, "missed tag in " + Show(View(line)));
    }
  }

  const QString fourth = runeweave::LineAt(lines, 3);
  const bool valid = fourth == QStringLiteral("<result>0</result>") || fourth == QStringLiteral("<result>1</result>");
  RW_FUZZ_CHECK(runeweave::HasValidResult(lines) == valid, "result of " + Show(View(fourth)));
  return 0;
}
