#include "version/versioninfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>

#include "version/os_error.h"
#include "version/version_block.h"

namespace runeweave {

EOSError::EOSError(int error_code)
    : NamedError(error_code == 0 ? std::string("A call to an OS function failed")
                                 : "System Error.  Code: " + std::to_string(error_code) + ".\r\n" +
                                       std::generic_category().message(error_code)),
      error_code_(error_code) {}

namespace {

// ELF64 file header and section header fields we read (System V gABI).
constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr unsigned char kElfClass64 = 2;
constexpr unsigned char kElfDataLittleEndian = 1;
constexpr std::uint32_t kSectionNoBits = 8;            // SHT_NOBITS: no bytes in the file
constexpr std::uint16_t kSectionIndexEscape = 0xFFFF;  // SHN_XINDEX
// A version block is at most 65535 bytes (its length is one word); the name
// table and the header table of any sane file are far below these bounds.
constexpr std::uint64_t kMaxBlockBytes = 0xFFFF;
constexpr std::uint64_t kMaxNameTableBytes = 16u << 20;
constexpr std::uint64_t kMaxSections = 1u << 20;

std::uint64_t Le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

class File {
 public:
  explicit File(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw EOSError(errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      const int error = errno;
      ::close(fd_);
      throw EOSError(error);
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { ::close(fd_); }

  std::uint64_t size() const noexcept { return size_; }

  // `count` bytes from `offset`; nullopt when the file ends before them.
  std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t count) const {
    if (offset > size_ || count > size_ - offset) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        throw EOSError(errno);
      }
      if (got == 0) return std::nullopt;  // the file shrank under us
      done += static_cast<std::size_t>(got);
    }
    return bytes;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

struct Section {
  std::uint32_t name = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
};

Section SectionAt(std::span<const std::uint8_t> headers, std::size_t at) {
  return Section{static_cast<std::uint32_t>(Le(headers, at + 0, 4)), static_cast<std::uint32_t>(Le(headers, at + 4, 4)),
                 Le(headers, at + 24, 8), Le(headers, at + 32, 8), static_cast<std::uint32_t>(Le(headers, at + 40, 4))};
}

std::vector<std::uint8_t> MustRead(const File& file, std::uint64_t offset, std::uint64_t count, int error_if_short) {
  std::optional<std::vector<std::uint8_t>> bytes = file.Read(offset, count);
  if (!bytes) throw EOSError(error_if_short);
  return std::move(*bytes);
}

}  // namespace

std::vector<std::uint8_t> ReadVersionBlock(const std::filesystem::path& path) {
  const File file(path);

  const std::optional<std::vector<std::uint8_t>> header = file.Read(0, kElfHeaderSize);
  if (!header ||
      std::memcmp(header->data(),
                  "\x7F"
                  "ELF",
                  4) != 0 ||
      (*header)[4] != kElfClass64 || (*header)[5] != kElfDataLittleEndian) {
    throw EOSError(ENOEXEC);
  }
  const std::uint64_t table_offset = Le(*header, 0x28, 8);
  const std::uint64_t entry_size = Le(*header, 0x3A, 2);
  std::uint64_t count = Le(*header, 0x3C, 2);
  std::uint64_t names_index = Le(*header, 0x3E, 2);
  if (table_offset == 0) throw EOSError(ENODATA);  // no section header table
  if (entry_size < kSectionHeaderSize) throw EOSError(ENOEXEC);

  // With very many sections the real count and name-table index live in
  // section header 0.
  if (count == 0 || names_index == kSectionIndexEscape) {
    const Section first = SectionAt(MustRead(file, table_offset, kSectionHeaderSize, ENOEXEC), 0);
    if (count == 0) count = first.size;
    if (names_index == kSectionIndexEscape) names_index = first.link;
  }
  if (count > kMaxSections || names_index >= count) throw EOSError(ENOEXEC);
  const std::vector<std::uint8_t> headers = MustRead(file, table_offset, count * entry_size, ENOEXEC);

  const Section names = SectionAt(headers, static_cast<std::size_t>(names_index * entry_size));
  if (names.size > kMaxNameTableBytes) throw EOSError(ENOEXEC);
  const std::vector<std::uint8_t> name_table = MustRead(file, names.offset, names.size, ENOEXEC);

  const std::string_view wanted(kVersionSectionName, sizeof kVersionSectionName);  // with its zero
  for (std::uint64_t i = 0; i < count; ++i) {
    const Section section = SectionAt(headers, static_cast<std::size_t>(i * entry_size));
    if (section.name >= name_table.size() || name_table.size() - section.name < wanted.size() ||
        std::memcmp(name_table.data() + section.name, wanted.data(), wanted.size()) != 0) {
      continue;
    }
    if (section.type == kSectionNoBits) break;
    std::vector<std::uint8_t> block = MustRead(file, section.offset, std::min(section.size, kMaxBlockBytes), ENODATA);
    const std::size_t length = VersionBlockLength(block);
    if (length == 0 || length > block.size()) break;
    block.resize(length);
    return block;
  }
  throw EOSError(ENODATA);
}

void GetEXEVersionData(const std::filesystem::path& path, TEXEVersionData& data) {
  const std::vector<std::uint8_t> block = ReadVersionBlock(path);

  const std::optional<std::span<const std::uint8_t>> translation =
      QueryVersionValue(block, u"\\VarFileInfo\\Translation\\");
  if (!translation || translation->size() < 4) throw EOSError(ENODATA);

  // "%.4x%.4x" of the first (language, code page) pair.
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string table = u"\\StringFileInfo\\";
  for (const std::size_t at : {std::size_t{0}, std::size_t{2}}) {
    const auto word = static_cast<unsigned>(Le(*translation, at, 2));
    for (int shift = 12; shift >= 0; shift -= 4) table += kHex[(word >> shift) & 15];
  }

  struct Field {
    std::u16string_view key;
    std::u16string TEXEVersionData::*member;
  };
  static const std::array<Field, 12> kFields = {{
      {u"\\CompanyName", &TEXEVersionData::CompanyName},
      {u"\\FileDescription", &TEXEVersionData::FileDescription},
      {u"\\FileVersion", &TEXEVersionData::FileVersion},
      {u"\\InternalName", &TEXEVersionData::InternalName},
      {u"\\LegalCopyright", &TEXEVersionData::LegalCopyright},
      {u"\\LegalTrademarks", &TEXEVersionData::LegalTrademarks},
      {u"\\OriginalFileName", &TEXEVersionData::OriginalFileName},
      {u"\\ProductName", &TEXEVersionData::ProductName},
      {u"\\ProductVersion", &TEXEVersionData::ProductVersion},
      {u"\\Comments", &TEXEVersionData::Comments},
      {u"\\PrivateBuild", &TEXEVersionData::PrivateBuild},
      {u"\\SpecialBuild", &TEXEVersionData::SpecialBuild},
  }};
  for (const Field& field : kFields) {
    std::u16string sub_block = table;
    sub_block += field.key;
    if (const auto value = QueryVersionValue(block, sub_block)) {
      data.*field.member = VersionValueText(*value);
    }
  }
}

std::uint32_t GetEXEFileVersionMS(const std::filesystem::path& path) noexcept {
  constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
  try {
    const std::vector<std::uint8_t> block = ReadVersionBlock(path);
    const std::optional<std::span<const std::uint8_t>> fixed = QueryVersionValue(block, u"\\");
    if (!fixed || fixed->size() < kFixedFileInfoSize || Le(*fixed, 0, 4) != kFixedFileInfoSignature) {
      return kUnknown;
    }
    return static_cast<std::uint32_t>(Le(*fixed, 8, 4));  // dwFileVersionMS
  } catch (...) {
    return kUnknown;
  }
}

std::u16string FormatAppVersion(std::uint32_t file_version_ms) {
  const std::string text = std::to_string(file_version_ms >> 16) + "." + std::to_string(file_version_ms & 0xFFFF);
  return std::u16string(text.begin(), text.end());
}

}  // namespace runeweave
