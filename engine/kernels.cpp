/*
 * Builds one constant table of function pointers per SIMD level and chooses the one the codecs
 * call through. Each vector table starts as a copy of the one below, so its entries are the best
 * known up to that level. The choice is a single atomic pointer, filled from processor detection
 * on first use or set by SetSimdLevel. Relaxed order is enough for it, since the tables are
 * compile-time constants and nothing else has to be published with the pointer.
 */
#include "engine/kernels.h"

#include "engine/x86/kernels.h"

namespace runeweave {
namespace {

// The plain level: no kernels at all.
constexpr Kernels kPlainKernels{};

#if RUNEWEAVE_X86_64
// Each level has the kernels of the level below it, and replaces or adds
// those its instructions make faster.
constexpr Kernels kSse2Kernels = [] {
  // Entries not named here stay null, so UTF-8 checking and Base64 encoding, for example, are left
  // to the plain loops at this level.
  Kernels k = kPlainKernels;
  k.level = SimdLevel::kSse2;
  k.widen_ascii = x86::WidenAsciiSse2;
  k.narrow_ascii = x86::NarrowAsciiSse2;
  k.widen_bytes = x86::WidenBytesSse2;
  k.narrow_units = x86::NarrowUnitsSse2;
  k.find_any_of_units = x86::FindAnyOfSse2;
  k.find_any_of_bytes = x86::FindAnyOfSse2;
  k.find_above = x86::FindAboveSse2;
  k.copy_until_any_of = x86::CopyUntilAnyOfSse2;
  k.copy_bytes_until = x86::CopyBytesUntilSse2;
  k.narrow_until = x86::NarrowUntilSse2;
  k.find_sequence_units = x86::FindSequenceSse2;
  k.find_sequence_bytes = x86::FindSequenceSse2;
  k.ascii_prefix = x86::AsciiPrefixSse2;
  k.copy_past_cache = x86::CopyPastCacheSse2;
  k.utf8_length = x86::Utf8LengthSse2;
  // The first of the pair is for bytes, the second for UTF-16 units; the member's type picks the
  // matching form of the one name.
  k.base64_count = {x86::CountBase64AlphabetSse2, x86::CountBase64AlphabetSse2};
  k.paired_prefix = x86::PairedPrefixSse2;
  k.write_binary_groups = x86::WriteBinaryGroupsSse2;
  k.read_byte_groups = x86::ReadByteGroupsSse2;
  k.read_digit_pieces = x86::ReadDigitPiecesSse2;
  k.decrypt = {x86::DecryptSse2, x86::DecryptSse2};
  k.qp_encode = {x86::QpEncodeRunSse2, x86::QpEncodeRunSse2};
  k.scan_box_text = x86::ScanBoxTextSse2;
  return k;
}();

constexpr Kernels kSsse3Kernels = [] {
  Kernels k = kSse2Kernels;
  // The copy brought the lower level's tag along; left unchanged, ActiveSimdLevel would report the
  // wrong level.
  k.level = SimdLevel::kSsse3;
  k.utf8_check = x86::IsWellFormedUtf8Ssse3;
  k.utf8_decode_well_formed = x86::DecodeWellFormedUtf8Ssse3;
  k.utf8_encode = x86::EncodeUtf8Ssse3;
  k.base64_encode = {x86::Base64EncodeSsse3, x86::Base64EncodeSsse3};
  k.base64_decode = {x86::Base64DecodeSsse3, x86::Base64DecodeSsse3};
  k.write_byte_patterns = x86::WriteBytePatternsSsse3;
  k.read_simple_escapes = x86::ReadSimpleEscapesSsse3<false>;
  k.read_simple_escapes_plus_as_space = x86::ReadSimpleEscapesSsse3<true>;
  k.write_binary_groups = x86::WriteBinaryGroupsSsse3;
  k.write_unicode_escapes = x86::WriteUnicodeEscapesSsse3;
  k.read_digit_pieces = x86::ReadDigitPiecesSsse3;
  k.advance_pairs = {x86::AdvancePairsSsse3, x86::AdvancePairsSsse3};
  k.qp_encode = {x86::QpEncodeRunSsse3, x86::QpEncodeRunSsse3};
  k.qp_decode = x86::QpDecodeRunSsse3;
  return k;
}();

constexpr Kernels kAvx2Kernels = [] {
  // Entries not replaced keep their narrower kernel: Base64 encoding and decoding and qp_encode
  // stay with SSSE3, widen_ascii with SSE2.
  Kernels k = kSsse3Kernels;
  k.level = SimdLevel::kAvx2;
  k.utf8_check = x86::IsWellFormedUtf8Avx2;
  k.utf8_decode_well_formed = x86::DecodeWellFormedUtf8Avx2;
  k.utf8_encode = x86::EncodeUtf8Avx2;
  k.utf8_length = x86::Utf8LengthAvx2;
  k.base64_count = {x86::CountBase64AlphabetAvx2, x86::CountBase64AlphabetAvx2};
  k.write_binary_groups = x86::WriteBinaryGroupsAvx2;
  k.write_byte_patterns = x86::WriteBytePatternsAvx2;
  k.paired_prefix = x86::PairedPrefixAvx2;
  k.read_byte_groups = x86::ReadByteGroupsAvx2;
  k.write_unicode_escapes = x86::WriteUnicodeEscapesAvx2;
  k.read_digit_pieces = x86::ReadDigitPiecesAvx2;
  k.decrypt = {x86::DecryptAvx2, x86::DecryptAvx2};
  k.advance_pairs = {x86::AdvancePairsAvx2, x86::AdvancePairsAvx2};
  k.qp_decode = x86::QpDecodeRunAvx2;
  k.scan_box_text = x86::ScanBoxTextAvx2;
  return k;
}();
#endif

const Kernels& KernelsFor(SimdLevel level) noexcept {
  switch (level) {
#if RUNEWEAVE_X86_64
    case SimdLevel::kAvx2:
      return kAvx2Kernels;
    case SimdLevel::kSsse3:
      return kSsse3Kernels;
    case SimdLevel::kSse2:
      return kSse2Kernels;
#endif
    // Takes kNone and, where the x86-64 cases are not built, any level, so the table's own level
    // may be lower than the one asked for.
    default:
      return kPlainKernels;
  }
}

SimdLevel DetectSimdLevel() noexcept {
#if RUNEWEAVE_X86_64
  // Needed because this may run during static initialisation, before the compiler's runtime has
  // filled in the processor data.
  __builtin_cpu_init();
  // Every processor with AVX2 has POPCNT, which its kernels use too.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return SimdLevel::kAvx2;
  if (__builtin_cpu_supports("ssse3")) return SimdLevel::kSsse3;
  // SSE2 is part of x86-64 itself, so it needs no test.
  return SimdLevel::kSse2;
#else
  return SimdLevel::kNone;
#endif
}

// A function-local static, so that codecs called while other files' statics
// are being initialised (test tables, say) already see the detected level.
SimdLevel Supported() noexcept {
  static const SimdLevel level = DetectSimdLevel();
  return level;
}

}  // namespace

namespace kernels_detail {

// Constant-initialised (to null), so it is valid before any other static.
constinit std::atomic<const Kernels*> active{nullptr};

const Kernels& ChooseOnFirstUse() noexcept {
  // A level set before the first use stays.
  const Kernels* expected = nullptr;
  // Stores only over null. A thread that loses to another or to SetSimdLevel drops its choice, and
  // the load below returns whatever was stored.
  active.compare_exchange_strong(expected, &KernelsFor(Supported()), std::memory_order_relaxed);
  return *active.load(std::memory_order_relaxed);
}

}  // namespace kernels_detail

SimdLevel SupportedSimdLevel() noexcept { return Supported(); }

SimdLevel ActiveSimdLevel() noexcept { return ActiveKernels().level; }

SimdLevel SetSimdLevel(SimdLevel level) noexcept {
  // Caps the request, as a kernel the processor lacks would stop on an illegal instruction: asking
  // for kAvx2 where kSsse3 is the best installs and returns kSsse3. The comparison needs the
  // levels ordered from narrow to wide.
  const Kernels& chosen = KernelsFor(level < Supported() ? level : Supported());
  kernels_detail::active.store(&chosen, std::memory_order_relaxed);
  return chosen.level;
}

}  // namespace runeweave
