#include "engine/html_encoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/output_buffer.h"
#include "engine/simd.h"
#include "engine/text_helpers.h"

namespace runeweave {
namespace {

// The four named references of HTML 4.01 section 5.3.2 (and their HTML5
// equivalents), used both ways. Names are case-sensitive.
struct NamedReference {
  char16_t character;
  std::u16string_view name;  // what follows the "&", ";" included
};
constexpr NamedReference kNamedReferences[] = {
    {u'"', u"quot;"},
    {u'&', u"amp;"},
    {u'<', u"lt;"},
    {u'>', u"gt;"},
};
constexpr std::size_t kLongestReference = 6;  // "&quot;"

// Characters converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlockUnits = 1024;

// The name that stands for `c`, or nothing.
constexpr std::u16string_view ReferenceName(char16_t c) {
  for (const NamedReference& ref : kNamedReferences) {
    if (ref.character == c) return ref.name;
  }
  return {};
}

// Characters that can occur in a number by the integer text rule: spaces, a
// sign, the prefixes "$", "x", "X" and hex digits.
constexpr bool MayBeInNumber(char16_t c) {
  return c == u' ' || c == u'+' || c == u'-' || c == u'$' || c == u'x' || c == u'X' || HexDigitValue(c) >= 0;
}

}  // namespace

std::u16string THTMLEncoding::Encode(std::u16string_view text) const {
  // Reserved for a text with a few references, and a step's room; more
  // make the buffer grow.
  OutputBuffer<char16_t> out(text.size() + text.size() / 4 + kBlockUnits * kLongestReference);
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char16_t* const stop = p + std::min<std::size_t>(static_cast<std::size_t>(end - p), kBlockUnits);
    char16_t* o = out.Room(kLongestReference * static_cast<std::size_t>(stop - p));
    while (p < stop) {
      const std::size_t run = simd::CopyUntilAnyOf(p, static_cast<std::size_t>(stop - p), o, u'"', u'&', u'<', u'>');
      p += run;
      o += run;
      if (p == stop) break;
      const std::u16string_view name = ReferenceName(*p++);
      *o++ = u'&';
      for (const char16_t r : name) *o++ = r;
    }
    out.Commit(o);
  }
  return std::move(out).Finish();
}

namespace {

bool MayCutAfter(char16_t c) noexcept {
  if (c == u';') return true;
  if (c == u'&' || c == u'#' || c == u' ' || c == u'+' || c == u'-' || c == u'$' || c == u'x' || c == u'X') {
    return false;
  }
  if (HexDigitValue(c) >= 0) return false;
  // The letters of "quot;", "amp;", "lt;" and "gt;".
  return std::u16string_view(u"quotamplg").find(c) == std::u16string_view::npos;
}

}  // namespace

std::size_t HtmlDecodeCut(std::u16string_view known, std::size_t from) noexcept {
  for (std::size_t k = known.size(); k > from; --k) {
    if (MayCutAfter(known[k - 1])) return k;
  }
  return 0;
}

std::u16string THTMLEncoding::Decode(std::u16string_view text) const {
  const std::size_t n = text.size();
  constexpr std::size_t npos = std::u16string_view::npos;
  // No reference is shorter than what it stands for ("&#65" gives one unit,
  // "&#65536" two), so the output never exceeds the input.
  // A reference is given room for two units before it is read.
  OutputBuffer<char16_t> out(n + 2);
  // The first ";" at or after the last place searched. Positions only grow,
  // so the search resumes where it stopped instead of rescanning the rest of
  // the text at every "&#"; npos once no ";" is left.
  std::size_t next_semicolon = 0;
  bool semicolon_known = false;

  std::size_t i = 0;
  while (i < n) {
    if (text[i] != u'&') {
      // Everything up to the next "&" is copied as it is.
      const std::size_t block = std::min(n - i, kBlockUnits);
      char16_t* o = out.Room(block);
      const std::size_t run = simd::CopyUntilAnyOf(text.data() + i, block, o, u'&', u'&', u'&', u'&');
      out.Commit(o + run);
      i += run;
      continue;
    }
    // A reference gives at most two units.
    char16_t* o = out.Room(2);
    const std::u16string_view rest = text.substr(i + 1);

    bool named = false;
    for (const NamedReference& ref : kNamedReferences) {
      if (rest.starts_with(ref.name)) {
        *o++ = ref.character;
        out.Commit(o);
        i += 1 + ref.name.size();
        named = true;
        break;
      }
    }
    if (named) continue;

    if (!rest.empty() && rest.front() == u'#') {
      const std::size_t start = i + 2;
      if (!semicolon_known || (next_semicolon != npos && next_semicolon < start)) {
        next_semicolon = text.find(u';', start);
        semicolon_known = true;
      }
      const std::size_t end = next_semicolon != npos ? next_semicolon : n;
      const std::u16string_view digits = text.substr(start, end - start);
      // Look no further than the first character that cannot be part of a
      // number (the "&" of a following reference at the latest), so no
      // character is read for more than one reference.
      std::size_t k = 0;
      while (k < digits.size() && MayBeInNumber(digits[k])) ++k;
      const auto value = k == digits.size() ? TryStrToInt(digits) : std::nullopt;
      if (value) {
        const std::int32_t v = *value;
        if (v >= 0 && v <= 0xFFFF) {
          *o++ = static_cast<char16_t>(v);  // a lone surrogate half too
        } else if (v >= 0x10000 && v <= 0x10FFFF) {
          *o++ = static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
          *o++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
          // Negative or beyond Unicode: no character has that value.
          *o++ = u'\uFFFD';
        }
        out.Commit(o);
        i = end == n ? n : end + 1;
        continue;
      }
    }

    // Not a reference: the "&" stands for itself and what follows is read
    // as ordinary text.
    *o++ = u'&';
    out.Commit(o);
    ++i;
  }
  return std::move(out).Finish();
}

}  // namespace runeweave
