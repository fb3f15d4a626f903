// Named new files that an interrupted program must not leave behind.
//
// Where the file system has no unnamed files (O_TMPFILE), a save writes a
// hidden file beside its target and renames it into place at the end. A
// SIGINT or SIGTERM that ends the program meanwhile would leave that file,
// as large as the text, behind. Each such file is listed here while it
// exists; the first listing installs handlers for the two signals that
// remove the listed files and then let the signal do what it did before.
// A signal that was ignored stays ignored, and one with a handler of the
// program's own goes to that handler with the files kept (the program may
// go on and finish its save).

#ifndef RUNEWEAVE_TEXTFILES_PENDING_FILES_H_
#define RUNEWEAVE_TEXTFILES_PENDING_FILES_H_

namespace runeweave {

// Lists `path` (an absolute or working-folder-relative path, which the
// signal handler passes to unlink as it is). The slot to give back to
// ForgetPendingFile, or -1 when the list is full or the path too long (the
// file then stays unguarded; everything else works as before).
int ListPendingFile(const char* path) noexcept;

// Takes the file of `slot` off the list (before it is renamed or removed).
// A slot of -1 is ignored.
void ForgetPendingFile(int slot) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_TEXTFILES_PENDING_FILES_H_
