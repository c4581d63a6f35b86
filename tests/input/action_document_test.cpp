// Reading action documents: every malformed document is refused with the place and the reason.
#include <gtest/gtest.h>

#include <string>

#include "input/player_input_actions.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"
#include "platform/input/vector2_composite.h"

namespace {

// A one-map document with the given actions and bindings (JSON array bodies).
std::string document(const std::string& actions, const std::string& bindings) {
  // The bodies go in as they stand: an empty string leaves an empty array, and several entries
  // need their own commas. The last literal closes the bindings array, the map, the maps array and
  // the document, in that order. The j in the raw string delimiters matters for a path such as
  // 2DVector(mode=7): its closing bracket and quote would end a plain raw string.
  return R"j({"name":"T","maps":[{"name":"Bike","actions":[)j" + actions + R"j(],"bindings":[)j" + bindings + "]}]}";
}

const std::string kMove = R"j({"name":"Move","type":"Value","expectedControlType":"Vector2"})j";
// Declared as a Value although it reads a Button control: a type of Button is itself one of the
// refused cases below.
const std::string kAccelerate = R"j({"name":"Accelerate","type":"Value","expectedControlType":"Button"})j";

TEST(ActionDocument, MalformedDocumentsAreRefusedWithThePlace) {
  struct Case {
    std::string json;
    const char* fragment;
  };
  // Places count from zero, so the second Move is reported as maps[0].actions[1].name. The two
  // large numbers sit on either side of a limit: 1e400 is refused as JSON, while 1e308 fits a
  // double, so that document gets as far as the check of its outermost value.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"j({"name":"A","maps":[],"extra":1e400})j", "not valid JSON"},  // beyond a double
      {R"j({"name":7,"maps":[]})j", "name: expected a string"},
      {R"j({"maps":{"name":"Bike"}})j", "maps: expected an array"},
      {R"j([1e308])j", "expected an object"},
      {R"j({"maps":[{"name":"Bike","actoins":[]}]})j", "maps[0]: unknown key 'actoins'"},
      {R"j({"maps":[{"actions":[]}]})j", "maps[0]: missing 'name'"},
      {R"j({"maps":[{"name":"A"},{"name":"A"}]})j", "maps[1].name: a second map named 'A'"},
      {document(kMove + "," + kMove, ""), "maps[0].actions[1].name: a second action named 'Move'"},
      {document(R"j({"name":"Move","type":"Button"})j", ""), "only 'Value' actions"},
      {document(R"j({"name":"Move","expectedControlType":"Quaternion"})j", ""), "expectedControlType"},
      {document(R"j({"name":"Move","initialStateCheck":"yes"})j", ""), "initialStateCheck: expected true or false"},
      {document(kMove, R"j({"path":"<Gamepad>/leftStick","action":"Steer"})j"),
       "bindings[0].action: no action named 'Steer'"},
      {document(kMove, R"j({"path":"<Gamepad>/lefStick","action":"Move"})j"),
       "bindings[0].path: unknown control 'lefStick'"},
      {document(kMove, R"j({"path":"<Joystick>/x","action":"Move"})j"), "unknown device layout 'Joystick'"},
      {document(kMove, R"j({"path":"<Keyboard>/a","action":"Move"})j"), "expects a Vector2"},
      {document(kAccelerate, R"j({"path":"<Gamepad>/leftStick","action":"Accelerate"})j"), "expects a Button"},
      {document(kMove, R"j({"path":"<Keyboard>/a","action":"Move","isPartOfComposite":true,"name":"left"})j"),
       "must follow its composite"},
      {document(kMove, R"j({"path":"3DVector","action":"Move","isComposite":true})j"), "unknown composite '3DVector'"},
      {document(kMove, R"j({"path":"2DVector(mode=7)","action":"Move","isComposite":true})j"), "(mode=7)"},
      {document(kMove, R"j({"path":"2DVector","action":"Move","isComposite":true},
                          {"path":"<Keyboard>/a","action":"Move","isPartOfComposite":true,"name":"west"})j"),
       "bindings[1].name: a 2DVector part is named up, down, left or right"},
      {document(kMove, R"j({"path":"2DVector","action":"Move","isComposite":true},
                          {"path":"<Gamepad>/leftStick","action":"Move","isPartOfComposite":true,"name":"left"})j"),
       "a 2DVector part reads a button or axis"},
      {document(kMove, R"j({"path":"<Gamepad>/leftStick","action":"Move","processors":"invertVector2"})j"),
       "processors are not supported"},
      {R"j({"controlSchemes":[{"name":"Desktop","devices":[{"devicePath":"<Keybord>"}]}]})j",
       "controlSchemes[0].devices[0].devicePath: unknown device layout 'Keybord'"},
  };
  engine::InputSystem input;
  for (const Case& c : cases) {
    try {
      engine::InputActionAsset::fromJson(c.json, input);
      // Reached when nothing was thrown. The failure is not fatal, so the rows after it still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const engine::ActionDocumentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
    }
  }
}

TEST(ActionDocument, TheWrapperNeedsTheBikeMapAndItsThreeActions) {
  // Neither a type nor an expected control type is given; the accepted document at the end shows
  // that an action may leave out both.
  const std::string kBrake = R"j({"name":"Brake"})j";
  struct Case {
    std::string json;
    const char* fragment;
  };
  // These documents are well formed and fail one step later, when the wrapper looks up its map and
  // actions by name, so the handler below catches EngineError rather than ActionDocumentError.
  const Case cases[] = {
      {R"j({"name":"T","maps":[{"name":"Car","actions":[]}]})j", "Cannot find action map 'Bike'"},
      {document(kAccelerate + "," + kMove, ""), "Cannot find action 'Brake'"},
      {document(kMove + "," + kBrake, ""), "Cannot find action 'Accelerate'"},
  };
  engine::InputSystem input;
  for (const Case& c : cases) {
    try {
      PlayerInputActions actions(input, c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const engine::EngineError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
    }
  }
  // An empty bindings array is accepted: the wrapper needs the names, not something bound to them.
  EXPECT_NO_THROW(PlayerInputActions(input, document(kAccelerate + "," + kMove + "," + kBrake, "")));
}

TEST(ActionDocument, Vector2CompositeModes) {
  using engine::Vector2Mode;
  struct Case {
    Vector2Mode mode;
    float up, down, left, right;
    engine::Vec2 expected;
  };
  // x is right minus left, so the first row gives 0.75 - 0.25 = 0.5. Digital turns the parts into
  // 0 or 1: 0.6 counts as pressed and 0.4 does not. Normalising scales the diagonal (1, 1) down to
  // length 1, about 0.7071 on both axes, while opposite directions cancel to (0, 0), which has no
  // length to divide by and must stay zero.
  const Case cases[] = {
      {Vector2Mode::Analog, 0, 0, 0.25f, 0.75f, {0.5f, 0}},
      {Vector2Mode::Analog, 1, 0, 0, 1, {1, 1}},  // not normalised
      {Vector2Mode::Digital, 0.6f, 0, 0.4f, 0, {0, 1}},
      {Vector2Mode::Digital, 1, 0, 0, 1, {1, 1}},
      {Vector2Mode::DigitalNormalized, 1, 0, 0, 1, {0.70710677f, 0.70710677f}},
      {Vector2Mode::DigitalNormalized, 0, 0, 1, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    const engine::Vec2 v = engine::composeVector2(c.mode, c.up, c.down, c.left, c.right);
    // A NaN from normalising a zero vector would fail here too, since it is within no tolerance.
    EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << static_cast<int>(c.mode);
    EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << static_cast<int>(c.mode);
  }
}

}  // namespace
