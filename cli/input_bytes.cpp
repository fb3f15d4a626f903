#include "cli/input_bytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "textfiles/file_errors.h"
#include "textfiles/text_file.h"

namespace runeweave::cli {
namespace {

// The path as messages show it: absolute, with "." and ".." resolved.
std::string FullPath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// A mapped file that another program shortens while it is read makes the
// next read of a page past its new end raise SIGBUS. That ends the program
// with one line on standard error and the status of an unusable input,
// instead of a crash. The line is made before the file is mapped.
char bus_error_line[512];
std::size_t bus_error_length = 0;

extern "C" void OnBusError(int) {
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, bus_error_line, bus_error_length);
  ::_exit(2);
}

// Files converted side by side (several inputs at once) prepare the line
// on their own threads; from the second file on, the line names none, as
// it cannot tell which one was changed.
std::mutex bus_error_mutex;
bool bus_error_line_made = false;

void PrepareBusErrorLine(const std::optional<std::string>& path) {
  const std::lock_guard<std::mutex> lock(bus_error_mutex);
  const bool several = std::exchange(bus_error_line_made, true);
  std::string line =
      several ? "runeweave-cli: An input file was changed while it was read\n"
      : path  ? "runeweave-cli: Cannot read file \"" + FullPath(*path) + "\". It was changed while it was read\n"
              : "runeweave-cli: The input file was changed while it was read\n";
  if (line.size() > sizeof bus_error_line) line = "runeweave-cli: The input file was changed while it was read\n";
  std::memcpy(bus_error_line, line.data(), line.size());
  bus_error_length = line.size();
  struct sigaction action {};
  action.sa_handler = OnBusError;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, nullptr);
}

std::size_t PageSize() noexcept {
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

// Writes all of `bytes` to `fd`; false on failure.
bool WriteAll(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int UnnamedTemporaryFile() noexcept {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  const int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = std::string(folder) + "/runeweave-cli.XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

InputBytes::InputBytes(const std::optional<std::string>& path) : path_(path) {
  int fd = STDIN_FILENO;
  if (path) {
    fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    // A file that cannot be opened: ReadFileBytes says why.
    if (fd < 0) {
      read_ = ReadFileBytes(*path);
      return;
    }
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISREG(st.st_mode) && st.st_size > 0) {
      PrepareBusErrorLine(path);
      void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) {
        ::madvise(map, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
        mapped_ = static_cast<const char*>(map);
        size_ = static_cast<std::size_t>(st.st_size);
        mapped_fd_ = fd;
        return;
      }
    }
    if (!known || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
      // Not a file that maps, or not one at all: read it, which also
      // reports why it cannot be read.
      ::close(fd);
      read_ = ReadFileBytes(*path);
      return;
    }
    own_fd_ = true;
  }
  // A pipe takes larger writes and reads with a larger buffer (where the
  // system allows; anything else keeps its own).
  ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kPieceBytes));
  fd_ = fd;
  read_.resize(kFirstBytes);
  read_.resize(Fill(read_.data(), read_.size()));
}

std::size_t InputBytes::Fill(char* into, std::size_t bytes) {
  std::size_t filled = 0;
  while (fd_ >= 0 && filled < bytes) {
    const ssize_t n = ::read(fd_, into + filled, bytes - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowReadError(errno);
    }
    if (n == 0) {
      if (own_fd_) ::close(fd_);
      fd_ = -1;
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  return filled;
}

InputBytes::~InputBytes() {
  Release();
  if (fd_ >= 0 && own_fd_) ::close(fd_);
}

void InputBytes::ThrowReadError(int error) const {
  if (!path_) throw std::system_error(error, std::generic_category());
  throw EFOpenError("Cannot open file \"" + FullPath(*path_) + "\". " + std::generic_category().message(error));
}

bool InputBytes::ReadMore(std::string& piece) {
  piece.resize(kPieceBytes);
  piece.resize(Fill(piece.data(), piece.size()));
  return !piece.empty();
}

std::size_t InputBytes::Read(char* into, std::size_t bytes) { return Fill(into, bytes); }

bool InputBytes::Spool() {
  if (spool_ >= 0) return true;
  if (Whole()) return false;
  spool_ = UnnamedTemporaryFile();
  if (spool_ >= 0 && !WriteAll(spool_, read_)) {
    ::close(spool_);
    spool_ = -1;
  }
  spooled_ = spool_ >= 0 ? read_.size() : 0;
  return spool_ >= 0;
}

void InputBytes::Keep(std::string_view bytes, std::size_t at) noexcept {
  if (spool_ < 0) return;
  const std::size_t end = read_.size() + at + bytes.size();
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n =
        ::pwrite(spool_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(read_.size() + at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      spool_error_ = n < 0 ? errno : ENOSPC;
      spool_failed_ = true;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
  std::size_t seen = spooled_.load();
  while (seen < end && !spooled_.compare_exchange_weak(seen, end)) {
  }
}

void InputBytes::MakeWhole() {
  if (Whole() && spool_ < 0) return;
  std::string piece;
  if (spool_ >= 0 && spool_failed_) {
    ::close(std::exchange(spool_, -1));
    throw SpoolUnwritable(spool_error_, std::generic_category());
  }
  if (spool_ < 0) Spool();
  const int spool = std::exchange(spool_, -1);
  std::size_t in_file = spooled_;
  // What Keep put in the file is followed by the rest.
  bool spooled = spool >= 0 && ::lseek(spool, static_cast<off_t>(in_file), SEEK_SET) >= 0;
  bool pending = false;  // `piece` holds bytes the file does not
  // From a pipe the kernel moves the bytes into the file itself.
  while (spooled && fd_ >= 0) {
    const ssize_t n = ::splice(fd_, nullptr, spool, nullptr, kPieceBytes, SPLICE_F_MOVE | SPLICE_F_MORE);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;  // not a pipe (or no room): read and write below
    if (n == 0) {
      if (own_fd_) ::close(fd_);
      fd_ = -1;
      break;
    }
    in_file += static_cast<std::size_t>(n);
  }
  while (spooled && ReadMore(piece)) {
    if (!WriteAll(spool, piece)) {
      spooled = false;
      pending = true;
      break;
    }
    in_file += piece.size();
  }
  if (spooled) {
    void* map = ::mmap(nullptr, in_file, PROT_READ, MAP_PRIVATE, spool, 0);
    if (map != MAP_FAILED) {
      ::madvise(map, in_file, MADV_SEQUENTIAL);
      ::close(spool);
      mapped_ = static_cast<const char*>(map);
      size_ = in_file;
      std::string().swap(read_);
      return;
    }
  }
  // No temporary file to be had (or room in it): the rest in memory, after
  // what the file took.
  if (spool >= 0) {
    const std::size_t first = read_.size();
    if (in_file > first) {
      read_.resize(in_file);
      const bool back = ::pread(spool, read_.data() + first, in_file - first, static_cast<off_t>(first)) ==
                        static_cast<ssize_t>(in_file - first);
      if (!back) {
        ::close(spool);
        ThrowReadError(EIO);
      }
    }
    ::close(spool);
  }
  if (pending) read_ += piece;
  while (ReadMore(piece)) read_ += piece;
}

void InputBytes::Consumed(std::size_t end) noexcept {
  if (mapped_ == nullptr) return;
  const std::size_t whole = std::min(end, size_) / PageSize() * PageSize();
  if (whole <= dropped_) return;
  ::madvise(const_cast<char*>(mapped_) + dropped_, whole - dropped_, MADV_DONTNEED);
  dropped_ = whole;
}

void InputBytes::Drop(std::size_t begin, std::size_t end) noexcept {
  if (mapped_ == nullptr) return;
  const std::size_t from = std::max(begin / PageSize() * PageSize(), dropped_);
  const std::size_t to = std::min(end, size_) / PageSize() * PageSize();
  if (to > from) ::madvise(const_cast<char*>(mapped_) + from, to - from, MADV_DONTNEED);
}

std::string_view InputBytes::Piece(std::size_t at, std::size_t size, std::string& buffer) {
  const std::string_view here = bytes().substr(at, size);
  if (mapped_fd_ < 0) return here;
  buffer.resize(here.size());
  std::size_t done = 0;
  while (done < here.size()) {
    const ssize_t n = ::pread(mapped_fd_, buffer.data() + done, here.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    // Shortened (or unreadable): the mapping's pages say so (SIGBUS).
    if (n <= 0) return here;
    done += static_cast<std::size_t>(n);
  }
  return buffer;
}

void InputBytes::Release() noexcept {
  if (mapped_fd_ >= 0) ::close(std::exchange(mapped_fd_, -1));
  if (mapped_ != nullptr) {
    ::munmap(const_cast<char*>(mapped_), size_);
    mapped_ = nullptr;
    size_ = 0;
    dropped_ = 0;
  }
  std::string().swap(read_);
  if (spool_ >= 0) ::close(spool_);
  spool_ = -1;
}

}  // namespace runeweave::cli
