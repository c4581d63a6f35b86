// The heap is trimmed once a burst (loading, shader compiles) is over, never on steady frames.
#include "app/wiring/heap_trimmer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

TEST(HeapTrimPolicy, TrimsOnceABurstHasRaisedTheMemoryInUseAndSettled) {
  struct Look {
    std::size_t inUseMB;
    bool trims;
  };
  // One sequence of looks, one after another, with a step of 4 MB and two looks to settle.
  const std::vector<Look> looks = {
      {10, false},  // the first look only sets the mark
      {13, false},  // a burst below the step
      {12, false},  //
      {11, false},  // settled, but it was too small to count
      {30, false},  // a load: 20 MB above the mark
      {16, false},  // its temporaries freed
      {17, true},   // two looks without a new peak: trim; 17 MB in use is the new mark
      {15, false},  // steady frames (less in use lowers the mark)
      {15, false},  //
      {18, false},  // riding: in use goes up and down, below the step
      {14, false},  // (and lowers the mark)
      {19, false},  // a shader compiled mid-ride: a new peak, 5 MB above the mark
      {19, false},  //
      {18, true},   // settled
      {60, false},  // another burst, still going on
      {61, false},  //
      {62, false},  // no two looks in a row without a new peak yet
  };
  app::HeapTrimPolicy policy(4 * kMB, 2);
  for (std::size_t i = 0; i < looks.size(); ++i) {
    EXPECT_EQ(policy.shouldTrim(looks[i].inUseMB * kMB), looks[i].trims) << "look " << i << " at " << looks[i].inUseMB;
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define BK_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BK_OWN_ALLOCATOR 1
#endif
#endif

TEST(HeapTrimmer, TrimsAfterABurstOfTemporariesAndNotOnTheFramesAfter) {
#if defined(BK_OWN_ALLOCATOR) || !defined(__GLIBC__)
  GTEST_SKIP() << "the sanitizer's allocator (or a C library other than glibc) has no heap to trim";
#else
  app::HeapTrimmer trimmer(4 * kMB, 2, 1);
  {
    // 32 MB of small temporaries, the kind a load leaves behind, with one block kept past them
    // so that the heap's top cannot shrink by itself.
    std::vector<std::unique_ptr<char[]> > burst;
    for (int i = 0; i < 32 * 1024; ++i) burst.push_back(std::make_unique<char[]>(1000));
    auto kept = std::make_unique<char[]>(1000);
    trimmer.afterFrame();  // the peak
    burst.clear();
    trimmer.afterFrame();
    EXPECT_EQ(trimmer.trims(), 0) << "trimmed before the burst had settled";
    trimmer.afterFrame();
    EXPECT_EQ(trimmer.trims(), 1);
    for (int frame = 0; frame < 5; ++frame) trimmer.afterFrame();
    EXPECT_EQ(trimmer.trims(), 1) << "steady frames trimmed again";
  }
#endif
}

}  // namespace
