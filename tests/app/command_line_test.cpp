/*
 * Passes argument lists straight to parseCommandLine, with no program name in front, and checks
 * the result: an empty error means the options were read, and any other text means a refusal.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

using app::parseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
  // Both spellings are mixed here: a value as its own argument, and one joined on with an equals
  // sign, as in --seconds=2.5.
  const auto r = parseCommandLine({"--headless", "--frames", "10", "--seconds=2.5", "--trace", "t.jsonl", "--scene",
                                   "testground", "--seed", "7", "--frame-dt", "0.01"});
  // Must stop the test on failure, since the optional values dereferenced below may be unset after
  // a refusal.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.frames, 10);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
  EXPECT_EQ(r.options.tracePath, "t.jsonl");
  EXPECT_EQ(r.options.scene, "testground");
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_DOUBLE_EQ(*r.options.frameSeconds, 0.01);
}

TEST(CommandLine, ReadsTheGlFlavourAndWindowSize) {
  const auto r = parseCommandLine({"--gl", "es", "--window=1080x2340"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.gl, "es");
  // The one --window value fills both optionals, split at the x: 1080 wide, 2340 high.
  EXPECT_EQ(*r.options.windowWidth, 1080);
  EXPECT_EQ(*r.options.windowHeight, 2340);
}

TEST(CommandLine, RefusesBadInput) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "ten"},
      {"--frames", "-1"},
      {"--seconds", "nan"},
      {"--frame-dt", "0"},
      {"--whatever"},
      {"--scene", ""},
      {"--gl", "vulkan"},
      {"--window", "800"},
      {"--window", "800x"},
      {"--window", "0x600"},
      {"--window", "800x-600"},
      {"--window", "99999x600"},
      // Out of range, beyond a double, not finite; frames shorter than 0.1 ms hardly move the clock.
      {"--frame-dt", "1e-300"},
      {"--frame-dt", "0.00009"},
      {"--frame-dt", "-0"},
      {"--frame-dt", "1.5"},
      {"--frame-dt", "inf"},
      {"--seconds", "1e400"},
      {"--seconds", "-inf"},
      {"--at", "nan"},
      {"--frames", "99999999999999999999"},
      {"--seed", "18446744073709551616"},
      {"--seed", "-1"},
      {"--frames=1.5"},
      {"--at", "1e-400x"}};
  for (const auto& args : bad) EXPECT_NE(parseCommandLine(args).error, "") << args[0] << " " << args.back();
  // The shortest frame accepted: 0.0001 s passes, while 0.00009 in the list above is refused.
  EXPECT_EQ(parseCommandLine({"--frame-dt", "0.0001"}).error, "");
}
