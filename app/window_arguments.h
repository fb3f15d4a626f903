// The command line of the window program:
//
//   runeweave [FILE]
//   runeweave --help | --version
//
// FILE is loaded into the input box once the window is up, as "Load from
// file..." loads it. "--" ends the options, so a file whose name starts with
// "-" can still be named. Qt's own options (-platform, -style, ...) are taken
// out by QApplication before the line is read for the window; --help and
// --version are answered before that, so they need no display.

#ifndef RUNEWEAVE_APP_WINDOW_ARGUMENTS_H_
#define RUNEWEAVE_APP_WINDOW_ARGUMENTS_H_

#include <QString>
#include <QStringList>

namespace runeweave {

struct WindowArguments {
  enum class Action {
    kRun,         // open the window, with `file` if it is not empty
    kHelp,        // print `output` on standard output, exit 0
    kVersion,     // likewise
    kUsageError,  // print `output` on standard error, exit 2
  };
  Action action = Action::kRun;
  QString file;    // absolute path of the file to load, or empty
  QString output;  // what to print for the other actions, ending in "\n"
};

// Reads `arguments` as QCoreApplication::arguments() lists them (the
// program's name first). A relative FILE is taken from `working_folder`.
// --help and --version win over a mistake elsewhere on the line; otherwise an
// unknown option or a second file is a usage error.
WindowArguments ParseWindowArguments(const QStringList& arguments, const QString& working_folder);

// `arguments` without the options that Qt's application object takes for
// itself (-platform, -style, -reverse, ... with their values), for reading
// the line before that object exists.
QStringList WithoutQtOptions(const QStringList& arguments);

// Whether Qt, started with `arguments`, would find no display to open a
// window on: no platform chosen by -platform or QT_QPA_PLATFORM, and
// neither DISPLAY nor WAYLAND_DISPLAY set.
bool NoDisplayForQt(const QStringList& arguments);

// The text of --help.
QString WindowHelpText();

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_WINDOW_ARGUMENTS_H_
