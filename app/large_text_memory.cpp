#include "app/large_text_memory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace runeweave {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // No block gets a mapping of its own; where the heap cannot grow, glibc
  // still maps more memory for it.
  mallopt(M_MMAP_MAX, 0);
  // Free memory at the top of the heap stays, however much: a result of a
  // gigabyte or more would otherwise hand its pages back as it is freed,
  // and the next conversion fault them in afresh.
  mallopt(M_TRIM_THRESHOLD, -1);
  // Every thread allocates from that one heap: the conversion's worker
  // threads would otherwise each get an arena of their own, whose large
  // blocks are mapped afresh (and faulted in page by page) for every
  // conversion. Their blocks are few and large, so sharing costs nothing.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

FreedMemoryReleaser::FreedMemoryReleaser(int idle_ms, QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(idle_ms);
  connect(timer_, &QTimer::timeout, this, [] { ReleaseFreedMemory(); });
}

void FreedMemoryReleaser::conversionRan() { timer_->start(); }

}  // namespace runeweave
