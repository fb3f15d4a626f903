// The window program from its command line to its end, shared by the
// program itself (app/main.cpp) and the drivers the window scripts run
// (tests/tools/).

#ifndef RUNEWEAVE_APP_WINDOW_PROGRAM_H_
#define RUNEWEAVE_APP_WINDOW_PROGRAM_H_

#include <functional>
#include <memory>

namespace runeweave {

class FormTransport;
class TAppForm;

// Answers --help, --version and a usage error before Qt connects to a
// display; otherwise starts Qt, shows the main window (loading a file named
// on the command line once it is up) and handles events until the program
// ends. The update check and the feedback form post through `transport`;
// `shown`, when given, is called with the window right after it is shown.
// Returns the exit code.
int RunWindowProgram(int argc, char* argv[], std::shared_ptr<FormTransport> transport,
                     const std::function<void(TAppForm&)>& shown = {});

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_WINDOW_PROGRAM_H_
