// A StreamConverter fed a text in pieces, and the text converted in parts
// side by side, against ConvertText of the whole text: the same result, or
// the same error class and message, for every scheme, direction, option,
// input form and way of cutting the input.
//
// Input: two option bytes, two key bytes (little-endian), a count byte and
// that many cut positions (two bytes each, little-endian), then the text.
//   byte 0, bits 0-3: the scheme, its index in Schemes() (modulo 9)
//           bit 4:    ENCODE, else DECODE
//           bit 5:    "Remove Null Characters" is on
//           bit 6:    the text is UTF-16 code units (two bytes each), else
//                     the bytes read as lenient UTF-8
//           bit 7:    the result is taken as text (its units compared),
//                     else as the bytes saving it writes
//   byte 1, bits 0-1: the converter is fed code units (0), the text's UTF-8
//                     (1), or its bytes as ASCII (2, where the text is
//                     ASCII; else UTF-8 where it is that, else units)
//           bit 2:    no survey of the whole text is given
//           bits 3-7: the size of the parts when the text is also converted
//                     in parts side by side (ConvertInParallel, and
//                     ConvertInPlace for a result of a known length): 1 to
//                     32 units;
//                     and of the segments, in bytes, when its UTF-8 is
//                     converted side by side as runeweave-cli converts a
//                     large input (ConvertSideBySide), and of the windows
//                     of an ASCII text converted whole in the scheme's
//                     own way (StreamTraits::whole_ascii)
//   count:  cuts, modulo 16; each position is taken modulo the size of what
//           is fed, plus one

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/side_by_side.h"
#include "engine/parallel.h"
#include "engine/schemes.h"
#include "engine/stream.h"
#include "engine/utf8.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/stream_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using runeweave::fuzz::FuzzInput;
  using runeweave::fuzz::Show;
  if (size > fuzz::kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::uint8_t how = input.TakeByte();
  const std::uint16_t key = input.TakeUint16();
  const std::size_t count = input.TakeByte() % 16u;
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < count; ++i) positions.push_back(input.TakeUint16());

  const Scheme& scheme = Schemes()[(options & 15u) % Schemes().size()];
  const Direction direction = (options & 16) ? Direction::kEncode : Direction::kDecode;
  const SchemeOptions scheme_options{(options & 32) != 0, key};
  const std::u16string text = input.RestAsText(options & 64);

  testing::PieceWay way;
  way.text_sink = (options & 128) != 0;
  way.survey = (how & 4) == 0;
  const std::string utf8 = EncodeUtf8(text);
  const bool utf8_whole = DecodeUtf8Lenient(utf8) == text;  // no unpaired surrogate
  bool ascii = utf8_whole;
  for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  way.input = StreamInput::kText;
  if ((how & 3) == 1 && utf8_whole) way.input = StreamInput::kUtf8;
  if ((how & 3) >= 2) way.input = ascii ? StreamInput::kAscii : utf8_whole ? StreamInput::kUtf8 : StreamInput::kText;
  const std::size_t fed = way.input == StreamInput::kText ? text.size() : utf8.size();
  for (std::size_t& at : positions) at %= fed + 1;

  const testing::Outcome whole = testing::Whole(scheme, direction, scheme_options, text, way.text_sink);
  const testing::Outcome pieces = testing::InPieces(scheme, direction, scheme_options, text, positions, way);
  std::string cuts;
  for (const std::size_t at : positions) cuts += " " + std::to_string(at);
  RW_FUZZ_CHECK(pieces == whole, EncodeUtf8(scheme.name) + (direction == Direction::kEncode ? " ENCODE" : " DECODE") +
                                     " of " + Show(text) + " (input form " +
                                     std::to_string(static_cast<int>(way.input)) + ", cut at" + cuts + "): in pieces " +
                                     testing::ShowOutcome(pieces) + ", whole " + testing::ShowOutcome(whole));

  const std::size_t part = 1 + (how >> 3);
  const testing::Outcome parallel =
      testing::InParallel(scheme, direction, scheme_options, text, part, 2, way.text_sink);
  RW_FUZZ_CHECK(parallel == whole, EncodeUtf8(scheme.name) + (direction == Direction::kEncode ? " ENCODE" : " DECODE") +
                                       " of " + Show(text) + " in parts of " + std::to_string(part) +
                                       ": side by side " + testing::ShowOutcome(parallel) + ", whole " +
                                       testing::ShowOutcome(whole));

  // A result of a known length, written in place part by part.
  ParallelControl control;
  control.part_units = part;
  control.threads = 2;
  if (const std::optional<PlacedResult> placed = PlaceResult(scheme, direction, text, control)) {
    const testing::Outcome in_place = testing::Run(scheme, direction, scheme_options, text, [&] {
      std::u16string result(placed->length, u'?');
      ConvertInPlace(scheme, direction, text, scheme_options, *placed, result.data(), control);
      return way.text_sink ? testing::Units(result) : EncodeUtf8(result);
    });
    RW_FUZZ_CHECK(in_place == whole, EncodeUtf8(scheme.name) + " of " + Show(text) + " in place in parts of " +
                                         std::to_string(part) + ": " + testing::ShowOutcome(in_place) + ", whole " +
                                         testing::ShowOutcome(whole));
  }

  // An ASCII text converted whole in the scheme's own way, in windows of
  // `part` bytes (a long cipher line read twice, side by side), as the
  // bytes saving the result writes.
  if (ascii && scheme[direction].stream->whole_ascii != nullptr) {
    const testing::Outcome saved = way.text_sink ? testing::Whole(scheme, direction, scheme_options, text) : whole;
    const testing::Outcome windows = testing::InWholeAscii(scheme, direction, scheme_options, text, part, 2);
    RW_FUZZ_CHECK(windows == saved, EncodeUtf8(scheme.name) + " of " + Show(text) + " whole in windows of " +
                                        std::to_string(part) + " bytes: " + testing::ShowOutcome(windows) + ", whole " +
                                        testing::ShowOutcome(saved));
  }

  // The UTF-8 in segments side by side, as the bytes saving the result
  // writes.
  if (!utf8_whole || scheme[direction].stream->split == Split::kChain) return 0;
  const testing::Outcome saved = way.text_sink ? testing::Whole(scheme, direction, scheme_options, text) : whole;
  const testing::Outcome segments = testing::Run(scheme, direction, scheme_options, text, [&] {
    std::string bytes;
    Utf8Sink sink([&](std::string_view out) { bytes += out; });
    cli::ConvertSideBySide(scheme, direction, scheme_options, utf8, ascii ? StreamInput::kAscii : StreamInput::kUtf8,
                           nullptr, sink, 2, part);
    sink.Finish();
    return bytes;
  });
  RW_FUZZ_CHECK(segments == saved, EncodeUtf8(scheme.name) + (direction == Direction::kEncode ? " ENCODE" : " DECODE") +
                                       " of " + Show(text) + " in segments of " + std::to_string(part) + " bytes: " +
                                       testing::ShowOutcome(segments) + ", whole " + testing::ShowOutcome(saved));
  return 0;
}
