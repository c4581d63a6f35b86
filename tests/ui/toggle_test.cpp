/*
 * Checks when toggles change, whom they tell, and how a group ties them together. Watched toggles
 * append their name and new state to one list, so the tests can compare both the number and the
 * order of notifications. State is changed from code, by pointer and by name, and the group adds
 * its rule on top of the single toggle's behaviour.
 */
#include <gtest/gtest.h>

#include "platform/ui/toggle_group.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

struct ToggleFixture : UiFixture {
  std::vector<std::pair<std::string, bool>> changes;
  engine::Toggle& watched(const std::string& name, Vec2 position) {
    engine::Toggle& t = toggle(name, position);
    // The name is captured by copy because the parameter is a reference that may not outlive this
    // call.
    t.onValueChanged.addListener([this, name](bool on) { changes.emplace_back(name, on); });
    return t;
  }
};

TEST(Toggle, NotifiesOnlyOnARealChangeFromCodeAndFromClicks) {
  ToggleFixture ui;
  engine::Toggle& sound = ui.watched("Sound", {0, 0});
  sound.setIsOn(false);  // already off
  EXPECT_TRUE(ui.changes.empty());
  sound.setIsOn(true);
  sound.setIsOn(true);
  // Switches off silently, so the click that follows turns the toggle on again and gives the
  // second true entry.
  sound.setIsOnWithoutNotify(false);
  ui.ui().injectPointerDown(0, UiFixture::screen({0, 0}));
  ui.ui().injectPointerUp(0, UiFixture::screen({0, 0}));
  using Change = std::pair<std::string, bool>;
  EXPECT_EQ(ui.changes, (std::vector<Change>{{"Sound", true}, {"Sound", true}}));
  EXPECT_TRUE(sound.isOn());

  sound.setInteractable(false);
  EXPECT_FALSE(ui.ui().click("Sound"));
  EXPECT_TRUE(sound.isOn());
  // Code still sets a toggle that the player cannot operate.
  sound.setIsOn(false);
  EXPECT_EQ(ui.changes.back(), (Change{"Sound", false}));
}

TEST(Toggle, CheckMarkShowsTheState) {
  ToggleFixture ui;
  engine::Toggle& t = ui.toggle("T", {0, 0});
  engine::GameObject& mark = ui.panel("Mark", {0, 0}, {20, 20}, &t.transform());
  // The toggle shows its state by enabling and disabling this image.
  t.graphic = mark.getComponent<engine::Image>();
  t.setIsOn(true);
  EXPECT_TRUE(mark.getComponent<engine::Image>()->enabled());
  t.setIsOn(false);
  EXPECT_FALSE(mark.getComponent<engine::Image>()->enabled());
}

TEST(ToggleGroup, KeepsExactlyOneOnAndNotifiesEveryChange) {
  ToggleFixture ui;
  engine::ToggleGroup& group = ui.scene.createObject("Group").addComponent<engine::ToggleGroup>();
  engine::Toggle& a = ui.watched("A", {-100, 0});
  engine::Toggle& b = ui.watched("B", {0, 0});
  engine::Toggle& c = ui.watched("C", {100, 0});
  for (engine::Toggle* t : {&a, &b, &c}) t->setGroup(&group);
  ui.loop.runFrame(1.0f / 60.0f);  // the group's start switches the first one on
  EXPECT_TRUE(a.isOn());
  // Drops what the group's start reported, so the next check sees only the effect of switching C
  // on.
  ui.changes.clear();

  c.setIsOn(true);
  using Change = std::pair<std::string, bool>;
  // The toggle that gives way reports before the one that takes over.
  EXPECT_EQ(ui.changes, (std::vector<Change>{{"A", false}, {"C", true}}));
  EXPECT_FALSE(a.isOn());
  EXPECT_FALSE(b.isOn());

  ui.changes.clear();
  // The click is delivered and returns true, although the group keeps C on and nothing is
  // notified.
  EXPECT_TRUE(ui.ui().click("C"));  // the one that is on cannot be switched off
  c.setIsOn(false);
  EXPECT_TRUE(c.isOn());
  EXPECT_TRUE(ui.changes.empty());

  // With this set the last toggle may go off, which leaves the group with no active one.
  group.allowSwitchOff = true;
  c.setIsOn(false);
  EXPECT_EQ(group.activeToggle(), nullptr);
}

}  // namespace
}  // namespace uitest
