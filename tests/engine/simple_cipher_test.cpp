#include "engine/simple_cipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/utf8.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::RandomText;
using testing::Show;
using testing::U;

// Cipher texts pinned once so the format can never drift: every cipher text
// written so far must stay readable. The first rows were checked by hand:
// key 256 gives mask 0x01, so "A" (0x41) becomes 0x40; the state then becomes
// (0x0100 + 0x40) * 0x9E37 + 0x7F4B = 0x440B (mod 0x10000), the mask 0x44,
// and "B" (0x42) becomes 0x06.
const struct {
  std::u16string text;
  std::uint16_t key;
  std::u16string_view cipher;
} kPinned[] = {
    {u"", 42, u""},
    {u"A", 0, u"41"},  // key 0: the first mask is 0
    {u"A", 1, u"41"},
    {u"A", 256, u"40"},
    {u"A", 65535, u"BE"},
    {u"AB", 0, u"41E9"},
    {u"AB", 256, u"4006"},
    {u"AB", 65535, u"BE0F"},
    {u"Hello, world!", 0, u"489B0CA61FD81FC5E13D2F8552"},
    {u"Hello, world!", 42, u"4896CD6B32F0983B4C52C721B4"},
    {u"Hello, world!", 256, u"49B6BD8847110164B60013403A"},
    {U("é€😀"), 1, u"C30852BE65E8BF97A5"},
    {U("é€😀"), 65535, u"3C5CA1AB7A17F33016"},
    {u"a\r\nb", 42, u"616AD14B"},
};

TEST(SimpleCipherTest, EncryptsToPinnedCipherTexts) {
  for (const auto& c : kPinned) {
    SCOPED_TRACE(Show(c.text) + " key " + std::to_string(c.key));
    EXPECT_EQ(EncryptText(c.text, c.key), c.cipher);
  }
}

TEST(SimpleCipherTest, DecryptsPinnedCipherTextsInEitherCase) {
  for (const auto& c : kPinned) {
    SCOPED_TRACE(Show(c.cipher) + " key " + std::to_string(c.key));
    EXPECT_EQ(DecryptText(c.cipher, c.key), c.text);
    std::u16string lower(c.cipher);
    for (char16_t& ch : lower) {
      if (ch >= u'A' && ch <= u'F') ch = static_cast<char16_t>(ch - u'A' + u'a');
    }
    EXPECT_EQ(DecryptText(lower, c.key), c.text);
  }
}

TEST(SimpleCipherTest, DecryptsWholePairsOrNothing) {
  const struct {
    std::u16string_view line;
    std::uint16_t key;
    std::u16string text;
  } kCases[] = {
      {u"", 0, u""},
      {u"41", 0, u"A"},
      {u"4a", 0, u"J"},
      {u"4A", 0, u"J"},
      {u"414", 0, u"A"},  // a last single character is ignored
      {u"4", 0, u""},
      {u"41 42", 0, u""},  // one bad pair spoils the line
      {u"41G2", 0, u""},
      {u"4142+1", 0, u""},
      {u"$41", 0, u""},
      {u"41\r\n", 0, u""},
      {u"00", 0, std::u16string(1, u'\0')},
      {u"E9", 0, u"\uFFFD"},  // ill-formed UTF-8 is repaired, not refused
      {u"C3", 0, u"\uFFFD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.line));
    EXPECT_EQ(DecryptText(c.line, c.key), c.text);
  }
}

TEST(SimpleCipherTest, WritesUnpairedSurrogatesAsReplacementCharacters) {
  const std::u16string text = {u'x', char16_t{0xD83D}, u'y', char16_t{0xDE00}};
  EXPECT_EQ(DecryptText(EncryptText(text, 999), 999), u"x\uFFFDy\uFFFD");
}

TEST(SimpleCipherTest, RoundTripsRandomTextsUnderRandomKeys) {
  std::mt19937 rng(1404);
  std::uniform_int_distribution<int> key_dist(0, 0xFFFF);
  for (int round = 0; round < 300; ++round) {
    const std::u16string text = RandomText(rng, 80, /*lone_surrogates=*/false);
    const auto key = static_cast<std::uint16_t>(key_dist(rng));
    SCOPED_TRACE(Show(text) + " key " + std::to_string(key));
    const std::u16string cipher = EncryptText(text, key);
    EXPECT_EQ(cipher.size(), 2 * Utf8Length(text));
    EXPECT_EQ(DecryptText(cipher, key), text);
  }
}

TEST(SimpleCipherTest, DecryptsALongLineWhole) {
  // 7000 UTF-8 bytes, a cipher line of 14000 characters: nothing past any
  // fixed length is cut away.
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += (i % 3 == 0) ? U("€") : u"ab";
  const std::u16string cipher = EncryptText(text, 12345);
  ASSERT_EQ(cipher.size(), 14000u);
  EXPECT_EQ(DecryptText(cipher, 12345), text);
}

TEST(SimpleCipherTest, KeyFromTextTakesIntegersFrom0To65535) {
  const struct {
    std::u16string_view text;
    std::optional<std::uint16_t> key;
  } kCases[] = {
      {u"0", 0},
      {u"42", 42},
      {u" 42", 42},
      {u"+42", 42},
      {u"$FF", 255},
      {u"0x10", 16},
      {u"65535", 65535},
      {u"$FFFF", 65535},
      {u"42 ", std::nullopt},
      {u"65536", std::nullopt},
      {u"-1", std::nullopt},
      {u"$FFFFFFFF", std::nullopt},  // -1 by the integer rule
      {u"abc", std::nullopt},
      {u"", std::nullopt},
      {u"4 2", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(KeyFromText(c.text), c.key);
  }
}

// The vector paths against the plain loops: cipher lines of every length
// around the eight-byte steps, a bad pair at every offset, both cases of
// hex digits, and several keys.
TEST(SimpleCipherTest, GivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(41);
  std::vector<std::u16string> texts = testing::EdgeTexts(
      {u"\u00E9", u"\U0001F600", u"\r\n", std::u16string(1, char16_t{0xD83D})}, u"a", 24, rng, 30, 3000);
  for (const std::uint16_t key : {std::uint16_t{0}, std::uint16_t{256}, std::uint16_t{4242}, std::uint16_t{65535}}) {
    EXPECT_TRUE(testing::SameOnEveryText(
        texts, [&](const std::u16string& t) { return EncryptText(t, key); }, "EncryptText"));
    std::vector<std::u16string> lines;
    for (const std::u16string& text : texts) {
      const std::u16string cipher = EncryptText(text, key);
      lines.push_back(cipher);
      lines.push_back(UpperCase(cipher) + u"4");
      std::u16string lower = cipher;
      for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
      }
      lines.push_back(lower);
      if (!cipher.empty()) {
        std::u16string bad = cipher;
        bad[rng() % bad.size()] = (rng() & 1) ? u'g' : u'\u0130';
        lines.push_back(bad);
      }
    }
    EXPECT_TRUE(testing::SameOnEveryText(
        lines, [&](const std::u16string& t) { return DecryptText(t, key); }, "DecryptText"));
    // The state advanced over the pairs, and their state map, without
    // decrypting: where decrypting them leaves it.
    EXPECT_TRUE(testing::SameOnEveryText(
        lines,
        [&](const std::u16string& t) {
          std::string plain(t.size() / 2, '\0');
          std::uint16_t decrypted = key;
          const bool ok = DecryptPairs(t, decrypted, plain.data());
          std::uint16_t advanced = key;
          const bool advanced_ok = AdvancePairs(t, advanced);
          const std::optional<CipherStateMap> map = PairsStateMap(t);
          if (advanced_ok != ok || map.has_value() != ok) return std::u16string(u"differs on the pairs' validity");
          if (!ok) return std::u16string(u"not pairs");
          if (advanced != decrypted || (*map)(key) != decrypted) return std::u16string(u"differs from DecryptPairs");
          return std::u16string(1, static_cast<char16_t>(decrypted));
        },
        "AdvancePairs"));
    // ASCII lines also as bytes, as the command line reads them, giving the
    // bytes DecryptText reads, and advancing the state as decrypting does.
    EXPECT_TRUE(testing::SameOnEveryText(
        lines,
        [&](const std::u16string& t) {
          const std::string bytes = EncodeUtf8(t);
          if (bytes.size() != t.size()) return std::u16string(u"not ASCII");
          std::string plain(bytes.size() / 2, '\0');
          std::uint16_t state = key;
          const bool ok = DecryptPairs(std::string_view(bytes), state, plain.data());
          const std::u16string got = ok ? DecodeUtf8Lenient(plain) : u"";
          // The state advanced over the bytes, and their map, likewise.
          std::uint16_t advanced = key;
          const bool advanced_ok = AdvancePairs(std::string_view(bytes), advanced);
          const std::optional<CipherStateMap> map = PairsStateMap(std::string_view(bytes));
          if (advanced_ok != ok || map.has_value() != ok) return std::u16string(u"advancing differs on validity");
          if (ok && (advanced != state || (*map)(key) != state)) return std::u16string(u"advancing differs");
          return got == DecryptText(t, key) ? got : u"differs from DecryptText: " + got;
        },
        "DecryptPairs"));
  }
}

}  // namespace
}  // namespace runeweave
