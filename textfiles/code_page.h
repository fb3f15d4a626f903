// The legacy code page: the single-byte character set in which a file that
// is not UTF-8 is read, and through which the output repair runs.
//
// Code pages are named as the ICU converters know them ("windows-1252",
// "cp1252", "ISO-8859-2", "windows-1251", ...). Every conversion here is done
// by ICU; this file holds no character tables of its own.

#ifndef RUNEWEAVE_TEXTFILES_CODE_PAGE_H_
#define RUNEWEAVE_TEXTFILES_CODE_PAGE_H_

#include <string>
#include <string_view>
#include <vector>

namespace runeweave {

// The legacy code page where nothing else is known.
inline constexpr char kDefaultCodePage[] = "windows-1252";

// The legacy code page of this system: the character set of the user's
// locale (LC_ALL, LC_CTYPE, LANG) when that is a single-byte set other than
// ASCII, such as ISO-8859-15 or KOI8-R; otherwise kDefaultCodePage. A UTF-8
// locale therefore gives windows-1252.
std::string DefaultLegacyCodePage();

// True when ICU has a converter of that name.
bool IsKnownCodePage(std::string_view codepage) noexcept;

// Bytes in the code page to text. Every byte becomes a character: a byte the
// code page leaves undefined, or an ill-formed sequence of a multi-byte
// code page, becomes U+FFFD. Windows-1252 defines all 256 bytes (the five
// holes 81, 8D, 8F, 90, 9D read as the C1 controls of the same value).
// Raises ECodePageError("Unknown code page \"<name>\"") for an unknown name.
std::u16string FromLegacyCodePage(std::string_view bytes, std::string_view codepage);

// FromLegacyCodePage a piece at a time: the pieces joined give the text of
// the bytes joined, whatever the places of the cuts (a multi-byte sequence
// cut in two is read as one). Raises ECodePageError for an unknown name.
class LegacyDecoder {
 public:
  explicit LegacyDecoder(std::string_view codepage);
  ~LegacyDecoder();
  LegacyDecoder(const LegacyDecoder&) = delete;
  LegacyDecoder& operator=(const LegacyDecoder&) = delete;

  // The text of `bytes`, following the pieces before; `last` for the final
  // piece, which ends what a cut sequence left open (as U+FFFD).
  std::u16string Decode(std::string_view bytes, bool last);

 private:
  struct State;
  State* state_;
};

// Text to bytes in the code page. A character the code page has becomes its
// bytes; one it lacks becomes its closest substitute where there is one,
// tried in this order:
//   1. the converter's own fallback mapping (fullwidth "Ａ" to "A");
//   2. the compatibility form (NFKC), when all its characters exist
//      ("ǅ" to "Dž", "①" to "1");
//   3. the compatibility decomposition (NFKD) without its combining marks,
//      when every remaining character exists ("ő" to "o");
//   4. ICU's Latin-ASCII transliteration, when every character of its
//      result exists ("Ł" to "L", "Đ" to "D", "ẞ" to "SS");
// and "?" otherwise (a CJK character, an unpaired surrogate). Never fails
// for a known code page; raises ECodePageError for an unknown name.
std::string ToLegacyCodePage(std::u16string_view text, std::string_view codepage);

// The bytes read as UTF-8, leniently: each maximal ill-formed subpart
// becomes one U+FFFD. Never fails.
std::u16string ReinterpretAsUTF8(std::string_view bytes);

// "Fix Broken UTF-8 Encoding": text whose UTF-8 bytes were once shown as
// characters of the legacy code page gets its characters back, so
// U+00C3 U+00A9 becomes U+00E9 under windows-1252. Text without such
// mojibake is not protected: a lone "é" becomes U+FFFD; ASCII stays as it is.
// ReinterpretAsUTF8(ToLegacyCodePage(text, codepage)).
std::u16string RepairText(std::u16string_view text, std::string_view codepage);

// The code pages a text may have been misread as, in the order they are
// offered: windows-1252 first, then ISO-8859-1 and -15, windows-1250 and
// -1251, KOI8-R, IBM437 and IBM850, Shift_JIS, GBK, Big5, EUC-KR.
const std::vector<std::string>& RepairCodePages();

// How well RepairText(text, codepage) repairs `text`: whether the bytes are
// well-formed UTF-8, and how many characters were lost: each U+FFFD of the
// result, and each character of `text` the code page could not hold
// exactly (a substitute or "?" went in its place). Less is better.
struct RepairScore {
  bool valid_utf8 = false;
  std::size_t lost = 0;
};
RepairScore ScoreRepair(std::u16string_view text, std::string_view codepage);

// The code page of RepairCodePages whose repair gives well-formed UTF-8
// with the fewest characters lost (the earlier in the list on a tie); where
// none gives well-formed UTF-8, the one that loses fewest.
std::string DetectRepairCodePage(std::u16string_view text);

}  // namespace runeweave

#endif  // RUNEWEAVE_TEXTFILES_CODE_PAGE_H_
