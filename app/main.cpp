// Runeweave: converts text between its plain form and nine encodings.

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <cstdio>

#include "app/access_letter_style.h"
#include "app/app_form.h"
#include "app/demo_hooks.h"
#include "app/error_handler.h"
#include "app/large_text_memory.h"
#include "app/named_mutex.h"
#include "app/window_arguments.h"
#include "translations/translation_loader.h"

namespace {

// Prints what --help, --version or a usage error has to say; the exit code.
int Answer(const runeweave::WindowArguments& arguments) {
  using Action = runeweave::WindowArguments::Action;
  const bool error = arguments.action == Action::kUsageError;
  std::fputs(arguments.output.toLocal8Bit().constData(), error ? stderr : stdout);
  return error ? 2 : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  using Action = runeweave::WindowArguments::Action;
  // --help and --version need no display, so they are answered before Qt
  // connects to one.
  QStringList raw;
  for (int i = 0; i < argc; ++i) raw.append(QString::fromLocal8Bit(argv[i]));
  const runeweave::WindowArguments early = runeweave::ParseWindowArguments(raw, QString());
  if (early.action == Action::kHelp || early.action == Action::kVersion) return Answer(early);

  runeweave::KeepFreedMemoryForReuse();
  runeweave::CreateNamedMutex("KESTRIL_Runeweave");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(runeweave::kApplicationTitle));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/runeweave.svg")));
  runeweave::InstallAccessLetterStyle();
  // The user's language, for every text from here on (the usage errors
  // below included).
  runeweave::InstallTranslations(runeweave::TranslationFolders(QCoreApplication::applicationDirPath()));
  // The name of the installed desktop entry and icon, by which the desktop
  // matches the window to them.
  QGuiApplication::setDesktopFileName(QStringLiteral(RUNEWEAVE_APP_ID));

  // QApplication has taken its own options out of the line by now.
  const runeweave::WindowArguments arguments =
      runeweave::ParseWindowArguments(QCoreApplication::arguments(), QDir::currentPath());
  if (arguments.action != Action::kRun) return Answer(arguments);

  runeweave::TAppForm form;
  form.show();
  if (!arguments.file.isEmpty()) {
    // Once the window is up, as if chosen in "Load from file...".
    QTimer::singleShot(0, &form, [&form, file = arguments.file] { form.OpenInputFile(file); });
  }
  runeweave::InstallDemoHooks(form);
  return QApplication::exec();
}
