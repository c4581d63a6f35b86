// The records of an action document that the game can inspect: a binding of an action to a
// control path (or a composite and its parts), and a control scheme.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputBinding {
  std::string name;                // "" or, for composites and their parts, "2D Vector", "left", ...
  std::string id;                  // identifier from the document ("" when it gives none)
  std::string path;                // "<Keyboard>/shift"; for a composite head its kind, "2DVector(mode=2)"
  std::string action;              // name of the action it drives
  std::string groups;              // binding groups, separated by ';' ("" = none)
  bool isComposite = false;        // head of a composite; its parts follow it
  bool isPartOfComposite = false;  // one part of the composite before it

  // Whether this binding matches `mask`, a pattern whose empty fields match anything; a mask with
  // groups matches a binding that is in at least one of them.
  bool matches(const InputBinding& mask) const;
};

// A set of devices that the player uses together, with the binding group that selects its bindings.
struct InputControlScheme {
  struct DeviceRequirement {
    std::string controlPath;  // "<Keyboard>"
    bool isOptional = false;  // the scheme works without this device
    bool isOR = false;        // satisfied together with the requirement before it as alternatives
  };

  std::string name;          // "Desktop"
  std::string bindingGroup;  // group that a binding mask selects for this scheme
  std::vector<DeviceRequirement> deviceRequirements;
};

}  // namespace engine
