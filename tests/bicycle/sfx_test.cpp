// The bike sound: which loop plays, its pitch, and that a source is never restarted.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_library.h"
#include "platform/content/prefab.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "tests/bicycle/bike_prefab.h"
#include "vehicle/bike_sfx.h"
#include "vehicle/bike_sounds.h"

namespace {

using Type = BikeSfx::BikeAudioType;

// Drives one BikeSfx with two audio sources on a bare scene object, without prefab or frame loop.
// Tests call SetAudio directly and read the result from the sources. Time passes for the clips
// only through realTime, so a source started without it keeps playing however many calls follow.
class SfxTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  // Plain pointers into components the scene owns, valid as long as the scene member above.
  BikeSfx* sfx = nullptr;
  engine::AudioSource* pedalling = nullptr;
  engine::AudioSource* freewheeling = nullptr;

  void SetUp() override {
    engine::GameObject& bike = scene.createObject("Bike");
    pedalling = &bike.addComponent<engine::AudioSource>();
    freewheeling = &bike.addComponent<engine::AudioSource>();
    // One-shots of 0.1 s: the silent back end ends them after that much real time, so a source
    // that were restarted would still be playing later on.
    pedalling->setClip(engine::makeTone(200.0f, 0.1f));
    freewheeling->setClip(engine::makeTone(300.0f, 0.1f));
    sfx = &bike.addComponent<BikeSfx>();
    sfx->pedallingSfx = pedalling;
    sfx->freewheelingSfx = freewheeling;
  }
  // Moves the clock and then the audio engine by the same amount. No scene frame runs, so the
  // tests' own calls are what drives the sound choice.
  void realTime(float seconds) {
    scene.clock().beginFrame(seconds);
    engine::AudioEngine::ensure(scene).afterFrameStep(seconds);
  }
};

TEST_F(SfxTest, ChoosesOneLoopAndRaisesItsPitchWithSpeed) {
  struct Case {
    bool isPedaling, braking;
    float speed;
    Type chosen;
    float pitch;  // of the chosen loop
  };
  // The rows run in order on one BikeSfx, so each starts from the choice the row before left.
  // Pitch rises linearly from 0.9 to 1.2 and is held at both ends: pedalling over speeds 10 to 50,
  // so 30 is halfway and gives 1.05; freewheeling over 5 to 20, so 12.5 gives 1.05. Speed 1 is
  // still silent and 1.01 is not. Braking silences coasting but not pedalling.
  const Case cases[] = {
      {true, false, 1.0f, Type::None, 0},           {true, false, 1.01f, Type::Pedals, 0.9f},
      {true, true, 10.0f, Type::Pedals, 0.9f},      {true, false, 30.0f, Type::Pedals, 1.05f},
      {true, false, 50.0f, Type::Pedals, 1.2f},     {true, false, 80.0f, Type::Pedals, 1.2f},
      {false, false, 5.0f, Type::Freewheel, 0.9f},  {false, false, 12.5f, Type::Freewheel, 1.05f},
      {false, false, 20.0f, Type::Freewheel, 1.2f}, {false, false, 0.5f, Type::None, 0},
      {false, true, 30.0f, Type::None, 0},
  };
  for (const Case& c : cases) {
    sfx->SetAudio(c.isPedaling, c.braking, c.speed);
    EXPECT_EQ(sfx->currentAudioType, c.chosen) << "speed " << c.speed;
    EXPECT_EQ(pedalling->isPlaying(), c.chosen == Type::Pedals) << "speed " << c.speed;
    EXPECT_EQ(freewheeling->isPlaying(), c.chosen == Type::Freewheel) << "speed " << c.speed;
    // A row that expects None has no chosen loop, so its pitch of 0 is a filler that goes
    // unchecked.
    if (c.chosen == Type::Pedals) {
      EXPECT_NEAR(pedalling->pitch(), c.pitch, 1e-6f) << "speed " << c.speed;
    } else if (c.chosen == Type::Freewheel) {
      EXPECT_NEAR(freewheeling->pitch(), c.pitch, 1e-6f) << "speed " << c.speed;
    }
  }
}

TEST_F(SfxTest, StartsEachSourceOnceAndBakeStaysSilentUntilTheChoiceChanges) {
  sfx->SetAudio(true, false, 5.0f);
  // Eight steps of 0.02 s make 0.16 s, longer than the 0.1 s clip lasts at pitch 0.9 (about 0.11
  // s). SetAudio comes last in each step, so a restart on an unchanged choice would leave the
  // source playing after the loop.
  for (int i = 0; i < 8; ++i) {
    realTime(0.02f);
    sfx->SetAudio(true, false, 5.0f + static_cast<float>(i));
  }
  EXPECT_FALSE(pedalling->isPlaying()) << "played once, 0.16 s ago (0.14 s of clip at pitch 0.9), never restarted";

  sfx->SetAudio(false, false, 8.0f);
  EXPECT_TRUE(freewheeling->isPlaying());
  // Bake stops the sound but leaves currentAudioType at Freewheel. The next call with the same
  // choice therefore sees no change, and it takes the switch to Pedals to start a source again.
  sfx->Bake();
  EXPECT_FALSE(freewheeling->isPlaying());
  sfx->SetAudio(false, false, 8.0f);
  EXPECT_FALSE(freewheeling->isPlaying()) << "the same choice starts nothing";
  EXPECT_EQ(sfx->currentAudioType, Type::Freewheel);
  sfx->SetAudio(true, false, 8.0f);
  EXPECT_TRUE(pedalling->isPlaying());
}

TEST_F(SfxTest, CrashSilencesForGood) {
  sfx->SetAudio(true, false, 8.0f);
  sfx->Crash();
  EXPECT_FALSE(pedalling->isPlaying());
  // Speed 15 without braking would start either loop on a bike that has not crashed, so both
  // choices are tried.
  for (bool pedals : {true, false}) {
    sfx->SetAudio(pedals, false, 15.0f);
    EXPECT_FALSE(pedalling->isPlaying());
    EXPECT_FALSE(freewheeling->isPlaying());
  }
  EXPECT_TRUE(sfx->crashed);
}

TEST(BikeSounds, LoopsAreSeamlessAudibleAndInRange) {
  for (const engine::AudioClipRef& clip : {makePedallingLoop(), makeFreewheelLoop()}) {
    ASSERT_NEAR(clip->lengthSeconds(), 2.0f, 0.01f) << clip->name();
    const std::vector<std::int16_t> samples = clip->synthesise();
    int peak = 0;
    // Widened to int before abs, since the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << clip->name();
    EXPECT_LT(peak, 32767) << clip->name() << " clips";
    // Across the seam the signal moves no more than it does between neighbours inside the clip.
    int largestStep = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep) << clip->name();
  }
}

// Content names the loops; a wrong name is refused with its place in the file, and a loop given
// to a source that is not set is refused when the bike is built, rather than lost silently.
TEST(BikeSfxContent, GivesTheNamedLoopsToTheSourcesAndRefusesWhatItCannotPlay) {
  bike_prefab::registerGameTypes();
  engine::LogCapture log;
  engine::ContentLibrary library(std::filesystem::temp_directory_path());
  engine::Scene scene;
  // Splices the given text in as the fields of the BikeSfx; refs 2 and 3 are the ids of the two
  // sources.
  auto prefab = [&](const std::string& name, const std::string& sfxFields) {
    return library.loadPrefabText("Test/" + name, R"({"root": {"name": "Bike", "components": [
        {"id": 2, "type": "AudioSource"}, {"id": 3, "type": "AudioSource"},
        {"type": "BikeSfx", "fields": {)" + sfxFields +
                                                      "}}]}}");
  };

  engine::Prefab* good = prefab("Good", R"("pedallingSfx": {"ref": 2}, "freewheelingSfx": {"ref": 3},
      "pedallingClip": "pedalling", "freewheelingClip": "freewheel")");
  ASSERT_NE(good, nullptr);
  ASSERT_EQ(library.errors().count(), 0);
  const auto& built = *good->instantiate(scene).getComponent<BikeSfx>();
  ASSERT_NE(built.pedallingSfx->clip(), nullptr);
  ASSERT_NE(built.freewheelingSfx->clip(), nullptr);
  EXPECT_EQ(built.pedallingSfx->clip()->name(), "pedalling loop");
  EXPECT_EQ(built.freewheelingSfx->clip()->name(), "freewheel loop");

  EXPECT_EQ(prefab("UnknownLoop", R"("pedallingSfx": {"ref": 2}, "pedallingClip": "bell")"), nullptr)
      << "the broken bike is left out";
  ASSERT_GE(library.errors().count(), 1);
  // The 2 in the path is the zero-based place of the BikeSfx in the component list, not the id 2
  // of the first source.
  EXPECT_EQ(library.errors().all()[0].path, "/root/components/2/fields/pedallingClip");
  EXPECT_NE(library.errors().all()[0].message.find("unknown bike loop \"bell\""), std::string::npos);

  engine::Prefab* sourceless = prefab("NoSource", R"("freewheelingClip": "freewheel")");
  // Loading succeeds here, unlike with the unknown name: the missing source is reported to the
  // log, and only on instantiation.
  ASSERT_NE(sourceless, nullptr);
  sourceless->instantiate(scene);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "set freewheelingSfx first"), 1);
}

}  // namespace
