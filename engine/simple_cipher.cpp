#include "engine/simple_cipher.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/kernels.h"
#include "engine/output_buffer.h"
#include "engine/text_helpers.h"
#include "engine/utf8.h"

namespace runeweave {
namespace {

// The state after a byte whose cipher form is `cipher`. Both directions
// advance with the cipher byte, so they stay in step.
constexpr std::uint16_t NextState(std::uint16_t state, std::uint8_t cipher) noexcept {
  // Unsigned 32-bit arithmetic cut to 16 bits: the product would overflow int.
  const std::uint32_t sum = std::uint32_t{state} + cipher;
  return static_cast<std::uint16_t>(sum * kStateMultiplier + kStateAddend);
}

constexpr std::uint8_t Mask(std::uint16_t state) noexcept { return static_cast<std::uint8_t>(state >> 8); }

// Bytes converted per step, so that the result is filled in small steps
// (see OutputBuffer).
constexpr std::size_t kBlockBytes = 4096;

// The two upper-case hex digits of every byte.
template <typename CharT>
constexpr std::array<std::array<CharT, 2>, 256> kHexPairs = [] {
  std::array<std::array<CharT, 2>, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    table[b] = {static_cast<CharT>(kHexDigits[b >> 4]), static_cast<CharT>(kHexDigits[b & 15])};
  }
  return table;
}();

// Encrypts the `count` bytes at `p` from `state` into two hex digits each
// at `out`; returns the end of what was written.
template <typename CharT>
CharT* EncryptRun(const unsigned char* p, std::size_t count, std::uint16_t& state16, CharT* out) noexcept {
  // The state in 32 bits: only its low 16 bits are ever read, and bits
  // above them never reach those through the additions and the product.
  std::uint32_t state = state16;
  for (std::size_t k = 0; k < count; ++k) {
    // Each byte waits for the state of the one before, so the step is
    // written for the shortest wait: state * M + A is worked out while the
    // cipher byte is, and only cipher * M is left after it (the compiler
    // would otherwise fold the two products into one, after the byte).
    std::uint32_t base = state * kStateMultiplier + kStateAddend;
    asm("" : "+r"(base));
    const std::uint32_t cipher = p[k] ^ ((state >> 8) & 0xFF);
    state = base + cipher * kStateMultiplier;
    std::memcpy(out, kHexPairs<CharT>[cipher].data(), sizeof(kHexPairs<CharT>[cipher]));
    out += 2;
  }
  state16 = static_cast<std::uint16_t>(state);
  return out;
}

// Decrypts the `count` bytes spelled by the 2 * count hex digits at `hex`
// into `out`, advancing `state`; false when a pair is not two hex digits.
// The digits are the text's units or, for an ASCII text, its bytes.
template <typename CharT>
bool DecryptBlockPlain(const CharT* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  const auto unit = [](CharT c) { return static_cast<char16_t>(static_cast<std::make_unsigned_t<CharT>>(c)); };
  for (std::size_t i = 0; i < count; ++i) {
    const int high = HexDigitValue(unit(hex[2 * i]));
    const int low = HexDigitValue(unit(hex[2 * i + 1]));
    if (high < 0 || low < 0) return false;
    const auto cipher = static_cast<std::uint8_t>(high << 4 | low);
    out[i] = static_cast<unsigned char>(cipher ^ Mask(state));
    state = NextState(state, cipher);
  }
  return true;
}

// DecryptBlockPlain, the kernel (if any) taking the pairs it can first.
template <typename CharT>
bool DecryptBlock(const CharT* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  std::size_t done = 0;
  if (const auto kernel = ActiveKernels().decrypt.For<CharT>(); kernel != nullptr) {
    done = kernel(hex, count, state, out);
  }
  return DecryptBlockPlain(hex + 2 * done, count - done, state, out + done);
}

}  // namespace

std::u16string EncryptText(std::u16string_view text, std::uint16_t key) {
  const std::string plain = EncodeUtf8(text);
  OutputBuffer<char16_t> out(plain.size() * 2);
  std::uint16_t state = key;
  for (std::size_t i = 0; i < plain.size(); i += kBlockBytes) {
    const std::size_t block = std::min(plain.size() - i, kBlockBytes);
    char16_t* o = out.Room(2 * block);
    out.Commit(EncryptRun(reinterpret_cast<const unsigned char*>(plain.data()) + i, block, state, o));
  }
  return std::move(out).Finish();
}

char* EncryptBytes(std::string_view plain, std::uint16_t& state, char* out) noexcept {
  return EncryptRun(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), state, out);
}

char16_t* EncryptBytes(std::string_view plain, std::uint16_t& state, char16_t* out) noexcept {
  return EncryptRun(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), state, out);
}

bool DecryptPairs(std::u16string_view hex, std::uint16_t& state, char* plain) noexcept {
  return DecryptBlock(hex.data(), hex.size() / 2, state, reinterpret_cast<unsigned char*>(plain));
}

bool DecryptPairs(std::string_view hex, std::uint16_t& state, char* plain) noexcept {
  return DecryptBlock(hex.data(), hex.size() / 2, state, reinterpret_cast<unsigned char*>(plain));
}

CipherStateMap ZeroPairsMap(std::size_t pairs) noexcept {
  // By squaring: the map of 2^k pairs is that of 2^(k-1) twice.
  CipherStateMap map;
  CipherStateMap square{kStateMultiplier, kStateAddend};
  for (; pairs != 0; pairs >>= 1) {
    if ((pairs & 1) != 0) map = map.Then(square);
    square = square.Then(square);
  }
  return map;
}

namespace {

template <typename CharT>
bool AdvanceOver(std::basic_string_view<CharT> hex, std::uint16_t& state) noexcept {
  const auto unit = [](CharT c) { return static_cast<char16_t>(static_cast<std::make_unsigned_t<CharT>>(c)); };
  const std::size_t count = hex.size() / 2;
  std::size_t done = 0;
  if (const auto kernel = ActiveKernels().advance_pairs.For<CharT>(); kernel != nullptr) {
    done = kernel(hex.data(), count, state);
  }
  for (std::size_t i = done; i < count; ++i) {
    const int high = HexDigitValue(unit(hex[2 * i]));
    const int low = HexDigitValue(unit(hex[2 * i + 1]));
    if (high < 0 || low < 0) return false;
    state = NextState(state, static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}

template <typename CharT>
std::optional<CipherStateMap> StateMapOf(std::basic_string_view<CharT> hex) noexcept {
  // From 0 the state ends at the map's addend.
  std::uint16_t state = 0;
  if (!AdvanceOver(hex, state)) return std::nullopt;
  return CipherStateMap{ZeroPairsMap(hex.size() / 2).multiplier, state};
}

}  // namespace

bool AdvancePairs(std::u16string_view hex, std::uint16_t& state) noexcept { return AdvanceOver(hex, state); }

bool AdvancePairs(std::string_view hex, std::uint16_t& state) noexcept { return AdvanceOver(hex, state); }

std::optional<CipherStateMap> PairsStateMap(std::u16string_view hex) noexcept { return StateMapOf(hex); }

std::optional<CipherStateMap> PairsStateMap(std::string_view hex) noexcept { return StateMapOf(hex); }

std::u16string DecryptText(std::u16string_view line, std::uint16_t key) {
  // Whole pairs only: a last single character is ignored.
  const std::size_t count = line.size() / 2;
  OutputBuffer<char> plain(count);
  std::uint16_t state = key;
  for (std::size_t i = 0; i < count; i += kBlockBytes) {
    const std::size_t block = std::min(count - i, kBlockBytes);
    auto* o = reinterpret_cast<unsigned char*>(plain.Room(block));
    // One bad pair spoils the whole line.
    if (!DecryptBlock(line.data() + 2 * i, block, state, o)) return {};
    plain.Commit(reinterpret_cast<char*>(o + block));
  }
  return DecodeUtf8Lenient(std::move(plain).Finish());
}

std::optional<std::uint16_t> KeyFromText(std::u16string_view text) noexcept {
  const std::optional<std::int32_t> value = TryStrToInt(text);
  if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

}  // namespace runeweave
