#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace {

TEST(NullAudio, KeepsPlayStateWithoutADevice) {
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  EXPECT_STREQ(engine::AudioEngine::ensure(scene).backendName(), "null");
  auto& loopSource = scene.createObject("Loop").addComponent<engine::AudioSource>();
  loopSource.setClip(engine::makeTone(440.0f, 0.5f));
  loopSource.setLoop(true);
  auto& oneShot = scene.createObject("Thud").addComponent<engine::AudioSource>();
  oneShot.setClip(engine::makeThud());  // 0.25 s
  oneShot.setPitch(2.0f);

  loopSource.play();
  oneShot.play();
  for (int i = 0; i < 6; ++i) loop.runFrame(0.02f);  // 0.12 s of real time at pitch 2 = 0.24 s of clip
  EXPECT_TRUE(oneShot.isPlaying());
  engine::AudioEngine::ensure(scene).setPaused(true);
  for (int i = 0; i < 10; ++i) loop.runFrame(0.02f);
  EXPECT_TRUE(oneShot.isPlaying()) << "held by the pause";
  engine::AudioEngine::ensure(scene).setPaused(false);
  loop.runFrame(0.02f);
  EXPECT_FALSE(oneShot.isPlaying()) << "a one-shot ends after its length";
  EXPECT_TRUE(loopSource.isPlaying());

  loopSource.gameObject().setActive(false);
  EXPECT_FALSE(loopSource.isPlaying());
  loopSource.play();  // an inactive source does not start
  EXPECT_FALSE(loopSource.isPlaying());
}

TEST(SynthesisedClips, LoopSeamlesslyAndStayInRange) {
  const std::vector<int16_t> tone = engine::makeTone(440.0f, 1.0f, 0.5f)->synthesise();
  ASSERT_FALSE(tone.empty());
  // The sample after the last one continues the sine: the first sample is 0, the last just below.
  EXPECT_EQ(tone.front(), 0);
  EXPECT_LT(std::abs(tone.back()), 0.5 * 32767 * std::sin(2 * 3.14159265 * 440.0 / 44100.0) + 2);
  const std::vector<int16_t> noise = engine::makeFilteredNoise(1.0f, 800.0f, 0.4f, 7)->synthesise();
  int peak = 0;
  for (int16_t s : noise) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_NEAR(peak, 0.4 * 32767, 2.0);
  EXPECT_EQ(noise, engine::makeFilteredNoise(1.0f, 800.0f, 0.4f, 7)->synthesise());
  EXPECT_NEAR(engine::makeThud()->lengthSeconds(), 0.25f, 1e-3f);
}

// A clip tells its length before its samples exist; the samples it makes must be that many (the
// null back end ends one-shots by the length alone).
TEST(SynthesisedClips, MakeAsManySamplesAsTheyPromise) {
  const struct {
    const char* what;
    engine::AudioClipRef clip;
  } cases[] = {
      {"tone", engine::makeTone(440.0f, 1.0f)},
      {"odd tone", engine::makeTone(333.3f, 0.37f, 0.5f, 22050)},
      {"silent tone", engine::makeTone(0.0f, 1.0f)},
      {"noise", engine::makeFilteredNoise(1.0f, 800.0f)},
      {"short noise", engine::makeFilteredNoise(0.013f, 5000.0f, 0.4f, 3, 8000)},
      {"no noise", engine::makeFilteredNoise(0.0f, 800.0f)},
      {"click", engine::makeClick()},
      {"thud", engine::makeThud(0.8f, 22050)},
  };
  for (const auto& c : cases) {
    const std::vector<int16_t> samples = c.clip->synthesise();
    EXPECT_EQ(samples.size(), c.clip->sampleCount()) << c.what;
    EXPECT_EQ(c.clip->empty(), samples.empty()) << c.what;
    if (!samples.empty()) EXPECT_NE(*std::max_element(samples.begin(), samples.end()), 0) << c.what << " is silent";
  }
}

// Headless runs play every sound through the null back end: not one sample may be made for it.
TEST(NullAudio, PlaysAClipWithoutMakingItsSamples) {
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  int made = 0;
  auto clip = std::make_shared<engine::AudioClip>("counted", 1000, 100, [&made] {
    ++made;
    return std::vector<int16_t>(100, 1);
  });
  auto& source = scene.createObject("Counted").addComponent<engine::AudioSource>();
  source.setClip(clip);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  for (int i = 0; i < 4; ++i) loop.runFrame(0.02f);  // 0.08 s of a 0.1 s clip
  EXPECT_TRUE(source.isPlaying());
  loop.runFrame(0.03f);
  EXPECT_FALSE(source.isPlaying()) << "ended by its length";
  EXPECT_EQ(made, 0);
}

}  // namespace
