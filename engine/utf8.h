// Conversions between UTF-16 text and UTF-8 bytes (RFC 3629).
//
// All three share one well-formedness check, so the strict and the lenient
// decoder can never disagree on which byte strings are well-formed UTF-8.
// No byte-order mark is ever added or removed: EF BB BF decodes to U+FEFF.

#ifndef RUNEWEAVE_ENGINE_UTF8_H_
#define RUNEWEAVE_ENGINE_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/errors.h"

namespace runeweave {

// Text to UTF-8. A high surrogate followed by a low surrogate is one code
// point; every unpaired surrogate is written as U+FFFD (EF BF BD). U+0000 is
// the single byte 00. Never fails.
std::string EncodeUtf8(std::u16string_view text);

// EncodeUtf8 written at `bytes`, which has room for 3 bytes per code unit;
// returns the end of what was written.
char* WriteUtf8(std::u16string_view text, char* bytes) noexcept;

// Number of bytes EncodeUtf8 writes for `text`.
std::size_t Utf8Length(std::u16string_view text) noexcept;

// Number of UTF-16 units that well-formed UTF-8 `bytes` decodes to: one per
// character, two for a character of four bytes.
std::size_t Utf16Length(std::string_view bytes) noexcept;

// UTF-8 to text, refusing anything that is not well-formed as the Unicode
// standard defines it: overlong forms, encoded surrogates, values above
// U+10FFFF, stray continuation bytes and sequences cut short all raise
// EEncodingError(kNoMappingMessage), and no text is returned.
std::u16string DecodeUtf8Strict(std::string_view bytes);

// UTF-8 to text, repairing: each maximal ill-formed subpart (Unicode 15,
// section 3.9, "U+FFFD Substitution of Maximal Subparts") becomes one U+FFFD.
// Never fails.
std::u16string DecodeUtf8Lenient(std::string_view bytes);

// True when `bytes` is well-formed UTF-8 (DecodeUtf8Strict would succeed).
bool IsWellFormedUtf8(std::string_view bytes) noexcept;
// Where the first ill-formed sequence of `bytes` begins (a sequence cut
// short by the end included); bytes.size() for well-formed UTF-8.
std::size_t FirstIllFormedUtf8(std::string_view bytes) noexcept;

// DecodeUtf8Strict, its error given the spot that `locate` names for the
// offset of the first ill-formed byte.
template <typename Locate>
std::u16string DecodeUtf8Locating(std::string_view bytes, Locate locate) {
  try {
    return DecodeUtf8Strict(bytes);
  } catch (EEncodingError& e) {
    e.set_spot(locate(FirstIllFormedUtf8(bytes)));
    throw;
  }
}

// Convenience for tests and front ends: a UTF-8 literal as text.
inline std::u16string FromUtf8(std::string_view bytes) { return DecodeUtf8Strict(bytes); }

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_UTF8_H_
