// Reading an action document (JSON) into an InputActionAsset.
//
//   { "name": "...",
//     "maps": [ { "name": "Bike", "id": "...",
//                 "actions":  [ { "name", "id", "type": "Value", "expectedControlType", "initialStateCheck" } ],
//                 "bindings": [ { "name", "id", "path", "action", "groups", "interactions", "processors",
//                                 "isComposite", "isPartOfComposite" } ] } ],
//     "controlSchemes": [ { "name", "bindingGroup", "devices": [ { "devicePath", "isOptional", "isOR" } ] } ] }
//
// Everything is checked before the asset exists, so a bad document never yields half an asset.
#include <nlohmann/json.hpp>

#include <set>

#include "platform/input/control_path.h"
#include "platform/input/input_action_asset.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Never returns, which is why parseComposite and parsePart can end in a call to it without a
// return value. An empty `where` stands for the top level and is left out of the message.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw ActionDocumentError("action document: " + (where.empty() ? std::string() : where + ": ") + what);
}

// Refuses keys the format does not have, so that a misspelt key is not silently ignored.
void onlyKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> allowed) {
  if (!object.is_object()) fail(where, "expected an object");
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) fail(where, "unknown key '" + key + "'");
  }
}

// `required` asks only that the key is there: an empty string passes, so callers that need a real
// name test for that themselves. Any other JSON type, null included, is refused.
std::string text(const Json& object, const std::string& where, const char* key, bool required = false) {
  const auto it = object.find(key);
  if (it == object.end()) {
    if (required) fail(where, std::string("missing '") + key + "'");
    return {};
  }
  if (!it->is_string()) fail(where + "." + key, "expected a string");
  return it->get<std::string>();
}

// Missing means false; 0, 1 or "true" are refused, not converted.
bool flag(const Json& object, const std::string& where, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return false;
  if (!it->is_boolean()) fail(where + "." + key, "expected true or false");
  return it->get<bool>();
}

// Returns a reference into the document, so the document must outlive it. The empty array is
// static so that the reference for a missing key stays valid after the return.
const Json& list(const Json& object, const std::string& where, const char* key) {
  static const Json kEmpty = Json::array();
  const auto it = object.find(key);
  if (it == object.end()) return kEmpty;
  if (!it->is_array()) fail(where + "." + key, "expected an array");
  return *it;
}

// "2DVector" or "2DVector(mode=N)".
Vector2Mode parseComposite(const std::string& path, const std::string& where) {
  const std::string_view kind = "2DVector";
  if (path.rfind(kind, 0) != 0) fail(where, "unknown composite '" + path + "' (known: 2DVector)");
  // The rest must match to the character: "2DVector(mode=1)" leaves "(mode=1)", while "2DVectors"
  // leaves "s" and is refused as unknown parameters.
  const std::string rest = path.substr(kind.size());
  if (rest.empty()) return Vector2Mode::DigitalNormalized;
  if (rest == "(mode=0)") return Vector2Mode::DigitalNormalized;
  if (rest == "(mode=1)") return Vector2Mode::Digital;
  if (rest == "(mode=2)") return Vector2Mode::Analog;
  fail(where, "unknown composite parameters '" + rest + "' (expected (mode=0), (mode=1) or (mode=2))");
}

CompositePart parsePart(const std::string& name, const std::string& where) {
  if (name == "up") return CompositePart::Up;
  if (name == "down") return CompositePart::Down;
  if (name == "left") return CompositePart::Left;
  if (name == "right") return CompositePart::Right;
  fail(where, "a 2DVector part is named up, down, left or right, not '" + name + "'");
}

// Turns the parser's empty result into the exception used throughout, adding the place and the
// offending path.
ControlPath controlPath(const std::string& path, const std::string& where) {
  std::string error;
  const std::optional<ControlPath> parsed = parseControlPath(path, &error);
  if (!parsed) fail(where, error + " in '" + path + "'");
  return *parsed;
}

// What the binding checks need to remember about an action after it has been added to its map.
struct ActionSpec {
  std::string name, id, expectedControlType;
  bool initialStateCheck = false;
};

// An action without an expected type accepts a control of either sort. "Button" and "Axis" are
// treated alike, as one number; "Vector2" needs a control that is not a scalar.
void checkControlFits(const ActionSpec& action, ControlKind kind, const std::string& where) {
  const std::string& expected = action.expectedControlType;
  if ((expected == "Button" || expected == "Axis") && !isScalar(kind)) {
    fail(where, "action '" + action.name + "' expects a " + expected + " but the path names a stick");
  }
  if (expected == "Vector2" && isScalar(kind)) {
    fail(where, "action '" + action.name + "' expects a Vector2 but the path names a one-number control");
  }
}

}  // namespace

// Works in document order: each map's actions come before its bindings, because bindings look
// their action up by name, and the control schemes come last. The asset is filled while the checks
// run, but a unique_ptr holds it until the end, so a throw midway destroys it and the caller gets
// nothing.
std::unique_ptr<InputActionAsset> InputActionAsset::fromJson(std::string_view document, InputSystem& system) {
  Json root;
  try {
    // Only the parse sits in the try block; its exception is rethrown as ActionDocumentError, the
    // type the other checks throw.
    root = Json::parse(document);
  } catch (const Json::exception& error) {  // syntax, or a number beyond a double (1e400)
    fail("", std::string("not valid JSON (") + error.what() + ")");
  }
  // Also refuses a document whose top level is not an object, such as "[]".
  onlyKeys(root, "", {"name", "maps", "controlSchemes"});

  auto asset = std::make_unique<InputActionAsset>(system);
  asset->setName(text(root, "", "name"));

  std::set<std::string> mapNames;
  const Json& maps = list(root, "", "maps");
  for (std::size_t m = 0; m < maps.size(); ++m) {
    // Places are counted from 0 and grow with depth, for instance "maps[1].bindings[3].path".
    const std::string mapWhere = "maps[" + std::to_string(m) + "]";
    const Json& mapJson = maps[m];
    onlyKeys(mapJson, mapWhere, {"name", "id", "actions", "bindings"});
    const std::string mapName = text(mapJson, mapWhere, "name", true);
    if (mapName.empty()) fail(mapWhere + ".name", "a map needs a name");
    if (!mapNames.insert(mapName).second) fail(mapWhere + ".name", "a second map named '" + mapName + "'");
    InputActionMap& map = asset->addMap(mapName, text(mapJson, mapWhere, "id"));

    // Runs parallel to map.actionList_: entry i describes action i. The binding loop below relies
    // on this, so both must gain their entries together.
    std::vector<ActionSpec> specs;
    const Json& actions = list(mapJson, mapWhere, "actions");
    for (std::size_t a = 0; a < actions.size(); ++a) {
      const std::string where = mapWhere + ".actions[" + std::to_string(a) + "]";
      onlyKeys(actions[a], where, {"name", "id", "type", "expectedControlType", "initialStateCheck"});
      ActionSpec spec{text(actions[a], where, "name", true), text(actions[a], where, "id"),
                      text(actions[a], where, "expectedControlType"), flag(actions[a], where, "initialStateCheck")};
      if (spec.name.empty() || spec.name.find('/') != std::string::npos) {
        fail(where + ".name", "an action needs a name without '/'");
      }
      // Looks only in this map, so two maps may each have an action of the same name.
      if (map.findAction(spec.name)) fail(where + ".name", "a second action named '" + spec.name + "'");
      // A missing or empty type is taken as "Value".
      const std::string type = text(actions[a], where, "type");
      if (!type.empty() && type != "Value")
        fail(where + ".type", "only 'Value' actions are supported, not '" + type + "'");
      const std::string& expected = spec.expectedControlType;
      if (!expected.empty() && expected != "Button" && expected != "Axis" && expected != "Vector2") {
        fail(where + ".expectedControlType", "expected '', 'Button', 'Axis' or 'Vector2', not '" + expected + "'");
      }
      map.addAction(spec.name, spec.id, spec.expectedControlType, spec.initialStateCheck);
      // Moved from last, since the checks and addAction above still read it.
      specs.push_back(std::move(spec));
    }

    const Json& bindings = list(mapJson, mapWhere, "bindings");
    // Set by a composite and reset to -1 by a plain binding, so parts must follow their composite
    // without a plain binding between. In the order 2DVector, up, plain, down, the "down" is
    // refused because head is -1 again.
    int head = -1;  // index of the composite that parts attach to
    // Detects repeats only; a composite with just left and right is accepted.
    std::set<CompositePart> partsSeen;
    for (std::size_t b = 0; b < bindings.size(); ++b) {
      const std::string where = mapWhere + ".bindings[" + std::to_string(b) + "]";
      const Json& json = bindings[b];
      onlyKeys(
          json, where,
          {"name", "id", "path", "action", "groups", "interactions", "processors", "isComposite", "isPartOfComposite"});
      InputBinding binding;
      binding.name = text(json, where, "name");
      binding.id = text(json, where, "id");
      binding.path = text(json, where, "path", true);
      binding.action = text(json, where, "action", true);
      binding.groups = text(json, where, "groups");
      binding.isComposite = flag(json, where, "isComposite");
      binding.isPartOfComposite = flag(json, where, "isPartOfComposite");
      // The key may be present as long as it is empty; refusing other text keeps a setting from
      // being dropped unnoticed. The same goes for processors.
      if (!text(json, where, "interactions").empty()) fail(where + ".interactions", "interactions are not supported");
      if (!text(json, where, "processors").empty()) fail(where + ".processors", "processors are not supported");
      if (binding.isComposite && binding.isPartOfComposite) fail(where, "a binding is a composite or a part, not both");

      InputAction* action = map.findAction(binding.action);
      if (!action) fail(where + ".action", "no action named '" + binding.action + "' in map '" + mapName + "'");
      // The action's position in the map's list is also its index in specs: the third action gives
      // 2 and so specs[2].
      const ActionSpec& spec = specs[static_cast<std::size_t>(
          std::find(map.actionList_.begin(), map.actionList_.end(), action) - map.actionList_.begin())];
      // The parsed form handed over with the binding: a composite fills in the mode, a part its
      // direction and path, a plain binding only the path.
      InputActionMap::BindingPlan plan;
      if (binding.isComposite) {
        plan.mode = parseComposite(binding.path, where + ".path");
        // A composite yields two numbers, so only an action expecting "Vector2" or nothing in
        // particular can take it.
        if (spec.expectedControlType == "Button" || spec.expectedControlType == "Axis") {
          fail(where, "action '" + spec.name + "' expects a " + spec.expectedControlType + ", not a 2DVector");
        }
        // The JSON index also serves as an index into map.bindings_, because each pass either adds
        // one binding or throws. Skipping an entry in this loop would make head point at the wrong
        // binding.
        head = static_cast<int>(b);
        partsSeen.clear();
      } else if (binding.isPartOfComposite) {
        if (head < 0) fail(where, "a composite part must follow its composite");
        if (map.bindings_[static_cast<std::size_t>(head)].action != binding.action) {
          fail(where + ".action", "a part drives the action of its composite ('" +
                                      map.bindings_[static_cast<std::size_t>(head)].action + "')");
        }
        plan.part = parsePart(binding.name, where + ".name");
        // insert reports false for a direction already seen since the last composite.
        if (!partsSeen.insert(plan.part).second) fail(where + ".name", "a second '" + binding.name + "' part");
        plan.path = controlPath(binding.path, where + ".path");
        // The order matters: the layout is asked for only once the path is known to name a
        // control. A stick is refused because each direction supplies a single number.
        if (plan.path.control < 0 || !isScalar(plan.path.controlLayout()->kind)) {
          fail(where + ".path", "a 2DVector part reads a button or axis");
        }
      } else {
        head = -1;
        plan.path = controlPath(binding.path, where + ".path");
        if (plan.path.control < 0) fail(where + ".path", "a binding names a control, not just a device");
        checkControlFits(spec, plan.path.controlLayout()->kind, where + ".path");
      }
      // The binding is moved away here, so the checks that read its fields have to stay above.
      map.addBinding(std::move(binding), plan, *action);
    }
    // The asset's own list takes pointers to the same actions, map after map in document order.
    for (InputAction* action : map.actionList_) asset->actionList_.push_back(action);
  }

  const Json& schemes = list(root, "", "controlSchemes");
  for (std::size_t s = 0; s < schemes.size(); ++s) {
    const std::string where = "controlSchemes[" + std::to_string(s) + "]";
    onlyKeys(schemes[s], where, {"name", "bindingGroup", "devices"});
    InputControlScheme scheme;
    scheme.name = text(schemes[s], where, "name", true);
    if (scheme.name.empty()) fail(where + ".name", "a control scheme needs a name");
    // Sees the schemes added in earlier passes, which is how a duplicate name is noticed.
    if (asset->findControlSchemeIndex(scheme.name) >= 0)
      fail(where + ".name", "a second scheme named '" + scheme.name + "'");
    scheme.bindingGroup = text(schemes[s], where, "bindingGroup");
    // A scheme "Gamepad" without a group gets the group "Gamepad".
    if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
    const Json& devices = list(schemes[s], where, "devices");
    for (std::size_t d = 0; d < devices.size(); ++d) {
      const std::string deviceWhere = where + ".devices[" + std::to_string(d) + "]";
      onlyKeys(devices[d], deviceWhere, {"devicePath", "isOptional", "isOR"});
      InputControlScheme::DeviceRequirement requirement{text(devices[d], deviceWhere, "devicePath", true),
                                                        flag(devices[d], deviceWhere, "isOptional"),
                                                        flag(devices[d], deviceWhere, "isOR")};
      // Called only for its check; the result is dropped and the requirement keeps the text.
      // Unlike a binding, a path that names just a device is accepted here.
      controlPath(requirement.controlPath, deviceWhere + ".devicePath");
      scheme.deviceRequirements.push_back(std::move(requirement));
    }
    asset->addControlScheme(std::move(scheme));
  }
  return asset;
}

}  // namespace engine
