// Hidden options for scripts and tests, read from the environment once the
// window is up. None of them is meant for users.
//
//   RUNEWEAVE_DEMO_TEXT        chooses ENCODE and puts this text into the
//                              input box, as if typed
//   RUNEWEAVE_DEMO_SCREENSHOT  saves a picture of the whole window to this
//                              PNG file, then ends the program (exit code 1
//                              when the file could not be written)
//   RUNEWEAVE_ANNOUNCE_READY   prints "ready" on standard output once the
//                              window is shown and events are being handled
//   RUNEWEAVE_DEMO_POPUP_SCREENSHOT
//                              waits for the update popup, prints "popup
//                              shown <n> ms after the window", saves a
//                              picture of the whole primary screen to this PNG file once the popup
//                              has grown, then ends the program (exit code 1
//                              when no popup came within 20 seconds or the
//                              file could not be written)
//   RUNEWEAVE_DEMO_FEEDBACK_SCREENSHOT
//                              opens "Send Feedback...", marks "I like it!",
//                              types a short message and an address, saves a
//                              picture of the feedback window to this PNG
//                              file, then ends the program
//   RUNEWEAVE_DEMO_DETECT_SCREENSHOT
//                              puts a URL-encoded text into the input box
//                              (DECODE, Base64: it fails), saves a picture
//                              of the window with the status bar's hint to
//                              this PNG file, then opens "Detect
//                              Encoding..." and saves the dialog beside it
//                              as <file>-dialog.png, and ends the program
//   RUNEWEAVE_DEMO_DIALOG_SCREENSHOT
//                              "<menu item>|<file.png>": runs that menu
//                              command (its object name, e.g.
//                              SaveAswithEncoding1), saves a picture of the
//                              dialog it opens to the PNG file, then ends
//                              the program. For FixBrokenEncoding1 the
//                              output box first holds a sample of broken
//                              text, and Detect is pressed; in the list of
//                              every encoding, "win" is searched for
//   RUNEWEAVE_DEMO_TYPING      "<scheme>|<units>|<keys>": chooses ENCODE and
//                              the scheme (answering a key prompt with
//                              1234), puts that much prose into the
//                              input box with the caret at its end, prints
//                              "ready" once its conversion is shown, then
//                              waits for <keys> keys typed into the box and
//                              prints "handled <keys> keys <n> ms after the
//                              first" once the output shows their result,
//                              and ends the program
//   RUNEWEAVE_DEMO_ABOUT       opens the about box as "About..." does; with
//                              RUNEWEAVE_DEMO_SCREENSHOT the picture is of
//                              the about box after two seconds of its rain
//   RUNEWEAVE_DEMO_DIALOG      opens a dialog: the name of a menu command's
//                              action ("ChangeFont1", ...), or "KeyPrompt"
//                              (picks Simple Encryption, which asks for the
//                              key); with RUNEWEAVE_DEMO_SCREENSHOT the
//                              picture is of the dialog once it is up
//   RUNEWEAVE_DEMO_PALETTE     "dark": gives the application a dark palette,
//                              as a dark desktop theme would, once the
//                              window is up
//   RUNEWEAVE_DEMO_SELECT_OUTPUT
//                              gives the output box the keyboard focus and
//                              selects its first line (after
//                              RUNEWEAVE_DEMO_TEXT)
//   RUNEWEAVE_DEMO_PRINT_INPUT prints the text of an open message box as
//                              "message: <text>" and the input box's text as
//                              "input: <text>" (after a file named on the
//                              command line has been loaded, or has failed
//                              to load), then ends the program

#ifndef RUNEWEAVE_TESTS_TOOLS_DEMO_HOOKS_H_
#define RUNEWEAVE_TESTS_TOOLS_DEMO_HOOKS_H_

namespace runeweave {

class TAppForm;

void InstallDemoHooks(TAppForm& form);

}  // namespace runeweave

#endif  // RUNEWEAVE_TESTS_TOOLS_DEMO_HOOKS_H_
