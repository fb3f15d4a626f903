#include "app/window_program.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <cstdio>

#include "app/access_letter_style.h"
#include "app/app_form.h"
#include "app/error_handler.h"
#include "app/large_text_memory.h"
#include "app/named_mutex.h"
#include "app/window_arguments.h"
#include "net/form_transport.h"
#include "translations/translation_loader.h"

namespace runeweave {
namespace {

// Prints what --help, --version or a usage error has to say; the exit code.
int Answer(const WindowArguments& arguments) {
  using Action = WindowArguments::Action;
  const bool error = arguments.action == Action::kUsageError;
  std::fputs(arguments.output.toLocal8Bit().constData(), error ? stderr : stdout);
  return error ? 2 : 0;
}

}  // namespace

int RunWindowProgram(int argc, char* argv[], std::shared_ptr<FormTransport> transport,
                     const std::function<void(TAppForm&)>& shown) {
  using Action = WindowArguments::Action;
  // --help and --version need no display, so they are answered before Qt
  // connects to one.
  QStringList raw;
  for (int i = 0; i < argc; ++i) raw.append(QString::fromLocal8Bit(argv[i]));
  const WindowArguments early = ParseWindowArguments(raw, QString());
  if (early.action == Action::kHelp || early.action == Action::kVersion) return Answer(early);
  // So is a mistake on the line where Qt would find no display and give up
  // before reading it (Qt's own options left out).
  if (NoDisplayForQt(raw)) {
    const WindowArguments checked = ParseWindowArguments(WithoutQtOptions(raw), QString());
    if (checked.action == Action::kUsageError) return Answer(checked);
  }

  KeepFreedMemoryForReuse();
  CreateNamedMutex("KESTRIL_Runeweave");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/runeweave.svg")));
  InstallAccessLetterStyle();
  // The user's language, for every text from here on (the usage errors
  // below included).
  InstallTranslations(TranslationFolders(QCoreApplication::applicationDirPath()));
  // The name of the installed desktop entry and icon, by which the desktop
  // matches the window to them.
  QGuiApplication::setDesktopFileName(QStringLiteral(RUNEWEAVE_APP_ID));

  // QApplication has taken its own options out of the line by now.
  const WindowArguments arguments = ParseWindowArguments(QCoreApplication::arguments(), QDir::currentPath());
  if (arguments.action != Action::kRun) return Answer(arguments);

  TAppForm form(std::move(transport));
  form.show();
  if (!arguments.file.isEmpty()) {
    // Once the window is up, as if chosen in "Load from file...".
    QTimer::singleShot(0, &form, [&form, file = arguments.file] { form.OpenInputFile(file); });
  }
  if (shown) shown(form);
  return QApplication::exec();
}

}  // namespace runeweave
