// DecryptText on any line and key.
//
// Input: one option byte, two key bytes (little-endian), then the line.
//   bit 0: the line is UTF-16 code units (two bytes each), else UTF-8
//
// Properties:
//  * it never fails;
//  * a line with a character that is not a hex digit in one of its whole
//    pairs decodes to ""; a last single character is ignored, and the case
//    of the hex digits does not matter;
//  * a result without U+FFFD came from well-formed bytes, so encrypting it
//    with the same key gives the line's pairs back in upper case;
//  * the state advanced over the whole pairs without decrypting them
//    (AdvancePairs), and their state map (PairsStateMap), end where
//    decrypting them ends, and fail on the same lines; an ASCII line given
//    as its bytes decrypts and advances as its units do;
//  * EncryptText writes two upper-case hex digits per UTF-8 byte, its first
//    byte masked with the key's high byte, and DecryptText undoes it for any
//    text (unpaired surrogates come back as U+FFFD) and any key.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/simple_cipher.h"
#include "engine/text_helpers.h"
#include "engine/utf8.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;

std::u16string LowerCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  return out;
}

void CheckRoundTrip(std::u16string_view text, std::uint16_t key) {
  using namespace runeweave;
  const std::u16string cipher = EncryptText(text, key);
  const std::string plain = EncodeUtf8(text);
  RW_FUZZ_CHECK(cipher.size() == 2 * Utf8Length(text),
                "EncryptText(" + Show(text) + ", " + std::to_string(key) + ") = " + Show(cipher));
  for (std::size_t i = 0; i < cipher.size(); ++i) {
    const char16_t c = cipher[i];
    RW_FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'),
                  "EncryptText(" + Show(text) + ") = " + Show(cipher) + " is not upper-case hex");
  }
  if (!plain.empty()) {
    const int first = HexDigitValue(cipher[0]) << 4 | HexDigitValue(cipher[1]);
    RW_FUZZ_CHECK(first == (static_cast<unsigned char>(plain[0]) ^ (key >> 8)),
                  "EncryptText(" + Show(text) + ", " + std::to_string(key) +
                      ") does not mask its first byte with the key's high byte: " + Show(cipher));
  }
  const std::u16string back = fuzz::NeverFails("DecryptText", [&] { return DecryptText(cipher, key); });
  RW_FUZZ_CHECK(back == fuzz::ReplaceLoneSurrogates(text),
                "DecryptText(EncryptText(" + Show(text) + ", " + std::to_string(key) + ")) = " + Show(back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::uint16_t key = input.TakeUint16();
  const std::u16string line = input.RestAsText(options & 1);
  const std::string described = Show(line) + ", key " + std::to_string(key);

  const std::u16string out = NeverFails("DecryptText", [&] { return DecryptText(line, key); });

  const std::size_t pairs = line.size() / 2;
  const std::u16string_view read = std::u16string_view(line).substr(0, 2 * pairs);
  bool all_hex = true;
  for (const char16_t c : read) all_hex = all_hex && HexDigitValue(c) >= 0;
  if (!all_hex) {
    RW_FUZZ_CHECK(out.empty(),
                  "DecryptText(" + described + ") = " + Show(out) + ", want \"\" for a pair that is not hex");
  }
  RW_FUZZ_CHECK(out.size() <= pairs, "DecryptText(" + described + ") = " + Show(out) + " has more units than bytes");
  RW_FUZZ_CHECK(DecryptText(LowerCase(line), key) == out && DecryptText(UpperCase(line), key) == out,
                "DecryptText(" + described + ") depends on the case of the line");
  if (line.size() % 2 == 0) {
    RW_FUZZ_CHECK(DecryptText(line + u"!", key) == out,
                  "DecryptText(" + described + ") changes with a last single character");
  }
  if (all_hex && out.find(u'\uFFFD') == std::u16string::npos) {
    const std::u16string again = EncryptText(out, key);
    RW_FUZZ_CHECK(again == UpperCase(read),
                  "EncryptText(DecryptText(" + described + ")) = " + Show(again) + ", want " + Show(UpperCase(read)));
  }

  std::string plain(pairs, '\0');
  std::uint16_t decrypted = key;
  const bool decrypted_whole = DecryptPairs(line, decrypted, plain.data());
  std::uint16_t advanced = key;
  const bool advanced_whole = AdvancePairs(line, advanced);
  const std::optional<CipherStateMap> map = PairsStateMap(line);
  RW_FUZZ_CHECK(decrypted_whole == all_hex && advanced_whole == all_hex && map.has_value() == all_hex,
                "DecryptPairs, AdvancePairs and PairsStateMap of " + described + " differ on its pairs");
  if (all_hex) {
    RW_FUZZ_CHECK(advanced == decrypted && (*map)(key) == decrypted,
                  "AdvancePairs or PairsStateMap of " + described + " ends elsewhere than decrypting");
  }
  // An ASCII line as its bytes, as the command line reads it.
  const std::string bytes = EncodeUtf8(line);
  if (bytes.size() == line.size()) {
    std::string plain_of_bytes(pairs, '\0');
    std::uint16_t from_bytes = key;
    const bool bytes_whole = DecryptPairs(std::string_view(bytes), from_bytes, plain_of_bytes.data());
    std::uint16_t advanced_bytes = key;
    const bool advanced_bytes_whole = AdvancePairs(std::string_view(bytes), advanced_bytes);
    const std::optional<CipherStateMap> bytes_map = PairsStateMap(std::string_view(bytes));
    RW_FUZZ_CHECK(bytes_whole == all_hex && advanced_bytes_whole == all_hex && bytes_map.has_value() == all_hex,
                  "the bytes of " + described + " differ from its units on its pairs");
    if (all_hex) {
      RW_FUZZ_CHECK(plain_of_bytes == plain && from_bytes == decrypted && advanced_bytes == decrypted &&
                        (*bytes_map)(key) == decrypted,
                    "the bytes of " + described + " decrypt or advance otherwise than its units");
    }
  }

  CheckRoundTrip(out, key);
  CheckRoundTrip(line, key);
  return 0;
}
