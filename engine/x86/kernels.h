// The x86 kernels, by codec. Each is the vector form of a loop of the codec
// named above it and is described with its entry in engine/kernels.h, which
// also says at which level each one runs (the suffix names the instructions
// it needs).

#ifndef RUNEWEAVE_ENGINE_X86_KERNELS_H_
#define RUNEWEAVE_ENGINE_X86_KERNELS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/simd.h"

#if RUNEWEAVE_X86_64
namespace runeweave {

// A declaration is enough here because the kernels below take it by reference; the x86 source of
// the escape kernels includes engine/percent_escapes.h for the members. They load sixteen bytes
// from literal_rows, one row for each low half of a byte, and the bit numbered by the high half
// says that the byte is written as itself. For 0x41 that is bit 4 (value 16) of row 1. Bits exist
// only for high halves 0 to 7, so bytes from 0x80 on are always escaped.
struct ByteEscaper;
namespace qp {
// Named only through references in this header, so the template can stay incomplete here. The
// declaration has to keep the same namespace and parameter list as the definition, or the two
// would not be the same template.
template <typename CharT>
struct EncodeState;
}  // namespace qp

// The plain loops some kernels end with, from the codecs' files.

// The lenient UTF-8 decoder over [p, stop), reading nothing past it;
// returns the end of what it wrote (engine/utf8.cpp).
char16_t* DecodeUtf8Plain(const unsigned char* p, const unsigned char* stop, char16_t* o) noexcept;

namespace x86 {

// ---- engine/simd.cpp
std::size_t WidenAsciiSse2(const unsigned char* in, std::size_t n, char16_t* out) noexcept;
std::size_t NarrowAsciiSse2(const char16_t* in, std::size_t n, unsigned char* out) noexcept;
std::size_t WidenBytesSse2(const unsigned char* in, std::size_t n, char16_t* out) noexcept;
std::size_t NarrowUnitsSse2(const char16_t* in, std::size_t n, unsigned char* out, unsigned char substitute) noexcept;
std::size_t FindAnyOfSse2(const char16_t* in, std::size_t n, char16_t a, char16_t b, char16_t c, char16_t d) noexcept;
std::size_t FindAnyOfSse2(const unsigned char* in, std::size_t n, unsigned char a, unsigned char b) noexcept;
std::size_t FindAboveSse2(const char16_t* in, std::size_t n, char16_t limit) noexcept;
std::size_t CopyUntilAnyOfSse2(const char16_t* in, std::size_t n, char16_t* out, char16_t a, char16_t b, char16_t c,
                               char16_t d) noexcept;
std::size_t CopyBytesUntilSse2(const unsigned char* in, std::size_t n, unsigned char* out, unsigned char stop) noexcept;
std::size_t NarrowUntilSse2(const char16_t* in, std::size_t n, unsigned char* out, char16_t stop, char16_t from,
                            unsigned char to) noexcept;
std::size_t FindSequenceSse2(const char16_t* in, std::size_t n, const char16_t* pattern, std::size_t length) noexcept;
std::size_t FindSequenceSse2(const unsigned char* in, std::size_t n, const unsigned char* pattern,
                             std::size_t length) noexcept;
std::size_t AsciiPrefixSse2(const unsigned char* in, std::size_t n) noexcept;
std::size_t CopyPastCacheSse2(const char16_t* in, std::size_t n, char16_t* out) noexcept;

// ---- engine/utf8.cpp
bool IsWellFormedUtf8Ssse3(const unsigned char* p, std::size_t n, bool& ascii) noexcept;
bool IsWellFormedUtf8Avx2(const unsigned char* p, std::size_t n, bool& ascii) noexcept;
char16_t* DecodeWellFormedUtf8Ssse3(const unsigned char* p, const unsigned char* stop, char16_t* o) noexcept;
char16_t* DecodeWellFormedUtf8Avx2(const unsigned char* p, const unsigned char* stop, char16_t* o) noexcept;
// The input position is a reference to the caller's pointer, so the kernel can move it, while the
// output pointer is a copy: the caller's own one stays where it was and the new position has to be
// taken from the return value.
unsigned char* EncodeUtf8Ssse3(const char16_t*& p, const char16_t* stop, unsigned char* out) noexcept;
unsigned char* EncodeUtf8Avx2(const char16_t*& p, const char16_t* stop, unsigned char* out) noexcept;
std::size_t Utf8LengthSse2(const char16_t* in, std::size_t n, std::size_t& i) noexcept;
std::size_t Utf8LengthAvx2(const char16_t* in, std::size_t n, std::size_t& i) noexcept;

// ---- engine/base64.cpp
std::size_t Base64EncodeSsse3(const unsigned char* p, std::size_t groups, char* o) noexcept;
// The type of the output pointer picks between this and the char form, so code written for either
// unit type can make the same call.
std::size_t Base64EncodeSsse3(const unsigned char* p, std::size_t groups, char16_t* o) noexcept;
std::size_t Base64DecodeSsse3(const char* p, std::size_t groups, unsigned char* o) noexcept;
std::size_t Base64DecodeSsse3(const char16_t* p, std::size_t groups, unsigned char* o) noexcept;
std::size_t CountBase64AlphabetSse2(const char* p, std::size_t n, std::size_t& count) noexcept;
std::size_t CountBase64AlphabetSse2(const char16_t* p, std::size_t n, std::size_t& count) noexcept;
std::size_t CountBase64AlphabetAvx2(const char* p, std::size_t n, std::size_t& count) noexcept;
std::size_t CountBase64AlphabetAvx2(const char16_t* p, std::size_t n, std::size_t& count) noexcept;

// ---- engine/percent_escapes.h, engine/url_path.cpp
std::size_t WriteBytePatternsSsse3(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
                                   char16_t*& out) noexcept;
// Takes 32 bytes a step, then passes the rest to the sixteen-byte loop, so at most 15 bytes are
// left to the caller: of 55 bytes it does 32 + 16 and returns 48. Each eight bytes store 24 units,
// whatever their length, and move the output by 8 to 24. Three units of room for each byte taken
// therefore suffice, but units past the returned end may be overwritten. A zero after the shuffle
// becomes "%", so the escaper must not let a byte be written as zero: 0x00 has to be escaped and
// the replacement must not be zero.
std::size_t WriteBytePatternsAvx2(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
                                  char16_t*& out) noexcept;
// The limit bounds only where a step starts, so the result can pass it: with limit 1, available 18
// and a valid escape at unit 15, one step takes all 18 units. With fewer than 18 available nothing
// is read. It stops at the first unit from U+0080 on or "%" without two hex digits, leaving that
// to the caller. "%41" gives 4 << 4 | 1 = 0x41. Plus signs are turned into spaces before escape
// values are put in, so "%2B" still gives "+". Each step stores eight bytes twice, so the output
// needs room beyond the bytes kept.
template <bool kPlusAsSpace>
std::size_t ReadSimpleEscapesSsse3(const char16_t* in, std::size_t limit, std::size_t available, char*& out) noexcept;
std::size_t PairedPrefixSse2(const char16_t* in, std::size_t n) noexcept;
std::size_t PairedPrefixAvx2(const char16_t* in, std::size_t n) noexcept;

// ---- engine/binary_codec.cpp
char16_t* WriteBinaryGroupsSse2(const char16_t* in, std::size_t n, char16_t* out) noexcept;
char16_t* WriteBinaryGroupsSsse3(const char16_t* in, std::size_t n, char16_t* out) noexcept;
char16_t* WriteBinaryGroupsAvx2(const char16_t* in, std::size_t n, char16_t* out) noexcept;
bool ReadByteGroupsSse2(const char16_t* text, std::size_t n, std::size_t& start, char16_t*& out,
                        const char16_t* limit) noexcept;
bool ReadByteGroupsAvx2(const char16_t* text, std::size_t n, std::size_t& start, char16_t*& out,
                        const char16_t* limit) noexcept;

// ---- engine/char_codes.cpp
std::size_t WriteUnicodeEscapesSsse3(const char16_t* in, std::size_t n, char16_t*& out) noexcept;
std::size_t WriteUnicodeEscapesAvx2(const char16_t* in, std::size_t n, char16_t*& out) noexcept;
bool ReadDigitPiecesSse2(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator, char16_t*& out,
                         const char16_t* limit) noexcept;
bool ReadDigitPiecesSsse3(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator, char16_t*& out,
                          const char16_t* limit) noexcept;
bool ReadDigitPiecesAvx2(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator, char16_t*& out,
                         const char16_t* limit) noexcept;

// ---- engine/simple_cipher.cpp
std::size_t DecryptSse2(const char* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept;
std::size_t DecryptSse2(const char16_t* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept;
std::size_t DecryptAvx2(const char* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept;
std::size_t DecryptAvx2(const char16_t* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept;
std::size_t AdvancePairsSsse3(const char16_t* hex, std::size_t count, std::uint16_t& state) noexcept;
std::size_t AdvancePairsAvx2(const char16_t* hex, std::size_t count, std::uint16_t& state) noexcept;
std::size_t AdvancePairsSsse3(const char* hex, std::size_t count, std::uint16_t& state) noexcept;
std::size_t AdvancePairsAvx2(const char* hex, std::size_t count, std::uint16_t& state) noexcept;

// ---- engine/quoted_printable.cpp
void QpEncodeRunSse2(const unsigned char* p, std::size_t n, std::size_t stop, qp::EncodeState<char>& state) noexcept;
// An ordinary overload for each unit type, so the definitions can stay in a source file without
// the explicit instantiations that ReadSimpleEscapesSsse3 needs. Nothing is returned and the other
// arguments are copies or point to const, so the caller gets its results through the state.
void QpEncodeRunSse2(const unsigned char* p, std::size_t n, std::size_t stop,
                     qp::EncodeState<char16_t>& state) noexcept;
void QpEncodeRunSsse3(const unsigned char* p, std::size_t n, std::size_t stop, qp::EncodeState<char>& state) noexcept;
void QpEncodeRunSsse3(const unsigned char* p, std::size_t n, std::size_t stop,
                      qp::EncodeState<char16_t>& state) noexcept;
std::size_t QpDecodeRunSsse3(const unsigned char* p, std::size_t i, std::size_t stop, char*& out) noexcept;
std::size_t QpDecodeRunAvx2(const unsigned char* p, std::size_t i, std::size_t stop, char*& out) noexcept;

// ---- engine/text_box.cpp
bool ScanBoxTextSse2(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                     std::vector<std::uint32_t>* line_starts);
bool ScanBoxTextAvx2(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                     std::vector<std::uint32_t>* line_starts);

}  // namespace x86
}  // namespace runeweave
#endif  // RUNEWEAVE_X86_64

#endif  // RUNEWEAVE_ENGINE_X86_KERNELS_H_
