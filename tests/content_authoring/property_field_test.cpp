// Properties (getter and setter) read from content exactly like member fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content_library.h"
#include "platform/content/content_types.h"
#include "platform/content/prefab.h"
#include "platform/core/core.h"

namespace {

// Keeps its state private, as the engine's components do, and records every setter call.
class Dial final : public engine::Component {
 public:
  // Public twins of the private values, registered as member fields.
  float plainLevel = 0.0f;
  engine::Vec2 plainPoint{0.0f};
  engine::Vec4 plainTint{0.0f};
  std::string plainCaption;

  float level() const { return level_; }
  void setLevel(float level) {
    // The check comes before the assignment and the record, so a refused level changes neither:
    // after 500, level_ is still what it was and setters has no new entry.
    if (level > 100.0f) throw engine::EngineError("Dial refused a level above 100");
    level_ = level;
    setters.push_back("level");
  }
  engine::Vec2 point() const { return point_; }
  void setPoint(engine::Vec2 p) {
    point_ = p;
    setters.push_back("point");
  }
  engine::Vec4 tint() const { return tint_; }
  void setTint(const engine::Vec4& t) {
    tint_ = t;
    setters.push_back("tint");
  }
  const std::string& caption() const { return caption_; }
  void setCaption(std::string c) {
    // The empty check has to read c before the next line moves from it.
    if (c.empty()) throw engine::EngineError("Dial refused an empty caption");
    caption_ = std::move(c);
    setters.push_back("caption");
  }

  // Names of the setters that accepted a value, in call order. The tests compare the whole list,
  // so an extra, missing or reordered call shows up.
  std::vector<std::string> setters;

 private:
  // These starting values are what a test sees when a setter was not called or refused its value,
  // such as 1 for the level and "none" for the caption.
  float level_ = 1.0f;
  engine::Vec2 point_{0.0f};
  engine::Vec4 tint_{1.0f};
  std::string caption_ = "none";
};

// An empty result accepts the value; other text refuses it and becomes the message of the content
// error. Zero passes, -1 does not, and NaN is refused too because its comparison with 0 is false.
std::string notNegative(float v) { return v >= 0.0f ? std::string() : "expected a level of 0 or more"; }

// Loads one-component prefabs from text into a scene and hands back the Dial. The library takes
// the registry when it is constructed, so registry must stay declared before it. The constructor
// body, which registers the types, runs after both exist and before any test calls build().
class Properties : public ::testing::Test {
 protected:
  Properties() {
    engine::registerContentTypes(registry);
    // Registered point before level so that order of application is visible against the file's.
    registry.add<Dial>("Dial")
        .property("point", &Dial::point, &Dial::setPoint)
        .property("level", &Dial::level, &Dial::setLevel, notNegative)
        .property("tint", &Dial::tint, &Dial::setTint)
        .property("caption", &Dial::caption, &Dial::setCaption)
        .field("plainLevel", &Dial::plainLevel)
        .field("plainPoint", &Dial::plainPoint)
        .field("plainTint", &Dial::plainTint)
        .field("plainCaption", &Dial::plainCaption);
  }
  // Runs while the fixture's members are all still alive, so the scene's objects go before the
  // scene, library and registry do.
  void TearDown() override {
    for (engine::GameObject* root : scene.rootObjects()) scene.destroy(*root);
    scene.flushDestroyed();
  }
  // Each call loads under a new name, Dials/1, Dials/2 and so on. The counter goes up even when
  // loading fails, so a refused first prefab is still followed by Dials/2. Returns null when the
  // prefab does not load.
  Dial* build(const std::string& fields) {
    engine::Prefab* prefab =
        library.loadPrefabText("Dials/" + std::to_string(++count),
                               R"({"root": {"components": [{"type": "Dial", "fields": )" + fields + "}]}}");
    return prefab ? prefab->instantiate(scene).getComponent<Dial>() : nullptr;
  }
  const std::vector<engine::ContentError>& errors() const { return library.errors().all(); }

  // Declared first, so it is constructed before the library and scene and destroyed after them.
  engine::LogCapture log;
  engine::TypeRegistry registry;
  engine::ContentLibrary library{std::filesystem::temp_directory_path(), registry};
  engine::Scene scene;
  int count = 0;
};

}  // namespace

TEST_F(Properties, SetThroughTheSetterInRegistrationOrderAndOnlyWhenNamed) {
  // The file names tint, level, point, caption, while registration has point, level, tint,
  // caption. The list expected below is the second order.
  Dial* dial = build(R"({"tint": [0.1, 0.2, 0.3, 0.4], "level": 7.5, "point": [3, -4], "caption": "Speed"})");
  ASSERT_NE(dial, nullptr);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(dial->setters, (std::vector<std::string>{"point", "level", "tint", "caption"}));
  EXPECT_FLOAT_EQ(dial->level(), 7.5f);
  EXPECT_EQ(dial->point(), engine::Vec2(3.0f, -4.0f));
  EXPECT_EQ(dial->tint(), engine::Vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(dial->caption(), "Speed");

  Dial* untouched = build(R"({"level": 2})");
  ASSERT_NE(untouched, nullptr);
  EXPECT_EQ(untouched->setters, std::vector<std::string>{"level"});
  EXPECT_EQ(untouched->caption(), "none");
}

TEST_F(Properties, WrongValuesGiveTheSameMessageAsForAMemberField) {
  struct Case {
    const char* property;
    const char* field;
    const char* value;
  };
  // The cases cover a wrong kind of value, a wrong number of elements, a wrong element inside an
  // array, and an object where an array belongs.
  const Case cases[] = {
      {"level", "plainLevel", "\"high\""}, {"point", "plainPoint", "[1, 2, 3]"},  {"tint", "plainTint", "[1, 1, 1]"},
      {"caption", "plainCaption", "12"},   {"point", "plainPoint", "[1, \"y\"]"}, {"tint", "plainTint", "{\"r\": 1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property + std::string(" = ") + c.value);
    // The library keeps its errors from one case to the next, so positions are counted from here.
    const std::size_t before = errors().size();
    EXPECT_EQ(build("{\"" + std::string(c.property) + "\": " + c.value + "}"), nullptr);
    EXPECT_EQ(build("{\"" + std::string(c.field) + "\": " + c.value + "}"), nullptr);
    // Each file reports its field's error, then that the object is left out.
    ASSERT_EQ(errors().size(), before + 4);
    // Two errors per build: in the first case 0 and 1 come from the property and 2 and 3 from the
    // member field, so the field errors to compare are at before and before + 2.
    const engine::ContentError& viaProperty = errors()[before];
    const engine::ContentError& viaField = errors()[before + 2];
    EXPECT_EQ(viaProperty.path, "/root/components/0/fields/" + std::string(c.property));
    EXPECT_EQ(viaField.path, "/root/components/0/fields/" + std::string(c.field));
    EXPECT_EQ(viaProperty.message, viaField.message);
  }
}

TEST_F(Properties, RefusalsAreContentErrorsWithTheirPlace) {
  // The check runs before any object exists: the object is left out.
  EXPECT_EQ(build(R"({"level": -1})"), nullptr);
  ASSERT_FALSE(errors().empty());
  EXPECT_EQ(errors()[0].file, "Dials/1.prefab.json");
  EXPECT_EQ(errors()[0].path, "/root/components/0/fields/level");
  EXPECT_EQ(errors()[0].message, "expected a level of 0 or more");

  // Only the setter knows these; the object is built, the value refused and logged with its place,
  // and the rest of the object still loads.
  const std::size_t before = errors().size();
  // 500 passes notNegative, so the refusal comes from the setter. Caption is registered after
  // level, so its own refusal in the log shows that loading goes on after the first throw.
  Dial* dial = build(R"({"level": 500, "caption": "", "point": [1, 1]})");
  ASSERT_NE(dial, nullptr);
  EXPECT_FLOAT_EQ(dial->level(), 1.0f);
  EXPECT_EQ(dial->caption(), "none");
  EXPECT_EQ(dial->point(), engine::Vec2(1.0f));
  EXPECT_EQ(errors().size(), before);  // the file itself was well formed
  EXPECT_EQ(log.count(engine::LogLevel::Error,
                      "Dials/2.prefab.json at /root/components/0/fields/level: Dial refused a level above 100"),
            1);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "/root/components/0/fields/caption: Dial refused an empty caption"), 1);
}
