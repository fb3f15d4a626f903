#include "app/file_loader.h"

#include <vector>

#include "editor/box_text.h"
#include "engine/parallel.h"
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
  std::vector<std::u16string> parts;
  parts.push_back(std::move(text));
  try {
    std::optional<IndexedText> prepared = PrepareBoxText(std::move(parts), shown, capacity, &cancel);
    loaded.changed = prepared.has_value();
    if (prepared) loaded.text = std::move(*prepared);
  } catch (const ConversionCancelled&) {
    return std::nullopt;
  }
  permille = 1000;
  return loaded;
}

}  // namespace runeweave
