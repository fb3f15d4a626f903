// DecodeFileBytes, the two load attempts of a text file, on any bytes.
//
// Input: one option byte, then the file's bytes.
//   option modulo 6: the legacy code page, one of kCodePages (the last is a
//   name no converter has)
//
// Properties:
//  * bytes that are well-formed UTF-8 after an optional mark EF BB BF load
//    as that text;
//  * otherwise a UTF-8 mark fails with EEncodingError and the no-mapping
//    message; FF FE and FE FF load the rest as UTF-16 code units, little-
//    and big-endian, a lone last byte as U+FFFD; anything else loads in the
//    legacy code page, or fails with ECodePageError "Unknown code page
//    \"<name>\"" when there is no such code page, and nothing else fails;
//  * a single-byte code page gives one character per byte, and the bytes
//    back when none of them was undefined (U+FFFD);
//  * the output repair undoes mojibake: text whose UTF-8 bytes were read in
//    a code page that defines all 256 bytes comes back whole, and the repair
//    never fails on any loaded text (both checked up to kMaxRepairUnits).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/utf8.h"
#include "fuzz/fuzz_support.h"
#include "textfiles/code_page.h"
#include "textfiles/text_file.h"

namespace {

using runeweave::fuzz::Show;
using runeweave::fuzz::ShowBytes;

struct CodePage {
  std::string_view name;
  bool single_byte;
  bool defines_every_byte;
};
constexpr CodePage kCodePages[] = {
    {"windows-1252", true, true}, {"ISO-8859-2", true, true},  {"windows-1251", true, false},
    {"KOI8-R", true, true},       {"Shift_JIS", false, false}, {"no-such-code-page", false, false},
};
constexpr std::size_t kUnknownCodePage = 5;

// Texts longer than this skip the repair checks, which go through ICU's
// substitution machinery and would slow the run down.
constexpr std::size_t kMaxRepairUnits = 4096;

std::u16string Utf16(std::string_view bytes, bool little_endian) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(little_endian ? first | second << 8 : first << 8 | second);
  }
  if (bytes.size() % 2 != 0) text += u'\uFFFD';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::size_t page_index = input.TakeByte() % std::size(kCodePages);
  const CodePage& page = kCodePages[page_index];
  const std::string_view bytes = input.Rest();
  const std::string call = "DecodeFileBytes(" + ShowBytes(bytes) + ", " + std::string(page.name) + ")";

  const Outcome loaded = Attempt("DecodeFileBytes", [&] { return DecodeFileBytes(bytes, page.name); });

  const bool utf8_mark = bytes.starts_with("\xEF\xBB\xBF");
  const std::string_view body = utf8_mark ? bytes.substr(3) : bytes;
  bool legacy = false;
  if (IsWellFormedUtf8(body)) {
    RW_FUZZ_CHECK(loaded.ok() && *loaded.text == DecodeUtf8Strict(body),
                  call + " " + loaded.Describe() + " for well-formed UTF-8");
  } else if (utf8_mark) {
    RW_FUZZ_CHECK(!loaded.ok() && loaded.error_class == "EEncodingError" && loaded.message == kNoMappingMessage,
                  call + " " + loaded.Describe() + ", want EEncodingError after a UTF-8 mark");
  } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    const std::u16string want = Utf16(bytes.substr(2), bytes[0] == '\xFF');
    RW_FUZZ_CHECK(loaded.ok() && *loaded.text == want, call + " " + loaded.Describe() + ", want " + Show(want));
  } else if (page_index == kUnknownCodePage) {
    RW_FUZZ_CHECK(!loaded.ok() && loaded.error_class == "ECodePageError" &&
                      loaded.message == "Unknown code page \"" + std::string(page.name) + "\"",
                  call + " " + loaded.Describe() + ", want ECodePageError");
  } else {
    legacy = true;
    RW_FUZZ_CHECK(loaded.ok(), call + " " + loaded.Describe());
  }
  if (!loaded.ok() || page_index == kUnknownCodePage) return 0;
  const std::u16string& text = *loaded.text;

  if (legacy && page.single_byte) {
    RW_FUZZ_CHECK(text.size() == bytes.size(), call + " = " + Show(text) + ", want one unit per byte");
    if (text.find(u'\uFFFD') == std::u16string::npos) {
      const std::string back = ToLegacyCodePage(text, page.name);
      RW_FUZZ_CHECK(back == bytes, "ToLegacyCodePage(" + call + ") = " + ShowBytes(back));
    }
  }

  if (text.size() > kMaxRepairUnits) return 0;
  NeverFails("RepairText", [&] { return RepairText(text, page.name); });
  if (page.defines_every_byte) {
    // The text a UTF-8 file meant, shown as if it had been read in the code
    // page, then repaired.
    const std::u16string meant = ReplaceLoneSurrogates(text);
    const std::u16string mojibake = FromLegacyCodePage(EncodeUtf8(meant), page.name);
    const std::u16string repaired = NeverFails("RepairText", [&] { return RepairText(mojibake, page.name); });
    RW_FUZZ_CHECK(repaired == meant, "RepairText(" + Show(mojibake) + ", " + std::string(page.name) +
                                         ") = " + Show(repaired) + ", want " + Show(meant));
  }
  return 0;
}
