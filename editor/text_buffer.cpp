#include "editor/text_buffer.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>

#include "engine/jobs.h"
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

// Units copied and checked in one go: small enough to stay in the cache
// between the two.
constexpr std::size_t kJoinPiece = std::size_t{1} << 15;
// The least a thread of JoinBoxText is given by default.
constexpr std::size_t kJoinShare = std::size_t{1} << 21;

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
  IndexedText indexed{QString(size, Qt::Uninitialized), {0}};
  char16_t* copy = reinterpret_cast<char16_t*>(indexed.text.data());
  // A piece at a time: copied, then checked while it is still in the cache.
  constexpr qsizetype kPiece = qsizetype{1} << 15;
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

bool JoinBoxText(std::vector<std::u16string>& parts, char16_t* out, std::vector<std::uint32_t>& line_starts,
                 unsigned threads, std::size_t share_units, const std::atomic<bool>* cancel) {
  // Where each part starts in the joined text.
  std::vector<std::size_t> starts(parts.size() + 1, 0);
  for (std::size_t k = 0; k < parts.size(); ++k) starts[k + 1] = starts[k] + parts[k].size();
  const std::size_t total = starts.back();
  // The part that holds the unit at `at` (< total).
  const auto part_of = [&](std::size_t at) {
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
  };
  const auto unit_at = [&](std::size_t at) { return parts[part_of(at)][at - starts[part_of(at)]]; };

  if (threads == 0) threads = UsableCores();
  threads =
      static_cast<unsigned>(std::clamp<std::size_t>(total / (share_units != 0 ? share_units : kJoinShare), 1, threads));
  // Even shares, none starting between the CR and the LF of a line break,
  // so that each is checked on its own.
  std::vector<std::size_t> bounds{0};
  for (unsigned t = 1; t < threads; ++t) {
    std::size_t b = total / threads * t;
    if (unit_at(b - 1) == u'\r' && unit_at(b) == u'\n') ++b;
    if (b > bounds.back() && b < total) bounds.push_back(b);
  }
  bounds.push_back(total);
  const std::size_t shares = bounds.size() - 1;

  // A part is freed by the last share to copy from it.
  const auto users = std::make_unique<std::atomic<int>[]>(parts.size());
  for (std::size_t r = 0; r < shares && total > 0; ++r) {
    for (std::size_t k = part_of(bounds[r]); k < parts.size() && starts[k] < bounds[r + 1]; ++k) ++users[k];
  }
  const auto release = [&](std::size_t k) {
    if (users[k].fetch_sub(1) == 1) std::u16string().swap(parts[k]);
  };

  std::vector<std::vector<std::uint32_t>> found(shares);
  std::vector<char> box_form(shares, 1);
  const auto join_share = [&](std::size_t r) {
    const std::size_t end = bounds[r + 1];
    std::vector<std::uint32_t>& lines = found[r];
    bool good = true;
    std::size_t at = bounds[r];  // copied up to here
    std::size_t checked = at;    // and checked up to here (one more after a break across two parts)
    std::size_t k = part_of(at);
    while (at < end) {
      const std::size_t base = starts[k];
      const std::size_t part_end = std::min(end, starts[k + 1]);
      const char16_t* data = parts[k].data();
      while (at < part_end) {
        if (Cancelled(cancel)) return;
        const std::size_t to = std::min(part_end, at + kJoinPiece);
        // Plain stores: on two cores they beat stores past the cache, as
        // both threads then wait less on memory (measured with box_bench).
        std::memcpy(out + at, data + (at - base), (to - at) * sizeof(char16_t));
        // Checked in the part, which the copy has just brought into the
        // cache. A CR that ends the part is left for the unit after it.
        const bool cr_last = to == starts[k + 1] && checked < to && data[to - 1 - base] == u'\r';
        if (good && checked < to) {
          std::size_t i = checked - base;
          const std::size_t from_line = lines.size();
          good = ScanBoxText(data, parts[k].size(), i, to - base - (cr_last ? 1 : 0), &lines);
          for (std::size_t j = from_line; j < lines.size(); ++j) lines[j] += static_cast<std::uint32_t>(base);
          checked = base + i;
        }
        if (good && cr_last) {
          // Its LF begins the next part of this share (a share never ends
          // between the two).
          good = to < end && unit_at(to) == u'\n';
          if (good) lines.push_back(static_cast<std::uint32_t>(to + 1));
          checked = to + 1;
        }
        at = to;
      }
      if (at < starts[k + 1]) break;  // the share ends inside this part
      release(k++);
    }
    if (k < parts.size() && starts[k] < end) release(k);  // the next share goes on with it
    box_form[r] = good ? 1 : 0;
  };

  // What a share raised (memory for its line starts) is raised here, once
  // every share is done with the parts.
  std::vector<std::exception_ptr> errors(shares);
  const auto run_share = [&](std::size_t r) {
    try {
      join_share(r);
    } catch (...) {
      errors[r] = std::current_exception();
    }
  };
  RunJobs(total > 0 ? shares : 0, static_cast<unsigned>(shares), run_share);
  CheckCancel(cancel);
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }

  line_starts.assign(1, 0);
  for (std::size_t r = 0; r < shares; ++r) {
    if (!box_form[r]) return false;
    line_starts.insert(line_starts.end(), found[r].begin(), found[r].end());
  }
  return true;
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
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, QStringView(text_).mid(position, window_end - position));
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
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, QStringView(text_).mid(window_begin, position - window_begin));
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
