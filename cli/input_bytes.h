// The bytes of the input, read as cheaply as the input allows.

#ifndef RUNEWEAVE_CLI_INPUT_BYTES_H_
#define RUNEWEAVE_CLI_INPUT_BYTES_H_

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace runeweave::cli {

// An unnamed file in the temporary folder ($TMPDIR, else /tmp), open for
// reading and writing, or -1.
int UnnamedTemporaryFile() noexcept;

// Raised by InputBytes::MakeWhole when the input could not all be kept in
// its temporary file (the folder is full, say).
class SpoolUnwritable : public std::system_error {
 public:
  using std::system_error::system_error;
};

// A regular file is mapped into memory instead of read: its pages come
// straight from the file cache, with no copy and no fresh memory to fill,
// and the pages already read can be given back. Anything else (standard
// input, a pipe, a device) is read as it comes: the first kFirstBytes (or
// everything, if it ends sooner) at once, and the rest a piece at a time
// with ReadMore, so that a long input never sits in memory whole. A file
// that cannot be mapped, or the path of a file that cannot be opened, is
// read whole as ReadFileBytes reads it, with its errors.
class InputBytes {
 public:
  // What is read before the input is looked at.
  static constexpr std::size_t kFirstBytes = std::size_t{4} << 20;
  // What ReadMore reads at most.
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

  // `path` empty: standard input.
  explicit InputBytes(const std::optional<std::string>& path);
  ~InputBytes();
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  // The whole input when Whole(); otherwise its first bytes, and ReadMore
  // has the rest.
  std::string_view bytes() const noexcept { return mapped_ ? std::string_view(mapped_, size_) : read_; }
  bool Whole() const noexcept { return fd_ < 0; }

  // The next bytes after those read so far, into `piece` (what it held is
  // replaced); false at the end of the input. Raises std::system_error
  // for standard input and EFOpenError for a named input that cannot be
  // read.
  bool ReadMore(std::string& piece);
  // The same into `into`: up to `bytes`, fewer only at the end of the
  // input; how many came.
  std::size_t Read(char* into, std::size_t bytes);

  // Keeps the first bytes in an unnamed temporary file, for MakeWhole to
  // make the input whole in even after Read; false where no such file can
  // be made.
  bool Spool();
  // After Spool: keeps bytes that Read gave, which begin `at` bytes after
  // the first bytes, in that file. Any thread may keep bytes, while no
  // other call runs; MakeWhole takes the bytes kept to be all that Read
  // gave.
  void Keep(std::string_view bytes, std::size_t at) noexcept;

  // Makes the input whole: what is still to come is read, into an unnamed
  // temporary file with what was read before it, which is then mapped (or,
  // where no such file can be made, into memory). Errors as ReadMore's;
  // a file of Spool that could not keep bytes is an error too.
  void MakeWhole();

  // The bytes before `end` will not be read again: a mapped file's pages
  // among them leave the program's memory.
  void Consumed(std::size_t end) noexcept;
  // The mapped pages of [begin, end) leave the program's memory for now;
  // reading them again brings them back from the file cache.
  void Drop(std::size_t begin, std::size_t end) noexcept;

  // The `size` bytes at `at` of a whole input: copied into `buffer` from
  // the file itself where it is a mapped file, so that reading them brings
  // none of its pages into the program's memory; else (or where the file
  // no longer holds them all) where they lie in bytes().
  std::string_view Piece(std::size_t at, std::size_t size, std::string& buffer);

  // Gives the memory back; bytes() is empty afterwards.
  void Release() noexcept;

 private:
  // Reads into `into` until `bytes` are there or the input ends (closing
  // it); returns how many came.
  std::size_t Fill(char* into, std::size_t bytes);
  [[noreturn]] void ThrowReadError(int error) const;

  const char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::size_t dropped_ = 0;  // mapped bytes given back from the start
  std::string read_;
  int mapped_fd_ = -1;                   // the mapped file, or -1
  int fd_ = -1;                          // what is still to be read, or -1
  int spool_ = -1;                       // the temporary file of Spool, or -1
  std::atomic<std::size_t> spooled_{0};  // the end of the bytes in it
  std::atomic<bool> spool_failed_{false};
  std::atomic<int> spool_error_{0};
  bool own_fd_ = false;
  std::optional<std::string> path_;
};

}  // namespace runeweave::cli

#endif  // RUNEWEAVE_CLI_INPUT_BYTES_H_
