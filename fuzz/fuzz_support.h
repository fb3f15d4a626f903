// Shared by the fuzz targets: turning the fuzzer's bytes into options and
// text, catching what an operation raises, and reporting a broken property.
//
// A target aborts (so libFuzzer, or the replay program, reports a crash) as
// soon as a property does not hold, after printing which one and on what.

#ifndef RUNEWEAVE_FUZZ_FUZZ_SUPPORT_H_
#define RUNEWEAVE_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/errors.h"
#include "engine/simd.h"
#include "engine/utf16.h"
#include "engine/utf8.h"
#include "tests/support/show.h"

namespace runeweave::fuzz {

// Longer inputs are skipped, so that a run spends its time on structure
// rather than on length.
inline constexpr std::size_t kMaxInputSize = 64 * 1024;

// Characters shown of a text in a failure report.
inline constexpr std::size_t kShownUnits = 300;

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "\n==== fuzz property violated ====\n%s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// Aborts with `message` (any expression giving a std::string, evaluated only
// on failure) unless `condition` holds.
#define RW_FUZZ_CHECK(condition, message)                                                 \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      ::runeweave::fuzz::Fail(std::string("check failed: " #condition "\n") + (message)); \
    }                                                                                     \
  } while (0)

// Printable forms of a text and of bytes, cut after kShownUnits.
inline std::string Show(std::u16string_view text) { return testing::Show(text, kShownUnits); }
inline std::string ShowBytes(std::string_view bytes) { return testing::ShowBytes(bytes, kShownUnits); }

// Bytes as UTF-16 code units, two bytes each, little-endian; an odd last
// byte is a unit of its own value. Every unit, lone surrogates included, is
// reachable this way.
inline std::u16string UnitsFromBytes(std::string_view bytes) {
  std::u16string text((bytes.size() + 1) / 2, u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    text[i / 2] = static_cast<char16_t>(text[i / 2] | (i % 2 == 0 ? b : b << 8));
  }
  return text;
}

// The fuzzer's bytes, read from the front: option bytes first, then the rest
// as text or bytes.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) noexcept : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte, or 0 once the input is used up.
  std::uint8_t TakeByte() noexcept {
    if (rest_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }

  // The next two bytes, little-endian.
  std::uint16_t TakeUint16() noexcept {
    const std::uint8_t low = TakeByte();
    return static_cast<std::uint16_t>(low | TakeByte() << 8);
  }

  std::string_view Rest() const noexcept { return rest_; }

  // The rest as text: code units two bytes each (UnitsFromBytes), or the
  // bytes read as lenient UTF-8, which reaches ASCII structure faster.
  std::u16string RestAsText(bool as_units) const { return as_units ? UnitsFromBytes(rest_) : DecodeUtf8Lenient(rest_); }

 private:
  std::string_view rest_;
};

// `text` with every unpaired surrogate replaced by U+FFFD: what survives a
// trip through UTF-8.
inline std::u16string ReplaceLoneSurrogates(std::u16string_view text) {
  std::u16string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char16_t c = out[i];
    if (IsHighSurrogate(c) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
      ++i;  // a pair stays
    } else if (IsSurrogate(c)) {
      out[i] = u'\uFFFD';
    }
  }
  return out;
}

// What one call gave: its text, or the class and message of the NamedError
// it raised.
struct Outcome {
  std::optional<std::u16string> text;
  std::string error_class;
  std::string message;

  bool ok() const noexcept { return text.has_value(); }
  std::string Describe() const {
    return ok() ? "returned " + Show(*text) : "raised " + error_class + "(\"" + message + "\")";
  }
};

// Runs `call`. A failure must be an NamedError; anything else that escapes
// (std::out_of_range from a bad substr, say) breaks the error contract.
template <typename Call>
Outcome Attempt(const char* what, Call&& call) {
  try {
    return {call(), {}, {}};
  } catch (const NamedError& e) {
    return {std::nullopt, e.ClassName(), e.what()};
  } catch (const std::exception& e) {
    Fail(std::string(what) + " raised " + typeid(e).name() + " (\"" + e.what() + "\"), which is not an NamedError");
  }
}

// Runs `call` again with only the plain loops (no vector or other fast path)
// and checks that it gives what `fast`, the outcome with them, gave: the
// same text, or the same error class and message.
template <typename Call>
void ExpectSameWithoutFastPaths(const std::string& what, const Outcome& fast, Call&& call) {
  const SimdLevel level = ActiveSimdLevel();
  SetSimdLevel(SimdLevel::kNone);
  const Outcome plain = Attempt(what.c_str(), call);
  SetSimdLevel(level);
  RW_FUZZ_CHECK(plain.text == fast.text && plain.error_class == fast.error_class && plain.message == fast.message,
                what + " with the fast paths " + fast.Describe() + ", with the plain loops " + plain.Describe());
}

// Runs `call`, an operation documented never to fail.
template <typename Call>
std::u16string NeverFails(const char* what, Call&& call) {
  Outcome outcome = Attempt(what, call);
  RW_FUZZ_CHECK(outcome.ok(), std::string(what) + " never fails, but " + outcome.Describe());
  return std::move(*outcome.text);
}

// Checks that `outcome` is a failure of class `error_class` with exactly
// `message` (a U+0000 quoted from the input is shown as U+2400, so nothing
// is cut; reading only up to a NUL stays as a guard).
inline void ExpectError(const char* what, const Outcome& outcome, std::string_view error_class,
                        std::string_view message, std::u16string_view input) {
  const std::string_view readable = message.substr(0, message.find('\0'));
  RW_FUZZ_CHECK(!outcome.ok() && outcome.error_class == error_class && outcome.message == readable,
                std::string(what) + "(" + Show(input) + ") " + outcome.Describe() + ", want " +
                    std::string(error_class) + "(\"" + std::string(message) + "\")");
}

}  // namespace runeweave::fuzz

#endif  // RUNEWEAVE_FUZZ_FUZZ_SUPPORT_H_
