// Memory for large texts: room kept for the next result of a size is in
// memory when that result takes it.

#include "app/large_text_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace runeweave {
namespace {

// The share of the pages of [data, data + bytes) that are in memory.
double ResidentShare(const void* data, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
  std::vector<unsigned char> in((end - begin) / page);
  if (::mincore(reinterpret_cast<void*>(begin), end - begin, in.data()) != 0) return -1;
  std::size_t resident = 0;
  for (const unsigned char c : in) resident += c & 1;
  return static_cast<double>(resident) / static_cast<double>(in.size());
}

TEST(LargeTextMemoryTest, TheNextResultFindsItsRoomInMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's heap keeps freed blocks apart";
#endif
  KeepFreedMemoryForReuse();
  ReleaseFreedMemory();
  constexpr std::size_t kBytes = std::size_t{96} << 20;
  KeepRoomForNextResult(kBytes);
  void* result = std::malloc(kBytes);
  ASSERT_NE(result, nullptr);
  EXPECT_GT(ResidentShare(result, kBytes), 0.9);
  std::free(result);
  // Once the free memory is given back, a new block is fresh again until
  // room is kept anew.
  ReleaseFreedMemory();
  void* fresh = std::malloc(kBytes);
  ASSERT_NE(fresh, nullptr);
  EXPECT_LT(ResidentShare(fresh, kBytes), 0.5);
  std::free(fresh);
}

}  // namespace
}  // namespace runeweave
