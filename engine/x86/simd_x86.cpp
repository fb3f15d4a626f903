// SSE2 kernels of the helpers of engine/simd.h: sixteen bytes a step. Each
// returns where the helper's plain loop goes on.

#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

inline __m128i Load(const void* p) noexcept { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) noexcept { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// Two mask bits for each unit of `v` above `floor` (SSE2 has no unsigned
// 16-bit comparison, but a saturating subtraction leaves zero exactly for the
// units at or below it).
inline unsigned UnitsAbove(__m128i v, __m128i floor) noexcept {
  const __m128i excess = _mm_subs_epu16(v, floor);
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(excess, _mm_setzero_si128()))) & 0xFFFFu;
}

// Finds four given units among eight.
class AnyOf4 {
 public:
  AnyOf4(char16_t a, char16_t b, char16_t c, char16_t d) noexcept
      : a_(_mm_set1_epi16(static_cast<short>(a))),
        b_(_mm_set1_epi16(static_cast<short>(b))),
        c_(_mm_set1_epi16(static_cast<short>(c))),
        d_(_mm_set1_epi16(static_cast<short>(d))) {}

  // Two mask bits for each unit of `v` equal to one of the four.
  unsigned Mask(__m128i v) const noexcept {
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, a_), _mm_cmpeq_epi16(v, b_)),
                                     _mm_or_si128(_mm_cmpeq_epi16(v, c_), _mm_cmpeq_epi16(v, d_)));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  }

 private:
  __m128i a_, b_, c_, d_;
};

// Two bits (one per byte) for each of the eight units: the mask of a
// comparison of 16-bit lanes, read through _mm_movemask_epi8.
inline std::size_t UnitIndex(unsigned byte_mask) noexcept {
  return static_cast<std::size_t>(__builtin_ctz(byte_mask)) / 2;
}

// FindSequence for units (eight places a vector step) or bytes (sixteen).
template <typename T>
std::size_t FindSequenceOf(const T* in, std::size_t n, const T* pattern, std::size_t length) noexcept {
  constexpr std::size_t kPlaces = 16 / sizeof(T);
  const auto splat = [](T c) {
    if constexpr (sizeof(T) == 1)
      return _mm_set1_epi8(static_cast<char>(c));
    else
      return _mm_set1_epi16(static_cast<short>(c));
  };
  const auto equal = [](__m128i a, __m128i b) {
    if constexpr (sizeof(T) == 1)
      return _mm_cmpeq_epi8(a, b);
    else
      return _mm_cmpeq_epi16(a, b);
  };
  // Each step compares kPlaces places at once, one shifted load per
  // element of the pattern; a shorter pattern repeats its last element,
  // compared again.
  __m128i want[4];
  for (std::size_t k = 0; k < 4; ++k) want[k] = splat(pattern[k < length ? k : length - 1]);
  const std::size_t shift[4] = {0, length > 1 ? 1u : 0u, length > 2 ? 2u : length - 1, length > 3 ? 3u : length - 1};
  std::size_t i = 0;
  for (; n - i >= length + kPlaces - 1; i += kPlaces) {
    const __m128i all =
        _mm_and_si128(_mm_and_si128(equal(Load(in + i + shift[0]), want[0]), equal(Load(in + i + shift[1]), want[1])),
                      _mm_and_si128(equal(Load(in + i + shift[2]), want[2]), equal(Load(in + i + shift[3]), want[3])));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(all));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask)) / sizeof(T);
  }
  return i;
}

}  // namespace

std::size_t WidenAsciiSse2(const unsigned char* in, std::size_t n, char16_t* out) noexcept {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i v = Load(in + i);
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    if (high != 0) {
      const std::size_t ascii = static_cast<std::size_t>(__builtin_ctz(high));
      for (std::size_t k = 0; k < ascii; ++k) out[i + k] = in[i + k];
      return i + ascii;
    }
    Store(out + i, _mm_unpacklo_epi8(v, zero));
    Store(out + i + 8, _mm_unpackhi_epi8(v, zero));
  }
  return i;
}

std::size_t NarrowAsciiSse2(const char16_t* in, std::size_t n, unsigned char* out) noexcept {
  const __m128i non_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i a = Load(in + i);
    const __m128i b = Load(in + i + 8);
    const __m128i any = _mm_and_si128(_mm_or_si128(a, b), non_ascii);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) != 0xFFFF) break;
    Store(out + i, _mm_packus_epi16(a, b));
  }
  return i;
}

std::size_t WidenBytesSse2(const unsigned char* in, std::size_t n, char16_t* out) noexcept {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i v = Load(in + i);
    Store(out + i, _mm_unpacklo_epi8(v, zero));
    Store(out + i + 8, _mm_unpackhi_epi8(v, zero));
  }
  return i;
}

std::size_t NarrowUnitsSse2(const char16_t* in, std::size_t n, unsigned char* out, unsigned char substitute) noexcept {
  const __m128i byte_max = _mm_set1_epi16(0x00FF);
  const __m128i zero = _mm_setzero_si128();
  const __m128i sub = _mm_set1_epi16(substitute);
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    __m128i a = Load(in + i);
    __m128i b = Load(in + i + 8);
    // Units above 0xFF become the substitute; the rest fit a byte as they are.
    const __m128i narrow_a = _mm_cmpeq_epi16(_mm_subs_epu16(a, byte_max), zero);
    const __m128i narrow_b = _mm_cmpeq_epi16(_mm_subs_epu16(b, byte_max), zero);
    a = _mm_or_si128(_mm_and_si128(narrow_a, a), _mm_andnot_si128(narrow_a, sub));
    b = _mm_or_si128(_mm_and_si128(narrow_b, b), _mm_andnot_si128(narrow_b, sub));
    Store(out + i, _mm_packus_epi16(a, b));
  }
  return i;
}

std::size_t FindAnyOfSse2(const char16_t* in, std::size_t n, char16_t a, char16_t b, char16_t c, char16_t d) noexcept {
  const AnyOf4 any_of(a, b, c, d);
  std::size_t i = 0;
  for (; n - i >= 8; i += 8) {
    const unsigned mask = any_of.Mask(Load(in + i));
    if (mask != 0) return i + UnitIndex(mask);
  }
  return i;
}

std::size_t FindAnyOfSse2(const unsigned char* in, std::size_t n, unsigned char a, unsigned char b) noexcept {
  const __m128i want_a = _mm_set1_epi8(static_cast<char>(a));
  const __m128i want_b = _mm_set1_epi8(static_cast<char>(b));
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i v = Load(in + i);
    const auto mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, want_a), _mm_cmpeq_epi8(v, want_b))));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return i;
}

std::size_t FindAboveSse2(const char16_t* in, std::size_t n, char16_t limit) noexcept {
  const __m128i floor = _mm_set1_epi16(static_cast<short>(limit - 1));
  std::size_t i = 0;
  for (; n - i >= 8; i += 8) {
    const unsigned mask = UnitsAbove(Load(in + i), floor);
    if (mask != 0) return i + UnitIndex(mask);
  }
  return i;
}

std::size_t CopyUntilAnyOfSse2(const char16_t* in, std::size_t n, char16_t* out, char16_t a, char16_t b, char16_t c,
                               char16_t d) noexcept {
  const AnyOf4 any_of(a, b, c, d);
  std::size_t i = 0;
  for (; n - i >= 8; i += 8) {
    const __m128i v = Load(in + i);
    Store(out + i, v);
    const unsigned mask = any_of.Mask(v);
    if (mask != 0) return i + UnitIndex(mask);
  }
  return i;
}

std::size_t NarrowUntilSse2(const char16_t* in, std::size_t n, unsigned char* out, char16_t stop, char16_t from,
                            unsigned char to) noexcept {
  const __m128i vstop = _mm_set1_epi16(static_cast<short>(stop));
  const __m128i vfrom = _mm_set1_epi16(static_cast<short>(from));
  const __m128i vto = _mm_set1_epi16(to);
  const __m128i wide = _mm_set1_epi16(static_cast<short>(0xFF80));
  std::size_t i = 0;
  for (; n - i >= 8; i += 8) {
    const __m128i v = Load(in + i);
    const __m128i replaced = _mm_cmpeq_epi16(v, vfrom);
    const __m128i bytes = _mm_or_si128(_mm_andnot_si128(replaced, v), _mm_and_si128(replaced, vto));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(bytes, bytes));
    const __m128i ends =
        _mm_or_si128(_mm_cmpeq_epi16(v, vstop),
                     _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(v, wide), _mm_setzero_si128()), _mm_set1_epi16(-1)));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
    if (mask != 0) return i + UnitIndex(mask);
  }
  return i;
}

std::size_t CopyBytesUntilSse2(const unsigned char* in, std::size_t n, unsigned char* out,
                               unsigned char stop) noexcept {
  const __m128i vstop = _mm_set1_epi8(static_cast<char>(stop));
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i v = Load(in + i);
    Store(out + i, v);
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vstop)));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return i;
}

std::size_t FindSequenceSse2(const char16_t* in, std::size_t n, const char16_t* pattern, std::size_t length) noexcept {
  return FindSequenceOf(in, n, pattern, length);
}

std::size_t FindSequenceSse2(const unsigned char* in, std::size_t n, const unsigned char* pattern,
                             std::size_t length) noexcept {
  return FindSequenceOf(in, n, pattern, length);
}

std::size_t AsciiPrefixSse2(const unsigned char* in, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(Load(in + i)));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(high));
  }
  return i;
}

std::size_t CopyPastCacheSse2(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  std::size_t i = 0;
  while (i < n && reinterpret_cast<std::uintptr_t>(out + i) % 16 != 0) {
    out[i] = in[i];
    ++i;
  }
  for (; n - i >= 32; i += 32) {
    for (std::size_t k = 0; k < 32; k += 8) _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + k), Load(in + i + k));
  }
  _mm_sfence();
  return i;
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
