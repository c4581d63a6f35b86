// Real mixing through OpenAL Soft's `wave` back end, which writes what the device would play into
// a WAV file; the tests measure those samples.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace {

namespace fs = std::filesystem;

struct Recording {
  int sampleRate = 0;
  std::vector<float> samples;  // mono, full scale 1
};

// OpenAL Soft reads its configuration once per process, at the first device it opens, so every
// test of this suite writes to the same file, one after another.
const fs::path& wavePath() {
  static const fs::path path = [] {
    const fs::path dir = fs::temp_directory_path() / ("bk_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\nfrequency=44100\n"
                        << "[wave]\nfile=" << (dir / "out.wav").string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    return dir / "out.wav";
  }();
  return path;
}

Recording readWave(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Recording r;
  auto u32 = [&](std::size_t at) {
    uint32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  auto u16 = [&](std::size_t at) {
    uint16_t v;
    std::memcpy(&v, &bytes[at], 2);
    return v;
  };
  int channels = 1, bits = 16;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(&bytes[at], 4);
    std::size_t size = u32(at + 4);
    if (id == "fmt ") {
      channels = u16(at + 10);
      r.sampleRate = static_cast<int>(u32(at + 12));
      bits = u16(at + 22);
    } else if (id == "data") {
      size = std::min(size, bytes.size() - at - 8);
      const std::size_t frames = size / (bits / 8) / channels;
      for (std::size_t f = 0; f < frames; ++f) {
        int16_t s;
        std::memcpy(&s, &bytes[at + 8 + f * channels * 2], 2);
        r.samples.push_back(s / 32768.0f);
      }
    }
    at += 8 + size + (size & 1);
  }
  EXPECT_EQ(bits, 16);
  return r;
}

using Clock = std::chrono::steady_clock;
void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Runs `script` with a looping 440 Hz source on a fresh device and returns what the device played.
template <class Script>
Recording record(Script script) {
  wavePath();
  {
    engine::Scene scene;
    engine::AudioEngine& audio = engine::AudioEngine::ensure(scene);
    EXPECT_TRUE(audio.openDevice());
    EXPECT_STREQ(audio.backendName(), "OpenAL");
    auto& source = scene.createObject("Tone").addComponent<engine::AudioSource>();
    source.setClip(engine::makeTone(440.0f, 1.0f, 0.5f));
    source.setLoop(true);
    script(audio, source);
  }  // closing the device finishes the file
  return readWave(wavePath());
}

float rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count && i < s.size(); ++i) sum += s[i] * s[i];
  return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(count, 1)));
}

// Frequency from the rising zero crossings of the loud part of the recording.
float measuredFrequency(const Recording& r) {
  std::size_t first = 0, last = 0;
  int crossings = 0;
  for (std::size_t i = 1; i < r.samples.size(); ++i) {
    if (r.samples[i - 1] < 0.0f && r.samples[i] >= 0.0f && std::abs(r.samples[i] - r.samples[i - 1]) > 0.01f) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0f;
  return (crossings - 1) * static_cast<float>(r.sampleRate) / static_cast<float>(last - first);
}

// Removes the recording folder when the suite ends.
class WaveFolderCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(wavePath().parent_path(), ignored);
  }
};
const auto* const cleanup = ::testing::AddGlobalTestEnvironment(new WaveFolderCleanup);

TEST(WaveOutput, LoopingToneAtPitchTwoSoundsAnOctaveUp) {
  const Recording r = record([](engine::AudioEngine&, engine::AudioSource& source) {
    source.setPitch(2.0f);
    source.play();
    sleepFor(0.5);
    EXPECT_TRUE(source.isPlaying());
  });
  ASSERT_GT(r.samples.size(), 4410u);
  EXPECT_NEAR(measuredFrequency(r), 880.0f, 10.0f);
}

TEST(WaveOutput, ListenerVolumeZeroIsSilent) {
  const Recording r = record([](engine::AudioEngine& audio, engine::AudioSource& source) {
    audio.setVolume(0.0f);
    source.play();
    sleepFor(0.3);
    EXPECT_TRUE(source.isPlaying());
  });
  ASSERT_GT(r.samples.size(), 4410u);
  float peak = 0.0f;
  for (float s : r.samples) peak = std::max(peak, std::abs(s));
  EXPECT_LT(peak, 1e-3f);
}

TEST(WaveOutput, GlobalPauseStopsOutputAndResumingRestartsIt) {
  const Recording r = record([](engine::AudioEngine& audio, engine::AudioSource& source) {
    source.play();
    sleepFor(0.3);
    audio.setPaused(true);
    EXPECT_TRUE(source.isPlaying());  // held, not stopped
    sleepFor(0.4);
    audio.setPaused(false);
    sleepFor(0.3);
  });
  // 10 ms windows: loud, then a quiet stretch of most of the pause, then loud again.
  const std::size_t window = static_cast<std::size_t>(r.sampleRate / 100);
  ASSERT_GT(window, 0u);
  std::vector<bool> loud;
  for (std::size_t at = 0; at + window <= r.samples.size(); at += window)
    loud.push_back(rms(r.samples, at, window) > 0.1f);
  std::size_t i = 0;
  while (i < loud.size() && !loud[i]) ++i;
  const std::size_t toneStart = i;
  while (i < loud.size() && loud[i]) ++i;
  const std::size_t quietStart = i;
  while (i < loud.size() && !loud[i]) ++i;
  const std::size_t quietWindows = i - quietStart;
  EXPECT_GE(quietStart - toneStart, 15u) << "the tone played before the pause";
  EXPECT_GE(quietWindows, 25u) << "the pause silenced the output";
  EXPECT_LT(i, loud.size()) << "the tone came back after the pause";
}

// A 440 Hz tone that counts how often its samples are made.
engine::AudioClipRef countedTone(int& made) {
  const engine::AudioClipRef tone = engine::makeTone(440.0f, 1.0f, 0.5f);
  return std::make_shared<engine::AudioClip>("counted tone", tone->sampleRate(), tone->sampleCount(), [tone, &made] {
    ++made;
    return tone->synthesise();
  });
}

// The device's clips are synthesised when they are given, not when they first play (that would
// be a hitch in mid-ride), and once: replaying or sharing a clip uses its buffer.
TEST(WaveOutput, MakesAClipsSamplesOnceWhenItIsGivenToTheDevice) {
  int made = 0;
  const engine::AudioClipRef counted = countedTone(made);
  const Recording r = record([&](engine::AudioEngine&, engine::AudioSource& source) {
    source.setClip(counted);
    EXPECT_EQ(made, 1) << "made when given, before it plays";
    auto& other = source.scene().createObject("Other").addComponent<engine::AudioSource>();
    other.setClip(counted);
    source.play();
    sleepFor(0.2);
    source.play();
    other.play();
    sleepFor(0.2);
  });
  EXPECT_EQ(made, 1);
  ASSERT_GT(r.samples.size(), 4410u);
  EXPECT_NEAR(measuredFrequency(r), 440.0f, 10.0f);
}

TEST(WaveOutput, MakesTheClipsOfExistingSourcesWhenTheDeviceOpens) {
  wavePath();
  int made = 0;
  engine::Scene scene;
  auto& source = scene.createObject("Early").addComponent<engine::AudioSource>();
  source.setClip(countedTone(made));
  source.play();
  EXPECT_EQ(made, 0) << "the null back end makes no samples";
  ASSERT_TRUE(engine::AudioEngine::ensure(scene).openDevice());
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace
