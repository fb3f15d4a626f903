// Reading the version block of an executable file: the twelve identity
// strings and the numeric file version.
//
// Our executables carry the block (see version_block.h) in an ELF section of
// their own, ".rwversion", written at build time. The reader opens the file
// at the path it is given, finds that section through the ELF64 section
// header table and walks the block like the platform's version-query
// function, so any file can be examined without being run.

#ifndef RUNEWEAVE_VERSION_VERSIONINFO_H_
#define RUNEWEAVE_VERSION_VERSIONINFO_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace runeweave {

// The name of the section that holds the block.
inline constexpr char kVersionSectionName[] = ".rwversion";

// The twelve strings of a version block's string table, each named after the
// key it is read from. Strings the block does not hold stay empty.
struct TEXEVersionData {
  std::u16string CompanyName;
  std::u16string FileDescription;
  std::u16string FileVersion;
  std::u16string InternalName;
  std::u16string LegalCopyright;
  std::u16string LegalTrademarks;
  std::u16string OriginalFileName;
  std::u16string ProductName;
  std::u16string ProductVersion;
  std::u16string Comments;
  std::u16string PrivateBuild;
  std::u16string SpecialBuild;
};

// The version block of the file at `path`. Raises EOSError with the errno of
// the failure: the file's own error when it cannot be opened or read,
// ENOEXEC when it is not a little-endian ELF64 file, ENODATA when it holds
// no readable block.
std::vector<std::uint8_t> ReadVersionBlock(const std::filesystem::path& path);

// Fills `data` from the string table of the file's version block. The first
// (language, code page) pair of "\VarFileInfo\Translation" chooses the table,
// keyed "%.4x%.4x" (lower-case hex, matched without regard to case); each of
// the twelve strings is looked up there, and a missing one is skipped.
// Raises EOSError (see ReadVersionBlock; ENODATA also for a block without a
// translation pair), and then leaves `data` untouched.
void GetEXEVersionData(const std::filesystem::path& path, TEXEVersionData& data);

// The most significant word of the fixed file version (major << 16 | minor),
// or 0xFFFFFFFF when the file has no readable block or fixed part.
std::uint32_t GetEXEFileVersionMS(const std::filesystem::path& path) noexcept;

// "major.minor" of that word, both in decimal: 0x00020003 gives "2.3", the
// all-ones fallback "65535.65535".
std::u16string FormatAppVersion(std::uint32_t file_version_ms);

}  // namespace runeweave

#endif  // RUNEWEAVE_VERSION_VERSIONINFO_H_
