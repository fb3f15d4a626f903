// TIdDecoderQuotedPrintable on any text.
//
// Input: one option byte, then the text.
//   bit 0:    the text is UTF-16 code units (two bytes each), else UTF-8
//   bit 1:    RemoveNullCodes first, as the pipeline does when "Remove Null
//             Characters" is on
//   bits 2-3: the byte encoding: 0 UTF-8 (the system's choice), 1 none (the
//             8-bit default), 2 the 8-bit encoding passed explicitly
//
// Properties:
//  * DecodeString never fails, and is DecodeBytes of the text's 8-bit bytes
//    read with the byte encoding;
//  * DecodeBytes equals the rule written out plainly over one buffer (the
//    trailing white space trimmed to its line breaks first), and never
//    writes more bytes than it reads;
//  * EncodeBytes writes lines of printable ASCII of at most 73 characters
//    (70 to 72, then "=" for a soft break), none starting with "." and none
//    ending in a space or tab, each ended by CR LF;
//  * decoding what EncodeBytes wrote gives the bytes back with their line
//    ends normalised: every CR LF, lone CR or lone LF becomes CR LF, and a
//    last line without one gets one. The same holds for EncodeString and
//    DecodeString over any text and byte encoding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/byte_encoding.h"
#include "engine/pipeline.h"
#include "engine/quoted_printable.h"
#include "engine/text_helpers.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;
using runeweave::fuzz::ShowBytes;

bool IsLineBreak(char b) { return b == '\r' || b == '\n'; }

std::string PlainDecodeBytes(std::string_view input) {
  std::size_t body = input.size();
  while (body > 0 && (IsLineBreak(input[body - 1]) || input[body - 1] == ' ' || input[body - 1] == '\t')) {
    --body;
  }
  std::string bytes(input.substr(0, body));
  for (std::size_t k = body; k < input.size(); ++k) {
    if (IsLineBreak(input[k])) bytes += input[k];
  }

  std::string out;
  const std::size_t n = bytes.size();
  auto skip_line_break = [&](std::size_t i) {
    for (int k = 0; k < 2 && i < n && IsLineBreak(bytes[i]); ++k) ++i;
    return i;
  };
  std::size_t i = 0;
  while (i < n) {
    if (bytes[i] != '=') {
      out += bytes[i++];
      continue;
    }
    if (++i == n) break;
    int value = 0;
    int digits = 0;
    while (digits < 2 && i < n && runeweave::HexDigitValue(static_cast<unsigned char>(bytes[i])) >= 0) {
      value = value * 16 + runeweave::HexDigitValue(static_cast<unsigned char>(bytes[i++]));
      ++digits;
    }
    if (digits == 0) {
      i = skip_line_break(i);
    } else if (value == 0x20 && i < n && IsLineBreak(bytes[i])) {
      out += " \r\n";
      i = skip_line_break(i);
    } else {
      out += static_cast<char>(value);
    }
  }
  return out;
}

// Every line end (CR LF, a lone CR, a lone LF) as CR LF, and CR LF after a
// last line that has none.
std::string NormalizeLineEnds(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", i), bytes.size());
    out.append(bytes.substr(i, end - i));
    out += "\r\n";
    i = end;
    if (i < bytes.size()) i += bytes.substr(i).starts_with("\r\n") ? 2 : 1;
  }
  return out;
}

void CheckEncoding(std::string_view bytes) {
  const std::string encoded = runeweave::TIdEncoderQuotedPrintable().EncodeBytes(bytes);
  const std::string described = "EncodeBytes(" + ShowBytes(bytes) + ") = " + ShowBytes(encoded);
  RW_FUZZ_CHECK(encoded.empty() || encoded.ends_with("\r\n"), described + " does not end with CR LF");
  std::size_t start = 0;
  while (start < encoded.size()) {
    const std::size_t end = encoded.find("\r\n", start);
    const std::string_view line = std::string_view(encoded).substr(start, end - start);
    RW_FUZZ_CHECK(line.size() <= 73, described + ": a line of " + std::to_string(line.size()));
    for (const char c : line) {
      RW_FUZZ_CHECK((c >= 0x21 && c <= 0x7E) || c == ' ' || c == '\t',
                    described + ": a byte that is not printable ASCII");
    }
    RW_FUZZ_CHECK(line.empty() || (line.front() != '.' && line.back() != ' ' && line.back() != '\t'),
                  described + ": a line starts with \".\" or ends in white space");
    start = end + 2;
  }
  const std::string back = runeweave::TIdDecoderQuotedPrintable().DecodeBytes(encoded);
  const std::string want = NormalizeLineEnds(bytes);
  RW_FUZZ_CHECK(back == want, "DecodeBytes(" + described + ") = " + ShowBytes(back) + ", want " + ShowBytes(want));
}

void CheckStringRoundTrip(std::u16string_view text, const runeweave::ByteEncoding* encoding) {
  using namespace runeweave;
  const ByteEncoding& bytes_of = encoding ? *encoding : k8BitByteEncoding;
  const std::u16string encoded =
      fuzz::NeverFails("EncodeString", [&] { return TIdEncoderQuotedPrintable::EncodeString(text, encoding); });
  const std::u16string back =
      fuzz::NeverFails("DecodeString", [&] { return TIdDecoderQuotedPrintable::DecodeString(encoded, encoding); });
  const std::u16string want = bytes_of.FromBytes(NormalizeLineEnds(bytes_of.ToBytes(text)));
  RW_FUZZ_CHECK(back == want,
                "DecodeString(EncodeString(" + Show(text) + ")) = " + Show(back) + ", want " + Show(want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  std::u16string text = input.RestAsText(options & 1);
  if (options & 2) text = RemoveNullCodes(text);
  const int encoding_choice = (options >> 2) & 3;
  const ByteEncoding* encoding = encoding_choice == 0   ? &kUtf8ByteEncoding
                                 : encoding_choice == 1 ? nullptr
                                                        : &k8BitByteEncoding;
  const ByteEncoding& bytes_of = encoding ? *encoding : k8BitByteEncoding;

  const std::u16string out =
      NeverFails("DecodeString", [&] { return TIdDecoderQuotedPrintable::DecodeString(text, encoding); });
  const std::string raw = k8BitByteEncoding.ToBytes(text);
  const std::string decoded = TIdDecoderQuotedPrintable().DecodeBytes(raw);
  const std::string want = PlainDecodeBytes(raw);
  RW_FUZZ_CHECK(decoded == want,
                "DecodeBytes(" + ShowBytes(raw) + ") = " + ShowBytes(decoded) + ", want " + ShowBytes(want));
  RW_FUZZ_CHECK(decoded.size() <= raw.size(), "DecodeBytes(" + ShowBytes(raw) + ") = " + ShowBytes(decoded) + " grew");
  RW_FUZZ_CHECK(out == bytes_of.FromBytes(decoded),
                "DecodeString(" + Show(text) + ") = " + Show(out) + ", which is not DecodeBytes of its 8-bit bytes");

  CheckEncoding(decoded);
  CheckEncoding(input.Rest());
  CheckStringRoundTrip(out, encoding);
  CheckStringRoundTrip(text, encoding);
  return 0;
}
