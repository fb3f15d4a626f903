/*
 * Checks that DetectSchemes names the scheme a text was encoded with, and stays quiet on ordinary
 * text. A fixed corpus in many languages is encoded once and then twice, and Tally scores how
 * often the outermost scheme comes first or second. Single cases then pin down close calls, the
 * rule for cipher text, nested encodings and the sampling of large texts. Schemes are compared by
 * address throughout, so the detector, Schemes() and FindScheme must hand out the same objects.
 */
#include "engine/detect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/pipeline.h"
#include "engine/utf8.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::Show;

// Encode and Undetectable must share this key, or the trial decode would not undo the encode.
// DetectSchemes never receives it.
constexpr std::uint16_t kKey = 4242;

std::u16string Encode(const Scheme& scheme, std::u16string_view text) {
  return ConvertText(scheme, Direction::kEncode, text, {.remove_nulls = true, .key = kKey});
}

// The result of FindScheme is dereferenced at once, so pass only names it knows. Returning a
// reference keeps the object's address, which the tests compare with candidates.
const Scheme& Named(std::u16string_view name) { return *FindScheme(name); }

// Sentences in several languages and scripts; a corpus text is a few of
// them, picked and joined by a fixed generator, so every run sees the same.
const std::vector<std::string>& Sentences() {
  // Built on the first call and kept, so the returned reference stays valid. Corpus draws by index
  // modulo the size: adding, removing or moving a sentence changes the mixed texts, and the scores
  // with them.
  static const std::vector<std::string> sentences = {
      "The quick brown fox jumps over the lazy dog.",
      "Meet me at \"The Crown & Anchor\" at 7 pm, not later.",
      "Prices rose by 3% in March; see <b>table 2</b> for details.",
      "Falsches Üben von Xylophonmusik quält jeden größeren Zwerg.",
      "Die Straße ist nass, weil es gestern den ganzen Tag geregnet hat.",
      "Le cœur a ses raisons que la raison ne connaît point.",
      "« Où est la gare ? » demanda-t-elle à l'employé.",
      "El pingüino Wenceslao hizo kilómetros bajo exhaustiva lluvia y frío.",
      "¿Dónde está la biblioteca? Está al lado del café.",
      "Съешь же ещё этих мягких французских булок, да выпей чаю.",
      "В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!",
      "Γαζέες καὶ μυρτιὲς δὲν θὰ βρῶ πιὰ στὸ χρυσαφὶ ξέφωτο.",
      "いろはにほへと ちりぬるを わかよたれそ つねならむ。",
      "東京の天気は明日も晴れるでしょう。",
      "我能吞下玻璃而不伤身体。",
      "今天下午三点在会议室开会，请准时参加。",
      "다람쥐 헌 쳇바퀴에 타고파.",
      "오늘 저녁에 같이 밥 먹을래요?",
      "صِف خَلقَ خَودِ كَمِثلِ الشَمسِ إِذ بَزَغَت",
      "دع الكلام وابدأ العمل.",
      "דג סקרן שט בים מאוכזב ולפתע מצא חברה.",
      "ऋषियों को सताने वाले दुष्ट राक्षसों के राजा रावण का सर्वनाश करने वाले विष्णु।",
      "เป็นมนุษย์สุดประเสริฐเลิศคุณค่า",
      "Pijamalı hasta yağız şoföre çabucak güvendi.",
      "Zażółć gęślą jaźń, a potem idź spać.",
      "Příliš žluťoučký kůň úpěl ďábelské ódy.",
      "Release notes: fixed a crash 🐛 and added dark mode 🌙.",
      "Line one\r\nLine two\r\nLine three",
      "user@example.com wrote: a+b=c, 50/50 chance?",
      "Kalimat ini ditulis dalam bahasa Indonesia.",
  };
  return sentences;
}

// Gives each sentence alone, then 30 mixtures; with 30 sentences that makes 60 texts. It uses raw
// mt19937 output, which the standard fixes, rather than a distribution, whose results may differ
// between libraries.
std::vector<std::u16string> Corpus() {
  std::vector<std::u16string> corpus;
  const auto& sentences = Sentences();
  for (const std::string& s : sentences) corpus.push_back(DecodeUtf8Strict(s));
  std::mt19937 random(29);
  for (int i = 0; i < 30; ++i) {
    std::string text;
    // The remainder is 0 to 2, so a mixture has two to four sentences, and the same one may come
    // up twice.
    const int count = 2 + static_cast<int>(random() % 3);
    for (int k = 0; k < count; ++k) {
      // One joint in four is a line break on average. The first sentence has no joint and draws no
      // number for one.
      if (k > 0) text += random() % 4 == 0 ? "\r\n" : " ";
      text += sentences[random() % sentences.size()];
    }
    corpus.push_back(DecodeUtf8Strict(text));
  }
  return corpus;
}

// Score of one run over many texts. A hit in first place also counts in first_two, so first <=
// first_two <= total. A right scheme in second place still leaves an entry in misses.
struct Tally {
  int total = 0;
  int first = 0;
  int first_two = 0;
  std::vector<std::string> misses;

  void Count(const std::vector<DetectCandidate>& found, const Scheme& right, std::u16string_view how) {
    ++total;
    if (!found.empty() && found[0].scheme == &right) {
      ++first;
      ++first_two;
      return;
    }
    if (found.size() > 1 && found[1].scheme == &right) ++first_two;
    std::string got = found.empty() ? "nothing" : ToMessageText(found[0].scheme->name);
    if (!found.empty()) got += " " + std::to_string(found[0].confidence);
    // Looks through the whole list, so the report tells a right scheme that was ranked too low,
    // shown with its confidence, from one that was not offered at all.
    for (const DetectCandidate& c : found) {
      if (c.scheme == &right) got += " (right one " + std::to_string(c.confidence) + ")";
    }
    misses.push_back(ToMessageText(how) + " -> " + got);
  }
};

// A text that the scheme's DECODE leaves as it is: nothing shows that it
// was encoded (quoted-printable of short ASCII lines, HTML of a text with
// none of its four characters).
bool Undetectable(const Scheme& scheme, std::u16string_view encoded) {
  return ConvertText(scheme, Direction::kDecode, encoded, {.remove_nulls = true, .key = kKey}) == encoded;
}

// Each corpus text encoded by each scheme, then each of those encoded once
// more by each scheme: the outer scheme is the right answer.
TEST(DetectTest, CorpusFindsTheRightSchemeFirst) {
  Tally single, nested;
  int hints = 0, hints_possible = 0;
  std::vector<std::string> hint_misses;
  for (const std::u16string& text : Corpus()) {
    for (const Scheme& scheme : Schemes()) {
      const std::u16string once = Encode(scheme, text);
      // This skips the nested texts built on this one too, as their inner layer would leave
      // nothing to recognise.
      if (Undetectable(scheme, once)) continue;
      single.Count(DetectSchemes(once), scheme, scheme.name);
      for (const Scheme& outer : Schemes()) {
        const std::u16string twice = Encode(outer, once);
        if (Undetectable(outer, twice)) continue;
        const std::vector<DetectCandidate> found = DetectSchemes(twice);
        nested.Count(found, outer, std::u16string(outer.name) + u" of " + std::u16string(scheme.name));
        // A hint is expected only if the outer scheme was found first and needs no key, as there
        // is no decoded text to look into otherwise. Texts with the cipher as inner scheme are
        // left out as well, so hints_possible is smaller than nested.total.
        if (!found.empty() && found[0].scheme == &outer && !found[0].needs_key &&
            &scheme != &Named(u"Simple Encryption")) {
          ++hints_possible;
          hints += found[0].decodes_again == &scheme;
          // Only the first 30 wrong hints are kept for the report; the later ones still lower the
          // score. decodes_again may be null, which prints as "-".
          if (found[0].decodes_again != &scheme && hint_misses.size() < 30) {
            hint_misses.push_back(ToMessageText(outer.name) + " of " + ToMessageText(scheme.name) + " says " +
                                  (found[0].decodes_again ? ToMessageText(found[0].decodes_again->name) : "-"));
          }
        }
      }
    }
  }
  const auto report = [](const char* what, const Tally& t) {
    std::string text = std::string(what) + ": " + std::to_string(t.first) + "/" + std::to_string(t.total) + " first, " +
                       std::to_string(t.first_two) + " in the first two\n";
    for (std::size_t i = 0; i < t.misses.size() && i < 40; ++i) text += "  " + t.misses[i] + "\n";
    return text;
  };
  std::string summary = report("single", single) + report("nested", nested) + "hints: " + std::to_string(hints) + "/" +
                        std::to_string(hints_possible) + "\n";
  for (const std::string& miss : hint_misses) summary += "  " + miss + "\n";
  // Printed on success too, so a drop in the scores shows before it crosses a limit below.
  std::printf("%s", summary.c_str());
  for (const Tally* t : {&single, &nested}) {
    // The product comes first because 95 / 100 is 0 in integers. The division rounds the limit
    // down: a total of 150 needs 142 hits, not 142.5.
    EXPECT_GE(t->first, t->total * 95 / 100) << summary;
    EXPECT_GE(t->first_two, t->total * 99 / 100) << summary;
  }
  EXPECT_GE(hints, hints_possible * 90 / 100) << summary;
}

// Texts that are in no scheme: nothing is offered.
TEST(DetectTest, ProseCodeAndJsonGiveNoCandidate) {
  const std::vector<std::string> samples = {
      "The quick brown fox jumps over the lazy dog.",
      "Hello world",
      "I have 3 apples and 2 oranges, so 5 in all.",
      "This is a sentence with spaces in it",
      "See you at 10 - 11 tomorrow.",
      "Visit https://example.com/search?q=hello%20world&lang=en for more.",
      "if (a < b && c > d) { return x == y ? \"yes\" : \"no\"; }",
      "#include <stdio.h>\nint main(void) {\n  printf(\"%d\\n\", 42);\n  return 0;\n}\n",
      "for i in range(10):\n    print(i * 2)  # doubled\n",
      "SELECT name, age FROM users WHERE age >= 18 ORDER BY name;",
      "{\"name\": \"Ana\", \"age\": 31, \"tags\": [\"a\", \"b\"], \"ok\": true}",
      "[1, 2, 3, 4, 5]",
      "{\"path\": \"C:\\\\Users\\\\ana\", \"note\": \"caf\\u00e9 & cr\\u00e8me\"}",
      "Съешь же ещё этих мягких французских булок.",
      "東京の天気は明日も晴れるでしょう。",
      "2024 12 31",
      "1 2 3 4 5 6 7 8 9 10",
      "0 1 1 0 1",
      "Dear Sir, a = b + c; x = 2 * y.",
      "password",
  };
  for (const std::string& sample : samples) {
    const std::vector<DetectCandidate> found = DetectSchemes(DecodeUtf8Strict(sample));
    // A weak candidate is accepted here: the test asks only that the first one stays below
    // kDetectThreshold.
    if (!found.empty()) {
      EXPECT_LT(found[0].confidence, kDetectThreshold)
          << sample << " looks like " << ToMessageText(found[0].scheme->name);
    }
  }
}

struct Tricky {
  const char* text;
  const char16_t* first;  // the scheme expected first
  const char* preview;    // expected preview, or nullptr
};

TEST(DetectTest, TrickyCases) {
  // Some pairs differ by a single sign: "hello%20world" belongs to the path scheme, while the "+"
  // read as a space in "hello+world%21" points to URL Encoding. In "72-105" the "-" separates
  // codes 72 and 105, "H" and "i".
  const Tricky cases[] = {
      // Base64 whose characters are all hex digits: it decodes to text, so
      // it is Base64 before it is cipher text.
      {"aDB0aDE0", u"Base64", "h0th14"},
      {"01000001 01000010 01000011", u"Binary", "ABC"},
      {"72 101 108 108 111 44 32 119 111 114 108 100", u"ASCII Code", "Hello, world"},
      {"72-105", u"ASCII Code", "Hi"},
      {"hello%20world", u"URL Path Encoding", "hello world"},
      {"hello+world%21", u"URL Encoding", "hello world!"},
      {"Tom &amp; Jerry", u"HTML Encoding", "Tom & Jerry"},
      {"Caf=C3=A9 au lait=\r\n", u"Quoted-Printable Encoding", "Café au lait"},
      {"\\u0048\\u0069", u"Unicode Escaping", "Hi"},
      {"SGVsbG8sIFdvcmxkIQ==", u"Base64", "Hello, World!"},
      {"3F7A0C9B11D2E4", u"Simple Encryption", nullptr},
  };
  for (const Tricky& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<DetectCandidate> found = DetectSchemes(DecodeUtf8Strict(c.text));
    // Must be an ASSERT, as found[0] is read next. A failure ends the whole test, so the cases
    // after it do not run.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(Show(found[0].scheme->name), Show(c.first));
    EXPECT_GE(found[0].confidence, kDetectThreshold);
    if (c.preview != nullptr) {
      EXPECT_EQ(Show(found[0].preview), Show(DecodeUtf8Strict(c.preview)));
    }
  }
}

TEST(DetectTest, CipherIsOfferedOnlyForEvenHexWithoutPreview) {
  const std::u16string cipher = Encode(Named(u"Simple Encryption"), DecodeUtf8Strict("Secret message, über alles"));
  std::vector<DetectCandidate> found = DetectSchemes(cipher);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].scheme, &Named(u"Simple Encryption"));
  EXPECT_TRUE(found[0].needs_key);
  EXPECT_TRUE(found[0].preview.empty());
  // The first has 13 digits, an odd count. The second has 17 around a line break. The third has
  // eight, an even count, so the space alone must rule it out.
  for (const char16_t* odd : {u"3F7A0C9B11D2E", u"3F7A0C9B11D2E4\r\nABC", u"3F7A 0C9B"}) {
    for (const DetectCandidate& c : DetectSchemes(odd)) {
      EXPECT_NE(c.scheme, &Named(u"Simple Encryption")) << Show(odd);
    }
  }
}

TEST(DetectTest, NestedEncodingNamesTheInnerScheme) {
  const std::u16string url = Encode(Named(u"URL Encoding"), u"a b&c=d, and more text here");
  const std::vector<DetectCandidate> found = DetectSchemes(Encode(Named(u"Base64"), url));
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].scheme, &Named(u"Base64"));
  // The preview takes off the outer layer only and so equals the URL-encoded text; the second
  // layer is merely named, in decodes_again.
  EXPECT_EQ(Show(found[0].preview), Show(url));
  EXPECT_EQ(found[0].decodes_again, &Named(u"URL Encoding"));
}

// A large text is judged by its head and tail; cuts fall between characters
// of its encoding, so the verdict matches what the whole text gives.
TEST(DetectTest, LargeTextIsJudgedBySample) {
  std::u16string text;
  const auto& sentences = Sentences();
  // The size is tested before each sentence is added, so the text ends at 300000 units or slightly
  // more.
  for (std::size_t i = 0; text.size() < 300000; ++i) text += DecodeUtf8Strict(sentences[i % sentences.size()]) + u" ";
  for (const Scheme& scheme : Schemes()) {
    SCOPED_TRACE(Show(scheme.name));
    const std::u16string encoded = Encode(scheme, text);
    const DetectOptions options{.sample_units = 4093};
    const std::vector<DetectCandidate> sampled = DetectSchemes(encoded, options);
    ASSERT_FALSE(sampled.empty());
    EXPECT_EQ(sampled[0].scheme, &scheme);
    EXPECT_GE(sampled[0].confidence, kDetectThreshold);
    // The stand-in that carries the sample elsewhere gives the same verdict,
    // whatever the length.
    for (std::size_t drop = 0; drop < 4; ++drop) {
      // Dropping 0 to 3 units shifts where groups begin and changes the length modulo 4. The cut
      // may damage the first group, so the checks below compare the two verdicts with each other,
      // not with the scheme.
      const std::u16string_view shorter = std::u16string_view(encoded).substr(drop);
      const std::u16string stand_in = DetectSample(shorter, options);
      // Room for a head and a tail of 4093 units each plus 8 more: 8194 at most.
      EXPECT_LE(stand_in.size(), 2 * 4093 + 8);
      const std::vector<DetectCandidate> whole = DetectSchemes(shorter, options);
      const std::vector<DetectCandidate> carried = DetectSchemes(stand_in, options);
      // Equal sizes are required before the loop indexes both lists by the length of one.
      ASSERT_EQ(whole.size(), carried.size()) << drop;
      for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].scheme, carried[i].scheme);
        EXPECT_EQ(whole[i].confidence, carried[i].confidence);
        EXPECT_EQ(whole[i].preview, carried[i].preview);
      }
    }
  }
}

TEST(DetectTest, EmptyTextAndUndecodableTextGiveNothing) {
  EXPECT_TRUE(DetectSchemes(u"").empty());
  // "/w==" is the byte FF, not UTF-8: no Base64 candidate.
  for (const DetectCandidate& c : DetectSchemes(u"/w==")) EXPECT_NE(c.scheme, &Named(u"Base64"));
}

}  // namespace
}  // namespace runeweave
