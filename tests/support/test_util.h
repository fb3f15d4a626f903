// Helpers shared by the engine tests.

#ifndef RUNEWEAVE_TESTS_SUPPORT_TEST_UTIL_H_
#define RUNEWEAVE_TESTS_SUPPORT_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/text_helpers.h"
#include "engine/utf8.h"
#include "tests/support/show.h"

namespace runeweave::testing {

// A UTF-8 literal as UTF-16 text (the literal must be well-formed).
inline std::u16string U(std::string_view utf8) { return DecodeUtf8Strict(utf8); }

// `piece`, `count` times over.
inline std::u16string Repeat(std::u16string_view piece, std::size_t count) {
  std::u16string text;
  for (std::size_t k = 0; k < count; ++k) text += piece;
  return text;
}

// A text dense in `pieces`: up to `max_pieces` of them, drawn at random.
inline std::u16string DenseText(std::mt19937& rng, std::span<const std::u16string_view> pieces,
                                std::size_t max_pieces) {
  std::u16string text;
  for (std::size_t n = rng() % (max_pieces + 1); n > 0; --n) text += pieces[rng() % pieces.size()];
  return text;
}

// Runs `call` and checks that it raises exactly error class `E` with
// message `message`.
// The spot of the NamedError that `call` raises; unknown when none.
template <typename Call>
FailureSpot SpotOfFailure(Call&& call) {
  try {
    call();
  } catch (const NamedError& e) {
    return e.spot();
  }
  return {};
}

#define EXPECT_SPOT(call, at, units, why)          \
  do {                                             \
    const FailureSpot spot_ = SpotOfFailure(call); \
    EXPECT_EQ(spot_.position, std::size_t{at});    \
    EXPECT_EQ(spot_.length, std::size_t{units});   \
    EXPECT_EQ(spot_.reason, FailureReason::why);   \
  } while (0)

#define EXPECT_THROW_MSG(statement, E, message)                                   \
  do {                                                                            \
    try {                                                                         \
      statement;                                                                  \
      ADD_FAILURE() << "expected " #E " \"" << (message) << "\", nothing thrown"; \
    } catch (const E& e) {                                                        \
      EXPECT_STREQ(e.ClassName(), #E);                                            \
      EXPECT_EQ(std::string(e.what()), std::string(message));                     \
    } catch (const std::exception& e) {                                           \
      ADD_FAILURE() << "expected " #E ", got " << e.what();                       \
    }                                                                             \
  } while (0)

// Seeded random texts: ASCII, Latin-1, BMP letters, astral pairs, line
// breaks and (when `lone_surrogates`) unpaired surrogates.
inline std::u16string RandomText(std::mt19937& rng, std::size_t max_len, bool lone_surrogates) {
  std::uniform_int_distribution<std::size_t> len_dist(0, max_len);
  std::uniform_int_distribution<int> kind_dist(0, lone_surrogates ? 7 : 6);
  std::size_t len = len_dist(rng);
  std::u16string s;
  while (s.size() < len) {
    switch (kind_dist(rng)) {
      case 0:
      case 1:
        s += static_cast<char16_t>(std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
        break;
      case 2:
        s += static_cast<char16_t>(std::uniform_int_distribution<int>(0x00, 0xFF)(rng));
        break;
      case 3:
        s += static_cast<char16_t>(std::uniform_int_distribution<int>(0x100, 0xD7FF)(rng));
        break;
      case 4:
        s += static_cast<char16_t>(std::uniform_int_distribution<int>(0xE000, 0xFFFF)(rng));
        break;
      case 5: {
        char32_t cp = std::uniform_int_distribution<std::uint32_t>(0x10000, 0x10FFFF)(rng);
        s += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        s += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        break;
      }
      case 6:
        s += (rng() & 1) ? u"\r\n" : u"\n";
        break;
      default:
        s += static_cast<char16_t>(std::uniform_int_distribution<int>(0xD800, 0xDFFF)(rng));
        break;
    }
  }
  return s;
}

// A fixture with a folder of its own for each test, removed afterwards
// (read-only parts made writable again first).
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() / (std::string("runeweave-") + info->test_suite_name() + "-" +
                                                     info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Writes `bytes` to the file `name` in the folder; returns its path.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
};

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_TEST_UTIL_H_
