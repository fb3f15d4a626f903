/*
 * Turns bytes into text and text into bytes for an encoding given by name, and guesses a name
 * where none is known. FormOf sorts names first: UTF-8 and the two UTF-16 byte orders take direct
 * paths, and other names go to an ICU converter. Reading in a named encoding puts U+FFFD for what
 * it cannot decode, while writing through a converter stops at the first character it cannot hold.
 * When saving, line breaks are rewritten before encoding, so the offset in an error counts units
 * of the rewritten text.
 */
#include "textfiles/encodings.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/output_buffer.h"
#include "engine/schemes.h"
#include "engine/utf16.h"
#include "engine/utf8.h"
#include "textfiles/code_page.h"
#include "textfiles/file_errors.h"
#include "textfiles/icu_converter.h"
#include "textfiles/text_file.h"

namespace runeweave {
namespace {

// The lengths of these views come from the literals' terminating zero, which works because no mark
// here contains a zero byte.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The detector reads this much of a text; more changes its guess little.
constexpr std::size_t kDetectBytes = std::size_t{64} << 10;

struct DetectorCloser {
  void operator()(UCharsetDetector* detector) const noexcept { ucsdet_close(detector); }
};
using icu::Converter;
using icu::OpenConverter;
using icu::ThrowIcuFailure;

// The forms this file writes and reads itself, faster than a converter.
enum class Form { kUtf8, kUtf16Le, kUtf16Be, kOther };

// ucnv_compareNames ignores case, hyphens, underscores and spaces, so "utf8" and "UTF_8" both give
// kUtf8. It resolves no aliases, and plain "UTF-16" is kOther. The copy supplies the terminating
// zero that a string_view lacks.
Form FormOf(std::string_view name) {
  const std::string n(name);
  if (ucnv_compareNames(n.c_str(), "UTF-8") == 0) return Form::kUtf8;
  if (ucnv_compareNames(n.c_str(), "UTF-16LE") == 0) return Form::kUtf16Le;
  if (ucnv_compareNames(n.c_str(), "UTF-16BE") == 0) return Form::kUtf16Be;
  return Form::kOther;
}

// `text` with its line breaks written as `how` says.
std::u16string WithLineBreaks(std::u16string_view text, LineBreaks how) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = text.find_first_of(u"\r\n", i);
    const std::size_t end = next == std::u16string_view::npos ? text.size() : next;
    out.append(text.substr(i, end - i));
    // The last run has no break after it; going on would read text[end] past the end.
    if (end == text.size()) break;
    // Anything but kLf yields CR LF here, so callers must handle kAsTheyAre before calling.
    out += how == LineBreaks::kLf ? u"\n" : u"\r\n";
    // CR LF counts as one break and is stepped over whole: "a\r\n\rb" has two breaks, CR LF and a
    // lone CR.
    i = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
  return out;
}

// UTF-16 in either byte order, an unpaired surrogate as U+FFFD: the units
// copied a block at a time (swapped for the other byte order), and only a
// block that holds a surrogate looked at again.
std::string EncodeUtf16(std::u16string_view text, bool little_endian, bool bom) {
  constexpr bool kHostLittle = std::endian::native == std::endian::little;
  const bool swap = little_endian != kHostLittle;
  OutputBuffer<char> bytes(2 * text.size() + 2);
  if (bom) bytes.Append((little_endian ? kUtf16LeMark : kUtf16BeMark).data(), 2);
  constexpr std::size_t kBlock = 4096;
  const std::size_t n = text.size();
  for (std::size_t at = 0; at < n; at += kBlock) {
    const std::size_t count = std::min(kBlock, n - at);
    char* room = bytes.Room(2 * count);
    std::memcpy(room, text.data() + at, 2 * count);
    bool surrogates = false;
    // The mask test holds for D800 to DFFF, high and low surrogates alike.
    for (std::size_t k = at; k < at + count; ++k) surrogates |= (text[k] & 0xF800) == 0xD800;
    if (surrogates) {
      for (std::size_t i = at; i < at + count; ++i) {
        // Neighbours are looked up in `text`, not in the copied block, so a pair lying across
        // units 4095 and 4096 is still recognised as a pair.
        const bool pair_start = IsHighSurrogate(text[i]) && i + 1 < n && IsLowSurrogate(text[i + 1]);
        const bool pair_end = IsLowSurrogate(text[i]) && i > 0 && IsHighSurrogate(text[i - 1]);
        if ((text[i] & 0xF800) == 0xD800 && !pair_start && !pair_end) {
          constexpr char16_t kReplacement = u'\uFFFD';
          std::memcpy(room + 2 * (i - at), &kReplacement, 2);
        }
      }
    }
    if (swap) {
      // Swapping comes last because the replacement above is stored in host order and must be
      // turned round with the rest.
      for (std::size_t k = 0; k < 2 * count; k += 2) std::swap(room[k], room[k + 1]);
    }
    bytes.Commit(room + 2 * count);
  }
  return std::move(bytes).Finish();
}

std::string Hex(char32_t c) {
  char buffer[16];
  // Pads to at least four digits: E9 gives U+00E9, and 1F600 keeps its five.
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// Through an ICU converter, stopping at the first character it cannot hold.
std::string EncodeWithConverter(std::u16string_view text, std::string_view name) {
  Converter cnv = OpenConverter(name);
  UErrorCode err = U_ZERO_ERROR;
  // ICU's default callback would silently write a substitute character; the stop callback makes
  // the conversion return an error instead.
  ucnv_setFromUCallBack(cnv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  if (U_FAILURE(err)) ThrowIcuFailure(err);
  // A first estimate from the converter's largest character: 10 units at 2 bytes each give 36. The
  // extra 16 also keep the buffer from being empty for empty text, so that doubling it can make
  // room.
  std::string bytes(text.size() * static_cast<std::size_t>(ucnv_getMaxCharSize(cnv.get())) + 16, '\0');
  const UChar* source = text.data();
  const UChar* const source_end = source + text.size();
  char* target = bytes.data();
  for (;;) {
    // ICU functions return at once when handed an error that is already set, so it is cleared
    // before each pass. `source` and `target` keep their places, and the next pass resumes where
    // the buffer ran out.
    err = U_ZERO_ERROR;
    ucnv_fromUnicode(cnv.get(), &target, bytes.data() + bytes.size(), &source, source_end, nullptr,
                     /*flush=*/true, &err);
    if (err != U_BUFFER_OVERFLOW_ERROR) break;
    // The offset is taken before the resize, which may move the buffer and leave `target`
    // dangling.
    const std::size_t written = static_cast<std::size_t>(target - bytes.data());
    bytes.resize(bytes.size() * 2);
    target = bytes.data() + written;
  }
  // These three codes mean that a character is at fault, such as a lone surrogate or one the
  // encoding lacks. Other failures fall through to ThrowIcuFailure.
  if (err == U_INVALID_CHAR_FOUND || err == U_ILLEGAL_CHAR_FOUND || err == U_TRUNCATED_CHAR_FOUND) {
    UChar invalid[8];
    int8_t length = sizeof invalid / sizeof invalid[0];
    UErrorCode got = U_ZERO_ERROR;
    ucnv_getInvalidUChars(cnv.get(), invalid, &length, &got);
    if (U_FAILURE(got)) length = 1;
    // ICU has already moved `source` past the rejected units, so their count is taken off: for
    // "a€" in ISO-8859-1, `source` stands at 2, the length is 1 and the position is 1.
    const std::size_t position = static_cast<std::size_t>(source - text.data()) - static_cast<std::size_t>(length);
    char32_t character = text[position];
    if (length == 2 && U16_IS_LEAD(text[position]))
      character = U16_GET_SUPPLEMENTARY(text[position], text[position + 1]);
    const LineColumn place = LineColumnOf(text, position);
    throw EUnmappableCharacter("The character " + Hex(character) + " at line " + std::to_string(place.line) +
                                   ", column " + std::to_string(place.column) + " cannot be written in " +
                                   std::string(name),
                               FailureSpot{position, static_cast<std::size_t>(length), FailureReason::kUnknown},
                               character, place.line, place.column);
  }
  if (U_FAILURE(err)) ThrowIcuFailure(err);
  bytes.resize(static_cast<std::size_t>(target - bytes.data()));
  return bytes;
}

}  // namespace

// Follows the same order of tests as DecodeFileBytes, and the two must change together or the
// reported encoding will not match the text loaded. The detector runs only for the legacy
// fallback; its guess is reported and does not alter how the file is read.
ReadAs HowFileBytesRead(std::string_view bytes, std::string_view codepage) {
  const bool marked = bytes.starts_with(kUtf8Mark);
  if (IsWellFormedUtf8(marked ? bytes.substr(kUtf8Mark.size()) : bytes)) {
    return {marked ? "UTF-8 with BOM" : "UTF-8", false, {}};
  }
  if (marked) return {"UTF-8 with BOM", false, {}};  // the load fails
  if (bytes.starts_with(kUtf16LeMark)) return {"UTF-16 LE", false, {}};
  if (bytes.starts_with(kUtf16BeMark)) return {"UTF-16 BE", false, {}};
  return {std::string(codepage), true, DetectEncoding(bytes)};
}

std::string DetectEncoding(std::string_view bytes) {
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&err));
  if (U_FAILURE(err)) return {};
  const std::string_view sample = bytes.substr(0, kDetectBytes);
  // The detector keeps a pointer to the sample instead of copying it, so the bytes must outlive
  // it. The size fits int32_t because the sample is at most 64 KiB. A failure here stays in `err`
  // and is caught after the detect call.
  ucsdet_setText(detector.get(), sample.data(), static_cast<int32_t>(sample.size()), &err);
  const UCharsetMatch* match = ucsdet_detect(detector.get(), &err);
  if (U_FAILURE(err) || match == nullptr) return {};
  // The match and its name belong to the detector, so the name is copied into a string before the
  // function returns.
  const char* name = ucsdet_getName(match, &err);
  if (U_FAILURE(err) || name == nullptr) return {};
  // A guess ICU can read the bytes in; its detector names a few forms (the
  // right-to-left IBM ones) that no converter has.
  return icu::TryOpenConverter(name) ? std::string(name) : std::string();
}

std::u16string DecodeBytesIn(std::string_view bytes, std::string_view encoding, std::string_view codepage) {
  if (encoding == "detect") {
    const std::string guess = DetectEncoding(bytes);
    // The recursion goes one level deep, since a guess is a converter name and not "detect".
    // `codepage` matters only when there is no guess, and that path can raise EEncodingError for a
    // file with a UTF-8 mark and ill-formed bytes.
    return guess.empty() ? DecodeFileBytes(bytes, codepage) : DecodeBytesIn(bytes, guess, codepage);
  }
  switch (FormOf(encoding)) {
    case Form::kUtf8:
      return DecodeUtf8Lenient(bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes);
    case Form::kUtf16Le:
      // Only the mark of the chosen byte order is dropped: FE FF read as little-endian stays in
      // the text as U+FFFE.
      return DecodeUtf16(bytes.starts_with(kUtf16LeMark) ? bytes.substr(2) : bytes, /*little_endian=*/true);
    case Form::kUtf16Be:
      return DecodeUtf16(bytes.starts_with(kUtf16BeMark) ? bytes.substr(2) : bytes, /*little_endian=*/false);
    case Form::kOther:
      break;
  }
  return FromLegacyCodePage(bytes, encoding);
}

const std::vector<std::string>& CommonEncodings() {
  static const std::vector<std::string> kCommon = {
      "UTF-8",        "UTF-16LE",     "UTF-16BE", "windows-1252", "ISO-8859-1",   "ISO-8859-15",
      "windows-1250", "windows-1251", "KOI8-R",   "IBM437",       "IBM850",       "Shift_JIS",
      "GBK",          "Big5",         "EUC-KR",   "windows-1253", "windows-1254", "windows-1256"};
  return kCommon;
}

std::vector<std::string> AllEncodings() {
  std::vector<std::string> names;
  const int32_t count = ucnv_countAvailable();
  for (int32_t i = 0; i < count; ++i) {
    const char* name = ucnv_getAvailableName(i);
    if (name == nullptr) continue;
    // The name people know it by (IANA's, else MIME's), else ICU's own.
    UErrorCode err = U_ZERO_ERROR;
    const char* known = ucnv_getStandardName(name, "IANA", &err);
    if (known == nullptr || U_FAILURE(err)) {
      err = U_ZERO_ERROR;
      known = ucnv_getStandardName(name, "MIME", &err);
    }
    names.emplace_back(known != nullptr && U_SUCCESS(err) ? known : name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // The cast is needed because tolower is undefined for negative char values.
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  // Several converters can share one standard name; unique drops only adjacent repeats, so it has
  // to follow the sort.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string EncodeText(std::u16string_view text, const SaveEncoding& how) {
  // Declared outside the block because `text` may go on to view it until the encoding is done.
  std::u16string broken;
  if (how.line_breaks != LineBreaks::kAsTheyAre) {
    broken = WithLineBreaks(text, how.line_breaks);
    text = broken;
  }
  switch (FormOf(how.name)) {
    case Form::kUtf8:
      return how.bom ? std::string(kUtf8Mark) + EncodeForSave(text) : EncodeForSave(text);
    case Form::kUtf16Le:
      return EncodeUtf16(text, /*little_endian=*/true, how.bom);
    case Form::kUtf16Be:
      return EncodeUtf16(text, /*little_endian=*/false, how.bom);
    case Form::kOther:
      break;
  }
  // `how.bom` has no effect on this path.
  return EncodeWithConverter(text, how.name);
}

void SaveTextFileAs(const std::filesystem::path& path, std::u16string_view text, const SaveEncoding& how) {
  const Form form = FormOf(how.name);
  if (form == Form::kOther) {
    // The whole text is encoded before the target is touched, so an unmappable character raises
    // while no new file exists yet.
    const std::string bytes = EncodeText(text, how);
    WriteFileAtomically(path, bytes);
    return;
  }
  AtomicFile file(path);
  if (how.bom) {
    file.Write(form == Form::kUtf8 ? kUtf8Mark : form == Form::kUtf16Le ? kUtf16LeMark : kUtf16BeMark);
  }
  // Pieces small enough to stay in the cache, never cut inside a surrogate
  // pair or after a CR (which may begin a CR LF).
  constexpr std::size_t kPieceUnits = std::size_t{1} << 17;
  // Empty text skips the loop, and the saved file then holds just the mark, or nothing.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + kPieceUnits);
    if (end < text.size() && (IsHighSurrogate(text[end - 1]) || text[end - 1] == u'\r')) ++end;
    std::u16string_view piece = text.substr(at, end - at);
    std::u16string broken;
    if (how.line_breaks != LineBreaks::kAsTheyAre) {
      broken = WithLineBreaks(piece, how.line_breaks);
      piece = broken;
    }
    // The mark was written once above, so each piece is encoded without one.
    file.Write(form == Form::kUtf8 ? EncodeForSave(piece) : EncodeUtf16(piece, form == Form::kUtf16Le, false));
    at = end;
  }
  // Until this call a regular target keeps its old content; if anything above throws, the
  // AtomicFile destructor discards the new file.
  file.Commit();
}

}  // namespace runeweave
