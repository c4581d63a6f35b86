// Bad descriptions and values in content are reported with the file and the place inside it, and
// the broken object is left out.
#include <gtest/gtest.h>

#include <string>

#include "authoring_fixture.h"
#include "platform/physics/rigidbody.h"

namespace {
// Loads content with a wrong value in it and checks both the error report and what gets built. The
// table test compares the file, the path and a message fragment of the first new error, the scene
// test checks that a sound neighbour of a broken object still loads, and the last test compares
// the setter's exception with the content error for the same mass. GoogleTest makes a fresh
// fixture for each test, but the table's cases share one library, so each case finds its own
// errors by the count taken before its load.
class AuthoringErrors : public authoring::ContentTest {};
}  // namespace

TEST_F(AuthoringErrors, ReportFileAndPathAndLeaveTheObjectOut) {
  struct Case {
    const char* component;
    const char* fields;
    const char* path;     // below /root/components/0/fields
    const char* message;  // a fragment of it
  };
  // The path shows how precisely a problem is placed. An unknown shape is reported at the mesh
  // that holds it, an unknown key at the key itself (/mesh/colour), and a bad list entry through
  // its index (/onClick/0/target).
  const Case cases[] = {
      {"MeshRenderer", R"({"mesh": {"shape": "teapot"}})", "/mesh", "unknown mesh shape \"teapot\""},
      {"MeshRenderer", R"({"mesh": {"shape": "sphere", "radius": -1}})", "/mesh", "sphere"},
      {"MeshRenderer", R"({"mesh": {"shape": "box", "colour": 1}})", "/mesh/colour", "no field named \"colour\""},
      {"MeshRenderer", R"({"material": {"texture": {"kind": "marble"}}})", "/material", "unknown texture kind"},
      {"MeshRenderer", R"({"material": {"baseColor": [1, 0, 0]}})", "/material/baseColor", "four finite numbers"},
      {"AudioSource", R"({"clip": {"kind": "chirp"}})", "/clip", "unknown clip kind \"chirp\""},
      {"AudioSource", R"({"clip": {"kind": "tone", "seconds": 3600}})", "/clip", "up to 30 s"},
      {"AudioSource", R"({"volume": 2})", "/volume", "volume from 0 to 1"},
      {"Image", R"({"picture": {"kind": "heart"}})", "/picture", "unknown picture kind \"heart\""},
      {"Text", R"({"alignment": "Middle"})", "/alignment", "expected an alignment"},
      {"RectTransform", R"({"pivot": [0.5]})", "/pivot", "two finite numbers"},
      {"Rigidbody", R"({"mass": 0})", "/mass", "expected a mass (kg) above 0"},
      {"Rigidbody", R"({"mass": 3e38})", "/mass", "at most 100000, got 3e+38"},
      {"Rigidbody", R"({"drag": -1})", "/drag", "expected a drag (1/s) of at least 0"},
      {"SphereCollider", R"({"center": [0, 1e9, 0]})", "/center", "offset (m)"},
      {"WheelCast", R"({"springStiffness": 1e12})", "/springStiffness", "stiffness (N/m)"},
      {"Camera", R"({"depth": 1e30})", "/depth", "expected a number of at least -1e+06"},  // no named range
      {"Rigidbody", R"({"mass": "heavy"})", "/mass", "finite number"},
      {"BoxCollider", R"({"size": [1, -1, 1]})", "/size", "expected a length (m) above 0"},
      {"CapsuleCollider", R"({"direction": "w"})", "/direction", "axis"},
      {"Terrain", R"({"generation": {"samples": 1}})", "/generation", "samples per side"},
      {"Button", R"({"onClick": [{"target": null, "method": "SetActive"}]})", "/onClick/0/target", "got null"},
  };
  // Gives each case its own prefab name, Bad0, Bad1 and so on, so the file in a report can only
  // belong to the case that was just loaded.
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + " " + c.fields);
    const std::string name = "Bad" + std::to_string(index++);
    // The error count before the load is also the index of the first error the load adds: with 3
    // errors already there, the new one is all()[3].
    const std::size_t before = static_cast<std::size_t>(library.errors().count());
    // The fields string is pasted in unquoted, so it has to be a complete JSON object. For the
    // zero mass case the result is {"root": {"components": [{"type": "Rigidbody", "fields":
    // {"mass": 0}}]}}.
    const std::string text =
        std::string(R"({"root": {"components": [{"type": ")") + c.component + R"(", "fields": )" + c.fields + "}]}}";
    EXPECT_EQ(instantiate(text, name), nullptr);
    // Has to be an ASSERT: with no new error, the index on the next line would be past the end of
    // the list. A failure here ends the whole test, so later cases do not run.
    ASSERT_GT(static_cast<std::size_t>(library.errors().count()), before);
    const engine::ContentError& first = library.errors().all()[before];
    EXPECT_EQ(first.file, "Test/" + name + ".prefab.json");
    EXPECT_EQ(first.path, "/root/components/0/fields" + std::string(c.path));
    EXPECT_NE(first.message.find(c.message), std::string::npos) << first.message;
  }
}

TEST_F(AuthoringErrors, ABrokenChildIsLeftOutAndTheRestOfTheSceneLoads) {
  const auto roots = library.loadSceneText("scenes/mixed.scene.json", R"({"objects": [
    {"name": "Good", "components": [{"type": "MeshRenderer", "fields": {"mesh": {"shape": "plane", "width": 4}}}]},
    {"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"mesh": {"shape": "cone"}}}]}]})",
                                           scene);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "Good");
  // The 1 in /objects/1 is the place in the file's list, not in the returned roots, which hold
  // only the good object. The count of exactly 1 also catches a problem that is logged twice.
  EXPECT_EQ(log.count(engine::LogLevel::Error, "scenes/mixed.scene.json at /objects/1/components/0/fields/mesh"), 1);
}

// The setter and the registered field share one named range: what a file is refused for, code is
// refused for too, in the same words.
TEST_F(AuthoringErrors, SettersRefuseWhatContentRefusesInTheSameWords) {
  EXPECT_EQ(instantiate(R"({"root": {"components": [{"type": "Rigidbody", "fields": {"mass": 3e38}}]}})", "Heavy"),
            nullptr);
  std::string contentProblem;
  // There is no break, so the last error at this path would win if there were several.
  for (const engine::ContentError& e : library.errors().all()) {
    if (e.path == "/root/components/0/fields/mass") contentProblem = e.message;
  }
  // Guards the comparison below: find() with an empty string succeeds on any text, so a missing
  // content error would otherwise let the setter check pass without comparing anything.
  ASSERT_NE(contentProblem.find("3e+38"), std::string::npos) << contentProblem;

  engine::GameObject& bike = scene.createObject("Bike");
  auto& body = bike.addComponent<engine::Rigidbody>();
  try {
    // 3e38 still fits in a float (the largest is about 3.4e38), so it is refused for its range and
    // not for being infinite.
    body.setMass(3e38f);
    FAIL() << "the setter took the mass";
  } catch (const engine::EngineError& e) {
    // The setter's text must contain the whole content message. It may add to it, and the next
    // check wants the component and the object's name there.
    EXPECT_NE(std::string(e.what()).find(contentProblem), std::string::npos) << e.what() << " / " << contentProblem;
    EXPECT_NE(std::string(e.what()).find("Rigidbody on 'Bike'"), std::string::npos) << e.what();
  }
  // Any mass inside the allowed range passes, so the test does not depend on what a new Rigidbody
  // weighs.
  EXPECT_GT(body.mass(), 0.0f);
  EXPECT_LT(body.mass(), 1e5f) << "the old mass stays";
}
