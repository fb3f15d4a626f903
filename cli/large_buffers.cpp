// Large buffers on huge pages.
//
// runeweave-cli holds whole files and whole conversion results in memory,
// tens or hundreds of megabytes at a time, and nearly every such buffer is
// written once, start to end, right after it is allocated. With ordinary
// pages the first write to each 4 KiB page traps into the kernel, which
// costs more than most conversions; with transparent huge pages one trap
// serves 2 MiB. The C++ allocation functions are therefore replaced here:
// a block of kLargeBlock bytes or more gets a mapping of its own, aligned to
// 2 MiB and marked MADV_HUGEPAGE, and is unmapped when freed; everything
// smaller goes to malloc, which is told to keep such blocks in its heap for
// reuse (by default glibc maps each block from 128 KiB on afresh, so a
// buffer of a few megabytes allocated once per piece of a large input
// would meet fresh pages every time). Where the kernel gives no huge pages
// the mappings simply stay on ordinary ones.

#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = std::size_t{16} << 20;

// Blocks below kLargeBlock stay in malloc's heap, and the heap is not
// given back to the system while the program runs (it is short-lived).
// Every thread allocates from that one heap: the threads that convert
// segments side by side would otherwise each get an arena of their own,
// whose blocks are mapped afresh and faulted in page by page.
const bool kHeapKept = [] {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock));
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_ARENA_MAX, 1);
  return true;
}();

// Stored just before every block this file hands out: where its memory
// starts and, for a mapping, how long the mapping is (0 for malloc).
struct alignas(16) Header {
  void* base;
  std::size_t mapped;
};
static_assert(sizeof(Header) == 16, "blocks must stay 16-byte aligned");

void* AllocateBlock(std::size_t size) noexcept {
  if (size >= kLargeBlock && size < SIZE_MAX / 2) {
    // Room for the header in front of a 2 MiB boundary, and the block after.
    const std::size_t mapped = (size + kHugePage + sizeof(Header) + 4095) & ~std::size_t{4095};
    void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base != MAP_FAILED) {
      const auto start = reinterpret_cast<std::uintptr_t>(base) + sizeof(Header);
      const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
      auto* block = reinterpret_cast<unsigned char*>(aligned);
      ::madvise(block, (reinterpret_cast<std::uintptr_t>(base) + mapped - aligned) & ~(kHugePage - 1), MADV_HUGEPAGE);
      auto* header = reinterpret_cast<Header*>(block) - 1;
      *header = {base, mapped};
      return block;
    }
    // No mapping to be had: try malloc below.
  }
  void* base = std::malloc(size + sizeof(Header));
  if (base == nullptr) return nullptr;
  auto* header = static_cast<Header*>(base);
  *header = {base, 0};
  return header + 1;
}

void FreeBlock(void* block) noexcept {
  if (block == nullptr) return;
  const Header header = *(static_cast<Header*>(block) - 1);
  if (header.mapped != 0) {
    ::munmap(header.base, header.mapped);
  } else {
    std::free(header.base);
  }
}

void* AllocateOrThrow(std::size_t size) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = AllocateBlock(size)) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateBlock(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateBlock(size == 0 ? 1 : size); }
void operator delete(void* block) noexcept { FreeBlock(block); }
void operator delete[](void* block) noexcept { FreeBlock(block); }
void operator delete(void* block, std::size_t) noexcept { FreeBlock(block); }
void operator delete[](void* block, std::size_t) noexcept { FreeBlock(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { FreeBlock(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { FreeBlock(block); }
