// Text files in an encoding the user picks: what a loaded file was read as,
// reading the same bytes again in another encoding, a guess at the encoding
// of bytes that are not UTF-8, and saving in any encoding ICU converts.
//
// Encodings are named as ICU's converters know them ("UTF-8", "UTF-16LE",
// "windows-1251", "Shift_JIS", ...), in any of their aliases.

#ifndef RUNEWEAVE_TEXTFILES_ENCODINGS_H_
#define RUNEWEAVE_TEXTFILES_ENCODINGS_H_

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"

namespace runeweave {

// How the load rules (DecodeFileBytes) read a file's bytes.
struct ReadAs {
  // "UTF-8", "UTF-8 with BOM", "UTF-16 LE", "UTF-16 BE", or the legacy code
  // page's name.
  std::string encoding;
  bool legacy = false;  // the legacy fallback was used
  // With the legacy fallback: the charset detector's best guess, or "" when
  // it has none.
  std::string guess;
};

// What DecodeFileBytes(bytes, codepage) reads `bytes` as.
ReadAs HowFileBytesRead(std::string_view bytes, std::string_view codepage);

// The charset detector's best guess at the encoding of `bytes` (its first
// 64 KiB), as an ICU converter name; "" when it has none.
std::string DetectEncoding(std::string_view bytes);

// `bytes` read in `encoding`: a byte-order mark of that encoding is
// skipped, bytes it cannot read become U+FFFD. "detect" reads them in the
// detector's guess, or by the load rules where it has none.
// ECodePageError for an unknown name.
std::u16string DecodeBytesIn(std::string_view bytes, std::string_view encoding, std::string_view codepage);

// The encodings offered first, in this order: the Unicode forms and the
// common code pages.
const std::vector<std::string>& CommonEncodings();
// Every encoding ICU converts, by its canonical name, sorted.
std::vector<std::string> AllEncodings();

// How a text is saved.
enum class LineBreaks {
  kAsTheyAre,
  kCrLf,  // every line break (CR LF, a lone CR, a lone LF) as CR LF
  kLf,    // every line break as LF
};
struct SaveEncoding {
  std::string name = "UTF-8";
  bool bom = false;  // UTF-8 and UTF-16: a byte-order mark first
  LineBreaks line_breaks = LineBreaks::kAsTheyAre;
};

// A character that the encoding chosen for saving cannot hold:
// "The character U+20AC at line 1, column 5 cannot be written in ISO-8859-1".
// Its spot is the character in the text with its line breaks as saved; the
// line and column are the same in the text as given.
class EUnmappableCharacter : public EngineError {
 public:
  EUnmappableCharacter(const std::string& message, FailureSpot spot, char32_t character, std::size_t line,
                       std::size_t column)
      : EngineError(message, spot), character_(character), line_(line), column_(column) {}
  const char* ClassName() const noexcept override { return "EUnmappableCharacter"; }

  char32_t character() const noexcept { return character_; }
  std::size_t line() const noexcept { return line_; }      // from 1
  std::size_t column() const noexcept { return column_; }  // from 1, in characters

 private:
  char32_t character_;
  std::size_t line_;
  std::size_t column_;
};

// The bytes `text` is saved as. UTF-8 and UTF-16 write an unpaired
// surrogate as U+FFFD, as "Save to file..." does; any other encoding refuses
// a character it cannot hold (EUnmappableCharacter, for the first one), and
// takes no substitute. ECodePageError for an unknown name.
std::string EncodeText(std::u16string_view text, const SaveEncoding& how);

// `text` saved in the file at `path` as `how` says, through an AtomicFile:
// the file is replaced whole or not at all, so a character the encoding
// cannot hold (EUnmappableCharacter, raised before any file is made) or a
// failed write (EFCreateError) leaves the old file as it was. UTF-8 and
// UTF-16 are written a piece at a time, without the whole in memory.
void SaveTextFileAs(const std::filesystem::path& path, std::u16string_view text, const SaveEncoding& how);

}  // namespace runeweave

#endif  // RUNEWEAVE_TEXTFILES_ENCODINGS_H_
