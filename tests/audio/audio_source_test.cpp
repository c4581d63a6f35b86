#include <gtest/gtest.h>

#include <cmath>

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
  const engine::AudioClipRef tone = engine::makeTone(440.0f, 1.0f, 0.5f);
  ASSERT_FALSE(tone->samples.empty());
  // The sample after the last one continues the sine: the first sample is 0, the last just below.
  EXPECT_EQ(tone->samples.front(), 0);
  EXPECT_LT(std::abs(tone->samples.back()), 0.5 * 32767 * std::sin(2 * 3.14159265 * 440.0 / 44100.0) + 2);
  const engine::AudioClipRef noise = engine::makeFilteredNoise(1.0f, 800.0f, 0.4f, 7);
  int peak = 0;
  for (int16_t s : noise->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_NEAR(peak, 0.4 * 32767, 2.0);
  EXPECT_EQ(noise->samples, engine::makeFilteredNoise(1.0f, 800.0f, 0.4f, 7)->samples);
  EXPECT_GT(engine::makeClick()->samples.size(), 0u);
  EXPECT_NEAR(engine::makeThud()->lengthSeconds(), 0.25f, 1e-3f);
}

}  // namespace
