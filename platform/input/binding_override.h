// A player's choice of another control for one binding of an action document. The document stays
// as it is: an override only changes which control real devices answer to. Emulated devices (the
// on-screen controls and scripts) keep reading the document's own control, so touch controls work
// whatever the player rebinds.
#pragma once

#include <string>

namespace engine {

struct BindingOverride {
  std::string action;        // "Map/Action" the binding drives ("Bike/Accelerate")
  std::string path;          // the document's path of the binding it replaces ("<Keyboard>/shift")
  std::string overridePath;  // the control real devices read instead ("<Keyboard>/space")
};

}  // namespace engine
