#include "cli/held_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <string_view>

#include "cli/input_bytes.h"

namespace runeweave::cli {
namespace {

class HeldFile final : public HeldBytes {
 public:
  explicit HeldFile(int fd) : fd_(fd) {}
  ~HeldFile() override { ::close(fd_); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  void Add(std::string_view bytes) override {
    while (memory_.empty() && !bytes.empty()) {
      const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(in_file_));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // no room: the rest in memory
      in_file_ += static_cast<std::size_t>(n);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    memory_ += bytes;
  }

  void HandOn(const std::function<void(std::string_view bytes)>& piece) override {
    std::string buffer(kPieceBytes, '\0');
    for (std::size_t at = 0; at < in_file_;) {
      const ssize_t n = ::pread(fd_, buffer.data(), std::min(kPieceBytes, in_file_ - at), static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw HeldFileUnreadable(n < 0 ? errno : EIO, std::generic_category());
      at += static_cast<std::size_t>(n);
      piece(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    if (!memory_.empty()) piece(memory_);
    Clear();
  }

  void Clear() override {
    if (in_file_ > 0) {
      // The blocks go back to the file system at once.
      [[maybe_unused]] const int ignored = ::ftruncate(fd_, 0);
    }
    in_file_ = 0;
    std::string().swap(memory_);
  }

 private:
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

  int fd_;
  std::size_t in_file_ = 0;
  std::string memory_;
};

}  // namespace

std::unique_ptr<HeldBytes> HeldInTemporaryFile() {
  const int fd = UnnamedTemporaryFile();
  if (fd < 0) return nullptr;
  return std::make_unique<HeldFile>(fd);
}

}  // namespace runeweave::cli
