#include "simple_cipher.h"

#include <cstddef>

#include "text_helpers.h"
#include "utf8.h"

namespace runeweave {
namespace {

// The state after a byte whose cipher form is `cipher`. Both directions
// advance with the cipher byte, so they stay in step.
constexpr std::uint16_t NextState(std::uint16_t state, std::uint8_t cipher) noexcept {
  // Unsigned 32-bit arithmetic cut to 16 bits: the product would overflow int.
  const std::uint32_t sum = std::uint32_t{state} + cipher;
  return static_cast<std::uint16_t>(sum * kStateMultiplier + kStateAddend);
}

constexpr std::uint8_t Mask(std::uint16_t state) noexcept {
  return static_cast<std::uint8_t>(state >> 8);
}

}  // namespace

std::u16string EncryptText(std::u16string_view text, std::uint16_t key) {
  const std::string plain = EncodeUtf8(text);
  std::u16string out(plain.size() * 2, u'\0');
  char16_t* p = out.data();
  std::uint16_t state = key;
  for (const char byte : plain) {
    const auto cipher =
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(byte) ^ Mask(state));
    state = NextState(state, cipher);
    *p++ = static_cast<char16_t>(kHexDigits[cipher >> 4]);
    *p++ = static_cast<char16_t>(kHexDigits[cipher & 15]);
  }
  return out;
}

std::u16string DecryptText(std::u16string_view line, std::uint16_t key) {
  // Whole pairs only: a last single character is ignored.
  const std::size_t count = line.size() / 2;
  std::string plain(count, '\0');
  std::uint16_t state = key;
  for (std::size_t i = 0; i < count; ++i) {
    const int high = HexDigitValue(line[2 * i]);
    const int low = HexDigitValue(line[2 * i + 1]);
    // One bad pair spoils the whole line.
    if (high < 0 || low < 0) return {};
    const auto cipher = static_cast<std::uint8_t>(high << 4 | low);
    plain[i] = static_cast<char>(cipher ^ Mask(state));
    state = NextState(state, cipher);
  }
  return DecodeUtf8Lenient(plain);
}

std::optional<std::uint16_t> KeyFromText(std::u16string_view text) noexcept {
  const std::optional<std::int32_t> value = TryStrToInt(text);
  if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

}  // namespace runeweave
