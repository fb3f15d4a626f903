/*
 * Puts text into the form a box holds, checks that form and takes text apart into lines.
 * SetBoxText normalises the line breaks, compares the result with the current text and only then
 * cuts it at the first U+0000. BoxLines and LineEndCut agree on what ends a line, so pieces cut at
 * LineEndCut's places give the same lines as the whole text.
 */
#include "engine/text_box.h"

#include "engine/kernels.h"
#include "engine/simd.h"

namespace runeweave {

bool ScanBoxText(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                 std::vector<std::uint32_t>* line_starts) {
  const auto kernel = ActiveKernels().scan_box_text;
  // The loop below goes on from where the kernel leaves `i`, and checks everything where there is
  // no kernel.
  if (kernel != nullptr && !kernel(units, size, i, stop, line_starts)) return false;
  for (; i < stop; ++i) {
    const char16_t c = units[i];
    if (c > u'\r') continue;
    if (c == 0 || c == u'\n') return false;
    if (c == u'\r') {
      // The test is against `size`, not `stop`: a pair across `stop` is taken whole, and the next
      // call starts after its LF, which alone would be refused.
      if (i + 1 >= size || units[i + 1] != u'\n') return false;
      ++i;
      if (line_starts != nullptr) line_starts->push_back(static_cast<std::uint32_t>(i + 1));
    }
  }
  return true;
}

std::u16string NormalizeLineBreaks(std::u16string_view text) {
  // At most two units per input unit (each lone CR or LF grows by one).
  std::u16string out(text.size() * 2, u'\0');
  char16_t* o = out.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      *o++ = u'\r';
      *o++ = u'\n';
      if (i + 1 < n && text[i + 1] == u'\n') ++i;  // CR LF stays one break
    } else if (c == u'\n') {
      *o++ = u'\r';
      *o++ = u'\n';
    } else {
      *o++ = c;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::u16string_view CutBeforeNull(std::u16string_view text) noexcept {
  const std::size_t nul = text.find(u'\0');
  return nul == std::u16string_view::npos ? text : text.substr(0, nul);
}

BoxUpdate SetBoxText(std::u16string_view current, std::u16string_view incoming) {
  std::u16string normalized = NormalizeLineBreaks(incoming);
  if (normalized == current) return {};
  const std::size_t kept = CutBeforeNull(normalized).size();
  normalized.resize(kept);
  return {true, std::move(normalized)};
}

std::vector<std::u16string_view> BoxLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The two break characters fill all four places of the search; finding neither brings `i` to
    // n.
    i += simd::FindAnyOf(text.data() + i, n - i, u'\r', u'\n', u'\r', u'\n');
    if (i == n) break;
    const char16_t c = text[i];
    lines.push_back(text.substr(start, i - start));
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // The text after the last break is a line unless it is empty.
  if (start < n) lines.push_back(text.substr(start));
  return lines;
}

std::size_t LineEndCut(std::u16string_view known, std::size_t from) noexcept {
  for (std::size_t k = known.size(); k > from; --k) {
    const char16_t c = known[k - 1];
    // A CR counts only once the unit after it is known: "A\r" gives 0, "A\rB" gives 2.
    if (c == u'\n' || (c == u'\r' && k < known.size() && known[k] != u'\n')) return k;
  }
  return 0;
}

}  // namespace runeweave
