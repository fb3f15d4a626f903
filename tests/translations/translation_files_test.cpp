// The shipped translations: each runeweave_<language>.ts holds exactly the
// texts the code marks today (extracted as the runeweave_ts target does),
// every one of them finished, with the source's placeholders and its access
// letter kept.

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "tests/support/extract_texts.h"

namespace {

struct Message {
  QString context;
  QString source;
  QString translation;
  bool unfinished = false;
};

// The messages of a .ts file, in order; `error` says what could not be read.
QList<Message> ReadTs(const QString& path, QString* error) {
  QList<Message> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = file.errorString();
    return messages;
  }
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("message")) {
      messages.append({context, {}, {}, false});
    } else if (xml.name() == QLatin1String("source") && !messages.isEmpty()) {
      messages.last().source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
      const QString type = xml.attributes().value(QLatin1String("type")).toString();
      messages.last().unfinished = !type.isEmpty();  // unfinished, vanished or obsolete
      messages.last().translation = xml.readElementText();
    }
  }
  if (xml.hasError()) *error = xml.errorString();
  return messages;
}

// The placeholders of a text (%1, %L2, %s, %d, %n), sorted: a translation
// may move them, not lose or add one.
QStringList Placeholders(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("%(L?[0-9]+|[sdn])"));
  QStringList found;
  for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) found.append(match.captured());
  found.sort();
  return found;
}

// How many access letters a text marks: a '&' before anything but another
// '&' ("&&" writes one ampersand).
int AccessLetters(const QString& text) {
  int count = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
    } else {
      ++count;
    }
  }
  return count;
}

}  // namespace

class TestTranslationFiles : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void rulesOfTheCheck();
  void everyFile_data();
  void everyFile();

 private:
  QTemporaryDir folder_;
  QSet<QPair<QString, QString>> extracted_;  // (context, source) marked in the code
};

void TestTranslationFiles::initTestCase() {
  const QString ts = folder_.filePath(QStringLiteral("runeweave.ts"));
  const QString complaints = runeweave::testing::ExtractTexts(ts);
  QVERIFY2(!complaints.startsWith(QStringLiteral("the extraction failed")), qPrintable(complaints));
  QString error;
  for (const Message& message : ReadTs(ts, &error)) extracted_.insert({message.context, message.source});
  QVERIFY2(error.isEmpty(), qPrintable(error));
  QVERIFY(extracted_.size() > 50);
}

void TestTranslationFiles::rulesOfTheCheck() {
  QCOMPARE(Placeholders(QStringLiteral("About %s")), QStringList{QStringLiteral("%s")});
  QCOMPARE(Placeholders(QStringLiteral("%2 of %L1, 100%")), (QStringList{"%2", "%L1"}));
  QCOMPARE(AccessLetters(QStringLiteral("S&ave to file...")), 1);
  QCOMPARE(AccessLetters(QStringLiteral("Fish && Chips")), 0);
  QCOMPARE(AccessLetters(QStringLiteral("保存到文件(&A)...")), 1);
}

void TestTranslationFiles::everyFile_data() {
  QTest::addColumn<QString>("path");
  const QStringList languages = QStringLiteral(LANGUAGES).split(u',');
  QVERIFY(languages.size() >= 10);
  for (const QString& language : languages) {
    QTest::newRow(qPrintable(language)) << QStringLiteral(SOURCE_DIR "/translations/runeweave_%1.ts").arg(language);
  }
}

void TestTranslationFiles::everyFile() {
  QFETCH(QString, path);
  QString error;
  const QList<Message> messages = ReadTs(path, &error);
  QVERIFY2(error.isEmpty(), qPrintable(error));

  QStringList faults;
  QSet<QPair<QString, QString>> present;
  for (const Message& m : messages) {
    const QString where = m.context + QStringLiteral(" \"") + m.source.left(40) + QStringLiteral("\": ");
    present.insert({m.context, m.source});
    if (!extracted_.contains({m.context, m.source})) faults.append(where + QStringLiteral("no longer in the code"));
    if (m.unfinished || m.translation.isEmpty()) faults.append(where + QStringLiteral("not translated"));
    if (Placeholders(m.translation) != Placeholders(m.source)) faults.append(where + QStringLiteral("placeholders"));
    if (AccessLetters(m.translation) != AccessLetters(m.source)) faults.append(where + QStringLiteral("access letter"));
  }
  for (const auto& [context, source] : extracted_) {
    if (!present.contains({context, source}))
      faults.append(context + QStringLiteral(" \"") + source + QStringLiteral("\": missing"));
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestTranslationFiles)
#include "translation_files_test.moc"
