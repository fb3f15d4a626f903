/*
 * Checks text for CR LF line breaks, indexes where its lines start, and keeps that index right
 * while parts of the text are replaced. IndexBoxText builds the text and index that setText takes
 * over whole, while replace mends the index in place and expects text already in box form.
 * Position queries find the line by binary search in starts_, then look for a boundary in a short
 * stretch of it. Because starts_ begins with 0, even an empty text has one line.
 */
#include "editor/text_buffer.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstddef>

#include "engine/simd.h"
#include "engine/text_box.h"
#include "qt_text/qt_text.h"

namespace runeweave {
namespace {

// Word and character boundaries are found in a window of the line around
// the position, so that a move costs the same on a line of ten characters
// and on a line of ten million. A word longer than the window is taken in
// window-sized steps.
constexpr qsizetype kWordWindow = 1024;
// Longer than any grapheme cluster met in practice.
constexpr qsizetype kClusterWindow = 64;

// ScanBoxText of the engine over a whole text.
bool ScanWhole(QStringView text, std::vector<std::uint32_t>* line_starts) {
  std::size_t i = 0;
  const auto size = static_cast<std::size_t>(text.size());
  return ScanBoxText(text.utf16(), size, i, size, line_starts);
}

}  // namespace

bool IsBoxText(QStringView text) noexcept { return ScanWhole(text, nullptr); }

std::optional<IndexedText> IndexBoxText(const QString& text) {
  if (text.size() > kMaxBufferUnits) return std::nullopt;
  IndexedText indexed{text, {0}};
  if (!ScanWhole(text, &indexed.line_starts)) return std::nullopt;
  return indexed;
}

std::optional<IndexedText> IndexBoxText(std::u16string_view text) {
  const auto size = static_cast<qsizetype>(text.size());
  if (size > kMaxBufferUnits) return std::nullopt;
  // The string starts uninitialised and is filled piece by piece below; when a piece fails the
  // check, the early return drops the half-filled string.
  IndexedText indexed{QString(size, Qt::Uninitialized), {0}};
  char16_t* copy = reinterpret_cast<char16_t*>(indexed.text.data());
  // A piece at a time: copied, then checked while it is still in the cache.
  constexpr qsizetype kPiece = qsizetype{1} << 15;
  // Declared outside the loop, so that one scan position runs through all the pieces.
  std::size_t i = 0;
  for (qsizetype from = 0; from < size; from += kPiece) {
    const qsizetype to = std::min(size, from + kPiece);
    simd::CopyPastCache(text.data() + from, static_cast<std::size_t>(to - from), copy + from);
    if (!ScanBoxText(text.data(), text.size(), i, static_cast<std::size_t>(to), &indexed.line_starts)) {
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

// Mends starts_ instead of rescanning the text. With "ab\r\ncd\r\nef" and starts {0, 4, 8},
// replacing [1, 5) by "X" gives first 0, last 1 and delta -3: the start 4 is erased, 8 moves to 5,
// and the text is "aXd\r\nef".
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
  // Lines first + 1 to last began inside the replaced range or at its end, so their starts go;
  // line first began at or before `from` and stays.
  const auto first_after = starts_.begin() + first + 1;
  starts_.erase(first_after, starts_.begin() + last + 1);
  // begin() is asked for again, because the erase has invalidated first_after.
  starts_.insert(starts_.begin() + first + 1, added.begin(), added.end());
  for (auto it = starts_.begin() + first + 1 + static_cast<qsizetype>(added.size()); it != starts_.end(); ++it) {
    *it = static_cast<std::uint32_t>(*it + delta);
  }

  // The longest line stays known without a full scan unless it was edited.
  const qsizetype new_last = first + static_cast<qsizetype>(added.size());
  // An edited longest line may have become shorter, and then any line may be the longest, so all
  // are measured. Otherwise it kept its length, and comparing it with the edited lines is enough.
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
  // Starting at -1 lets an empty first line win; the strict comparison keeps the first of equally
  // long lines.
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
    // One step back is enough, since a break and a surrogate pair are both two units long. Testing
    // for CR alone works because in box form an LF always follows it.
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

// Can step less far than previousCharacter: after an "e" with a combining accent it passes the
// accent alone.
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
  // Boundaries that merely end a word are passed over: from 0 in "ab cd", the one at 2 is skipped
  // and 3 is returned.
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
  // Asking for the boundary before at + 1 also finds one exactly at `at`. In "ab cd", position 1
  // gives {0, 2}; position 5, the line's end, is taken as 4 and gives {3, 5}.
  finder.setPosition(at + 1);
  const qsizetype from = finder.toPreviousBoundary();
  finder.setPosition(at);
  const qsizetype to = finder.toNextBoundary();
  return {begin + std::max<qsizetype>(from, 0), to > 0 ? begin + to : end};
}

}  // namespace runeweave
