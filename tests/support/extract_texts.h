// Extracts the texts to translate into a .ts file, as the runeweave_ts
// target does (translations/extract_texts.cmake). For tests built with
// RUNEWEAVE_EXTRACT_DEFINITIONS (tests/CMakeLists.txt).

#ifndef RUNEWEAVE_TESTS_SUPPORT_EXTRACT_TEXTS_H_
#define RUNEWEAVE_TESTS_SUPPORT_EXTRACT_TEXTS_H_

#include <QProcess>
#include <QString>

namespace runeweave::testing {

// Writes `ts`; what the extraction printed on standard error, or, when it
// failed, a line that says so first.
inline QString ExtractTexts(const QString& ts) {
  QProcess extract;
  extract.start(QStringLiteral(CMAKE_COMMAND),
                {QStringLiteral("-DLUPDATE=" RUNEWEAVE_LUPDATE), QStringLiteral("-DLCONVERT=" RUNEWEAVE_LCONVERT),
                 QStringLiteral("-DSOURCE_DIR=" SOURCE_DIR), QStringLiteral("-DFOLDERS=" TEXT_FOLDERS),
                 QStringLiteral("-DOUTPUT=") + ts, QStringLiteral("-P"), QStringLiteral(EXTRACT_SCRIPT)});
  const bool finished = extract.waitForFinished(120000);
  const QString complaints = QString::fromUtf8(extract.readAllStandardError());
  if (!finished || extract.exitStatus() != QProcess::NormalExit || extract.exitCode() != 0) {
    return QStringLiteral("the extraction failed\n") + complaints;
  }
  return complaints;
}

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_EXTRACT_TEXTS_H_
