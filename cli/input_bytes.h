// The bytes of the input, read as cheaply as the input allows.

#ifndef RUNEWEAVE_CLI_INPUT_BYTES_H_
#define RUNEWEAVE_CLI_INPUT_BYTES_H_

#include <optional>
#include <string>
#include <string_view>

namespace runeweave::cli {

// A regular file is mapped into memory instead of read: its pages come
// straight from the file cache, with no copy and no fresh memory to fill.
// Anything else (standard input, a pipe, a file that cannot be mapped) is
// read whole as ReadFileBytes or ReadAllBytes read it, with their errors.
class InputBytes {
 public:
  // `path` empty: standard input.
  explicit InputBytes(const std::optional<std::string>& path);
  ~InputBytes();
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  std::string_view bytes() const noexcept { return mapped_ ? std::string_view(mapped_, size_) : read_; }

  // The bytes before `end` will not be read again: a mapped file's pages
  // among them leave the program's memory.
  void Consumed(std::size_t end) noexcept;

  // Gives the memory back; bytes() is empty afterwards.
  void Release() noexcept;

 private:
  const char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::size_t dropped_ = 0;  // mapped bytes given back from the start
  std::string read_;
};

}  // namespace runeweave::cli

#endif  // RUNEWEAVE_CLI_INPUT_BYTES_H_
