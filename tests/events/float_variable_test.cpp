/*
 * Writes to a float variable are followed from the stored value to its subscribers, its debug log
 * line and the label that displays it. Starting values are often put straight into the private
 * field, which skips the notification, and the write under test then goes through Value. Number
 * formatting is checked apart from any scene, since the label relies on it for its digits. The
 * label tests need frames to run, because a label picks up a changed variable or changed settings
 * on the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "events/float_reference.h"
#include "events/float_var_to_glyph.h"
#include "events/float_variable.h"
#include "events/numeric_format.h"
#include "events_fixture.h"
#include "platform/ui/text.h"

namespace {

using FloatVariables = EventsFixture;

// Records each notification twice: the argument, and what Value returns at that moment. The second
// list shows that the new value is stored before subscribers run. The callback captures this, so a
// Watched must stay where it was built.
struct Watched {
  FloatVariable variable;
  std::vector<float> seen;
  std::vector<float> valueSeen;
  Watched() {
    variable.OnValueChanged.addListener([this](float v) {
      seen.push_back(v);
      valueSeen.push_back(variable.Value());
    });
  }
};

}  // namespace

TEST_F(FloatVariables, OnlyARealChangeNotifiesAndNaNAlwaysDoes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float start, written;
    bool notifies;
  };
  // The expected results follow float comparison: -0 equals 0, so that write is silent, while NaN
  // differs even from itself, so writing NaN over NaN still notifies.
  const Case cases[] = {
      {"same value", 1.5f, 1.5f, false},      {"-0 over 0", 0.0f, -0.0f, false}, {"new value", 1.5f, 2.0f, true},
      {"NaN over a number", 1.0f, nan, true}, {"NaN over NaN", nan, nan, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    // Setting the field directly gives the start value without a notification or a log line, so
    // the counts below belong to the one write under test.
    setField(w.variable, "val", c.start);
    setField(w.variable, "debug", true);
    engine::LogCapture log;
    w.variable.Value(c.written);
    ASSERT_EQ(w.seen.size(), c.notifies ? 1u : 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Info, "FV: "), c.notifies ? 1 : 0);
    if (c.notifies) {
      // The subscriber sees the new value both as its argument and in Value.
      EXPECT_TRUE(w.seen[0] == c.written || (std::isnan(w.seen[0]) && std::isnan(c.written)));
      // NaN == NaN is false, so a NaN result needs the isnan pair to be accepted.
      EXPECT_TRUE(w.valueSeen[0] == c.written || (std::isnan(w.valueSeen[0]) && std::isnan(c.written)));
    }
  }
}

TEST_F(FloatVariables, DebugLineShowsOldThenNewInShortestText) {
  FloatVariable v;
  setField(v, "val", 1.5f);
  setField(v, "debug", true);
  engine::LogCapture log;
  v.Value(2.0f);
  // 0.1f is not exactly 0.1, yet the text is the shortest one that names the same float, so no
  // trailing digits such as 0.100000001 appear.
  v.Value(0.1f);
  v.Value(-std::numeric_limits<float>::infinity());
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "FV: 1.5 : 2");
  EXPECT_EQ(lines[1].text, "FV: 2 : 0.1");
  EXPECT_EQ(lines[2].text, "FV: 0.1 : -Infinity");
  // Without debug nothing is logged.
  setField(v, "debug", false);
  v.Value(3.0f);
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(FloatVariables, SubscribersRunInOrderAndMayReenterOrUnsubscribe) {
  FloatVariable v;
  std::vector<std::string> calls;
  // The id is known only once addListener returns. The callback captures this variable by
  // reference and so reads the real id when it runs.
  int second = 0;
  v.OnValueChanged.addListener([&](float x) {
    calls.push_back("first " + floatText(x));
    // The limit ends the recursion: the write of 2 leads to a nested write of 3, and 3 < 3 is
    // false.
    if (x < 3.0f) v.Value(x + 1.0f);  // re-enters the write
  });
  second = v.OnValueChanged.addListener([&](float x) {
    calls.push_back("second " + floatText(x));
    v.OnValueChanged.removeListener(second);
  });
  v.Value(2.0f);
  // The nested write runs inside the first subscriber; the second unsubscribes during it, so the
  // outer notification, which has not reached it yet, skips it.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "first 3", "second 3"}));
  EXPECT_EQ(v.OnValueChanged.listenerCount(), 1);
  EXPECT_EQ(v.Value(), 3.0f);
}

TEST_F(FloatVariables, FloatReferencePrefersTheConstantAndNeedsAVariableOtherwise) {
  FloatVariable v;
  v.Value(4.0f);
  FloatReference r;
  r.Variable = v;
  EXPECT_EQ(r.Value(), 4.0f);
  // Variable still holds 4, so the result of 9 shows that the flag decides and not which of the
  // two is set.
  r.UseConstant = true;
  r.ConstantValue = 9.0f;
  EXPECT_EQ(r.Value(), 9.0f);
  // UseConstant is off by default, so an empty reference goes to its missing variable and throws
  // rather than returning a constant.
  FloatReference empty;
  EXPECT_THROW(empty.Value(), engine::MissingReferenceError);
}

TEST(NumericFormat, PatternsRoundAndPlaceDigits) {
  struct Case {
    float value;
    const char* pattern;
    const char* shown;
  };
  // In a pattern, 0 forces a digit and # shows one only where it is needed, so 5 with "00" gives
  // "05" and 0 with "#" gives nothing. Other text is copied as it stands. 75.25 is exact in
  // binary, so with one decimal it is a true half and becomes 75.3.
  const Case cases[] = {
      {0.0f, "0.00", "0.00"},
      {7.0f, "0.00", "7.00"},
      {2.5f, "0.00", "2.50"},
      {1.005f, "0.00", "1.00"},  // 1.00499999... in binary
      {0.125f, "0.00", "0.13"},  // an exact half rounds away from zero
      {-0.125f, "0.00", "-0.13"},
      {2.5f, "0", "3"},
      {9.996f, "0.00", "10.00"},  // the carry reaches the integer digits
      {-0.001f, "0.00", "0.00"},  // no "-0.00"
      {1234.5f, "0", "1235"},     // more integer digits than placeholders
      {0.5f, "#.##", ".5"},
      {3.0f, "#.##", "3"},
      {0.0f, "#", ""},
      {42.0f, "#", "42"},
      {5.0f, "00", "05"},
      {75.25f, "Time: 0.0 s", "Time: 75.3 s"},
      {1.5f, "0.0#", "1.5"},
      {1.25f, "0.0#", "1.25"},
      {3.0f, "", "3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.shown) << c.value << " with \"" << c.pattern << "\"";
  }
  // The third argument replaces the decimal point in the output; the pattern itself keeps its
  // point. NaN below ignores the pattern.
  EXPECT_EQ(formatNumber(2.5f, "0.00", ","), "2,50");
  EXPECT_EQ(formatNumber(std::numeric_limits<float>::quiet_NaN(), "0.00"), "NaN");
}

TEST_F(FloatVariables, GlyphShowsPrefixValueAndSuffixAndKeepsItsTextWithoutVariable) {
  FloatVariable speed;
  speed.Value(2.5f);
  engine::GameObject& o = scene.createObject("Speed label");
  auto& label = o.addComponent<engine::Text>();
  {
    // The glyph writes its label when it is enabled. The batch delays that until all three fields
    // are set, so the text is already complete before any frame has run.
    engine::Scene::ConstructionBatch batch(scene);
    auto& glyph = o.addComponent<FloatVarToGlyph>();
    setField(glyph, "floatVariable", engine::Ref<FloatVariable>(speed));
    setField(glyph, "prefix", std::string("<size=20>"));
    setField(glyph, "suffix", std::string(" m/s"));
  }
  EXPECT_EQ(label.text(), "<size=20>2.50 m/s");
  speed.Value(7.0f);
  loop.runFrame(0.02f);
  EXPECT_EQ(label.text(), "<size=20>7.00 m/s");
  // The glyph reads its fields anew on each frame, so no new enable is needed: 7 * 3.6 = 25.2,
  // shown as 25.20.
  setField(*o.getComponent<FloatVarToGlyph>(), "scale", 3.6f);
  setField(*o.getComponent<FloatVarToGlyph>(), "suffix", std::string(" km/h"));
  loop.runFrame(0.02f);
  EXPECT_EQ(label.text(), "<size=20>25.20 km/h") << "the scale turns metres per second into kilometres per hour";

  engine::LogCapture log;
  engine::GameObject& bare = scene.createObject("Unwired label");
  auto& other = bare.addComponent<engine::Text>();
  other.setText("old");
  bare.addComponent<FloatVarToGlyph>();
  // No batch is used, so the glyph has already failed once when it was added, and this frame makes
  // it fail again. Both failures come before the label is written, which leaves "old" in place.
  loop.runFrame(0.02f);
  EXPECT_EQ(other.text(), "old");
  EXPECT_EQ(log.count(engine::LogLevel::Error, "MissingReferenceError in FloatVarToGlyph"), 2);  // enable, frame
}
