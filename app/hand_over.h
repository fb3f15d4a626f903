// Marks for what a worker thread hands to the window's thread through Qt's
// event queue. The queue locks inside Qt's own libraries, which
// ThreadSanitizer does not see, so it would take the result's accesses on
// the two threads for a race; these marks tell it that the hand-over
// orders them. They are empty in every other build.

#ifndef RUNEWEAVE_APP_HAND_OVER_H_
#define RUNEWEAVE_APP_HAND_OVER_H_

#if defined(__SANITIZE_THREAD__)
#define RUNEWEAVE_HAND_OVER_MARKS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RUNEWEAVE_HAND_OVER_MARKS 1
#endif
#endif

#ifdef RUNEWEAVE_HAND_OVER_MARKS
#include <sanitizer/tsan_interface.h>
#endif

namespace runeweave {

// On the handing thread, after the last write to what it hands over.
inline void HandingOver([[maybe_unused]] const void* key) {
#ifdef RUNEWEAVE_HAND_OVER_MARKS
  __tsan_release(const_cast<void*>(key));
#endif
}

// On the receiving thread, before the first read of what it was handed.
inline void HandedOver([[maybe_unused]] const void* key) {
#ifdef RUNEWEAVE_HAND_OVER_MARKS
  __tsan_acquire(const_cast<void*>(key));
#endif
}

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_HAND_OVER_H_
