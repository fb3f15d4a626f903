// Loads the translation of the program's texts, and Qt's own for its
// standard buttons and dialogs, for the user's language.
//
// The program's translations are runeweave_<language>.qm files, looked for
// in the installed data folder (share/runeweave/translations beside the
// executable's bin/ folder), in a translations/ folder beside the
// executable, and in the build folder's translations/ (one level above the
// executable, which the build puts in app/). Qt's own catalogue is
// qtbase_<language>.qm in Qt's translations folder.
//
// English is the language of the source texts: a user whose first language
// with a translation is English (or who asks for none, the C locale) sees
// every text exactly as written in the code.

#ifndef RUNEWEAVE_TRANSLATIONS_TRANSLATION_LOADER_H_
#define RUNEWEAVE_TRANSLATIONS_TRANSLATION_LOADER_H_

#include <QLocale>
#include <QString>
#include <QStringList>

namespace runeweave {

// The folders searched for the program's translations, in order, for an
// executable in `executable_folder`.
QStringList TranslationFolders(const QString& executable_folder);

// Installs into the running application the program's translation for the
// first of `locale`'s user-interface languages that has one in `folders`,
// and Qt's own for that language. Stops at English, the source language.
// The translators live as long as the application. Returns the language
// loaded ("de", "pt_BR", ...), or an empty text when the texts stay English.
QString InstallTranslations(const QStringList& folders, const QLocale& locale = QLocale::system());

}  // namespace runeweave

#endif  // RUNEWEAVE_TRANSLATIONS_TRANSLATION_LOADER_H_
