#include "cli/input_bytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "textfiles/text_file.h"

namespace runeweave::cli {
namespace {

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

void PrepareBusErrorLine(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::string shown = ec ? path : absolute.lexically_normal().string();
  std::string line = "runeweave-cli: Cannot read file \"" + shown + "\". It was changed while it was read\n";
  if (line.size() > sizeof bus_error_line) line = "runeweave-cli: The input file was changed while it was read\n";
  std::memcpy(bus_error_line, line.data(), line.size());
  bus_error_length = line.size();
  struct sigaction action {};
  action.sa_handler = OnBusError;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, nullptr);
}

}  // namespace

InputBytes::InputBytes(const std::optional<std::string>& path) {
  if (!path) {
    read_ = ReadAllBytes(STDIN_FILENO);
    return;
  }
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      PrepareBusErrorLine(*path);
      void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) {
        ::madvise(map, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
        mapped_ = static_cast<const char*>(map);
        size_ = static_cast<std::size_t>(st.st_size);
        ::close(fd);
        return;
      }
    }
    ::close(fd);
  }
  // Not a file that maps (or not one at all): read it, which also reports
  // why it cannot be read.
  read_ = ReadFileBytes(*path);
}

InputBytes::~InputBytes() { Release(); }

void InputBytes::Consumed(std::size_t end) noexcept {
  if (mapped_ == nullptr) return;
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t whole = std::min(end, size_) / page * page;
  if (whole <= dropped_) return;
  ::madvise(const_cast<char*>(mapped_) + dropped_, whole - dropped_, MADV_DONTNEED);
  dropped_ = whole;
}

void InputBytes::Release() noexcept {
  if (mapped_ != nullptr) {
    ::munmap(const_cast<char*>(mapped_), size_);
    mapped_ = nullptr;
    size_ = 0;
    dropped_ = 0;
  }
  std::string().swap(read_);
}

}  // namespace runeweave::cli
