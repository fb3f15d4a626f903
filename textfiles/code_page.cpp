#include "textfiles/code_page.h"

#include <langinfo.h>
#include <locale.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>
#include <unicode/utrans.h>

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>

#include "engine/utf8.h"
#include "textfiles/file_errors.h"
#include "textfiles/icu_converter.h"

namespace runeweave {
namespace {

struct SetCloser {
  void operator()(USet* set) const noexcept { uset_close(set); }
};
struct TransliteratorCloser {
  void operator()(UTransliterator* trans) const noexcept { utrans_close(trans); }
};
using icu::Converter;
using icu::OpenConverter;
using icu::ThrowIcuFailure;
using icu::TryOpenConverter;

// Bytes the code page does not define read as U+FFFD (ICU's own substitute
// for single-byte sets is U+001A, which would pass for a control character).
void ToUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
  static constexpr UChar kReplacement[] = {0xFFFD};
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, kReplacement, 1, 0, err);
}

// The closest substitutes of the characters a code page lacks, worked out
// once per character and remembered for the rest of the text.
class Substitutes {
 public:
  explicit Substitutes(UConverter* cnv) {
    UErrorCode err = U_ZERO_ERROR;
    encodable_.reset(uset_openEmpty());
    ucnv_getUnicodeSet(cnv, encodable_.get(), UCNV_ROUNDTRIP_AND_FALLBACK_SET, &err);
    // A converter that cannot list its characters gets "?" for every gap.
    if (U_FAILURE(err)) encodable_.reset();
  }

  // The substitute of `cp`, or "" for the code page's default character.
  const std::u16string& For(UChar32 cp) {
    auto [it, inserted] = cache_.try_emplace(cp);
    if (inserted) it->second = Find(cp);
    return it->second;
  }

 private:
  bool AllEncodable(const std::u16string& s) const {
    return !s.empty() && uset_containsAllCodePoints(encodable_.get(), s.data(), static_cast<int32_t>(s.size()));
  }

  std::u16string Find(UChar32 cp) {
    if (!encodable_ || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    UChar unit[2];
    int32_t unit_length = 0;
    U16_APPEND_UNSAFE(unit, unit_length, cp);
    const std::u16string original(unit, unit + unit_length);

    if (std::u16string composed = Normalize(unorm2_getNFKCInstance, original);
        composed != original && AllEncodable(composed)) {
      return composed;
    }
    std::u16string stripped;
    for (char16_t c : Normalize(unorm2_getNFKDInstance, original)) {
      // Combining marks of the BMP are enough: no base letter of a legacy
      // code page decomposes into a mark outside it.
      if (u_charType(c) != U_NON_SPACING_MARK) stripped += c;
    }
    if (stripped != original && AllEncodable(stripped)) return stripped;

    if (std::u16string latin = LatinAscii(original); latin != original && AllEncodable(latin)) {
      return latin;
    }
    return {};
  }

  static std::u16string Normalize(const UNormalizer2* (*instance)(UErrorCode*), const std::u16string& s) {
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* norm = instance(&err);
    UChar out[64];  // the longest decomposition of one code point is 18 units
    const int32_t n =
        U_SUCCESS(err) ? unorm2_normalize(norm, s.data(), static_cast<int32_t>(s.size()), out, 64, &err) : 0;
    if (U_FAILURE(err)) return s;
    return std::u16string(out, out + n);
  }

  std::u16string LatinAscii(const std::u16string& s) {
    if (!latin_ascii_ && !latin_ascii_failed_) {
      UErrorCode err = U_ZERO_ERROR;
      static constexpr UChar kId[] = u"Latin-ASCII";
      latin_ascii_.reset(utrans_openU(kId, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &err));
      if (U_FAILURE(err)) {
        latin_ascii_.reset();
        latin_ascii_failed_ = true;
      }
    }
    if (!latin_ascii_) return s;
    UChar buffer[32];
    int32_t length = static_cast<int32_t>(s.size());
    std::copy(s.begin(), s.end(), buffer);
    int32_t limit = length;
    UErrorCode err = U_ZERO_ERROR;
    utrans_transUChars(latin_ascii_.get(), buffer, &length, 32, 0, &limit, &err);
    if (U_FAILURE(err)) return s;
    return std::u16string(buffer, buffer + length);
  }

  std::unique_ptr<USet, SetCloser> encodable_;
  std::unique_ptr<UTransliterator, TransliteratorCloser> latin_ascii_;
  bool latin_ascii_failed_ = false;
  std::unordered_map<UChar32, std::u16string> cache_;
};

void FromUnicodeSubstitute(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32 cp,
                           UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
  auto* substitutes = static_cast<Substitutes*>(const_cast<void*>(context));
  try {
    const std::u16string& sub = substitutes->For(cp);
    *err = U_ZERO_ERROR;
    if (sub.empty()) {
      ucnv_cbFromUWriteSub(args, 0, err);
    } else {
      // Every character of `sub` is known to convert, so this cannot come
      // back into the callback.
      const UChar* p = sub.data();
      ucnv_cbFromUWriteUChars(args, &p, p + sub.size(), 0, err);
    }
  } catch (const std::bad_alloc&) {
    *err = U_MEMORY_ALLOCATION_ERROR;  // no exception may cross ICU's C frames
  }
}

}  // namespace

std::string DefaultLegacyCodePage() {
  // The locale of the environment, read without touching the process's own.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return kDefaultCodePage;
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  Converter cnv = TryOpenConverter(codeset);
  if (cnv && ucnv_getMaxCharSize(cnv.get()) == 1 && ucnv_getType(cnv.get()) != UCNV_US_ASCII) {
    return codeset;
  }
  return kDefaultCodePage;
}

bool IsKnownCodePage(std::string_view codepage) noexcept { return TryOpenConverter(codepage) != nullptr; }

namespace {

Converter OpenDecoder(std::string_view codepage) {
  Converter cnv = OpenConverter(codepage);
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setToUCallBack(cnv.get(), ToUnicodeReplacement, nullptr, nullptr, nullptr, &err);
  if (U_FAILURE(err)) ThrowIcuFailure(err);
  return cnv;
}

std::u16string DecodeWith(UConverter* cnv, std::string_view bytes, bool flush) {
  UErrorCode err = U_ZERO_ERROR;
  // A single-byte code page gives one unit per byte (two for a character
  // beyond the BMP, which no common one has); the loop grows the text if not.
  std::u16string text(bytes.size() + 16, u'\0');
  const char* source = bytes.empty() ? "" : bytes.data();  // ICU takes no null source
  const char* const source_end = source + bytes.size();
  UChar* target = text.data();
  for (;;) {
    err = U_ZERO_ERROR;
    ucnv_toUnicode(cnv, &target, text.data() + text.size(), &source, source_end, nullptr, flush, &err);
    if (err != U_BUFFER_OVERFLOW_ERROR) break;
    const std::size_t written = static_cast<std::size_t>(target - text.data());
    text.resize(text.size() + text.size() / 2 + 16);
    target = text.data() + written;
  }
  if (U_FAILURE(err)) ThrowIcuFailure(err);
  text.resize(static_cast<std::size_t>(target - text.data()));
  return text;
}

}  // namespace

std::u16string FromLegacyCodePage(std::string_view bytes, std::string_view codepage) {
  return DecodeWith(OpenDecoder(codepage).get(), bytes, /*flush=*/true);
}

struct LegacyDecoder::State {
  Converter cnv;
};

LegacyDecoder::LegacyDecoder(std::string_view codepage) : state_(new State{OpenDecoder(codepage)}) {}

LegacyDecoder::~LegacyDecoder() { delete state_; }

std::u16string LegacyDecoder::Decode(std::string_view bytes, bool last) {
  return DecodeWith(state_->cnv.get(), bytes, last);
}

std::string ToLegacyCodePage(std::u16string_view text, std::string_view codepage) {
  Converter cnv = OpenConverter(codepage);
  Substitutes substitutes(cnv.get());
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setFallback(cnv.get(), true);
  // The default character is "?" as on Windows; ICU's own is often 1A. A code
  // page without "?" keeps ICU's.
  ucnv_setSubstString(cnv.get(), u"?", 1, &err);
  err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(cnv.get(), FromUnicodeSubstitute, &substitutes, nullptr, nullptr, &err);
  if (U_FAILURE(err)) ThrowIcuFailure(err);

  std::string bytes(text.size() * static_cast<std::size_t>(ucnv_getMaxCharSize(cnv.get())) + 16, '\0');
  const UChar* source = text.data();
  const UChar* const source_end = source + text.size();
  char* target = bytes.data();
  for (;;) {
    err = U_ZERO_ERROR;
    ucnv_fromUnicode(cnv.get(), &target, bytes.data() + bytes.size(), &source, source_end, nullptr, /*flush=*/true,
                     &err);
    if (err != U_BUFFER_OVERFLOW_ERROR) break;
    // Substitutes such as "SS" for "ẞ" can outgrow the first estimate.
    const std::size_t written = static_cast<std::size_t>(target - bytes.data());
    bytes.resize(bytes.size() + bytes.size() / 2 + 16);
    target = bytes.data() + written;
  }
  if (U_FAILURE(err)) ThrowIcuFailure(err);
  bytes.resize(static_cast<std::size_t>(target - bytes.data()));
  return bytes;
}

std::u16string ReinterpretAsUTF8(std::string_view bytes) { return DecodeUtf8Lenient(bytes); }

std::u16string RepairText(std::u16string_view text, std::string_view codepage) {
  return ReinterpretAsUTF8(ToLegacyCodePage(text, codepage));
}

const std::vector<std::string>& RepairCodePages() {
  static const std::vector<std::string> kCodePages = {"windows-1252", "ISO-8859-1", "ISO-8859-15", "windows-1250",
                                                      "windows-1251", "KOI8-R",     "IBM437",      "IBM850",
                                                      "Shift_JIS",    "GBK",        "Big5",        "EUC-KR"};
  return kCodePages;
}

RepairScore ScoreRepair(std::u16string_view text, std::string_view codepage) {
  const std::string bytes = ToLegacyCodePage(text, codepage);
  RepairScore score;
  score.valid_utf8 = IsWellFormedUtf8(bytes);
  const std::u16string repaired = ReinterpretAsUTF8(bytes);
  const auto count = [](std::u16string_view s, char16_t c) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), c));
  };
  // Characters the code page did not hold exactly (a substitute or "?"
  // went in their place), and bytes that are not UTF-8.
  const std::u16string back = FromLegacyCodePage(bytes, codepage);
  std::size_t changed = 0;
  if (back.size() == text.size()) {
    for (std::size_t i = 0; i < text.size(); ++i) changed += back[i] != text[i] ? 1 : 0;
  } else {
    const auto differ = std::mismatch(text.begin(), text.end(), back.begin(), back.end());
    changed = static_cast<std::size_t>(text.end() - differ.first);
  }
  score.lost = count(repaired, u'\uFFFD') + changed;
  return score;
}

std::string DetectRepairCodePage(std::u16string_view text) {
  const std::vector<std::string>& pages = RepairCodePages();
  std::size_t best = 0;
  RepairScore best_score;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const RepairScore score = ScoreRepair(text, pages[i]);
    const bool better = i == 0 || (score.valid_utf8 && !best_score.valid_utf8) ||
                        (score.valid_utf8 == best_score.valid_utf8 && score.lost < best_score.lost);
    if (better) {
      best = i;
      best_score = score;
    }
  }
  return pages[best];
}

}  // namespace runeweave
