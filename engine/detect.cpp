#include "engine/detect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base64.h"
#include "engine/binary_codec.h"
#include "engine/byte_encoding.h"
#include "engine/char_codes.h"
#include "engine/errors.h"
#include "engine/html_encoding.h"
#include "engine/pipeline.h"
#include "engine/quoted_printable.h"
#include "engine/text_helpers.h"
#include "engine/url_encoding.h"
#include "engine/url_path.h"
#include "engine/utf8.h"

namespace runeweave {
namespace {

using Text = std::u16string_view;

constexpr bool IsHigh(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLow(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsHex(char16_t c) noexcept { return c < 128 && HexDigitValue(c) >= 0; }
constexpr bool IsUpperHex(char16_t c) noexcept { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }
constexpr bool IsLineBreak(char16_t c) noexcept { return c == u'\r' || c == u'\n'; }
constexpr bool IsBase64Char(char16_t c) noexcept {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
}

// 1 - e^(-n/k): how far `n` pieces of evidence go, k of them being a fair
// amount. Short texts are ambiguous; this is what makes them count less.
double Evidence(double n, double k) { return 1.0 - std::exp(-n / k); }

// The text a scheme's decode sees: the whole text, or a head and a tail of
// it, each cut where that scheme may be cut.
struct Sample {
  Text head;
  Text tail;         // empty unless `cut`
  bool cut = false;  // the head ends and the tail starts inside the text
  std::size_t Units() const noexcept { return head.size() + tail.size(); }
};

// Whether a cut at `at` keeps a surrogate pair together.
bool KeepsPair(Text text, std::size_t at) noexcept {
  return at == 0 || at >= text.size() || !(IsHigh(text[at - 1]) && IsLow(text[at]));
}

// The same for the end of a head: judged from the head alone (what comes
// after it may be another text's, in a DetectSample stand-in), so a head
// never ends with a high surrogate.
bool EndsWhole(Text text, std::size_t end) noexcept { return end == 0 || !IsHigh(text[end - 1]); }

constexpr std::size_t kLookBack = 16;

// The sample with its head's end moved back and its tail's start moved
// forward to the nearest places `ok` allows (at most `reach` units away;
// past that, the part is dropped).
template <typename Ok>
Sample CutSample(Text text, const Sample& raw, Ok ok, std::size_t reach = 64 * 1024) {
  if (!raw.cut) return raw;
  Sample s = raw;
  std::size_t end = raw.head.size();
  const std::size_t low = end > reach ? end - reach : 0;
  while (end > low && !(ok(text, end) && EndsWhole(text, end))) --end;
  s.head = text.substr(0, end == low && !ok(text, end) ? 0 : end);
  // `ok` looks back at most kLookBack units: it is asked only where those
  // are the tail's own.
  std::size_t start = std::min(text.size(), text.size() - raw.tail.size() + kLookBack);
  const std::size_t high = std::min(text.size(), start + reach);
  while (start < high && !(ok(text, start) && KeepsPair(text, start))) ++start;
  s.tail = text.substr(start);
  return s;
}

// A cut with no `mark` among the `reach` units before it: no escape that
// starts with `mark` is split.
auto NoMarkBefore(char16_t mark, std::size_t reach) {
  return [mark, reach](Text text, std::size_t at) {
    for (std::size_t i = at > reach ? at - reach : 0; i < at; ++i) {
      if (text[i] == mark) return false;
    }
    return true;
  };
}

auto After(char16_t separator) {
  return [separator](Text text, std::size_t at) { return at > 0 && text[at - 1] == separator; };
}

// Bytes decoded from a part of a sample: a character cut in two at a cut is
// left out, so only what the text holds decides whether the rest is UTF-8.
void DropCutCharacters(std::string& bytes, bool front, bool back) {
  if (back) {
    const std::size_t n = bytes.size();
    for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
      const auto b = static_cast<unsigned char>(bytes[n - k]);
      if ((b & 0xC0) == 0x80) continue;
      const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (need > k) bytes.resize(n - k);
      break;
    }
  }
  if (front) {
    std::size_t k = 0;
    while (k < 3 && k < bytes.size() && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80) ++k;
    bytes.erase(0, k);
  }
}

// What a decode gave for the head and the tail.
struct Decoded {
  std::u16string head;
  std::u16string tail;
};

// Decodes each part of the sample; nullopt when either fails.
template <typename Decode>
std::optional<Decoded> DecodeParts(const Sample& s, Decode decode) {
  try {
    Decoded d;
    d.head = decode(s.head, false, s.cut);
    if (s.cut) d.tail = decode(s.tail, true, false);
    return d;
  } catch (const NamedError&) {
    return std::nullopt;
  }
}

// Bytes to text for the parts of a sample; `strict` fails on bytes that are
// not UTF-8, as the scheme's own decode does.
std::u16string PartText(std::string bytes, bool front, bool back, bool strict) {
  DropCutCharacters(bytes, front, back);
  return strict ? DecodeUtf8Strict(bytes) : DecodeUtf8Lenient(bytes);
}

// How much a result looks like text.
struct Look {
  double share = 0;      // printable characters and line breaks, weighted
  double coherence = 1;  // of the letters, the share in the script of the letter before
  std::size_t units = 0;
};

// A coarse script of a letter, enough to tell text in one or two scripts
// from characters strewn over the code space.
int ScriptOf(char32_t c) noexcept {
  if (c < 0x250 || (c >= 0x1E00 && c < 0x1F00)) return 0;                  // Latin
  if ((c >= 0x370 && c < 0x400) || (c >= 0x1F00 && c < 0x2000)) return 1;  // Greek
  if (c >= 0x400 && c < 0x530) return 2;                                   // Cyrillic
  if ((c >= 0xAC00 && c < 0xD7B0) || (c >= 0x1100 && c < 0x1200) || (c >= 0x3130 && c < 0x3190)) return 4;
  if ((c >= 0x3000 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFFF0)) return 3;
  if (c >= 0x10000) return 5;                           // emoji and the rest
  if (c < 0x3000) return 6 + static_cast<int>(c >> 7);  // one per block of 128
  return 6 + (0x3000 >> 7);
}

// Tallies what AddLook finds.
struct LookTally {
  double weight = 0;
  std::size_t chars = 0;
  std::size_t letters = 0;
  std::size_t switches = 0;  // letters in another script than the letter before
  int script = -1;
};

// `allowed_fffd` replacement characters are the text's own, not the decode's.
void AddLook(Text r, std::size_t& allowed_fffd, LookTally& t) {
  for (std::size_t i = 0; i < r.size(); ++i) {
    const char16_t c = r[i];
    double w = 1;
    char32_t code = c;
    if (IsHigh(c) && i + 1 < r.size() && IsLow(r[i + 1])) {
      code = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (r[i + 1] - 0xDC00);
      ++i;
    } else if (IsHigh(c) || IsLow(c)) {
      w = 0;
    }
    if (code < 0x80) {
      if (code < 0x20) {
        w = (code == u'\t' || code == u'\n' || code == u'\r') ? 1 : 0;
      } else if (code == 0x7F) {
        w = 0;
      } else if (!((code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9') ||
                   code == u' ' ||
                   std::u16string_view(u".,;:!?'\"()-/").find(static_cast<char16_t>(code)) !=
                       std::u16string_view::npos)) {
        w = 0.85;
      }
    } else if (code < 0xA0) {
      w = 0;
    } else if (code < 0xC0) {
      w = 0.7;
    } else if (code == 0xFFFD) {
      if (allowed_fffd > 0) {
        --allowed_fffd;
      } else {
        w = 0;
      }
    } else if (code == 0xFFFE || code == 0xFFFF || (code >= 0xFDD0 && code < 0xFDF0)) {
      w = 0;
    } else if (code >= 0xE000 && code < 0xF900) {
      w = 0.3;  // private use
    }
    t.weight += w;
    ++t.chars;
    // Letters only: punctuation, currency signs, symbols and emoji sit
    // between the words of any script.
    const bool letter =
        code < 0xC0
            ? ((code | 0x20) >= u'a' && (code | 0x20) <= u'z')
            : w > 0.5 && ((code < 0x2000 && !(code >= 0x300 && code < 0x370)) || (code >= 0x3040 && code < 0xA000) ||
                          (code >= 0xAC00 && code < 0xD7B0) || (code >= 0xF900 && code < 0xFB00));
    if (letter) {
      const int script = ScriptOf(code);
      if (t.script >= 0 && script != t.script) ++t.switches;
      t.script = script;
      ++t.letters;
    }
  }
}

std::size_t CountFffd(Text text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\uFFFD')); }

// Text changes script now and then, between words; characters strewn over
// the code space change it from one letter to the next.
Look LookOf(Text head, Text tail, std::size_t allowed_fffd) {
  LookTally t;
  AddLook(head, allowed_fffd, t);
  t.script = -1;
  AddLook(tail, allowed_fffd, t);
  Look look;
  look.units = head.size() + tail.size();
  if (t.chars == 0) return look;
  look.share = t.weight / static_cast<double>(t.chars);
  if (t.letters > 0) look.coherence = 1.0 - static_cast<double>(t.switches) / static_cast<double>(t.letters);
  return look;
}

// The factor a result's look gives the confidence.
double LookFactor(const Look& look) {
  if (look.units == 0) return 0;
  return std::pow(look.share, 6) * std::pow(look.coherence, 3);
}

// One scheme's verdict on the sample.
struct Verdict {
  double confidence = 0;
  Decoded result;
  bool needs_key = false;
};

// A decode's verdict (taken by reference, so that the look may be read from
// the same decode in the call): the look of its result, the share of the text its
// alphabet covers raised to `strictness` (the less of an encoder's output
// may lie outside the alphabet, the higher), how much the text is built as
// the encoder builds it, and the amount of evidence, all from 0 to 1.
Verdict Judged(Decoded&& decoded, const Look& look, double coverage, int strictness, double structure,
               double evidence) {
  Verdict v;
  v.confidence = LookFactor(look) * std::pow(coverage, strictness) * structure * evidence;
  v.result = std::move(decoded);
  return v;
}

// Applies `f` to the head and, when the sample is cut, the tail.
template <typename F>
void ForEachPart(const Sample& s, F f) {
  f(s.head);
  if (s.cut) f(s.tail);
}

// --- Base64 ----------------------------------------------------------------

std::optional<Decoded> DecodeBase64(const Sample& s) {
  return DecodeParts(s, [](Text part, bool front, bool back) {
    return PartText(TBase64Encoding::DecodeToBytes(part), front, back, true);
  });
}

Verdict JudgeBase64(Text text, const Sample& raw) {
  Verdict v;
  // The head is cut after whole groups of four alphabet characters; the
  // tail starts at a line start if there is one near, else where a text of
  // one line would start a group. Which it is shows in whether it decodes.
  Sample s = raw;
  if (raw.cut) {
    std::size_t end = raw.head.size();
    std::size_t alphabet = CountBase64Alphabet(raw.head);
    while (end > 0 && (alphabet % 4 != 0 || !EndsWhole(text, end))) {
      if (IsBase64Char(text[end - 1])) --alphabet;
      --end;
    }
    s.head = text.substr(0, end);
    std::size_t start = text.size() - raw.tail.size();
    const std::size_t lf = text.find(u'\n', start);
    // An encoder's one line ends with a whole group (padded).
    start = lf != Text::npos && lf - start < 1024 ? lf + 1 : start + (text.size() - start) % 4;
    s.tail = text.substr(std::min(start, text.size()));
  }
  std::optional<Decoded> decoded = DecodeBase64(s);
  for (int shift = 1; s.cut && !decoded && shift < 4; ++shift) {
    Sample shifted = s;
    std::size_t skip = 0, skipped = 0;
    while (skip < s.tail.size() && skipped < static_cast<std::size_t>(shift)) {
      if (IsBase64Char(s.tail[skip])) ++skipped;
      ++skip;
    }
    shifted.tail = s.tail.substr(skip);
    decoded = DecodeBase64(shifted);
  }
  if (!decoded) return v;

  std::size_t alphabet = 0, padding = 0, breaks = 0, other = 0;
  bool padding_inside = false;
  unsigned kinds = 0;  // upper case, lower case, digits, "+" or "/"
  ForEachPart(s, [&](Text part) {
    bool padded = false;
    for (char16_t c : part) {
      if (IsBase64Char(c)) {
        ++alphabet;
        if (padded) padding_inside = true;
        kinds |= c >= u'a' ? 2u : c >= u'A' ? 1u : c >= u'0' ? 4u : 8u;
      } else if (c == u'=') {
        ++padding;
        padded = true;
      } else if (IsLineBreak(c)) {
        ++breaks;
      } else {
        ++other;
      }
    }
  });
  const double units = static_cast<double>(s.Units());
  if (units == 0 || alphabet == 0) return v;
  const double coverage = static_cast<double>(alphabet + padding + breaks) / units;
  double structure = 1;
  if (!s.cut && alphabet % 4 == 1) structure *= 0.5;  // no encoder ends a text so
  if (padding_inside) structure *= 0.6;
  const int kind_count = std::popcount(kinds);
  if (alphabet >= 16 && kind_count < 3) structure *= 0.6;
  return Judged(std::move(*decoded), LookOf(decoded->head, decoded->tail, 0), coverage, 30, structure,
                Evidence(static_cast<double>(alphabet), 12));
}

// --- Binary ----------------------------------------------------------------

Verdict JudgeBinary(Text text, const Sample& raw) {
  Verdict v;
  const Sample s = CutSample(text, raw, After(u' '));
  std::optional<Decoded> decoded = DecodeParts(s, [](Text part, bool, bool) { return BinaryToText(Trim(part)); });
  if (!decoded) return v;
  std::size_t covered = 0, pieces = 0, good = 0;
  // What the groups say in full: DECODE keeps only a group's first eight
  // digits, but a text of wide characters is still text.
  std::u16string meant;
  ForEachPart(s, [&](Text part) {
    part = Trim(part);
    std::size_t i = 0;
    while (i <= part.size()) {
      std::size_t j = part.find(u' ', i);
      if (j == Text::npos) j = part.size();
      const Text piece = part.substr(i, j - i);
      if (!piece.empty()) {
        ++pieces;
        bool digits = piece.size() <= 16;
        std::uint32_t value = 0;
        for (char16_t c : piece) {
          if (c == u'0' || c == u'1') {
            ++covered;
            value = value << 1 | (c - u'0');
          } else {
            digits = false;
          }
        }
        if (digits && (piece.size() == 8 || (piece.size() > 8 && piece[0] == u'1'))) ++good;
        meant.push_back(digits ? static_cast<char16_t>(value) : char16_t{0});
      }
      covered += j < part.size() ? 1 : 0;
      i = j + 1;
    }
  });
  if (pieces == 0) return v;
  const double coverage = static_cast<double>(covered) / static_cast<double>(std::max<std::size_t>(1, s.Units()));
  const double structure = static_cast<double>(good) / static_cast<double>(pieces);
  return Judged(std::move(*decoded), LookOf(meant, {}, 0), std::min(1.0, coverage), 8, structure,
                Evidence(static_cast<double>(pieces), 2));
}

// --- ASCII Code --------------------------------------------------------------

Verdict JudgeAsciiCode(Text text, const Sample& raw) {
  Verdict v;
  const bool dash = raw.head.find(u'-') != Text::npos || raw.tail.find(u'-') != Text::npos;
  const char16_t separator = dash ? u'-' : u' ';
  const Sample s = CutSample(text, raw, After(separator));
  std::optional<Decoded> decoded =
      DecodeParts(s, [separator](Text part, bool, bool) { return AsciiCodesToText(part, separator); });
  if (!decoded) return v;
  std::size_t covered = 0, pieces = 0, good = 0;
  ForEachPart(s, [&](Text part) {
    std::size_t i = 0;
    while (i < part.size()) {
      std::size_t j = part.find(separator, i);
      if (j == Text::npos) j = part.size();
      const Text piece = part.substr(i, j - i);
      ++pieces;
      bool plain = !piece.empty() && piece.size() <= 5 && (piece[0] != u'0' || piece.size() == 1);
      std::uint32_t value = 0;
      for (char16_t c : piece) {
        if (c >= u'0' && c <= u'9') {
          ++covered;
          value = value * 10 + (c - u'0');
        } else {
          plain = false;
        }
      }
      if (plain && value <= 0xFFFF) ++good;
      covered += j < part.size() ? 1 : 0;
      i = j + 1;
    }
  });
  if (pieces == 0) return v;
  const double coverage = static_cast<double>(covered) / static_cast<double>(s.Units());
  double structure = static_cast<double>(good) / static_cast<double>(pieces);
  if (dash) structure *= 0.8;  // the encoder separates with spaces
  return Judged(std::move(*decoded), LookOf(decoded->head, decoded->tail, 0), coverage, 8, structure,
                Evidence(static_cast<double>(pieces), 3));
}

// --- Unicode Escaping --------------------------------------------------------

Verdict JudgeUnicodeEscapes(Text text, const Sample& raw) {
  Verdict v;
  const Sample s = CutSample(text, raw, NoMarkBefore(u'\\', 5));
  std::size_t escapes = 0, lower = 0;
  ForEachPart(s, [&](Text part) {
    for (std::size_t i = 0; i + 6 <= part.size(); ++i) {
      if (part[i] != u'\\' || part[i + 1] != u'u') continue;
      const Text digits = part.substr(i + 2, 4);
      if (!std::all_of(digits.begin(), digits.end(), IsHex)) continue;
      ++escapes;
      if (!std::all_of(digits.begin(), digits.end(), IsUpperHex)) ++lower;
      i += 5;
    }
  });
  if (escapes == 0) return v;
  std::optional<Decoded> decoded = DecodeParts(s, [](Text part, bool, bool) { return UnicodeEscapesToText(part); });
  if (!decoded) return v;
  const double coverage = 6.0 * static_cast<double>(escapes) / static_cast<double>(s.Units());
  const double structure = lower > 0 ? 0.85 : 1.0;
  return Judged(std::move(*decoded), LookOf(decoded->head, decoded->tail, CountFffd(s.head) + CountFffd(s.tail)),
                coverage, 4, structure, Evidence(static_cast<double>(escapes), 2));
}

// --- HTML Encoding -----------------------------------------------------------

Verdict JudgeHtml(Text text, const Sample& raw) {
  Verdict v;
  const Sample s = CutSample(text, raw, NoMarkBefore(u'&', 12));
  std::size_t named = 0, numeric = 0, raw_specials = 0;
  ForEachPart(s, [&](Text part) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      const char16_t c = part[i];
      if (c == u'<' || c == u'>' || c == u'"') {
        ++raw_specials;
      } else if (c == u'&') {
        const Text rest = part.substr(i + 1);
        if (rest.starts_with(u"amp;") || rest.starts_with(u"lt;") || rest.starts_with(u"gt;") ||
            rest.starts_with(u"quot;")) {
          ++named;
        } else if (rest.starts_with(u"#")) {
          const std::size_t semicolon = rest.find(u';');
          if (semicolon != Text::npos && semicolon <= 12 && TryStrToInt(rest.substr(1, semicolon - 1))) {
            ++numeric;
          } else {
            ++raw_specials;
          }
        } else {
          ++raw_specials;
        }
      }
    }
  });
  const std::size_t references = named + numeric;
  if (references == 0) return v;
  std::optional<Decoded> decoded = DecodeParts(s, [](Text part, bool, bool) { return THTMLEncoding().Decode(part); });
  if (!decoded) return v;
  const double coverage = static_cast<double>(references) / static_cast<double>(references + raw_specials);
  // The encoder writes only the four named references.
  const double structure =
      (static_cast<double>(named) + 0.7 * static_cast<double>(numeric)) / static_cast<double>(references);
  return Judged(std::move(*decoded), LookOf(decoded->head, decoded->tail, CountFffd(s.head) + CountFffd(s.tail)),
                coverage, 2, structure, Evidence(static_cast<double>(references + 1), 1.5));
}

// --- URL Encoding and URL Path Encoding --------------------------------------

// Both read "%XX"; what else a text holds tells the two encoders apart: a
// space is "+" in one and "%20" in the other, and "/", "?", "&", "=", ":"
// and the like are escaped by one and left by the other.
struct PercentSurvey {
  std::size_t escapes = 0;        // "%XX" (and "%uXXXX" for the path decoder)
  std::size_t lower = 0;          // escapes with lower-case digits
  std::size_t plus = 0;           // "+"
  std::size_t space_escapes = 0;  // "%20"
  std::size_t url_needless = 0;   // escapes of what the form encoder leaves
  std::size_t path_needless = 0;  // escapes of what the path encoder leaves
  std::size_t url_covered = 0;    // units the form encoder could have written
  std::size_t path_covered = 0;   // units the path encoder could have written
  std::size_t breaks = 0;         // CR and LF, which both encoders escape
};

PercentSurvey SurveyPercent(const Sample& s) {
  PercentSurvey p;
  ForEachPart(s, [&](Text part) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      const char16_t c = part[i];
      if (c == u'%' && i + 2 < part.size() && IsHex(part[i + 1]) && IsHex(part[i + 2])) {
        const auto value = static_cast<char16_t>(HexPairValue(part[i + 1], part[i + 2]));
        ++p.escapes;
        if (!IsUpperHex(part[i + 1]) || !IsUpperHex(part[i + 2])) ++p.lower;
        if (value == u' ') ++p.space_escapes;
        if (IsUrlUnescaped(value)) ++p.url_needless;
        if (IsPathSafe(value)) ++p.path_needless;
        p.url_covered += 3;
        p.path_covered += 3;
        i += 2;
      } else if (c == u'+') {
        ++p.plus;
        ++p.url_covered;
      } else if (IsLineBreak(c)) {
        ++p.breaks;
      } else {
        if (IsUrlUnescaped(c)) ++p.url_covered;
        if (IsPathSafe(c)) ++p.path_covered;
      }
    }
  });
  return p;
}

Verdict JudgeUrl(Text text, const Sample& raw) {
  Verdict v;
  const Sample s = CutSample(text, raw, NoMarkBefore(u'%', 2));
  const PercentSurvey p = SurveyPercent(s);
  // A "+" is a space only where spaces are about as frequent as in text
  // (one in twelve or more); one in sixty-four is what Base64 looks like.
  const double units = static_cast<double>(s.Units());
  const double plus_share = static_cast<double>(p.plus) / units;
  const double spaces = static_cast<double>(p.plus) * std::clamp((12.0 * plus_share - 0.25) / 0.75, 0.0, 1.0);
  if (p.escapes + p.plus == 0) return v;
  const TURLEncoding url;
  std::optional<Decoded> decoded = DecodeParts(
      s, [&url](Text part, bool front, bool back) { return PartText(url.DecodeToBytes(part), front, back, true); });
  if (!decoded) return v;
  const double coverage = static_cast<double>(p.url_covered + p.breaks) / units;
  double structure = 1;
  if (p.space_escapes > 0 && p.plus == 0) structure *= 0.7;  // this encoder writes a space as "+"
  if (p.url_needless > 0) structure *= 0.8;
  if (p.lower > 0) structure *= 0.9;
  if (p.breaks > 0) structure *= 0.4;  // lines of their own, perhaps, but no encoder's output
  return Judged(std::move(*decoded), LookOf(decoded->head, decoded->tail, 0), coverage, 8, structure,
                Evidence(static_cast<double>(p.escapes) + spaces, 2));
}

Verdict JudgeUrlPath(Text text, const Sample& raw) {
  Verdict v;
  const Sample s = CutSample(text, raw, NoMarkBefore(u'%', 5));
  const PercentSurvey p = SurveyPercent(s);
  if (p.escapes == 0) return v;
  std::optional<Decoded> decoded = DecodeParts(
      s, [](Text part, bool front, bool back) { return PartText(TIdURI::URLDecodeToBytes(part), front, back, false); });
  if (!decoded) return v;
  const double coverage = static_cast<double>(p.path_covered + p.breaks) / static_cast<double>(s.Units());
  double structure = 1;
  if (p.path_needless > 0) structure *= 0.7;
  if (p.lower > 0) structure *= 0.9;
  if (p.breaks > 0) structure *= 0.4;
  return Judged(std::move(*decoded), LookOf(decoded->head, decoded->tail, CountFffd(s.head) + CountFffd(s.tail)),
                coverage, 8, structure, Evidence(static_cast<double>(p.escapes), 2));
}

// --- Quoted-Printable Encoding -----------------------------------------------

Verdict JudgeQuotedPrintable(Text text, const Sample& raw, bool remove_nulls) {
  Verdict v;
  const auto line_start = After(u'\n');
  const auto no_escape = NoMarkBefore(u'=', 2);
  Sample s = CutSample(text, raw, line_start, 4096);
  if (raw.cut && (s.head.empty() || s.tail.empty())) s = CutSample(text, raw, no_escape);
  std::size_t escapes = 0, soft = 0, bad = 0, lower = 0, covered = 0, lines = 0, long_lines = 0;
  ForEachPart(s, [&](Text part) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
      const char16_t c = part[i];
      if (c == u'\n' || c == u'\r') {
        ++covered;
        if (c == u'\n') {
          ++lines;
          if (line > 76) ++long_lines;
          line = 0;
        }
        continue;
      }
      ++line;
      if (c == u'=') {
        if (i + 2 < part.size() && IsHex(part[i + 1]) && IsHex(part[i + 2])) {
          ++escapes;
          if (!IsUpperHex(part[i + 1]) || !IsUpperHex(part[i + 2])) ++lower;
          covered += 3;
          line += 2;
          i += 2;
        } else if (i + 1 == part.size() || IsLineBreak(part[i + 1])) {
          ++soft;
          ++covered;
        } else {
          ++bad;
        }
      } else if ((c >= 0x20 && c < 0x7F) || c == u'\t') {
        ++covered;
      }
    }
    if (line > 76) ++long_lines;
    ++lines;
  });
  if (escapes + soft == 0) return v;
  std::optional<Decoded> decoded = DecodeParts(s, [remove_nulls](Text part, bool front, bool back) {
    const std::u16string kept = remove_nulls ? RemoveNullCodes(part) : std::u16string(part);
    return PartText(TIdDecoderQuotedPrintable().DecodeBytes(k8BitByteEncoding.ToBytes(kept)), front, back, false);
  });
  if (!decoded) return v;
  const double coverage = static_cast<double>(covered) / static_cast<double>(s.Units());
  double structure = 1.0 - static_cast<double>(bad) / static_cast<double>(escapes + soft + bad);
  structure *= 1.0 - 0.5 * static_cast<double>(long_lines) / static_cast<double>(lines);
  if (lower > 0) structure *= 0.85;
  return Judged(std::move(*decoded), LookOf(decoded->head, decoded->tail, CountFffd(s.head) + CountFffd(s.tail)),
                coverage, 8, structure, Evidence(static_cast<double>(escapes + 3 * soft), 2));
}

// --- Simple Encryption ---------------------------------------------------------

// The cipher's text is upper-case hexadecimal pairs; without the key nothing
// more can be told, so the confidence stays below what a good decode earns.
Verdict JudgeCipher(Text text, const Sample& raw) {
  Verdict v;
  v.needs_key = true;
  std::size_t digits = 0, letters = 0, lower = 0;
  bool odd = false;
  bool any_break = false;
  bool hex = true;
  ForEachPart(raw, [&](Text part) {
    std::size_t line = 0;
    for (char16_t c : part) {
      if (IsLineBreak(c)) {
        any_break = true;
        if (line % 2 != 0) odd = true;
        line = 0;
        continue;
      }
      if (!IsHex(c)) {
        hex = false;
        return;
      }
      ++digits;
      ++line;
      if (c >= u'A') ++letters;
      if (c >= u'a') ++lower;
    }
  });
  if (!hex || digits < 2) return v;
  if (raw.cut) {
    // Only the lines seen whole count; a text of one line has its length.
    if (!any_break) {
      std::size_t n = text.size();
      while (n > 0 && IsLineBreak(text[n - 1])) --n;
      odd = n % 2 != 0;
    } else {
      odd = false;
    }
  } else if (!any_break || !IsLineBreak(raw.head.back())) {
    // The last line has no break after it.
    std::size_t n = raw.head.size();
    const std::size_t lf = raw.head.find_last_of(u"\r\n");
    const std::size_t last = lf == Text::npos ? n : n - lf - 1;
    odd = odd || last % 2 != 0;
  }
  if (odd) return v;
  double structure = 1;
  if (lower > 0) structure *= 0.6;
  if (letters == 0) structure *= 0.3;  // pseudo-random bytes have letters among their digits
  v.confidence = 0.75 * structure * Evidence(static_cast<double>(digits) / 2, 6);
  return v;
}

// The first line of a result, fit to show in one line.
std::u16string PreviewOf(Text result) {
  const std::size_t line_end = std::min(result.find_first_of(u"\r\n"), result.size());
  std::size_t n = std::min(line_end, kPreviewUnits);
  if (n > 0 && n < result.size() && IsHigh(result[n - 1]) && IsLow(result[n])) --n;
  std::u16string preview(result.substr(0, n));
  for (char16_t& c : preview) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = u'\uFFFD';
  }
  return preview;
}

std::size_t SampleUnits(const DetectOptions& options) { return std::max<std::size_t>(options.sample_units, 16); }

}  // namespace

std::u16string DetectSample(std::u16string_view text, const DetectOptions& options) {
  const std::size_t n = SampleUnits(options);
  if (text.size() <= 2 * n + 8) return std::u16string(text);
  // Only the head, the tail and the length's remainder by four are ever read.
  std::u16string sample(text.substr(0, n));
  sample.append(4 + (text.size() - 2 * n) % 4, u'\n');
  sample.append(text.substr(text.size() - n));
  return sample;
}

std::vector<DetectCandidate> DetectSchemes(std::u16string_view text, const DetectOptions& options) {
  std::vector<DetectCandidate> candidates;
  if (text.empty()) return candidates;
  Sample raw;
  const std::size_t n = SampleUnits(options);
  if (text.size() > 2 * n) {
    raw.cut = true;
    raw.head = text.substr(0, n);
    raw.tail = text.substr(text.size() - n);
  } else {
    raw.head = text;
  }

  // One look over the sample decides which schemes are worth a decode.
  std::size_t base64 = 0, binary = 0, codes = 0, hex = 0;
  bool percent = false, plus = false, equals = false, ampersand = false, backslash = false;
  ForEachPart(raw, [&](Text part) {
    for (char16_t c : part) {
      const bool line_break = IsLineBreak(c);
      base64 += IsBase64Char(c) || c == u'=' || line_break;
      binary += c == u'0' || c == u'1' || c == u' ' || line_break;
      codes += (c >= u'0' && c <= u'9') || c == u' ' || c == u'-';
      hex += IsHex(c) || line_break;
      percent |= c == u'%';
      plus |= c == u'+';
      equals |= c == u'=';
      ampersand |= c == u'&';
      backslash |= c == u'\\';
    }
  });
  const double units = static_cast<double>(raw.Units());
  const auto share = [units](std::size_t count) { return static_cast<double>(count) / units; };

  std::vector<std::pair<DetectCandidate, std::u16string>> found;
  const auto take = [&](std::u16string_view name, Verdict verdict) {
    if (verdict.confidence < 0.01) return;
    DetectCandidate candidate;
    candidate.scheme = FindScheme(name);
    if (candidate.scheme == nullptr) return;
    candidate.confidence = std::min(1.0, verdict.confidence);
    candidate.needs_key = verdict.needs_key;
    if (!verdict.needs_key) candidate.preview = PreviewOf(verdict.result.head);
    found.emplace_back(std::move(candidate), std::move(verdict.result.head));
  };

  if (share(base64) >= 0.8) take(u"Base64", JudgeBase64(text, raw));
  if (share(binary) >= 0.8) take(u"Binary", JudgeBinary(text, raw));
  if (ampersand) take(u"HTML Encoding", JudgeHtml(text, raw));
  if (percent || plus) take(u"URL Encoding", JudgeUrl(text, raw));
  if (percent) take(u"URL Path Encoding", JudgeUrlPath(text, raw));
  if (equals) take(u"Quoted-Printable Encoding", JudgeQuotedPrintable(text, raw, options.remove_nulls));
  if (share(hex) == 1.0) take(u"Simple Encryption", JudgeCipher(text, raw));
  if (share(codes) >= 0.8) take(u"ASCII Code", JudgeAsciiCode(text, raw));
  if (backslash) take(u"Unicode Escaping", JudgeUnicodeEscapes(text, raw));

  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first.confidence > b.first.confidence; });
  if (options.look_inside) {
    DetectOptions inside = options;
    inside.look_inside = false;
    int looked = 0;
    for (auto& [candidate, result] : found) {
      if (candidate.confidence < kDetectThreshold || candidate.needs_key || looked++ == 3) break;
      const std::vector<DetectCandidate> again = DetectSchemes(result, inside);
      if (!again.empty() && again.front().confidence >= kDetectThreshold) {
        candidate.decodes_again = again.front().scheme;
      }
    }
  }
  candidates.reserve(found.size());
  for (auto& entry : found) candidates.push_back(std::move(entry.first));
  return candidates;
}

}  // namespace runeweave
