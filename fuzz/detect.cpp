// DetectSchemes on any text, whole and by a small sample.
//
// Input: one option byte, one byte for the sample size, then the text.
//   bit 0: the text is UTF-16 code units (two bytes each), else UTF-8
//   bit 1: "Remove Null Characters" off
//   sample size: 16 + the byte's value, in units per end
//
// Properties:
//  * detection never fails;
//  * candidates come best first, each scheme at most once, each confidence
//    within [0.01, 1], and a preview is one line of at most kPreviewUnits
//    units without control characters (none at all when the key is needed);
//  * "Simple Encryption" is offered only for hexadecimal digits and line
//    breaks (of a text short enough to be read whole);
//  * the stand-in of DetectSample gives the verdict the text itself gives.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/detect.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::DetectCandidate;
using runeweave::fuzz::Show;

void CheckCandidates(const std::vector<DetectCandidate>& found, std::u16string_view text, bool whole) {
  std::set<const runeweave::Scheme*> seen;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const DetectCandidate& c = found[i];
    RW_FUZZ_CHECK(c.scheme != nullptr, Show(text));
    RW_FUZZ_CHECK(seen.insert(c.scheme).second, Show(text));
    RW_FUZZ_CHECK(c.confidence >= 0.01 && c.confidence <= 1, Show(text));
    RW_FUZZ_CHECK(i == 0 || found[i - 1].confidence >= c.confidence, Show(text));
    RW_FUZZ_CHECK(c.preview.size() <= runeweave::kPreviewUnits, Show(text));
    for (char16_t u : c.preview) RW_FUZZ_CHECK(u >= 0x20 && !(u >= 0x7F && u < 0xA0), Show(text));
    RW_FUZZ_CHECK(!c.needs_key || c.preview.empty(), Show(text));
    if (whole && c.scheme->name == u"Simple Encryption") {
      for (char16_t u : text) {
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
        RW_FUZZ_CHECK(hex || u == u'\r' || u == u'\n', Show(text));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > runeweave::fuzz::kMaxInputSize) return 0;
  runeweave::fuzz::FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const runeweave::DetectOptions detect{.remove_nulls = (options & 2) == 0,
                                        .sample_units = 16 + std::size_t{input.TakeByte()}};
  const std::u16string text = input.RestAsText((options & 1) != 0);

  const std::vector<DetectCandidate> whole = runeweave::DetectSchemes(text, detect);
  CheckCandidates(whole, text, text.size() <= 2 * detect.sample_units);

  const std::vector<DetectCandidate> carried = runeweave::DetectSchemes(runeweave::DetectSample(text, detect), detect);
  RW_FUZZ_CHECK(carried.size() == whole.size(), Show(text));
  for (std::size_t i = 0; i < whole.size(); ++i) {
    RW_FUZZ_CHECK(carried[i].scheme == whole[i].scheme && carried[i].confidence == whole[i].confidence &&
                      carried[i].preview == whole[i].preview && carried[i].decodes_again == whole[i].decodes_again,
                  Show(text));
  }
  return 0;
}
