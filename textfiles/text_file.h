// Text files: how a file's bytes become text and text becomes a file's bytes.
//
// Loading reads the whole file and tries two ways, in this order:
//   1. UTF-8: a leading byte-order mark EF BB BF is skipped and the rest must
//      be well-formed UTF-8 (RFC 3629), or the attempt fails;
//   2. detection: EF BB BF again means strict UTF-8 (which fails as before,
//      raising EEncodingError(kNoMappingMessage)); FF FE means UTF-16
//      little-endian and FE FF UTF-16 big-endian, the mark skipped;
//      anything else is read in the legacy code page, where every byte is
//      some character.
// So a Windows-1252 "café" with the single byte E9 reads as "café", while the
// bytes C3 A9 read as the one character U+00E9, and a UTF-16 file without a
// mark that holds only ASCII reads as UTF-8 with a U+0000 after each letter.
//
// Saving writes UTF-8 without a byte-order mark (an unpaired surrogate as
// EF BF BD) and adds nothing at the end. The target is replaced only once
// every byte is on disk, so a failure never leaves a half-written file.

#ifndef RUNEWEAVE_TEXTFILES_TEXT_FILE_H_
#define RUNEWEAVE_TEXTFILES_TEXT_FILE_H_

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace runeweave {

// The two load attempts on bytes already in memory (a file's contents or
// standard input). `codepage` is the legacy code page of the second attempt;
// ECodePageError if it is unknown and needed. EEncodingError(kNoMappingMessage)
// for a UTF-8 mark followed by ill-formed UTF-8. A UTF-16 text with an odd
// number of bytes ends in U+FFFD for its lone last byte; UTF-16 code units
// are taken as they are, unpaired surrogates included.
std::u16string DecodeFileBytes(std::string_view bytes, std::string_view codepage);

// UTF-16 code units as they are, unpaired surrogates included; a lone last
// byte becomes U+FFFD.
std::u16string DecodeUtf16(std::string_view bytes, bool little_endian);

// Every byte of the file, in one buffer. EFOpenError
// ("Cannot open file \"<full path>\". <system message>") when the file
// cannot be opened or read (missing, no rights, a folder).
std::string ReadFileBytes(const std::filesystem::path& path);

// ReadFileBytes a few megabytes at a time, telling `progress` the bytes read
// so far and the file's size after each; a `progress` that returns false
// stops the reading, which then returns nothing.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         const std::function<bool(std::size_t done, std::size_t size)>& progress);

// Every byte readable from the open descriptor `fd` until its end, in one
// buffer (for standard input). std::system_error with the errno on failure.
std::string ReadAllBytes(int fd);

// ReadFileBytes, then DecodeFileBytes.
std::u16string LoadTextFile(const std::filesystem::path& path, std::string_view codepage);

// The bytes a text is saved as: UTF-8, no byte-order mark, unpaired
// surrogates as EF BF BD, nothing added. Never fails.
std::string EncodeForSave(std::u16string_view text);

// A file written a piece at a time that replaces the file at `path` whole
// or not at all. The bytes go to a new file in the same folder (an unnamed
// one where the file system allows it, so that a program killed before
// Commit leaves nothing behind; else a hidden named one, made with the
// replaced file's permission bits from the start and removed again on any
// failure and on SIGINT or SIGTERM, see pending_files.h), which Commit
// flushes to disk and renames over the target. A replaced file keeps its
// permission bits (and its owner where the system allows); a symbolic link
// keeps pointing at the file it names, which is replaced, or made when the
// link dangles. A target that is not a regular file (a terminal, a pipe,
// /dev/null) is written in place as the bytes come (see InPlace).
// EFCreateError ("Cannot create file \"<full path>\". <system message>")
// when the file cannot be created or written: a missing or read-only
// folder, a read-only target (refused even where the user could override
// it, as root can), a full disk; the old file is then left as it was. Not
// committed, nothing changes.
class AtomicFile {
 public:
  explicit AtomicFile(const std::filesystem::path& path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

  // Whether the bytes go straight to the target as they are written.
  bool InPlace() const noexcept { return in_place_; }

 private:
  void Discard() noexcept;
  [[noreturn]] void Fail(int error);

  std::filesystem::path path_;       // as given, for messages
  std::filesystem::path target_;     // the file replaced (links resolved)
  std::filesystem::path temporary_;  // the named new file, if any
  int pending_ = -1;                 // its slot in the list of pending files
  int fd_ = -1;
  bool in_place_ = false;
};

// For tests: with `unnamed_files` false AtomicFile takes the named new file,
// as where the file system has no unnamed ones; `created`, when set, is
// called with the named file's path as soon as it exists.
struct AtomicFileSeams {
  bool unnamed_files = true;
  void (*created)(const std::filesystem::path& temporary) = nullptr;
};
AtomicFileSeams& AtomicFileSeamsForTests() noexcept;

// Puts `bytes` into the file at `path` through an AtomicFile.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// WriteFileAtomically(path, EncodeForSave(text)).
void SaveTextFile(const std::filesystem::path& path, std::u16string_view text);

}  // namespace runeweave

#endif  // RUNEWEAVE_TEXTFILES_TEXT_FILE_H_
