/*
 * Builds the list of candidate folders, then tries each preferred language against them until one
 * program catalogue loads, adding Qt's own catalogue for that same language when present.
 */
#include "translations/translation_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace runeweave {

QStringList TranslationFolders(const QString& executable_folder) {
  const QDir bin(executable_folder);
  // Purely textual: cleanPath folds "/opt/x/bin/../translations" into "/opt/x/translations"
  // without checking that it exists.
  return {QDir::cleanPath(bin.filePath(QStringLiteral(RUNEWEAVE_DATA_FROM_BIN "/translations"))),
          QDir::cleanPath(bin.filePath(QStringLiteral("translations"))),
          QDir::cleanPath(bin.filePath(QStringLiteral("../translations")))};
}

QString InstallTranslations(const QStringList& folders, const QLocale& locale) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return {};
  for (const QString& language : locale.uiLanguages()) {
    const QLocale wanted(language);
    // Returns rather than continues, so with "en-US" before "de" a German catalogue is not tried.
    if (wanted.language() == QLocale::English || wanted.language() == QLocale::C) return {};
    // Folders form the inner loop, so a preferred language in the last folder beats a later
    // language in the first.
    for (const QString& folder : folders) {
      auto* own = new QTranslator(app);
      // Tries runeweave_zh_Hans_CN, runeweave_zh_CN, runeweave_zh, ... in turn.
      if (!own->load(wanted, QStringLiteral("runeweave"), QStringLiteral("_"), folder)) {
        delete own;
        continue;
      }
      QCoreApplication::installTranslator(own);
      auto* qt = new QTranslator(app);
      if (qt->load(wanted, QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
      } else {
        // A missing Qt catalogue is not a failure; the program's translator stays installed.
        delete qt;
      }
      // "translations/runeweave_de.qm" names the language by its file.
      return QFileInfo(own->filePath()).completeBaseName().mid(int(sizeof("runeweave_")) - 1);
    }
  }
  return {};
}

}  // namespace runeweave
