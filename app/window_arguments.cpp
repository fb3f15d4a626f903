#include "app/window_arguments.h"

#include <QDir>

#include "app/shared_dialogs.h"

namespace runeweave {
namespace {

// The program's name in messages, as the user types it.
constexpr char kProgram[] = "runeweave";

WindowArguments UsageError(const QString& message) {
  WindowArguments result;
  result.action = WindowArguments::Action::kUsageError;
  result.output = QLatin1String(kProgram) + QStringLiteral(": ") + message + u'\n' +
                  TranslateText("Try '%1 --help' for more information.").arg(QLatin1String(kProgram)) + u'\n';
  return result;
}

}  // namespace

WindowArguments ParseWindowArguments(const QStringList& arguments, const QString& working_folder) {
  bool help = false;
  bool version = false;
  bool options_ended = false;
  QStringList files;
  QString first_unknown;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (options_ended || arg == u'-' || !arg.startsWith(u'-')) {
      files.append(arg);
    } else if (arg == QLatin1String("--")) {
      options_ended = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      help = true;
    } else if (arg == QLatin1String("--version")) {
      version = true;
    } else if (first_unknown.isEmpty()) {
      first_unknown = arg;
    }
  }

  WindowArguments result;
  if (help) {
    result.action = WindowArguments::Action::kHelp;
    result.output = WindowHelpText();
    return result;
  }
  if (version) {
    result.action = WindowArguments::Action::kVersion;
    result.output = QLatin1String(kProgram) + u' ' + QStringLiteral(RUNEWEAVE_VERSION) + u'\n';
    return result;
  }
  if (!first_unknown.isEmpty()) {
    return UsageError(TranslateText("unknown option \"%1\"").arg(first_unknown));
  }
  if (files.size() > 1) {
    return UsageError(TranslateText("unexpected argument \"%1\"; the window opens one file").arg(files[1]));
  }
  if (!files.isEmpty()) result.file = QDir::cleanPath(QDir(working_folder).absoluteFilePath(files[0]));
  return result;
}

QStringList WithoutQtOptions(const QStringList& arguments) {
  // The options QGuiApplication and QApplication document, either with one
  // dash or two; those in the first list take the next argument.
  static const QStringList kWithValue{QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
                                      QStringLiteral("platformtheme"), QStringLiteral("plugin"),
                                      QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
                                      QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
                                      QStringLiteral("session"),       QStringLiteral("display"),
                                      QStringLiteral("geometry"),      QStringLiteral("style"),
                                      QStringLiteral("stylesheet"),    QStringLiteral("title"),
                                      QStringLiteral("name"),          QStringLiteral("visual")};
  static const QStringList kAlone{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                  QStringLiteral("dograb"), QStringLiteral("sync")};
  QStringList kept;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (i == 0 || arg == QLatin1String("--")) {
      kept.append(arguments.mid(i, i == 0 ? 1 : -1));
      if (i != 0) break;
      continue;
    }
    QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : arg.startsWith(u'-') ? arg.mid(1) : QString();
    if (const qsizetype equals = name.indexOf(u'='); equals >= 0) {
      if (kWithValue.contains(name.left(equals))) continue;  // -style=fusion
    } else if (kWithValue.contains(name)) {
      ++i;  // and its value
      continue;
    } else if (kAlone.contains(name)) {
      continue;
    }
    kept.append(arg);
  }
  return kept;
}

bool NoDisplayForQt(const QStringList& arguments) {
  for (const QString& arg : arguments) {
    if (arg == QLatin1String("--")) break;
    if (arg == QLatin1String("-platform") || arg == QLatin1String("--platform") ||
        arg.startsWith(QLatin1String("-platform=")) || arg.startsWith(QLatin1String("--platform="))) {
      return false;
    }
  }
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!qEnvironmentVariableIsEmpty(name)) return false;
  }
  return true;
}

QString WindowHelpText() {
  // The manual page is made from this text: "Usage:" and "or:" start the
  // forms of the synopsis, "Options:" the option list.
  return TranslateText(
      "Usage: runeweave [FILE]\n"
      "  or:  runeweave --help | --version\n"
      "\n"
      "Opens the Runeweave window, which converts text between its plain form and\n"
      "one of nine encodings as you type. FILE, when given, is loaded into the\n"
      "input box as \"Load from file...\" loads it; a file that cannot be loaded\n"
      "is reported in a message box, as that command reports it.\n"
      "\n"
      "Options:\n"
      "  -h, --help     print this help\n"
      "      --version  print the version\n"
      "      --         end the options: the next argument is FILE, even if it\n"
      "                 starts with \"-\"\n"
      "\n"
      "Qt's own options, such as -platform NAME or -style NAME, are accepted as\n"
      "well. For conversions on the command line, see runeweave-cli(1).\n");
}

}  // namespace runeweave
