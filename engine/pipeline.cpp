#include "engine/pipeline.h"

#include "engine/output_buffer.h"
#include "engine/simd.h"

namespace runeweave {
namespace {

// Removes every occurrence of `pattern` (non-overlapping, left to right).
std::u16string RemoveAll(std::u16string_view text, std::u16string_view pattern) {
  OutputBuffer<char16_t> out(text.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t hit =
        start + simd::FindSequence(text.data() + start, text.size() - start, pattern.data(), pattern.size());
    out.Append(text.data() + start, hit - start);
    if (hit == text.size()) break;
    start = hit + pattern.size();
  }
  return std::move(out).Finish();
}

}  // namespace

std::u16string RemoveNullCodes(std::u16string_view text) { return RemoveAll(text, u"=00"); }

std::u16string RemoveCrLf(std::u16string_view text) { return RemoveAll(text, u"\r\n"); }

std::u16string ConvertText(std::u16string_view scheme, Direction direction, std::u16string_view input,
                           bool remove_nulls, std::uint16_t key) {
  const Scheme* const row = FindScheme(scheme);
  if (row == nullptr) return {};
  return ConvertText(*row, direction, input, SchemeOptions{remove_nulls, key});
}

}  // namespace runeweave
