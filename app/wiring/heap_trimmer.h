// Gives back to the system the heap a burst of temporaries leaves free. glibc keeps freed heap
// pages resident: loading a track (meshes built from noise, the physics world, the rider's run
// buffers) and the GL driver compiling its shaders and laying out its first frames leave about
// 10 MB free but resident for the whole ride. Steady frames reuse what they free, so only a burst
// that raised the memory in use asks for a trim, once it is over; riding on costs nothing.
#pragma once

#include <cstddef>
#include <optional>

namespace app {

// When to trim: once the bytes in use have peaked `growthBytes` above what was in use at the last
// trim (or at the first look), and no new peak has come for `settleLooks` looks in a row, so that
// the burst is over and its temporaries are freed. Less in use lowers the mark.
class HeapTrimPolicy {
 public:
  HeapTrimPolicy(std::size_t growthBytes, int settleLooks) : growthBytes_(growthBytes), settleLooks_(settleLooks) {}

  // `inUseBytes`: the bytes in use now. True when a trim is due; they become the new mark.
  bool shouldTrim(std::size_t inUseBytes);

 private:
  std::size_t growthBytes_;
  int settleLooks_;
  std::optional<std::size_t> mark_;
  std::size_t peak_ = 0;
  int looksSincePeak_ = 0;
};

// Looks at the process's heap every few frames and trims it when the policy says so. Made before
// anything is loaded, so that the load itself counts as a burst. Does nothing where the C library
// cannot tell what is in use or give pages back (anything but glibc).
class HeapTrimmer {
 public:
  static constexpr std::size_t kDefaultGrowthBytes = std::size_t{4} << 20;
  static constexpr int kDefaultSettleLooks = 4;
  // glibc counts the bytes in use by walking its free lists: about 0.1 ms on a ride's heap, so it
  // is asked on one frame in eight.
  static constexpr int kDefaultFramesPerLook = 8;

  explicit HeapTrimmer(std::size_t growthBytes = kDefaultGrowthBytes, int settleLooks = kDefaultSettleLooks,
                       int framesPerLook = kDefaultFramesPerLook);
  void afterFrame();
  int trims() const { return trims_; }

 private:
  HeapTrimPolicy policy_;
  int framesPerLook_;
  int framesToLook_;
  int trims_ = 0;
};

}  // namespace app
