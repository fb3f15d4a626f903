#include "editor/box_text.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "editor/editor_errors.h"
#include "editor/text_buffer.h"
#include "engine/text_box.h"
#include "qt_text/qt_text.h"

namespace runeweave {
namespace {

[[noreturn]] void TooLarge() { throw EInvalidOperation(kMemoCapacityMessage); }

// Only a request: where it is refused, the pages come as before.
void AdviseHugePages(void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (bytes < 32 * kHuge) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (start + bytes) & ~(kHuge - 1);
  if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// Whether the part of `parts` before their first U+0000 fits in `limit`
// units.
bool FitsBeforeNull(const std::vector<std::u16string>& parts, std::size_t limit) {
  std::size_t seen = 0;
  for (const std::u16string& part : parts) {
    const std::size_t null = part.find(u'\0');
    if (null != std::u16string::npos) return seen + null <= limit;
    seen += part.size();
    if (seen > limit) return false;
  }
  return true;
}

}  // namespace

QString NewBoxText(std::size_t units, std::size_t room) {
  QString text;
  if (room > units) {
    text.reserve(static_cast<qsizetype>(room));
    text.resize(static_cast<qsizetype>(units));  // within the room: not written
  } else {
    text = QString(static_cast<qsizetype>(units), Qt::Uninitialized);
  }
  AdviseHugePages(text.data(), static_cast<std::size_t>(text.capacity()) * sizeof(char16_t));
  return text;
}

std::optional<IndexedText> PrepareBoxText(std::vector<std::u16string> parts, const QString& shown, qsizetype capacity,
                                          const std::atomic<bool>* cancel, QString room) {
  const auto limit = static_cast<std::size_t>(capacity);
  std::size_t total = 0;
  for (const std::u16string& part : parts) total += part.size();
  // Normalising only lengthens a text, so one whose part before U+0000 is
  // too long already is refused before any copy of it is made.
  if (total > limit && !FitsBeforeNull(parts, limit)) TooLarge();

  QString text = room.size() == static_cast<qsizetype>(total) ? std::move(room) : NewBoxText(total);
  room = QString();
  std::vector<std::uint32_t> line_starts;
  const bool box_form = JoinBoxText(parts, reinterpret_cast<char16_t*>(text.data()), line_starts, 0, 0, cancel);
  return PrepareBoxText(std::move(text), box_form, std::move(line_starts), shown, capacity);
}

std::optional<IndexedText> PrepareBoxText(QString text, bool box_form, std::vector<std::uint32_t> line_starts,
                                          const QString& shown, qsizetype capacity) {
  if (box_form && text.size() <= capacity && text.size() <= kMaxBufferUnits) {
    if (text == shown) return std::nullopt;
    return IndexedText{std::move(text), std::move(line_starts)};
  }

  // Any other text is what SetBoxText makes of it (a text cut at U+0000
  // counts as a change even when what is left equals the box's text).
  line_starts = {};
  BoxUpdate update = SetBoxText(View(shown), View(text));
  text = QString();
  if (!update.changed) return std::nullopt;
  if (update.text.size() > static_cast<std::size_t>(capacity)) TooLarge();
  std::optional<IndexedText> indexed = IndexBoxText(std::u16string_view(update.text));
  if (!indexed) TooLarge();
  return indexed;
}

}  // namespace runeweave
