// The vector kernels of the codecs, one table per level.
//
// Each codec keeps its rule and its plain loop in its own file; the vector
// forms of its loops live under engine/x86/. A kernel does what its vectors
// can of a call and says where it stopped, and the codec's plain loop goes
// on from there (a few kernels do the whole call). Which kernel runs at which
// level is decided in engine/kernels.cpp and nowhere else: a codec asks
// ActiveKernels() for its entry once, at the start of a bulk call, and an
// entry that is null (every entry at SimdLevel::kNone, and those of wider
// kernels at the narrower levels) leaves all the work to the plain loop.
//
// SetSimdLevel switches the table for every thread at once; a call under way
// finishes with the table it started with.

#ifndef RUNEWEAVE_ENGINE_KERNELS_H_
#define RUNEWEAVE_ENGINE_KERNELS_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/simd.h"

namespace runeweave {

struct ByteEscaper;  // engine/percent_escapes.h
namespace qp {
template <typename CharT>
struct EncodeState;  // engine/quoted_printable_rule.h
}  // namespace qp

// A kernel for text held as bytes (ASCII, one character a byte) and one for
// text held as UTF-16 units; `Fn<CharT>` is the kernel's function type.
template <template <typename> class Fn>
struct ForCharTypes {
  Fn<char>* bytes = nullptr;
  Fn<char16_t>* units = nullptr;

  template <typename CharT>
  constexpr Fn<CharT>* For() const noexcept {
    if constexpr (std::is_same_v<CharT, char>) {
      return bytes;
    } else {
      return units;
    }
  }
};

namespace kernel_types {

// Base64: whole groups from the start; returns how many were done.
template <typename CharT>
using Base64Encode = std::size_t(const unsigned char* p, std::size_t groups, CharT* o) noexcept;
template <typename CharT>
using Base64Decode = std::size_t(const CharT* p, std::size_t groups, unsigned char* o) noexcept;
// Base64: adds the characters of the alphabet among p[0, n) to `count` up
// to where it stops, which it returns.
template <typename CharT>
using Base64Count = std::size_t(const CharT* p, std::size_t n, std::size_t& count) noexcept;

// Simple cipher: pairs of hex digits from the start, advancing the state;
// returns how many pairs were done (it stops before a step with anything
// but hex digits).
template <typename CharT>
using Decrypt = std::size_t(const CharT* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept;
template <typename CharT>
using AdvancePairs = std::size_t(const CharT* hex, std::size_t count, std::uint16_t& state) noexcept;

// Quoted-printable: the encoder's steps from `state.i` while they start
// before `stop` and seventeen bytes are there to read.
template <typename CharT>
using QpEncodeRun = void(const unsigned char* p, std::size_t n, std::size_t stop,
                         qp::EncodeState<CharT>& state) noexcept;

}  // namespace kernel_types

// The units the digit-piece kernel of AsciiCodesToText looks at per step,
// and the room a step needs (at most 32 pieces of a digit and a separator
// each, written two units at a time).
inline constexpr std::size_t kDigitPieceScanUnits = 64;
inline constexpr std::size_t kDigitPieceStepRoom = 32;

struct Kernels {
  SimdLevel level = SimdLevel::kNone;

  // ---- The helpers of engine/simd.h: each returns where its plain loop
  // goes on (a place found, or where fewer than a vector's units are left).
  std::size_t (*widen_ascii)(const unsigned char* in, std::size_t n, char16_t* out) noexcept = nullptr;
  std::size_t (*narrow_ascii)(const char16_t* in, std::size_t n, unsigned char* out) noexcept = nullptr;
  std::size_t (*widen_bytes)(const unsigned char* in, std::size_t n, char16_t* out) noexcept = nullptr;
  std::size_t (*narrow_units)(const char16_t* in, std::size_t n, unsigned char* out,
                              unsigned char substitute) noexcept = nullptr;
  std::size_t (*find_any_of_units)(const char16_t* in, std::size_t n, char16_t a, char16_t b, char16_t c,
                                   char16_t d) noexcept = nullptr;
  std::size_t (*find_any_of_bytes)(const unsigned char* in, std::size_t n, unsigned char a,
                                   unsigned char b) noexcept = nullptr;
  std::size_t (*find_above)(const char16_t* in, std::size_t n, char16_t limit) noexcept = nullptr;
  std::size_t (*copy_until_any_of)(const char16_t* in, std::size_t n, char16_t* out, char16_t a, char16_t b, char16_t c,
                                   char16_t d) noexcept = nullptr;
  std::size_t (*copy_bytes_until)(const unsigned char* in, std::size_t n, unsigned char* out,
                                  unsigned char stop) noexcept = nullptr;
  std::size_t (*narrow_until)(const char16_t* in, std::size_t n, unsigned char* out, char16_t stop, char16_t from,
                              unsigned char to) noexcept = nullptr;
  // FindSequence: the place where `pattern` begins, or where fewer places
  // than a step looks at are left.
  std::size_t (*find_sequence_units)(const char16_t* in, std::size_t n, const char16_t* pattern,
                                     std::size_t length) noexcept = nullptr;
  std::size_t (*find_sequence_bytes)(const unsigned char* in, std::size_t n, const unsigned char* pattern,
                                     std::size_t length) noexcept = nullptr;
  std::size_t (*ascii_prefix)(const unsigned char* in, std::size_t n) noexcept = nullptr;
  std::size_t (*copy_past_cache)(const char16_t* in, std::size_t n, char16_t* out) noexcept = nullptr;

  // ---- UTF-8 (engine/utf8.cpp).
  // Whether [p, p + n) is well-formed on its own; `ascii` whether all ASCII.
  bool (*utf8_check)(const unsigned char* p, std::size_t n, bool& ascii) noexcept = nullptr;
  // Converts [p, stop), well-formed UTF-8, whole; returns the end written.
  char16_t* (*utf8_decode_well_formed)(const unsigned char* p, const unsigned char* stop,
                                       char16_t* o) noexcept = nullptr;
  // WriteUtf8 of [p, stop) in steps; stops fewer than eight units before
  // `stop`, never between the halves of a pair.
  unsigned char* (*utf8_encode)(const char16_t*& p, const char16_t* stop, unsigned char* out) noexcept = nullptr;
  // The UTF-8 length of units [i, ...) of in[0, n) up to where it stops
  // (`i` moved there), which is never between the halves of a pair.
  std::size_t (*utf8_length)(const char16_t* in, std::size_t n, std::size_t& i) noexcept = nullptr;

  // ---- Base64 (engine/base64.cpp).
  ForCharTypes<kernel_types::Base64Encode> base64_encode;
  ForCharTypes<kernel_types::Base64Decode> base64_decode;
  ForCharTypes<kernel_types::Base64Count> base64_count;

  // ---- Percent escapes (engine/percent_escapes.h).
  // Bytes written as `escaper` writes them, from the start; returns how many.
  std::size_t (*write_byte_patterns)(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
                                     char16_t*& out) noexcept = nullptr;
  // ReadSimpleEscapes in steps, "+" as itself or as a space.
  std::size_t (*read_simple_escapes)(const char16_t* in, std::size_t limit, std::size_t available,
                                     char*& out) noexcept = nullptr;
  std::size_t (*read_simple_escapes_plus_as_space)(const char16_t* in, std::size_t limit, std::size_t available,
                                                   char*& out) noexcept = nullptr;
  // A leading part of in[0, n) whose every surrogate is half of a pair in it.
  std::size_t (*paired_prefix)(const char16_t* in, std::size_t n) noexcept = nullptr;

  // ---- Binary codes (engine/binary_codec.cpp).
  // The group of each unit and a space after it, whole; returns the end.
  char16_t* (*write_binary_groups)(const char16_t* in, std::size_t n, char16_t* out) noexcept = nullptr;
  // The pieces from `start` (each one or more units up to a space, or the
  // end), one unit each as BinToInt reads them, while `out` is before
  // `limit`; it stops before an empty piece and may stop before any other
  // (the caller reads that one). True when the last piece ended the text.
  bool (*read_byte_groups)(const char16_t* text, std::size_t n, std::size_t& start, char16_t*& out,
                           const char16_t* limit) noexcept = nullptr;

  // ---- Character codes (engine/char_codes.cpp).
  // The "\uXXXX" escapes of the leading units; returns how many.
  std::size_t (*write_unicode_escapes)(const char16_t* in, std::size_t n, char16_t*& out) noexcept = nullptr;
  // Runs of short pieces of digits from `i` (eight readable units before
  // it), while kDigitPieceScanUnits units are left to read and
  // kDigitPieceStepRoom of room before `limit`; false when it stopped at a
  // piece it does not take.
  bool (*read_digit_pieces)(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator, char16_t*& out,
                            const char16_t* limit) noexcept = nullptr;

  // ---- Simple cipher (engine/simple_cipher.cpp).
  ForCharTypes<kernel_types::Decrypt> decrypt;
  // AdvancePairs from the start: the state moved over whole steps of
  // pairs; returns how many pairs, stopping before a step with anything but
  // hex digits.
  ForCharTypes<kernel_types::AdvancePairs> advance_pairs;

  // ---- Quoted-printable (engine/quoted_printable.cpp).
  ForCharTypes<kernel_types::QpEncodeRun> qp_encode;
  // The decoder's steps over p[i, stop); returns where they stopped: `stop`
  // or beyond, or at a "=" left to the plain steps.
  std::size_t (*qp_decode)(const unsigned char* p, std::size_t i, std::size_t stop, char*& out) noexcept = nullptr;

  // ---- Box text (engine/text_box.cpp).
  // ScanBoxText over units [i, stop) in steps; `i` ends where the plain loop
  // goes on. False when the text is not in box form. (It may throw: the
  // line starts grow.)
  bool (*scan_box_text)(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                        std::vector<std::uint32_t>* line_starts) = nullptr;
};

namespace kernels_detail {
extern std::atomic<const Kernels*> active;  // null until first use
const Kernels& ChooseOnFirstUse() noexcept;
}  // namespace kernels_detail

// The kernels of the active level.
inline const Kernels& ActiveKernels() noexcept {
  const Kernels* kernels = kernels_detail::active.load(std::memory_order_relaxed);
  return kernels != nullptr ? *kernels : kernels_detail::ChooseOnFirstUse();
}

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_KERNELS_H_
