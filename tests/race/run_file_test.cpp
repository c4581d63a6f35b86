// The run file: what is written reads back exactly, and every kind of bad file is refused with its
// reason, never read half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "race/replay/run_file.h"

namespace {

using replay::decodeRun;
using replay::encodeRun;

// A run that decodeRun accepts, used as it is or spoiled in one place by the tests. Its parts have
// to agree: 120 inputs for an endStep of 120, pose steps that rise, unit rotations and a frame
// duration in range.
replay::Run sampleRun() {
  replay::Run run;
  run.header.gameVersion = "0.1.0";
  // All eight bytes differ, so a half cut off or bytes read back in another order show in the
  // comparison.
  run.header.physicsVersion = 0x1234567890abcdefull;
  run.header.track = 3;
  run.header.scene = "trackride";
  run.header.seed = 42;
  run.header.frameSeconds = 1.0 / 60.0;
  run.header.outcome = replay::RunOutcome::Finished;
  run.header.endStep = 120;
  run.header.finishSeconds = 2.4f;
  run.header.recordedAt = 1798000000;
  // The conditions below make five stretches of equal input: steps 0-19 disabled, 20-29 enabled
  // but idle, 30-59 accelerating, 60-79 accelerating with move.x at 0.5, and 80-119 accelerating
  // again. The size bound in the first test counts on them.
  for (std::uint32_t i = 0; i < 120; ++i) {
    replay::InputStep in;
    in.inputEnabled = i >= 20;
    in.accelerate = i >= 30 ? 1.0f : 0.0f;
    in.move = {i >= 60 && i < 80 ? 0.5f : 0.0f, 0.0f};
    in.smoothingSeconds = 1.0f / 60.0f;
    run.inputs.push_back(in);
  }
  // The bound is inclusive: steps 0, 5, ... 120 give 25 poses, and the last, index 24, falls
  // exactly on endStep.
  for (std::uint32_t step = 0; step <= 120; step += 5) {
    replay::PoseSample p;
    p.step = step;
    p.distance = 0.1f * static_cast<float>(step);
    p.bikePosition = {0.25f * step, 0.39f, -4.0f + 0.5f * step};
    // Unnormalised, the quaternion at step 120 would be (1, 0, 1.2, 0), about 1.56 long, and the
    // decoder would refuse it.
    p.bikeRotation = glm::normalize(engine::Quat(1.0f, 0.0f, 0.01f * step, 0.0f));
    p.riderPosition = p.bikePosition + engine::Vec3(0.0f, 0.84f, -0.25f);
    p.riderRotation = p.bikeRotation;
    run.poses.push_back(p);
  }
  return run;
}

// The sample run crashed at its end, with a rig of two parts and the rider's fall after it.
replay::Run crashedRun() {
  replay::Run run = sampleRun();
  run.header.outcome = replay::RunOutcome::Crashed;
  run.header.finishSeconds = 0.0f;
  for (std::uint32_t step = 122; step <= 200; step += 2) {
    // Copies the pose before, so the 0.01 drops add up: over the 40 poses of the fall the rider
    // sinks 0.4.
    replay::PoseSample p = run.poses.back();
    p.step = step;
    p.riderPosition.y -= 0.01f;
    run.poses.push_back(p);
  }
  run.rigParts = {"Rear Wheel", "Rider/Hips/Left Upper Leg"};
  // Runs after the fall's poses are added, because the rig needs values for every pose: 65 poses
  // times two parts make 130 rotations, stored pose by pose in the order of rigParts, and 65 mover
  // positions.
  for (std::size_t i = 0; i < run.poses.size(); ++i) {
    run.rig.push_back(replay::packRotation(glm::angleAxis(0.3f * i, engine::Vec3(1, 0, 0))));
    run.rig.push_back(replay::packRotation(glm::angleAxis(-0.01f * i, glm::normalize(engine::Vec3(1, 1, 0)))));
    run.moverPositions.push_back({0.1f, 0.2f + 0.001f * i, -0.3f});
  }
  run.moverParts = {"Left Pedal"};
  return run;
}

// The bytes as the first format wrote them: version 1 and no rig section (its part count, 0).
std::string asFirstFormat(const replay::Run& run) {
  // The fall's poses stay in; only the rig and the movers are dropped.
  replay::Run plain = run;
  plain.rigParts.clear();
  plain.rig.clear();
  plain.moverParts.clear();
  plain.moverPositions.clear();
  std::string bytes = encodeRun(plain);
  // The file ends with two counts of two bytes each and the four-byte checksum, so the counts
  // start eight bytes from the end. This holds only because the rig was cleared above.
  bytes.erase(bytes.size() - 8, 4);  // the two empty counts of the rig
  // The version follows the eight-byte magic. The checksum is now stale, so callers that decode
  // these bytes pass them through resealed() first.
  bytes[8] = 1;
  return bytes;
}

// The bytes with their checksum made to match again, so only the decoder's own checks of the
// values can refuse them.
std::string resealed(std::string bytes) {
  const std::uint32_t crc = replay::runFileChecksum(bytes);
  // The checksum is the last four bytes, lowest first: 0x12345678 is stored as 78 56 34 12. The
  // input must hold at least four bytes, or the index wraps around.
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
  return bytes;
}

}  // namespace

TEST(RunFile, WhatIsWrittenReadsBackExactly) {
  const replay::Run run = sampleRun();
  const std::string bytes = encodeRun(run);
  const replay::RunDecode back = decodeRun(bytes);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.run.header.gameVersion, "0.1.0");
  EXPECT_EQ(back.run.header.physicsVersion, run.header.physicsVersion);
  EXPECT_EQ(back.run.header.track, 3);
  EXPECT_EQ(back.run.header.scene, "trackride");
  EXPECT_EQ(back.run.header.seed, 42u);
  EXPECT_EQ(back.run.header.frameSeconds, run.header.frameSeconds);
  EXPECT_EQ(back.run.header.outcome, replay::RunOutcome::Finished);
  EXPECT_EQ(back.run.header.endStep, 120u);
  EXPECT_EQ(back.run.header.finishSeconds, 2.4f);
  EXPECT_EQ(back.run.header.recordedAt, 1798000000);
  EXPECT_EQ(back.run.inputs, run.inputs);
  // An assertion, because the memcmp below reads run.poses.size() samples from both arrays.
  ASSERT_EQ(back.run.poses.size(), run.poses.size());
  EXPECT_EQ(std::memcmp(back.run.poses.data(), run.poses.data(), run.poses.size() * sizeof(replay::PoseSample)), 0);
  // Held inputs are run-length coded: 120 steps of five distinct stretches take a few dozen bytes each.
  EXPECT_LT(bytes.size(), 100 + 6 * 25 + run.poses.size() * 64);
}

TEST(RunFile, BadFilesAreRefusedWithTheirReason) {
  const std::string good = encodeRun(sampleRun());
  replay::Run outOfRange = sampleRun();
  // encodeRun writes such values unchecked and with a matching checksum, so this run and the next
  // ones reach the decoder's own checks.
  outOfRange.inputs[50].move.x = 3.0f;
  replay::Run disordered = sampleRun();
  // The steps now run 10, 20, 15, 25.
  std::swap(disordered.poses[3], disordered.poses[4]);
  replay::Run shortInputs = sampleRun();
  shortInputs.inputs.pop_back();
  replay::Run notUnit = sampleRun();
  notUnit.poses[2].bikeRotation = engine::Quat(2.0f, 0.0f, 0.0f, 0.0f);
  std::string future = good;
  // Not resealed, yet the expected reason is the version: the decoder has to judge the version
  // before the checksum.
  future[8] = 3;
  std::string zero = good;
  zero[8] = 0;
  replay::Run fallAfterFinish = crashedRun();
  // Poses up to step 200 may follow endStep 120 only when the outcome is Crashed.
  fallAfterFinish.header.outcome = replay::RunOutcome::Finished;
  // These bytes end with a 12-byte mover position and the checksum; the cut below drops the last
  // 16 bytes and puts the checksum's four back.
  const std::string crashed = encodeRun(crashedRun());
  // The rig cut short by a position, resealed: only the count of the rig's bytes can tell.
  const std::string rigCut = resealed(crashed.substr(0, crashed.size() - 16) + crashed.substr(crashed.size() - 4));

  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  // A frame duration --frame-dt would refuse: a replay at 1e-300 s a frame never ends.
  const auto withFrame = [](double seconds) {
    replay::Run run = sampleRun();
    run.header.frameSeconds = seconds;
    return encodeRun(run);
  };
  std::string hugeText = good;  // the game version's length, resealed: the text length check refuses it
  // Offset 12 comes after the magic and the four-byte version. The length goes from 5 to 255,
  // which still fits inside the file, so the limit on texts has to catch it.
  hugeText[12] = static_cast<char>(0xff);

  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "truncated before its header"},
      {"only the magic", good.substr(0, 8), "truncated before its header"},
      {"a text file", "{\"steps\": []}\n", "not a run file"},
      {"a later format", future, "format version 3; this game reads versions 1 to 2"},
      {"format version 0", zero, "format version 0; this game reads versions 1 to 2"},
      {"a fall after a finish", encodeRun(fallAfterFinish), "out of order"},
      {"a rig cut short", rigCut, "truncated in the rig"},
      {"truncated in the middle", good.substr(0, good.size() / 2), "checksum does not match"},
      {"its last byte cut", good.substr(0, good.size() - 1), "checksum does not match"},
      {"a flipped bit", flipped, "checksum does not match"},
      {"extra bytes after it", good + "x", "checksum does not match"},
      {"an over-long text", resealed(hugeText), "over-long"},
      {"an input out of range", encodeRun(outOfRange), "input value out of range"},
      {"poses out of order", encodeRun(disordered), "out of order"},
      {"inputs shorter than the run", encodeRun(shortInputs), "do not add up"},
      {"a rotation that is not a unit", encodeRun(notUnit), "unit quaternion"},
      {"a vanishing frame duration", withFrame(1e-300), "frame duration out of range"},
      {"a frame just under 0.1 ms", withFrame(0.99e-4), "frame duration out of range"},
      {"a frame over a second", withFrame(1.5), "frame duration out of range"},
  };
  for (const auto& c : cases) {
    const replay::RunDecode result = decodeRun(c.bytes);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    // A refused file must hand out no partial run, even to a caller that overlooks ok.
    EXPECT_TRUE(result.run.inputs.empty() && result.run.poses.empty()) << c.what;
  }
}

TEST(RunFile, ARigAndAFallAfterTheCrashReadBack) {
  const replay::Run run = crashedRun();
  const replay::RunDecode back = decodeRun(encodeRun(run));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.run.poses.size(), run.poses.size());
  EXPECT_EQ(back.run.poses.back().step, 200u) << "the fall goes past the end step";
  // Steps 0 to 120 in fives put the crash at index 24, though 40 more poses follow.
  EXPECT_EQ(replay::endPoseIndex(back.run), 24u) << "the end pose is the crash's";
  EXPECT_EQ(back.run.rigParts, run.rigParts);
  EXPECT_EQ(back.run.rig, run.rig);
  EXPECT_EQ(back.run.moverParts, run.moverParts);
  EXPECT_EQ(back.run.moverPositions, run.moverPositions);
  // Four bytes per part and pose, twelve per moving part and pose.
  EXPECT_EQ(encodeRun(run).size() - asFirstFormat(run).size(),
            2 + 2 + 10 + 2 + 25 + run.rig.size() * 4 + 2 + 2 + 10 + run.moverPositions.size() * 12);
}

TEST(RunFile, AFileOfTheFirstFormatReadsWithoutARig) {
  const replay::Run run = sampleRun();
  const replay::RunDecode back = decodeRun(resealed(asFirstFormat(run)));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.run.inputs, run.inputs);
  EXPECT_EQ(back.run.poses.size(), run.poses.size());
  EXPECT_TRUE(back.run.rigParts.empty() && back.run.rig.empty());
  // The first format had no fall after a crash.
  replay::Run crashed = crashedRun();
  // The same poses are accepted in version 2; here the version byte alone makes the steps past
  // endStep an error.
  const replay::RunDecode fall = decodeRun(resealed(asFirstFormat(crashed)));
  EXPECT_FALSE(fall.ok);
  EXPECT_NE(fall.error.find("out of order"), std::string::npos) << fall.error;
}

TEST(RunFile, PackedRotationsComeBackWithinAFifthOfADegree) {
  const engine::Quat cases[] = {
      engine::Quat(1, 0, 0, 0),
      glm::angleAxis(3.1f, engine::Vec3(0, 1, 0)),
      glm::angleAxis(-1.2f, glm::normalize(engine::Vec3(1, -2, 0.5f))),
      glm::normalize(engine::Quat(-0.5f, 0.5f, -0.5f, 0.5f)),
      glm::angleAxis(0.001f, engine::Vec3(0, 0, 1)),
  };
  for (const engine::Quat& q : cases) {
    const engine::Quat back = replay::unpackRotation(replay::packRotation(q));
    // q and -q are the same rotation, hence the absolute value. Rounding can push the dot product
    // just above 1, where acos gives NaN, hence the min.
    const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(q, back)))));
    EXPECT_LT(degrees, 0.2f) << q.w << " " << q.x << " " << q.y << " " << q.z;
  }
  EXPECT_EQ(replay::packRotation(engine::Quat(1, 0, 0, 0)), replay::PackedRotation{}) << "the default is the identity";
  EXPECT_EQ(replay::unpackRotation(replay::PackedRotation{}), engine::Quat(1, 0, 0, 0)) << "exactly";
}

TEST(RunFile, EveryTruncationIsRefused) {
  const std::string good = encodeRun(sampleRun());
  // Stops one byte short of the full size, which would be accepted. The reason is not compared, as
  // it changes with the length.
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(decodeRun(good.substr(0, n)).ok) << n << " bytes";
}
