#include "textfiles/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>

#include "engine/errors.h"
#include "engine/utf8.h"
#include "textfiles/code_page.h"
#include "textfiles/file_errors.h"
#include "textfiles/pending_files.h"

namespace runeweave {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The path as messages show it: absolute, with "." and ".." resolved.
std::string FullPath(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path.string() : absolute.lexically_normal().string();
}

std::string SystemMessage(int error) { return std::generic_category().message(error); }

[[noreturn]] void ThrowOpenError(const std::filesystem::path& path, int error) {
  throw EFOpenError("Cannot open file \"" + FullPath(path) + "\". " + SystemMessage(error));
}

[[noreturn]] void ThrowCreateError(const std::filesystem::path& path, int error) {
  throw EFCreateError("Cannot create file \"" + FullPath(path) + "\". " + SystemMessage(error));
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const noexcept { return fd_; }
  // Closes now and reports the errno of a failed close (0 on success).
  int Close() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Writes all of `bytes`; the errno of the first failure, or 0.
int WriteAll(int fd, std::string_view bytes) noexcept {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // Linux writes at most about 2 GiB per call.
    const ssize_t n = ::write(fd, p, std::min<std::size_t>(left, 1u << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// A name for the new file beside the target, unlikely to be taken.
std::filesystem::path TemporarySibling(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  static const std::uint64_t seed =
      std::random_device{}() ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::uint64_t tag = seed + 0x9E3779B97F4A7C15ull * ++counter + static_cast<std::uint64_t>(::getpid());
  // Keep the name within NAME_MAX (255 bytes) whatever the target's length.
  std::string name = target.filename().string().substr(0, 200);
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%012llx.tmp", static_cast<unsigned long long>(tag & 0xFFFFFFFFFFFFull));
  return target.parent_path() / ("." + name + suffix);
}

// The file a symbolic link (or chain of links) names, whether it exists or
// not, so that saving through a link replaces or makes that file rather
// than the link. A relative link is relative to the link's own folder.
std::filesystem::path ResolveLinks(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  // As many links as the kernel follows; a longer chain or a loop is left
  // to the open, which fails with ELOOP.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(at, ec)) return at;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return path;
}

}  // namespace

std::u16string DecodeUtf16(std::string_view bytes, bool little_endian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  std::u16string text(units + bytes.size() % 2, u'\0');
  for (std::size_t i = 0; i < units; ++i, p += 2) {
    text[i] = little_endian ? static_cast<char16_t>(p[0] | (p[1] << 8)) : static_cast<char16_t>((p[0] << 8) | p[1]);
  }
  if (bytes.size() % 2 != 0) text[units] = u'\uFFFD';
  return text;
}

std::u16string DecodeFileBytes(std::string_view bytes, std::string_view codepage) {
  // First attempt: UTF-8, its mark skipped.
  const std::string_view body = bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes;
  try {
    return DecodeUtf8Strict(body);
  } catch (const EEncodingError&) {
    // Go on with the second attempt.
  }
  // Second attempt: by the byte-order mark, else the legacy code page. After
  // a UTF-8 mark the bytes are strict UTF-8, which has just failed.
  if (bytes.starts_with(kUtf8Mark)) throw EEncodingError(kNoMappingMessage);
  if (bytes.starts_with(kUtf16LeMark)) return DecodeUtf16(bytes.substr(2), /*little_endian=*/true);
  if (bytes.starts_with(kUtf16BeMark)) return DecodeUtf16(bytes.substr(2), /*little_endian=*/false);
  return FromLegacyCodePage(bytes, codepage);
}

std::string ReadAllBytes(int fd) {
  std::string bytes;
  std::size_t filled = 0;
  struct stat st;
  // A regular file is read into a buffer of its size at once; anything else
  // (or a file that grows meanwhile) doubles the buffer as needed.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  } else {
    bytes.resize(64 * 1024);
  }
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) ThrowOpenError(path, errno);
  try {
    return ReadAllBytes(fd.get());
  } catch (const std::system_error& e) {
    ThrowOpenError(path, e.code().value());  // EISDIR for a folder
  }
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         const std::function<bool(std::size_t done, std::size_t size)>& progress) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) ThrowOpenError(path, errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) ThrowOpenError(path, errno);
  if (S_ISDIR(st.st_mode)) ThrowOpenError(path, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    // A pipe or a device: read as it comes.
    try {
      return ReadAllBytes(fd.get());
    } catch (const std::system_error& e) {
      ThrowOpenError(path, e.code().value());
    }
  }
  constexpr std::size_t kChunk = std::size_t{8} << 20;
  const auto size = static_cast<std::size_t>(st.st_size);
  std::string bytes;
  bytes.resize(size);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + kChunk);  // the file grew
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, std::min(kChunk, bytes.size() - filled));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOpenError(path, errno);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
    if (!progress(filled, std::max(size, filled))) return std::nullopt;
  }
  bytes.resize(filled);
  return bytes;
}

std::u16string LoadTextFile(const std::filesystem::path& path, std::string_view codepage) {
  return DecodeFileBytes(ReadFileBytes(path), codepage);
}

std::string EncodeForSave(std::u16string_view text) { return EncodeUtf8(text); }

AtomicFile::AtomicFile(const std::filesystem::path& path) : path_(path) {
  if (path.empty()) ThrowCreateError(path, ENOENT);
  struct stat old;
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) ThrowCreateError(path, errno);  // e.g. a parent is a file
  if (exists && S_ISDIR(old.st_mode)) ThrowCreateError(path, EISDIR);
  if (exists && !S_ISREG(old.st_mode)) {
    // A terminal, a pipe, /dev/null: written in place.
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) ThrowCreateError(path, errno);
    in_place_ = true;
    return;
  }
  // A read-only file is not replaced behind its owner's back, even by a user
  // whom the permission bits do not stop.
  if (exists && ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)) {
    ThrowCreateError(path, (old.st_mode & 0222) == 0 ? EACCES : errno);
  }

  target_ = ResolveLinks(path);
  const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
  // The new file never allows more than the file it replaces: the old bits
  // (less the umask until fchmod below), or 0666 less the umask, as for
  // any new file.
  const mode_t mode = exists ? (old.st_mode & 0777) : 0666;
  // An unnamed file where the file system has them: if the program dies
  // before Commit, nothing is left behind.
  if (AtomicFileSeamsForTests().unnamed_files) fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd_ < 0) {
    // No unnamed files here (or no folder, which the named file reports).
    // Listed before it exists, so that no signal can leave it behind.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(target_, ec);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temporary_ = TemporarySibling(ec ? target_ : absolute);
      pending_ = ListPendingFile(temporary_.c_str());
      fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
      if (fd_ < 0) {
        const int error = errno;
        ForgetPendingFile(pending_);
        pending_ = -1;
        temporary_.clear();
        if (error != EEXIST) ThrowCreateError(path, error);
      }
    }
    if (fd_ < 0) ThrowCreateError(path, EEXIST);
    if (AtomicFileSeamsForTests().created != nullptr) AtomicFileSeamsForTests().created(temporary_);
  }
  if (exists) {
    // Ownership is kept where allowed (root, or the group of a member); the
    // permission bits always.
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd_, old.st_mode & 0777) != 0) Fail(errno);
  }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  ForgetPendingFile(pending_);
  pending_ = -1;
  temporary_.clear();
}

void AtomicFile::Fail(int error) {
  Discard();
  ThrowCreateError(path_, error);
}

void AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) ThrowCreateError(path_, EBADF);
  if (const int error = WriteAll(fd_, bytes)) Fail(error);
}

void AtomicFile::Commit() {
  if (fd_ < 0) ThrowCreateError(path_, EBADF);
  if (in_place_) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) ThrowCreateError(path_, errno);
    return;
  }
  if (::fsync(fd_) != 0) Fail(errno);
  if (temporary_.empty()) {
    // Give the unnamed file a name beside the target, then put it in place.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      temporary_ = TemporarySibling(target_);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
      const int error = errno;
      temporary_.clear();
      if (error != EEXIST) Fail(error);
    }
    if (temporary_.empty()) Fail(EEXIST);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  ForgetPendingFile(pending_);
  pending_ = -1;
  temporary_.clear();

  // Make the rename itself durable; a failure here loses nothing.
  const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

AtomicFileSeams& AtomicFileSeamsForTests() noexcept {
  static AtomicFileSeams seams;
  return seams;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

void SaveTextFile(const std::filesystem::path& path, std::u16string_view text) {
  WriteFileAtomically(path, EncodeForSave(text));
}

}  // namespace runeweave
