/*
 * Samples the allocator's bytes in use every few frames and calls malloc_trim once a burst has
 * passed. HeapTrimmer counts the frames, and HeapTrimPolicy decides from the mark, the peak and
 * the looks since that peak.
 */
#include "app/wiring/heap_trimmer.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {
namespace {

#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
constexpr bool kCanTrim = true;
// Bytes in use in the allocator's arenas (blocks it maps one by one go back to the system on free).
std::size_t inUseBytes() { return mallinfo2().uordblks; }
void trimHeap() { malloc_trim(0); }
#else
constexpr bool kCanTrim = false;
std::size_t inUseBytes() { return 0; }
void trimHeap() {}
#endif

}  // namespace

bool HeapTrimPolicy::shouldTrim(std::size_t inUseBytes) {
  if (!mark_) {
    mark_ = inUseBytes;
    peak_ = inUseBytes;
    return false;
  }
  if (inUseBytes < *mark_) mark_ = inUseBytes;
  if (inUseBytes > peak_) {
    peak_ = inUseBytes;
    looksSincePeak_ = 0;
  } else {
    ++looksSincePeak_;
  }
  // With 4 MiB of growth and 4 looks, a mark of 10 MiB and a peak of 16 MiB trim on the fourth
  // look without a new peak. peak_ is never below *mark_, so the unsigned difference cannot wrap.
  if (peak_ - *mark_ < growthBytes_ || looksSincePeak_ < settleLooks_) return false;
  mark_ = inUseBytes;
  peak_ = inUseBytes;
  looksSincePeak_ = 0;
  return true;
}

HeapTrimmer::HeapTrimmer(std::size_t growthBytes, int settleLooks, int framesPerLook)
    : policy_(growthBytes, settleLooks), framesPerLook_(std::max(framesPerLook, 1)), framesToLook_(framesPerLook_) {
  // The first look only sets the mark and returns false, so the result is ignored.
  if (kCanTrim) policy_.shouldTrim(inUseBytes());
}

void HeapTrimmer::afterFrame() {
  if (!kCanTrim || --framesToLook_ > 0) return;
  framesToLook_ = framesPerLook_;
  if (!policy_.shouldTrim(inUseBytes())) return;
  trimHeap();
  ++trims_;
}

}  // namespace app
