// "Simple Encryption": a keyed stream cipher over the UTF-8 bytes of a text,
// written as upper-case hex. It is an obfuscation, not security: the key has
// 16 bits and the keystream depends on nothing else.
//
// The state starts as the key. For each byte: mask = state >> 8;
// cipher = plain XOR mask; state = (state + cipher) * kStateMultiplier +
// kStateAddend (mod 65536). The state advances with the cipher byte in both
// directions.

#ifndef RUNEWEAVE_ENGINE_SIMPLE_CIPHER_H_
#define RUNEWEAVE_ENGINE_SIMPLE_CIPHER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runeweave {

// Part of the cipher-text format: changing either makes every cipher text
// written so far unreadable. Never change them.
inline constexpr std::uint16_t kStateMultiplier = 0x9E37;  // 40503, odd
inline constexpr std::uint16_t kStateAddend = 0x7F4B;      // 32587

// The cipher text of `text` under `key`: two upper-case hex digits per
// UTF-8 byte (unpaired surrogates as U+FFFD), one line. Never fails.
std::u16string EncryptText(std::u16string_view text, std::uint16_t key);

// EncryptText going on from `state`: the cipher of the UTF-8 bytes `plain`,
// two upper-case hex digits per byte written at `out` (room for
// 2 * plain.size()), with `state` left where the next byte starts. A text
// given in pieces this way, `state` starting as the key, gives its
// EncryptText piece by piece. Returns the end of what was written.
char* EncryptBytes(std::string_view plain, std::uint16_t& state, char* out) noexcept;
// The same with the digits as text units.
char16_t* EncryptBytes(std::string_view plain, std::uint16_t& state, char16_t* out) noexcept;

// DecryptText of a line given in pieces: the whole pairs of `hex` (a last
// single unit is ignored), going on from `state`, their plain bytes written
// at `plain` (room for hex.size() / 2). False, with `plain` and `state` left
// in no particular order, when a pair is not two hex digits.
bool DecryptPairs(std::u16string_view hex, std::uint16_t& state, char* plain) noexcept;

// DecryptPairs for a line of ASCII characters given as its bytes.
bool DecryptPairs(std::string_view hex, std::uint16_t& state, char* plain) noexcept;

// How a run of pairs moves the state: every step is a product and a sum
// modulo 65536, so the state after the run is multiplier * (the state
// before) + addend, whatever that was. The map of a stretch of a line is
// found without the state it starts from, and so side by side with the
// stretches before it.
struct CipherStateMap {
  std::uint16_t multiplier = 1;
  std::uint16_t addend = 0;

  constexpr std::uint16_t operator()(std::uint16_t state) const noexcept {
    return static_cast<std::uint16_t>(std::uint32_t{multiplier} * state + addend);
  }
  // This map, then `next`.
  constexpr CipherStateMap Then(CipherStateMap next) const noexcept {
    return {static_cast<std::uint16_t>(std::uint32_t{next.multiplier} * multiplier), next(addend)};
  }
};

// The map of `pairs` pairs of "00": the part of any run's map that does not
// depend on its bytes.
CipherStateMap ZeroPairsMap(std::size_t pairs) noexcept;

// DecryptPairs with no plain bytes: `state` advanced over the whole pairs of
// `hex`. False, `state` left in no particular order, when a pair is not two
// hex digits.
bool AdvancePairs(std::u16string_view hex, std::uint16_t& state) noexcept;
// The same for a line of ASCII characters given as its bytes.
bool AdvancePairs(std::string_view hex, std::uint16_t& state) noexcept;

// The map of the whole pairs of `hex`, or nullopt when a pair is not two hex
// digits.
std::optional<CipherStateMap> PairsStateMap(std::u16string_view hex) noexcept;
std::optional<CipherStateMap> PairsStateMap(std::string_view hex) noexcept;

// One line of cipher text back to text. Pairs of characters are read while
// both exist (a last single character is ignored); a pair that is not two
// hex digits (either case) makes the whole line decode to "". The bytes are
// read with DecodeUtf8Lenient. Never fails.
std::u16string DecryptText(std::u16string_view line, std::uint16_t key);

// The key typed at the prompt: an integer by the integer text rule within
// 0..65535, or nullopt (the caller warns and uses 0).
std::optional<std::uint16_t> KeyFromText(std::u16string_view text) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_SIMPLE_CIPHER_H_
