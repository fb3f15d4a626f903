#include "engine/text_box.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>

#include "engine/kernels.h"
#include "engine/jobs.h"
#include "engine/simd.h"

namespace runeweave {
namespace {

// Units copied and checked in one go: small enough to stay in the cache
// between the two.
constexpr std::size_t kJoinPiece = std::size_t{1} << 15;
// The least a thread of JoinBoxText is given by default.
constexpr std::size_t kJoinShare = std::size_t{1} << 21;

}  // namespace

bool ScanBoxText(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                 std::vector<std::uint32_t>* line_starts) {
  const auto kernel = ActiveKernels().scan_box_text;
  if (kernel != nullptr && !kernel(units, size, i, stop, line_starts)) return false;
  for (; i < stop; ++i) {
    const char16_t c = units[i];
    if (c > u'\r') continue;
    if (c == 0 || c == u'\n') return false;
    if (c == u'\r') {
      if (i + 1 >= size || units[i + 1] != u'\n') return false;
      ++i;
      if (line_starts != nullptr) line_starts->push_back(static_cast<std::uint32_t>(i + 1));
    }
  }
  return true;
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
  threads = static_cast<unsigned>(std::clamp<std::size_t>(total / (share_units != 0 ? share_units : kJoinShare), 1,
                                                          threads));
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
  RunSideBySide(total > 0 ? shares : 0, static_cast<unsigned>(shares), run_share);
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
    if (c == u'\n' || (c == u'\r' && k < known.size() && known[k] != u'\n')) return k;
  }
  return 0;
}

}  // namespace runeweave
