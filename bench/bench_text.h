// The texts the engine benchmarks convert: prose-like words and line
// breaks, ASCII only or mixed from Latin accents, Cyrillic, CJK and emoji.

#ifndef RUNEWEAVE_BENCH_BENCH_TEXT_H_
#define RUNEWEAVE_BENCH_BENCH_TEXT_H_

#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "engine/utf8.h"

namespace runeweave::bench {

// About `utf8_bytes` bytes (as UTF-8) of words, twelve to a line (CR LF).
inline std::u16string MakeText(bool mixed, std::size_t utf8_bytes) {
  static const std::u16string_view kAsciiWords[] = {u"the",    u"quick", u"brown", u"fox",  u"jumps", u"over",
                                                    u"lazy",   u"dog",   u"and",   u"runs", u"away",  u"42",
                                                    u"(copy)", u"a+b=c", u"Tom's", u"<b>",  u"100%",  u"x.y"};
  // Together these words hold characters of one, two, three and four bytes in UTF-8; the emoji are
  // surrogate pairs, so the UTF-16 text has those too.
  static const std::u16string_view kMixedWords[] = {u"caf\u00E9",
                                                    u"na\u00EFve",
                                                    u"\u00FCber",
                                                    u"\u041F\u0440\u0438\u0432\u0435\u0442",
                                                    u"\u043C\u0438\u0440",
                                                    u"\u6F22\u5B57",
                                                    u"\u65E5\u672C\u8A9E",
                                                    u"\U0001F600",
                                                    u"\U0001F680ok",
                                                    u"the",
                                                    u"fox",
                                                    u"\u00C5ngstr\u00F6m",
                                                    u"\u0141\u00F3d\u017A"};
  // The seed is fixed and the standard defines this generator's sequence, so the same arguments
  // give the same text on every run.
  std::mt19937 rng(12345);
  std::u16string text;
  std::size_t bytes = 0;
  int words_on_line = 0;
  // The size is checked only between words, so no word or surrogate pair is cut and the text may
  // run over: by at most 7 bytes for ASCII, 13 for mixed. Zero gives an empty text.
  while (bytes < utf8_bytes) {
    std::u16string_view word =
        mixed ? kMixedWords[rng() % std::size(kMixedWords)] : kAsciiWords[rng() % std::size(kAsciiWords)];
    text += word;
    // Counted apart from `text.size()`, which is in UTF-16 units: the six Cyrillic letters of the
    // fourth mixed word are 6 units but 12 bytes.
    bytes += Utf8Length(word);
    // The line break replaces the space, so no full line ends in a blank.
    if (++words_on_line == 12) {
      text += u"\r\n";
      bytes += 2;
      words_on_line = 0;
    } else {
      text += u' ';
      ++bytes;
    }
  }
  return text;
}

}  // namespace runeweave::bench

#endif  // RUNEWEAVE_BENCH_BENCH_TEXT_H_
