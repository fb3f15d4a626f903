#include "editor/text_buffer.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "editor/qt_text.h"
#include "engine/simd.h"
#include "engine/text_box.h"

namespace runeweave {
namespace {

// Word and character boundaries are found in a window of the line around
// the position, so that a move costs the same on a line of ten characters
// and on a line of ten million. A word longer than the window is taken in
// window-sized steps.
constexpr qsizetype kWordWindow = 1024;
// Longer than any grapheme cluster met in practice.
constexpr qsizetype kClusterWindow = 64;

// ControlsIn32(units): one bit for each of the 32 units from `units`, set
// where the unit is at or below CR.
#if defined(__SSE2__)
struct Sse2Controls {
  static inline __attribute__((always_inline)) std::uint32_t ControlsIn32(const char16_t* units) {
    // Unsigned saturating subtraction leaves zero exactly for units <= 13.
    const __m128i thirteen = _mm_set1_epi16(13);
    const __m128i zero = _mm_setzero_si128();
    __m128i low[4];
    for (int i = 0; i < 4; ++i) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8 * i));
      low[i] = _mm_cmpeq_epi16(_mm_subs_epu16(block, thirteen), zero);
    }
    const auto first = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low[0], low[1])));
    const auto second = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low[2], low[3])));
    return first | (second << 16);
  }
};
using PlainControls = Sse2Controls;
#else
struct PlainControls {
  static inline std::uint32_t ControlsIn32(const char16_t* units) {
    std::uint32_t mask = 0;
    for (int i = 0; i < 32; ++i) mask |= static_cast<std::uint32_t>(units[i] <= u'\r') << i;
    return mask;
  }
};
#endif

#if defined(__x86_64__)
struct Avx2Controls {
  static inline __attribute__((target("avx2"))) std::uint32_t ControlsIn32(const char16_t* units) {
    const __m256i thirteen = _mm256_set1_epi16(13);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_cmpeq_epi16(
        _mm256_subs_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units)), thirteen), zero);
    const __m256i high = _mm256_cmpeq_epi16(
        _mm256_subs_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16)), thirteen), zero);
    // The pack works in each 128-bit half; the permutation puts the units
    // back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
  }
};
#endif

// Checks that units [i, stop) of a text of `size` units are in box form,
// calling on_line(start) for the start of each line after the first. `i`
// ends at `stop`, or one past it when a CR LF pair spans it.
template <typename Controls, typename OnLine>
inline __attribute__((always_inline)) bool ScanBoxTextWith(const char16_t* units, qsizetype size, qsizetype& i,
                                                           qsizetype stop, OnLine& on_line) {
  // Thirty-two units at a time, looking only at those at or below CR.
  while (i + 32 <= stop) {
    qsizetype next = i + 32;
    for (std::uint32_t controls = Controls::ControlsIn32(units + i); controls != 0; controls &= controls - 1) {
      const qsizetype at = i + std::countr_zero(controls);
      const char16_t c = units[at];
      if (c == 0 || c == u'\n') return false;
      if (c != u'\r') continue;
      if (at + 1 >= size || units[at + 1] != u'\n') return false;
      on_line(at + 2);
      // The LF is part of the break: its bit, or the next block's first unit.
      if (at + 1 < next) {
        controls &= ~(std::uint32_t{1} << (at + 1 - i));
      } else {
        next = at + 2;
      }
    }
    i = next;
  }
  for (; i < stop; ++i) {
    const char16_t c = units[i];
    if (c > u'\r') continue;
    if (c == 0 || c == u'\n') return false;
    if (c == u'\r') {
      if (i + 1 >= size || units[i + 1] != u'\n') return false;
      ++i;
      on_line(i + 1);
    }
  }
  return true;
}

#if defined(__x86_64__)
template <typename OnLine>
__attribute__((target("avx2"))) bool ScanBoxTextAvx2(const char16_t* units, qsizetype size, qsizetype& i,
                                                     qsizetype stop, OnLine& on_line) {
  return ScanBoxTextWith<Avx2Controls>(units, size, i, stop, on_line);
}
#endif

template <typename OnLine>
bool ScanBoxText(const char16_t* units, qsizetype size, qsizetype& i, qsizetype stop, OnLine on_line) {
#if defined(__x86_64__)
  if (ActiveSimdLevel() >= SimdLevel::kAvx2) return ScanBoxTextAvx2(units, size, i, stop, on_line);
#endif
  return ScanBoxTextWith<PlainControls>(units, size, i, stop, on_line);
}

// Copies `n` units to memory that will not be read again soon (a big
// text's copy, of which a box shows a screenful): the vector stores go
// past the cache instead of reading each line of the target in first.
void CopyPast(char16_t* to, const char16_t* from, qsizetype n) {
#if defined(__SSE2__)
  qsizetype i = 0;
  while (i < n && reinterpret_cast<std::uintptr_t>(to + i) % 16 != 0) {
    to[i] = from[i];
    ++i;
  }
  for (; n - i >= 32; i += 32) {
    for (int k = 0; k < 32; k += 8) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + i + k),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + k)));
    }
  }
  _mm_sfence();
  std::memcpy(to + i, from + i, static_cast<std::size_t>(n - i) * sizeof(char16_t));
#else
  std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(char16_t));
#endif
}

template <typename OnLine>
bool ScanBoxText(QStringView text, OnLine on_line) {
  qsizetype i = 0;
  return ScanBoxText(text.utf16(), text.size(), i, text.size(), on_line);
}

}  // namespace

bool IsBoxText(QStringView text) noexcept {
  return ScanBoxText(text, [](qsizetype) {});
}

std::optional<IndexedText> IndexBoxText(const QString& text) {
  if (text.size() > kMaxBufferUnits) return std::nullopt;
  IndexedText indexed{text, {0}};
  const bool box_form = ScanBoxText(text, [&indexed](qsizetype start) {
    indexed.line_starts.push_back(static_cast<std::uint32_t>(start));
  });
  if (!box_form) return std::nullopt;
  return indexed;
}

std::optional<IndexedText> IndexBoxText(std::u16string_view text) {
  const auto size = static_cast<qsizetype>(text.size());
  if (size > kMaxBufferUnits) return std::nullopt;
  IndexedText indexed{QString(size, Qt::Uninitialized), {0}};
  char16_t* copy = reinterpret_cast<char16_t*>(indexed.text.data());
  // A piece at a time: copied, then checked while it is still in the cache.
  constexpr qsizetype kPiece = qsizetype{1} << 15;
  qsizetype i = 0;
  for (qsizetype from = 0; from < size; from += kPiece) {
    const qsizetype to = std::min(size, from + kPiece);
    CopyPast(copy + from, text.data() + from, to - from);
    if (!ScanBoxText(text.data(), size, i, to, [&indexed](qsizetype start) {
          indexed.line_starts.push_back(static_cast<std::uint32_t>(start));
        })) {
      return std::nullopt;
    }
  }
  return indexed;
}

QString ToBoxText(const QString& text) {
  if (IsBoxText(text)) return text;
  return ToQString(NormalizeLineBreaks(CutBeforeNull(View(text))));
}

TextBuffer::TextBuffer() : starts_{0} {}

void TextBuffer::setText(IndexedText text) {
  Q_ASSERT(!text.line_starts.empty() && text.line_starts.front() == 0);
  text_ = std::move(text.text);
  starts_ = std::move(text.line_starts);
  findLongestLine();
}

void TextBuffer::replace(qsizetype from, qsizetype to, const QString& text) {
  Q_ASSERT(from <= to && snap(from) == from && snap(to) == to && IsBoxText(text));
  const qsizetype first = lineOf(from);
  const qsizetype last = lineOf(to);
  const qsizetype delta = text.size() - (to - from);
  text_.replace(from, to - from, text);

  std::vector<std::uint32_t> added;
  for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
    added.push_back(static_cast<std::uint32_t>(from + at + 1));
  }
  const auto first_after = starts_.begin() + first + 1;
  starts_.erase(first_after, starts_.begin() + last + 1);
  starts_.insert(starts_.begin() + first + 1, added.begin(), added.end());
  for (auto it = starts_.begin() + first + 1 + static_cast<qsizetype>(added.size()); it != starts_.end(); ++it) {
    *it = static_cast<std::uint32_t>(*it + delta);
  }

  // The longest line stays known without a full scan unless it was edited.
  const qsizetype new_last = first + static_cast<qsizetype>(added.size());
  if (longest_ >= first && longest_ <= last) {
    findLongestLine();
    return;
  }
  if (longest_ > last) longest_ += new_last - last;
  for (qsizetype line = first; line <= new_last; ++line) {
    if (lineLength(line) > lineLength(longest_)) longest_ = line;
  }
}

void TextBuffer::findLongestLine() {
  longest_ = 0;
  qsizetype most = -1;
  for (qsizetype line = 0; line < lineCount(); ++line) {
    const qsizetype length = lineLength(line);
    if (length > most) {
      most = length;
      longest_ = line;
    }
  }
}

qsizetype TextBuffer::lineOf(qsizetype position) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::uint32_t>(position));
  return static_cast<qsizetype>(it - starts_.begin()) - 1;
}

qsizetype TextBuffer::snap(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, size());
  if (position > 0 && position < size()) {
    const QChar before = text_[position - 1];
    const QChar at = text_[position];
    if (before == u'\r' || (at.isLowSurrogate() && before.isHighSurrogate())) --position;
  }
  return position;
}

qsizetype TextBuffer::nextCharacter(qsizetype position) const {
  if (position >= size()) return size();
  if (text_[position] == u'\r') return position + 2;
  const qsizetype end = std::min(lineEnd(lineOf(position)), position + kClusterWindow);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(text_).mid(position, end - position));
  const qsizetype next = finder.toNextBoundary();
  return next > 0 ? position + next : end;
}

qsizetype TextBuffer::previousCharacter(qsizetype position) const {
  if (position <= 0) return 0;
  if (text_[position - 1] == u'\n') return position - 2;
  const qsizetype begin = std::max(lineStart(lineOf(position)), position - kClusterWindow);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(text_).mid(begin, position - begin));
  finder.toEnd();
  const qsizetype previous = finder.toPreviousBoundary();
  return previous >= 0 ? begin + previous : begin;
}

qsizetype TextBuffer::previousCodePoint(qsizetype position) const {
  if (position <= 0) return 0;
  const QChar before = text_[position - 1];
  if (before == u'\n') return position - 2;
  if (before.isLowSurrogate() && position >= 2 && text_[position - 2].isHighSurrogate()) return position - 2;
  return position - 1;
}

qsizetype TextBuffer::nextWordStart(qsizetype position) const {
  const qsizetype line = lineOf(position);
  const qsizetype end = lineEnd(line);
  if (position >= end) return line + 1 < lineCount() ? lineStart(line + 1) : position;
  const qsizetype window_end = std::min(end, position + kWordWindow);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word,
                             QStringView(text_).mid(position, window_end - position));
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
    if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return position + at;
  }
  return window_end;
}

qsizetype TextBuffer::previousWordStart(qsizetype position) const {
  const qsizetype line = lineOf(position);
  const qsizetype begin = lineStart(line);
  if (position <= begin) return line > 0 ? lineEnd(line - 1) : position;
  const qsizetype window_begin = std::max(begin, position - kWordWindow);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word,
                             QStringView(text_).mid(window_begin, position - window_begin));
  finder.toEnd();
  for (qsizetype at = finder.toPreviousBoundary(); at > 0; at = finder.toPreviousBoundary()) {
    if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return window_begin + at;
  }
  return window_begin;
}

std::pair<qsizetype, qsizetype> TextBuffer::wordAt(qsizetype position) const {
  const qsizetype line = lineOf(position);
  const qsizetype begin = std::max(lineStart(line), position - kWordWindow);
  const qsizetype end = std::min(lineEnd(line), position + kWordWindow);
  if (begin == end) return {position, position};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, QStringView(text_).mid(begin, end - begin));
  // The item that starts at or runs over the position; at the line's end,
  // the one that ends there.
  const qsizetype at = std::min(position, end - 1) - begin;
  finder.setPosition(at + 1);
  const qsizetype from = finder.toPreviousBoundary();
  finder.setPosition(at);
  const qsizetype to = finder.toNextBoundary();
  return {begin + std::max<qsizetype>(from, 0), to > 0 ? begin + to : end};
}

}  // namespace runeweave
