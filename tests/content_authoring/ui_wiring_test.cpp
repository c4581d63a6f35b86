// Widget callbacks wired in content files run when the widgets are used.
#include <gtest/gtest.h>

#include "authoring_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_system.h"

namespace {

// Builds small canvases from JSON text, runs a frame, clicks widgets by name through the UiSystem
// and checks what the wired calls did. In the text, a call points at its target by a ref to an id,
// names a method and may carry a constant argument. The tests then reach the built objects by
// their position among the root's children, so reordering the JSON means changing the indexes as
// well.
class Wiring : public authoring::ContentTest {
 protected:
  // Counts from 0 in the order of the file's children: in the first test 0 is Panel, 1 is Label
  // and 2 is Go. The index is not checked here, so it must be one the JSON has.
  engine::GameObject& child(engine::GameObject& root, int index) { return root.transform().child(index).gameObject(); }
};

}  // namespace

TEST_F(Wiring, ButtonRunsItsFileWiredCallsInOrderWhenClicked) {
  engine::GameObject* root = instantiate(R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"id": 1, "name": "Panel", "components": [{"type": "Image"}]},
      {"id": 2, "name": "Label", "components": [{"id": 3, "type": "Text", "fields": {"text": "Ready"}}]},
      {"name": "Go", "components": [{"type": "Image"}, {"type": "Button", "fields": {"interactable": true, "onClick": [
         {"target": {"ref": 1}, "method": "SetActive", "argument": false},
         {"target": {"ref": 3}, "method": "SetText", "argument": "Clicked"}]}}]}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  loop.runFrame(0.02f);
  auto& ui = engine::UiSystem::ensure(scene);
  ASSERT_TRUE(ui.click("Go"));
  EXPECT_FALSE(child(*root, 0).activeSelf());
  EXPECT_EQ(child(*root, 1).getComponent<engine::Text>()->text(), "Clicked");
  // Content wiring adds to, and does not replace, listeners added in code.
  int codeCalls = 0;
  child(*root, 2).getComponent<engine::Button>()->onClick.addListener([&] { ++codeCalls; });
  // The first click hid the panel. It is shown again so that finding it hidden after the second
  // click proves the file's call ran once more beside the code listener.
  child(*root, 0).setActive(true);
  ASSERT_TRUE(ui.click("Go"));
  EXPECT_EQ(codeCalls, 1);
  EXPECT_FALSE(child(*root, 0).activeSelf());

  // A button the file made not interactable does not run its list.
  engine::GameObject* locked = instantiate(R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"id": 1, "name": "Shown"},
      {"name": "Locked", "components": [{"type": "Image"}, {"type": "Button", "fields": {"interactable": false,
        "onClick": [{"target": {"ref": 1}, "method": "SetActive", "argument": false}]}}]}]}})",
                                           "Locked");
  ASSERT_NE(locked, nullptr) << errorText();
  loop.runFrame(0.02f);
  // The click reports false for a button that is not interactable, and Shown, which the list would
  // have hidden, stays active.
  EXPECT_FALSE(ui.click("Locked"));
  EXPECT_TRUE(child(*locked, 0).activeSelf());
}

TEST_F(Wiring, TogglePassesItsStateToCallsWithoutAConstant) {
  // Three calls on one toggle: SetActive has no argument and so receives the state, while SetText
  // and SetInteractable carry constants. SetInteractable could take the state as well, which makes
  // it the case that shows a constant wins.
  engine::GameObject* root = instantiate(R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"id": 1, "name": "Details", "active": false},
      {"id": 2, "name": "Label", "components": [{"id": 3, "type": "Text"}]},
      {"id": 4, "name": "Other", "components": [{"type": "Image"}, {"id": 5, "type": "Button"}]},
      {"name": "Show", "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"isOn": false, "onValueChanged": [
         {"target": {"ref": 1}, "method": "SetActive"},
         {"target": {"ref": 3}, "method": "SetText", "argument": "changed"},
         {"target": {"ref": 5}, "method": "SetInteractable", "argument": false}]}}]}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  EXPECT_EQ(library.errors().count(), 0) << errorText();
  loop.runFrame(0.02f);
  auto& ui = engine::UiSystem::ensure(scene);
  auto& toggle = *child(*root, 3).getComponent<engine::Toggle>();

  // The toggle starts off, so this click sends true: Details appears, yet Other's button gets its
  // constant false.
  ASSERT_TRUE(ui.click("Show"));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(child(*root, 0).activeSelf());  // received true
  EXPECT_EQ(child(*root, 1).getComponent<engine::Text>()->text(), "changed");
  EXPECT_FALSE(child(*root, 2).getComponent<engine::Button>()->interactable());  // its constant, not the state

  ASSERT_TRUE(ui.click("Show"));
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(child(*root, 0).activeSelf());  // received false
  EXPECT_FALSE(child(*root, 2).getComponent<engine::Button>()->interactable());
}

TEST_F(Wiring, TogglesJoinTheirFileGroupAndStartAsTheFileSays) {
  // The group sits on the canvas itself and both toggles refer to it by id. Only B sets isOn, and
  // the group does not allow its toggles to be all off.
  engine::GameObject* root = instantiate(R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"},
      {"id": 1, "type": "ToggleGroup", "fields": {"allowSwitchOff": false}}],
    "children": [
      {"name": "A", "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"group": {"ref": 1}}}]},
      {"name": "B", "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"group": {"ref": 1}, "isOn": true}}]}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  loop.runFrame(0.02f);
  auto& group = *root->getComponent<engine::ToggleGroup>();
  auto& a = *child(*root, 0).getComponent<engine::Toggle>();
  auto& b = *child(*root, 1).getComponent<engine::Toggle>();
  EXPECT_EQ(a.group(), &group);
  // B is the active one although A comes first, because the file turns B on.
  EXPECT_EQ(group.activeToggle(), &b);
  // One click changes both toggles: A goes on and, through the group, B goes off.
  ASSERT_TRUE(engine::UiSystem::ensure(scene).click("A"));
  EXPECT_TRUE(a.isOn());
  EXPECT_FALSE(b.isOn());
}
