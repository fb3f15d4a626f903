// The three UTF-8 conversions on any bytes.
//
// Input: the bytes, used whole: as UTF-8 for the two decoders, and as UTF-16
// code units (two bytes each) for EncodeUtf8.
//
// Properties:
//  * DecodeUtf8Strict succeeds exactly when IsWellFormedUtf8 holds, and then
//    equals DecodeUtf8Lenient and gives the bytes back through EncodeUtf8;
//    otherwise it raises EEncodingError with the no-mapping message;
//  * DecodeUtf8Lenient never fails, writes no unpaired surrogate, and writes
//    exactly one U+FFFD per maximal ill-formed subpart, the same as ICU's
//    u_strFromUTF8WithSub; so it writes as many U+FFFD as the bytes spell
//    (EF BF BD) exactly when they are well-formed;
//  * EncodeUtf8 writes Utf8Length bytes of well-formed UTF-8, which the
//    strict decoder reads back as the text with its unpaired surrogates as
//    U+FFFD;
//  * the plain loops give exactly what the vector paths give, in all four
//    operations.

#include <unicode/ustring.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/utf8.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;
using runeweave::fuzz::ShowBytes;

std::u16string IcuDecode(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');  // never more units than bytes
  std::int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), static_cast<std::int32_t>(text.size()), &length,
                       bytes.data(), static_cast<std::int32_t>(bytes.size()), 0xFFFD, nullptr, &error);
  RW_FUZZ_CHECK(U_SUCCESS(error), std::string("u_strFromUTF8WithSub: ") + u_errorName(error));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::size_t Count(std::u16string_view text, char16_t unit) {
  std::size_t count = 0;
  for (const char16_t c : text) count += c == unit;
  return count;
}

std::size_t CountSpelledReplacements(std::string_view bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string_view::npos;
       at = bytes.find("\xEF\xBF\xBD", at + 3)) {
    ++count;
  }
  return count;
}

bool HasLoneSurrogate(std::u16string_view text) { return runeweave::fuzz::ReplaceLoneSurrogates(text) != text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const bool well_formed = IsWellFormedUtf8(bytes);
  const Outcome strict = Attempt("DecodeUtf8Strict", [&] { return DecodeUtf8Strict(bytes); });
  const std::u16string lenient = NeverFails("DecodeUtf8Lenient", [&] { return DecodeUtf8Lenient(bytes); });

  ExpectSameWithoutFastPaths("DecodeUtf8Strict(" + ShowBytes(bytes) + ")", strict,
                             [&] { return DecodeUtf8Strict(bytes); });
  ExpectSameWithoutFastPaths("DecodeUtf8Lenient(" + ShowBytes(bytes) + ")", Attempt("", [&] { return lenient; }),
                             [&] { return DecodeUtf8Lenient(bytes); });

  if (well_formed) {
    RW_FUZZ_CHECK(strict.ok() && *strict.text == lenient, "DecodeUtf8Strict(" + ShowBytes(bytes) + ") " +
                                                              strict.Describe() + ", DecodeUtf8Lenient gives " +
                                                              Show(lenient));
    const std::string again = EncodeUtf8(lenient);
    RW_FUZZ_CHECK(again == bytes, "EncodeUtf8(DecodeUtf8Strict(" + ShowBytes(bytes) + ")) = " + ShowBytes(again));
  } else {
    RW_FUZZ_CHECK(!strict.ok() && strict.error_class == "EEncodingError" && strict.message == kNoMappingMessage,
                  "DecodeUtf8Strict(" + ShowBytes(bytes) + ") " + strict.Describe() + " for ill-formed bytes");
  }

  const std::u16string icu = IcuDecode(bytes);
  RW_FUZZ_CHECK(lenient == icu,
                "DecodeUtf8Lenient(" + ShowBytes(bytes) + ") = " + Show(lenient) + ", ICU gives " + Show(icu));
  RW_FUZZ_CHECK(!HasLoneSurrogate(lenient), "DecodeUtf8Lenient(" + ShowBytes(bytes) + ") = " + Show(lenient));
  RW_FUZZ_CHECK((Count(lenient, u'\uFFFD') == CountSpelledReplacements(bytes)) == well_formed,
                "DecodeUtf8Lenient(" + ShowBytes(bytes) + ") = " + Show(lenient) +
                    " writes U+FFFD at odds with IsWellFormedUtf8 = " + std::to_string(well_formed));

  const std::u16string text = UnitsFromBytes(bytes);
  const std::string encoded = EncodeUtf8(text);
  {
    const SimdLevel level = ActiveSimdLevel();
    SetSimdLevel(SimdLevel::kNone);
    const std::string plain = EncodeUtf8(text);
    const std::size_t plain_length = Utf8Length(text);
    const bool plain_well_formed = IsWellFormedUtf8(bytes);
    SetSimdLevel(level);
    RW_FUZZ_CHECK(plain == encoded && plain_length == Utf8Length(text) && plain_well_formed == well_formed,
                  "EncodeUtf8, Utf8Length or IsWellFormedUtf8 of " + Show(text) +
                      " differ between the plain loops and the vector paths");
  }
  RW_FUZZ_CHECK(
      encoded.size() == Utf8Length(text) && IsWellFormedUtf8(encoded),
      "EncodeUtf8(" + Show(text) + ") = " + ShowBytes(encoded) + ", Utf8Length " + std::to_string(Utf8Length(text)));
  const Outcome back = Attempt("DecodeUtf8Strict", [&] { return DecodeUtf8Strict(encoded); });
  RW_FUZZ_CHECK(back.ok() && *back.text == ReplaceLoneSurrogates(text),
                "DecodeUtf8Strict(EncodeUtf8(" + Show(text) + ")) " + back.Describe());
  return 0;
}
