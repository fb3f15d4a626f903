#include "app/file_loader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "app/large_text_memory.h"
#include "editor/box_text.h"
#include "editor/editor_errors.h"
#include "editor/text_buffer.h"
#include "engine/errors.h"
#include "engine/parallel.h"
#include "engine/simd.h"
#include "engine/text_box.h"
#include "engine/utf8.h"
#include "textfiles/code_page.h"
#include "textfiles/file_errors.h"
#include "textfiles/text_file.h"

namespace runeweave {
namespace {

// Bytes per read: large enough that the calls cost nothing, small enough
// that what is held besides the text stays a few megabytes.
constexpr std::size_t kReadBytes = std::size_t{4} << 20;
// Bytes decoded at a time: their text is copied into place and checked
// while it is still in the cache.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string FullPath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
  throw EFOpenError("Cannot open file \"" + FullPath(path) + "\". " + std::generic_category().message(error));
}

// As the command line says it for the same event.
[[noreturn]] void ThrowChanged(const std::string& path) {
  throw EFOpenError("Cannot read file \"" + FullPath(path) + "\". It was changed while it was read");
}

// The text as the box will take it, put together a piece at a time in one
// buffer: nothing after its first U+0000 is kept (the box keeps only what
// precedes it), and a text that grows beyond the capacity is refused at
// once. Its box form and line starts are found as it grows.
class BoxTextBuilder {
 public:
  // `expected`: at least as many units as the text will have, if known.
  BoxTextBuilder(qsizetype capacity, std::size_t expected) : capacity_(capacity) {
    const auto room = static_cast<qsizetype>(std::min<std::size_t>(expected, static_cast<std::size_t>(capacity) + 1));
    // No huge pages asked for: where the kernel compacts memory to find
    // them, the faults of a gigabyte's text took twice as long as on
    // ordinary pages.
    text_ = QString(room, Qt::Uninitialized);
  }

  // A text not finished (a refused, failed or cancelled load) gives its
  // pages back here, on the loading thread: left to the heap's trim, the
  // gigabytes would be given back under the heap's lock, which the window
  // would then wait for.
  ~BoxTextBuilder() {
    if (text_.isEmpty()) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(text_.data()) + 4095) & ~std::uintptr_t{4095};
    const auto end = reinterpret_cast<std::uintptr_t>(text_.data() + text_.size()) & ~std::uintptr_t{4095};
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
  }
  BoxTextBuilder(const BoxTextBuilder&) = delete;
  BoxTextBuilder& operator=(const BoxTextBuilder&) = delete;

  // Whether a U+0000 has ended what the box keeps.
  bool cut() const { return cut_; }

  // Text that follows, copied at once.
  void Append(std::u16string_view units) {
    Flush(/*last=*/true);
    AppendNow(units);
  }

  // A part that follows, taken over: the parts are gathered and joined
  // into the text a batch at a time, side by side, so that the threads of
  // the join fault the text's fresh pages in together (JoinBoxText).
  void AppendPart(std::u16string&& part) {
    if (cut_ || part.empty()) return;
    if (batch_.empty() && carry_cr_) {
      batch_.emplace_back(u"\r");
      batch_units_ = 1;
      carry_cr_ = false;
    }
    batch_units_ += part.size();
    batch_.push_back(std::move(part));
    if (batch_units_ >= kBatchUnits) Flush(/*last=*/false);
  }

 private:
  // Units gathered before they are joined: enough for every core to take a
  // share worth a thread.
  static constexpr std::size_t kBatchUnits = std::size_t{32} << 20;

  // Joins the parts gathered. Unless `last`, a CR at their end waits for
  // the next batch, so that a CR LF pair is never cut by a join.
  void Flush(bool last) {
    if (!batch_.empty() && !last && batch_.back().back() == u'\r') {
      batch_.back().pop_back();
      --batch_units_;
      if (batch_.back().empty()) batch_.pop_back();
      carry_cr_ = true;
    }
    std::vector<std::u16string> parts = std::move(batch_);
    batch_.clear();
    const std::size_t units = batch_units_;
    batch_units_ = 0;
    if (size_ + units > static_cast<std::size_t>(capacity_) || size_ + units > static_cast<std::size_t>(text_.size())) {
      // Near the capacity (or a file that grew): a piece at a time, which
      // finds a U+0000 that ends the text before the capacity counts.
      for (const std::u16string& part : parts) AppendNow(part);
    } else if (units > 0 && !cut_) {
      char16_t* data = reinterpret_cast<char16_t*>(text_.data());
      std::vector<std::uint32_t> lines;
      // One core is left to the window.
      const bool box = JoinBoxText(parts, data + size_, lines, std::max(1u, UsableCores() - 1), 0, nullptr);
      if (box && box_form_ && scanned_ == size_) {
        for (std::size_t k = 1; k < lines.size(); ++k) starts_.push_back(static_cast<std::uint32_t>(lines[k] + size_));
        size_ += units;
        scanned_ = size_;
      } else {
        // Not in box form, so perhaps with a U+0000, which ends the text.
        const std::size_t nul = simd::FindAnyOf(data + size_, units, u'\0', u'\0', u'\0', u'\0');
        box_form_ = false;
        if (nul < units) {
          size_ += nul + 1;
          cut_ = true;
        } else {
          size_ += units;
        }
      }
    }
    if (last && carry_cr_) {
      carry_cr_ = false;
      AppendNow(u"\r");
    }
  }

  void AppendNow(std::u16string_view units) {
    if (cut_ || units.empty()) return;
    if (size_ + units.size() > static_cast<std::size_t>(text_.size()) && text_.size() <= capacity_) {
      // The file grew while it was read: more room (rare, so a copy). A
      // buffer of the capacity and one more unit is never outgrown: what
      // does not fit is refused below, unless a U+0000 ends the text first.
      text_.resize(static_cast<qsizetype>(
          std::min<std::size_t>(std::max(size_ + units.size(), static_cast<std::size_t>(text_.size()) * 3 / 2),
                                static_cast<std::size_t>(capacity_) + 2)));
    }
    char16_t* data = reinterpret_cast<char16_t*>(text_.data());
    Populate(data, size_ + units.size());
    // Copied up to a U+0000, which stays to tell the box rules of the cut.
    const std::size_t n = std::min(units.size(), static_cast<std::size_t>(text_.size()) - size_);
    const std::size_t kept = simd::CopyUntilAnyOf(units.data(), n, data + size_, u'\0', u'\0', u'\0', u'\0');
    if (size_ + kept > static_cast<std::size_t>(capacity_)) throw EInvalidOperation(kMemoCapacityMessage);
    size_ += kept;
    if (kept < n) {
      data[size_++] = u'\0';
      cut_ = true;
      box_form_ = false;
      return;
    }
    // A CR at the end waits for the unit after it.
    std::size_t stop = size_;
    if (data[stop - 1] == u'\r') --stop;
    if (box_form_ && scanned_ < stop) box_form_ = ScanBoxText(data, size_, scanned_, stop, &starts_);
  }

  // Asks for the pages of the text up to `units` a block at a time ahead
  // of the copy: one call faults in a block's pages, where each page's
  // first write would trap on its own.
  void Populate(char16_t* data, std::size_t units) {
#if defined(MADV_POPULATE_WRITE)
    constexpr std::size_t kBlock = std::size_t{8} << 20;  // bytes
    const std::size_t want = std::min(units * 2, static_cast<std::size_t>(text_.size()) * 2);
    if (populated_ == SIZE_MAX || want <= populated_) return;
    const auto base = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = (base + populated_ + 4095) & ~std::uintptr_t{4095};
    const std::size_t next = std::min(static_cast<std::size_t>(text_.size()) * 2, populated_ + kBlock);
    const std::uintptr_t to = (base + next) & ~std::uintptr_t{4095};
    // Where the system cannot, the pages come as they are written.
    if (to > from && ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0) {
      populated_ = SIZE_MAX;
      return;
    }
    populated_ = next;
#else
    (void)data;
    (void)units;
#endif
  }

  // The text, and whether it is in box form as it is (no U+0000, every
  // line break a CR LF) with its line starts.
 public:
  QString Finish(bool& box_form, std::vector<std::uint32_t>& starts) {
    Flush(/*last=*/true);
    char16_t* data = reinterpret_cast<char16_t*>(text_.data());
    if (box_form_ && scanned_ < size_) box_form_ = ScanBoxText(data, size_, scanned_, size_, &starts_);
    text_.resize(static_cast<qsizetype>(size_));
    box_form = box_form_;
    starts = std::move(starts_);
    return std::move(text_);
  }

 private:
  qsizetype capacity_;
  QString text_;
  std::size_t size_ = 0;
  bool cut_ = false;
  bool box_form_ = true;
  std::size_t scanned_ = 0;
  std::size_t populated_ = 0;  // bytes of the text asked for; SIZE_MAX: no more
  std::vector<std::uint32_t> starts_{0};
  std::vector<std::u16string> batch_;  // parts gathered, not yet joined
  std::size_t batch_units_ = 0;
  bool carry_cr_ = false;  // a CR held back for the next batch
};

// Where a piece of UTF-8 may end: before a sequence that `bytes` holds only
// in part (it is completed by what follows), else at its end.
std::size_t CompleteEnd(std::string_view bytes) {
  std::size_t i = bytes.size();
  std::size_t trailing = 0;
  while (i > 0 && trailing < 4 && (static_cast<unsigned char>(bytes[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++trailing;
  }
  if (i == 0 || trailing == 4) return bytes.size();  // ill-formed either way
  const auto lead = static_cast<unsigned char>(bytes[i - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return trailing + 1 < length ? i - 1 : bytes.size();
}

// Reads the open file from its start to its end, kReadBytes at a time, and
// gives each piece to `take`, the bytes that `take` left over (it returns
// how many it used) in front of the next; at the end it is called with
// `last` set. False when cancelled. The total read goes to `total`.
bool ReadPieces(int fd, const std::string& path, std::size_t size, const std::atomic<bool>& cancel,
                const std::function<void(std::size_t done)>& progress,
                const std::function<std::size_t(std::string_view bytes, bool last)>& take, std::size_t& total) {
  if (::lseek(fd, 0, SEEK_SET) != 0) ThrowOpenError(path, errno);
  std::string buffer(kReadBytes + 8, '\0');
  std::size_t held = 0;
  total = 0;
  for (;;) {
    std::size_t filled = held;
    bool end = false;
    while (filled < kReadBytes) {
      const ssize_t n = ::read(fd, buffer.data() + filled, kReadBytes - filled);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowOpenError(path, errno);
      }
      if (n == 0) {
        end = true;
        break;
      }
      filled += static_cast<std::size_t>(n);
      total += static_cast<std::size_t>(n);
    }
    if (cancel.load()) return false;
    const std::size_t used = take(std::string_view(buffer.data(), filled), end);
    if (end) return true;
    held = filled - used;
    std::memmove(buffer.data(), buffer.data() + used, held);
    progress(std::min(total, size));
  }
}

// The first way of loading: UTF-8, a leading mark skipped. False when the
// bytes are not UTF-8 (the builder then holds a part of the text).
bool LoadUtf8(int fd, const std::string& path, std::size_t size, const std::atomic<bool>& cancel,
              const std::function<void(std::size_t)>& progress, BoxTextBuilder& builder, bool& cancelled,
              std::size_t& total, ReadAs& read_as) {
  read_as = {"UTF-8", false, {}};
  bool first = true;
  bool utf8 = true;
  cancelled = !ReadPieces(
      fd, path, size, cancel, progress,
      [&](std::string_view bytes, bool last) -> std::size_t {
        if (!utf8) return bytes.size();  // the rest only counted
        const std::size_t whole = bytes.size();
        if (first) {
          first = false;
          if (bytes.starts_with(kUtf8Mark)) {
            bytes.remove_prefix(kUtf8Mark.size());
            read_as.encoding = "UTF-8 with BOM";
          }
        }
        const std::size_t end = last ? bytes.size() : CompleteEnd(bytes);
        for (std::size_t at = 0; at < end && utf8;) {
          std::size_t to = std::min(end, at + kPieceBytes);
          if (to < end) to = at + CompleteEnd(bytes.substr(at, to - at));
          if (to == at) to = end;  // a piece of nothing but a cut sequence: checked whole
          const std::string_view piece = bytes.substr(at, to - at);
          if (builder.cut()) {
            utf8 = IsWellFormedUtf8(piece);
          } else {
            try {
              builder.AppendPart(DecodeUtf8Strict(piece));
            } catch (const EEncodingError&) {
              utf8 = false;
            }
          }
          at = to;
        }
        return whole - (bytes.size() - end);
      },
      total);
  return utf8;
}

// The second way: by the byte-order mark, else the legacy code page.
void LoadDetected(int fd, const std::string& path, std::size_t size, const std::string& codepage,
                  const std::atomic<bool>& cancel, const std::function<void(std::size_t)>& progress,
                  BoxTextBuilder& builder, bool& cancelled, std::size_t& total, ReadAs& read_as) {
  enum class Form { kUnknown, kLittle, kBig, kLegacy } form = Form::kUnknown;
  std::optional<LegacyDecoder> legacy;
  std::u16string units;
  cancelled = !ReadPieces(
      fd, path, size, cancel, progress,
      [&](std::string_view bytes, bool last) -> std::size_t {
        const std::size_t whole = bytes.size();
        if (form == Form::kUnknown) {
          // After a UTF-8 mark the bytes are strict UTF-8, which failed.
          if (bytes.starts_with(kUtf8Mark)) throw EEncodingError(kNoMappingMessage);
          if (bytes.starts_with("\xFF\xFE")) {
            form = Form::kLittle;
            read_as = {"UTF-16 LE", false, {}};
          } else if (bytes.starts_with("\xFE\xFF")) {
            form = Form::kBig;
            read_as = {"UTF-16 BE", false, {}};
          } else {
            form = Form::kLegacy;
            legacy.emplace(codepage);
            read_as = {codepage, true, DetectEncoding(bytes)};
          }
          if (form != Form::kLegacy) bytes.remove_prefix(2);
        }
        if (form == Form::kLegacy) {
          for (std::size_t at = 0; at < bytes.size() && !builder.cut(); at += kPieceBytes) {
            builder.Append(legacy->Decode(bytes.substr(at, kPieceBytes), /*last=*/false));
          }
          // What a multi-byte code page held back at the end.
          if (last) builder.Append(legacy->Decode({}, /*last=*/true));
          return whole;
        }
        // UTF-16 as its units are, unpaired surrogates included; a lone
        // last byte becomes U+FFFD.
        const bool little = form == Form::kLittle;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::size_t pairs = bytes.size() / 2;
        for (std::size_t at = 0; at < pairs && !builder.cut(); at += kPieceBytes / 2) {
          const std::size_t n = std::min(kPieceBytes / 2, pairs - at);
          units.resize(n);
          for (std::size_t k = 0; k < n; ++k) {
            const unsigned char a = p[2 * (at + k)];
            const unsigned char b = p[2 * (at + k) + 1];
            units[k] = little ? static_cast<char16_t>(a | (b << 8)) : static_cast<char16_t>((a << 8) | b);
          }
          builder.Append(units);
        }
        if (last && bytes.size() % 2 != 0) builder.Append(u"\uFFFD");
        return whole - (last ? 0 : bytes.size() % 2);
      },
      total);
}

std::optional<LoadedText> Load(const std::string& path, const std::string& codepage, const QString& shown,
                               qsizetype capacity, const std::atomic<bool>& cancel, std::atomic<int>& permille,
                               ReadAs& read_as) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) ThrowOpenError(path, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) ThrowOpenError(path, errno);
  if (S_ISDIR(st.st_mode)) ThrowOpenError(path, EISDIR);

  QString text;
  bool box_form = false;
  std::vector<std::uint32_t> starts;
  if (!S_ISREG(st.st_mode)) {
    // A pipe or a device: read whole as it comes.
    std::optional<std::string> bytes = ReadFileBytes(path, [&](std::size_t, std::size_t) { return !cancel.load(); });
    if (!bytes) return std::nullopt;
    const std::u16string decoded = DecodeFileBytes(*bytes, codepage);
    read_as = HowFileBytesRead(*bytes, codepage);
    std::string().swap(*bytes);
    BoxTextBuilder builder(capacity, decoded.size());
    builder.Append(decoded);
    text = builder.Finish(box_form, starts);
  } else {
    const auto size = static_cast<std::size_t>(st.st_size);
    // Reading and decoding take nearly all the time; the first way up to
    // 900, the second (when the first fails) again from 0.
    const auto progress = [&](std::size_t done) {
      permille =
          static_cast<int>(900.0 * static_cast<double>(done) / static_cast<double>(std::max<std::size_t>(size, 1)));
    };
    bool cancelled = false;
    std::size_t total = 0;
    std::optional<BoxTextBuilder> builder;
    // UTF-8 has at most one unit per byte.
    builder.emplace(capacity, size);
    const bool utf8 = LoadUtf8(fd, path, size, cancel, progress, *builder, cancelled, total, read_as);
    if (cancelled) return std::nullopt;
    // A file that ended early was cut while it was read: what came is
    // not the file, whichever it is now.
    if (total < size) ThrowChanged(path);
    if (!utf8) {
      builder.reset();
      ReleaseFreedMemory();
      permille = 0;
      // UTF-16 has at most one unit per two bytes, a single-byte code page
      // one per byte; a multi-byte one fewer.
      builder.emplace(capacity, total + 16);
      std::size_t again = 0;
      LoadDetected(fd, path, size, codepage, cancel, progress, *builder, cancelled, again, read_as);
      if (cancelled) return std::nullopt;
      if (again != total) ThrowChanged(path);
    }
    text = builder->Finish(box_form, starts);
  }
  permille = 950;
  if (cancel.load()) return std::nullopt;

  // The text as built is taken as it is when in box form; any other is
  // what the box rules make of it.
  std::optional<IndexedText> prepared = PrepareBoxText(std::move(text), box_form, std::move(starts), shown, capacity);
  LoadedText loaded;
  loaded.changed = prepared.has_value();
  if (prepared) loaded.text = std::move(*prepared);
  permille = 1000;
  return loaded;
}

}  // namespace

std::optional<LoadedText> LoadForBox(const std::string& path, const std::string& codepage, const QString& shown,
                                     qsizetype capacity, const std::atomic<bool>& cancel, std::atomic<int>& permille,
                                     ReadAs* read_as) {
  std::optional<LoadedText> loaded;
  ReadAs as;
  try {
    loaded = Load(path, codepage, shown, capacity, cancel, permille, as);
    if (read_as != nullptr) *read_as = as;
  } catch (...) {
    // What the text held goes back to the system, as after a conversion.
    ReleaseFreedMemory();
    throw;
  }
  if (!loaded) ReleaseFreedMemory();
  return loaded;
}

}  // namespace runeweave
