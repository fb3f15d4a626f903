#include "app/file_loader.h"

#include "editor/editor_errors.h"
#include "qt_text/qt_text.h"
#include "engine/text_box.h"
#include "textfiles/text_file.h"

namespace runeweave {

std::optional<LoadedText> LoadForBox(const std::string& path, const std::string& codepage, const QString& shown,
                                     qsizetype capacity, const std::atomic<bool>& cancel,
                                     std::atomic<int>& permille) {
  // Reading takes most of the time; decoding and indexing the rest.
  std::optional<std::string> bytes = ReadFileBytes(path, [&](std::size_t done, std::size_t size) {
    permille = static_cast<int>(700.0 * static_cast<double>(done) / static_cast<double>(std::max<std::size_t>(size, 1)));
    return !cancel.load();
  });
  if (!bytes) return std::nullopt;
  std::u16string text = DecodeFileBytes(*bytes, codepage);
  std::string().swap(*bytes);
  permille = 800;
  if (cancel.load()) return std::nullopt;

  LoadedText loaded;
  if (static_cast<qsizetype>(text.size()) <= capacity) {
    if (std::optional<IndexedText> indexed = IndexBoxText(std::u16string_view(text))) {
      std::u16string().swap(text);
      loaded.changed = indexed->text != shown;
      if (loaded.changed) loaded.text = std::move(*indexed);
      permille = 1000;
      return loaded;
    }
  }
  // Not in box form: the box rules make it so (a text cut at U+0000 counts
  // as a change even when what is left equals the box's text).
  if (static_cast<qsizetype>(CutBeforeNull(text).size()) > capacity) throw EInvalidOperation(kMemoCapacityMessage);
  BoxUpdate update = SetBoxText(View(shown), text);
  std::u16string().swap(text);
  if (!update.changed) return loaded;
  if (static_cast<qsizetype>(update.text.size()) > capacity) throw EInvalidOperation(kMemoCapacityMessage);
  std::optional<IndexedText> indexed = IndexBoxText(std::u16string_view(update.text));
  if (!indexed) throw EInvalidOperation(kMemoCapacityMessage);
  loaded.changed = true;
  loaded.text = std::move(*indexed);
  permille = 1000;
  return loaded;
}

}  // namespace runeweave
