// The window program's command line: what it makes of its arguments, the file
// it opens as "Load from file..." would, and the real program started with a
// file, a missing file and wrong options (offscreen).

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/window_arguments.h"
#include "tests/support/window_harness.h"

using namespace runeweave;
using namespace runeweave::testing;

// Lets the enum travel through the test table as a column type, for addColumn and QFETCH.
Q_DECLARE_METATYPE(WindowArguments::Action)

class TestWindowArguments : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void parse_data();
  void parse();
  void helpNamesEveryForm();
  void qtsOwnOptionsAreLeftOut();
  void openInputFileActsAsTheMenuCommand_data();
  void openInputFileActsAsTheMenuCommand();
  void realProgram_data();
  void realProgram();
  void usageErrorsNeedNoDisplay_data();
  void usageErrorsNeedNoDisplay();
};

// Runs before every other slot, so the locale is in place before the first window or child program
// of this test exists.
void TestWindowArguments::initTestCase() {
  // The legacy code page follows the locale; a UTF-8 one means Windows-1252.
  qputenv("LC_ALL", "C.UTF-8");
}

void TestWindowArguments::parse_data() {
  using Action = WindowArguments::Action;
  QTest::addColumn<QStringList>("arguments");  // after the program's name
  QTest::addColumn<Action>("action");
  QTest::addColumn<QString>("file");    // expected file, or empty
  QTest::addColumn<QString>("output");  // the start of what is printed
  // Passed to the parser as the working folder. The paths are compared as text, so neither the
  // folder nor the files need to exist.
  const QString work = QStringLiteral("/home/user/work");

  QTest::newRow("nothing") << QStringList() << Action::kRun << ""
                           << "";
  QTest::newRow("relative file") << QStringList{"notes.txt"} << Action::kRun << work + "/notes.txt"
                                 << "";
  // The path is tidied after joining: /home/user/work/../x/./notes.txt loses "work" to the two
  // dots and the single dot altogether, which leaves /home/user/x/notes.txt.
  QTest::newRow("relative with dots") << QStringList{"../x/./notes.txt"} << Action::kRun << "/home/user/x/notes.txt"
                                      << "";
  QTest::newRow("absolute file") << QStringList{"/tmp/a b.txt"} << Action::kRun << "/tmp/a b.txt"
                                 << "";
  QTest::newRow("\"-\" is a file name") << QStringList{"-"} << Action::kRun << work + "/-"
                                        << "";
  // After "--" even a known option is a file name, so this opens a file called --help and prints
  // nothing.
  QTest::newRow("\"--\" ends the options") << QStringList{"--", "--help"} << Action::kRun << work + "/--help"
                                           << "";
  QTest::newRow("--help") << QStringList{"--help"} << Action::kHelp << ""
                          << "Usage: runeweave [FILE]\n";
  QTest::newRow("-h") << QStringList{"-h"} << Action::kHelp << ""
                      << "Usage: runeweave [FILE]\n";
  // An unknown option and two files are each an error of their own, yet a --help anywhere among
  // them decides the action. The parser therefore can't stop at the first mistake.
  QTest::newRow("--help wins over mistakes") << QStringList{"-x", "a", "b", "--help"} << Action::kHelp << ""
                                             << "Usage: ";
  QTest::newRow("--version") << QStringList{"--version"} << Action::kVersion << ""
                             << "runeweave " RUNEWEAVE_VERSION "\n";
  // The file is dropped together with the bad option: a usage error leaves the file field empty,
  // so nothing is opened by accident.
  QTest::newRow("unknown option")
      << QStringList{"--frob", "notes.txt"} << Action::kUsageError << ""
      << "runeweave: unknown option \"--frob\"\nTry 'runeweave --help' for more information.\n";
  // The message names the second file, the first one that is too many.
  QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << Action::kUsageError << ""
                             << "runeweave: unexpected argument \"b.txt\"; the window opens one file\n";
}

void TestWindowArguments::parse() {
  QFETCH(QStringList, arguments);
  QFETCH(WindowArguments::Action, action);
  QFETCH(QString, file);
  QFETCH(QString, output);
  // The parser expects the program's path in first place, as main() receives it, while the rows
  // leave it out.
  arguments.prepend(QStringLiteral("/usr/bin/runeweave"));
  const WindowArguments got = ParseWindowArguments(arguments, QStringLiteral("/home/user/work"));
  QCOMPARE(got.action, action);
  QCOMPARE(got.file, file);
  // Every text starts with the empty string, so a row that expects no output needs an exact
  // comparison; startsWith would pass whatever was printed.
  if (output.isEmpty()) {
    QCOMPARE(got.output, QString());
  } else {
    QVERIFY2(got.output.startsWith(output), qPrintable(got.output));
  }
}

void TestWindowArguments::qtsOwnOptionsAreLeftOut() {
  // -platform and --platformtheme take the next word with them, --style=fusion carries its value
  // inside, and -reverse has none. --bogus is not Qt's and stays, so that the parser can complain
  // about it. From "--" on nothing is removed: the last -style is a file name.
  QCOMPARE(WithoutQtOptions({"runeweave", "-platform", "offscreen", "--style=fusion", "-reverse", "notes.txt",
                             "--platformtheme", "gtk3", "--bogus", "--", "-style"}),
           (QStringList{"runeweave", "notes.txt", "--bogus", "--", "-style"}));
}

void TestWindowArguments::helpNamesEveryForm() {
  // The manual page is made from --help: its synopsis needs "Usage:" and
  // "or:" lines, its option list the "Options:" heading.
  const QString help = WindowHelpText();
  QVERIFY(help.startsWith(QStringLiteral("Usage: runeweave [FILE]\n  or:  runeweave --help | --version\n")));
  // The line breaks around "Options:" require the heading to stand on a line of its own, and the
  // two blanks after "--" find the list entry for the bare dashes, not the start of a longer
  // option.
  for (const char* option : {"\nOptions:\n", "-h, --help", "--version", "--  "}) {
    QVERIFY2(help.contains(QLatin1String(option)), option);
  }
}

void TestWindowArguments::openInputFileActsAsTheMenuCommand_data() {
  QTest::addColumn<QByteArray>("bytes");  // null: no such file
  QTest::newRow("UTF-8 with LF line breaks") << QByteArray("SGk=\nSGk=");
  // E9 is an accented e in Windows-1252 but ill-formed as UTF-8 when it stands alone, so this file
  // has to go through the legacy code page.
  QTest::newRow("Windows-1252") << QByteArray("caf\xE9");
  QTest::newRow("missing file") << QByteArray();
  // The mark announces UTF-8 and the lone E9 breaks that promise. The literal is in two pieces
  // because c, a and f are hex digits and would otherwise be read as part of the \xBF escape.
  QTest::newRow("UTF-8 mark, then ill-formed bytes") << QByteArray(
      "\xEF\xBB\xBF"
      "caf\xE9");
}

void TestWindowArguments::openInputFileActsAsTheMenuCommand() {
  QFETCH(QByteArray, bytes);
  // One window loads through the menu, the other as from the command line;
  // both must end the same: the same text, conversions and messages.
  Harness by_menu, by_argument;
  // Both windows read the file from the first one's folder, so that messages quoting the path can
  // be compared word for word.
  const QString path = by_menu.file(QStringLiteral("input.txt"));
  // A null array means no file at all, while an empty one would still make an empty file.
  if (!bytes.isNull()) Harness::WriteBytes(path, bytes);
  by_menu.start();
  by_argument.start();
  // A text that none of the files holds, so the end of the test can tell whether the input was
  // replaced.
  for (Harness* w : {&by_menu, &by_argument}) w->memo1()->setText(QStringLiteral("before"));
  // The spies are made after setText, so a conversion it sets off at once is not counted with
  // those of the load.
  QSignalSpy menu_ran(&by_menu.form().controller(), &ConversionController::pipelineRan);
  QSignalSpy argument_ran(&by_argument.form().controller(), &ConversionController::pipelineRan);

  // The answer must be queued before the click, as the command asks for a file while click() is
  // still running.
  by_menu.services.answers.push_back(ForceFile(path));
  by_menu.click("Loadfromfile1");
  by_argument.form().OpenInputFile(path);

  QCOMPARE(by_argument.memo1()->text(), by_menu.memo1()->text());
  QCOMPARE(by_argument.memo2()->text(), by_menu.memo2()->text());
  QCOMPARE(argument_ran.size(), menu_ran.size());
  // Compared first: a mismatch ends the test here, so the loop can index both lists without
  // running past the shorter one.
  QCOMPARE(by_argument.services.messages.size(), by_menu.services.messages.size());
  for (qsizetype i = 0; i < by_menu.services.messages.size(); ++i) {
    QCOMPARE(by_argument.services.messages[i].icon, by_menu.services.messages[i].icon);
    QCOMPARE(by_argument.services.messages[i].caption, by_menu.services.messages[i].caption);
    QCOMPARE(by_argument.services.messages[i].text, by_menu.services.messages[i].text);
  }
  // A file that loads replaces the input; one that does not leaves it alone.
  QCOMPARE(by_argument.memo1()->text() == QStringLiteral("before"), by_menu.services.messages.size() == 1);
}

void TestWindowArguments::realProgram_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exit_code");
  QTest::addColumn<QByteArray>("out");  // %1: the folder it runs in
  QTest::addColumn<QByteArray>("err");  // a line that standard error must hold

  // The file holds a bare LF, and the input box gives back CR LF: loading turns "Hi\nthere" into
  // "Hi\r\nthere".
  QTest::newRow("relative file") << QStringList{"notes.txt"} << 0 << QByteArray("input: Hi\r\nthere\n") << QByteArray();
  QTest::newRow("file after Qt's own option")
      << QStringList{"-platform", "offscreen", "notes.txt"} << 0 << QByteArray("input: Hi\r\nthere\n") << QByteArray();
  QTest::newRow("file named like an option, after \"--\"")
      << QStringList{"--", "-dash.txt"} << 0 << QByteArray("input: dash\n") << QByteArray();
  // A missing file is no usage error: the window still opens, reports the file and ends with 0.
  // The %1 stands for the temporary folder, known only when the row runs.
  QTest::newRow("missing file")
      << QStringList{"missing.txt"} << 0
      << QByteArray("message: Cannot open file \"%1/missing.txt\". No such file or directory.\ninput: \n")
      << QByteArray();
  QTest::newRow("no file") << QStringList() << 0 << QByteArray("input: \n") << QByteArray();
  // Wrong options give exit code 2 and leave standard output empty; the message goes to standard
  // error.
  QTest::newRow("unknown option") << QStringList{"--frob"} << 2 << QByteArray()
                                  << QByteArray("runeweave: unknown option \"--frob\"\n");
  QTest::newRow("--version needs no display")
      << QStringList{"--version"} << 0 << QByteArray("runeweave " RUNEWEAVE_VERSION "\n") << QByteArray();
}

void TestWindowArguments::realProgram() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exit_code);
  QFETCH(QByteArray, out);
  QFETCH(QByteArray, err);

  // The program gets an empty settings folder of its own, so neither the user's settings nor those
  // of an earlier row can change what it prints.
  QTemporaryDir work, config;
  Harness::WriteBytes(work.filePath(QStringLiteral("notes.txt")), "Hi\nthere");
  Harness::WriteBytes(work.filePath(QStringLiteral("-dash.txt")), "dash");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // --version must not need a platform at all.
  const bool needs_window = !arguments.contains(QStringLiteral("--version"));
  if (needs_window) {
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  } else {
    // Qt would give up on this name as soon as an application object was made, so the row passes
    // only if --version is answered before that.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
  }
  // Makes the demo program print its messages and its input, which the rows compare.
  environment.insert(QStringLiteral("RUNEWEAVE_DEMO_PRINT_INPUT"), QStringLiteral("1"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  environment.insert(QStringLiteral("RUNEWEAVE_WEB_HOST"), QStringLiteral("127.0.0.1:9"));  // no outside host
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

  QProcess program;
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(work.path());
  program.start(QStringLiteral(RUNEWEAVE_DEMO_EXECUTABLE), arguments);
  QVERIFY(program.waitForFinished(60000));
  // Read before the checks, so that a wrong exit code is reported together with what the program
  // said.
  const QByteArray got_err = program.readAllStandardError();
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QVERIFY2(program.exitCode() == exit_code, got_err.constData());
  QCOMPARE(program.readAllStandardOutput(), QByteArray(out).replace("%1", work.path().toUtf8()));
  // Searched for and not compared, since Qt may add lines of its own. A row with an empty text
  // accepts whatever is on standard error.
  QVERIFY2(got_err.contains(err), got_err.constData());
}

// Without a display (no X11, no Wayland, no platform chosen) a usage error
// is still said and exits with 2, rather than Qt giving up first.
void TestWindowArguments::usageErrorsNeedNoDisplay_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("err");
  QTest::newRow("unknown option") << QStringList{"--bogus"} << QByteArray("runeweave: unknown option \"--bogus\"\n");
  QTest::newRow("two files") << QStringList{"a.txt", "b.txt"}
                             << QByteArray("runeweave: unexpected argument \"b.txt\"; the window opens one file\n");
  // Qt has no chance to take its own options out when no application object can be made, so the
  // program has to remove them itself. Otherwise -style would be reported as the unknown option in
  // place of --bogus.
  QTest::newRow("after Qt's own options") << QStringList{"-style", "fusion", "-reverse", "--bogus"}
                                          << QByteArray("runeweave: unknown option \"--bogus\"\n");
}

void TestWindowArguments::usageErrorsNeedNoDisplay() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, err);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // All three must go: any one of them, inherited from the desktop or the test runner, could give
  // Qt a platform to start with and hide the case under test.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(RUNEWEAVE_EXECUTABLE), arguments);
  QVERIFY(program.waitForFinished(60000));
  const QByteArray got_err = program.readAllStandardError();
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QVERIFY2(program.exitCode() == 2, got_err.constData());
  // Stricter than in realProgram: the usage message has to be the first thing on standard error,
  // with no complaint about a missing display before it.
  QVERIFY2(got_err.startsWith(err), got_err.constData());
  // A script that reads the program's output must not receive the error text as data.
  QVERIFY(program.readAllStandardOutput().isEmpty());
}

QTEST_MAIN(TestWindowArguments)
#include "window_arguments_test.moc"
