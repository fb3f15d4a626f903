/*
 * Finds a scheme's table row by name and converts the text by that row.
 */
#include "engine/pipeline.h"

namespace runeweave {

std::u16string ConvertText(std::u16string_view scheme, Direction direction, std::u16string_view input,
                           bool remove_nulls, std::uint16_t key) {
  const Scheme* const row = FindScheme(scheme);
  // The row is dereferenced below, so null must return here.
  if (row == nullptr) return {};
  return ConvertText(*row, direction, input, SchemeOptions{remove_nulls, key});
}

}  // namespace runeweave
