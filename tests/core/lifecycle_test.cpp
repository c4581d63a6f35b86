#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;
using Strings = std::vector<std::string>;

TEST(Lifecycle, BatchWakesInExecutionOrderThenHierarchyOrder) {
  Journal j;
  Scene scene;
  {
    Scene::ConstructionBatch batch(scene);
    GameObject& root = scene.createObject("Root");
    root.addComponent<Recorder>(j, "rootDefault");
    GameObject& child = scene.createObject("Child", &root.transform());
    child.addComponent<Recorder>(j, "childSingleton", -100);
    child.addComponent<Recorder>(j, "childDefault");
    root.addComponent<Recorder>(j, "rootRider", -10);
    EXPECT_TRUE(j.entries.empty()) << "nothing wakes before the batch closes";
  }
  EXPECT_EQ(only(j, ".awake"),
            (Strings{"childSingleton.awake", "rootRider.awake", "rootDefault.awake", "childDefault.awake"}));
  // Each component is enabled right after its own awake.
  EXPECT_EQ(j.entries[0], "childSingleton.awake");
  EXPECT_EQ(j.entries[1], "childSingleton.enable");
}

TEST(Lifecycle, StartRunsOnceBeforeTheFirstStepAndPhasesRunInOrder) {
  Journal j;
  Scene scene;
  FrameLoop loop(scene);
  scene.createObject("A").addComponent<Recorder>(j, "a");
  j.entries.clear();
  loop.runFrame(0.02f);  // one fixed step
  EXPECT_EQ(j.entries, (Strings{"a.start", "a.fixed", "a.update", "a.late"}));
  loop.runFrame(0.01f);  // no fixed step due yet
  EXPECT_EQ(only(j, ".start").size(), 1u);
  EXPECT_EQ(only(j, ".fixed").size(), 1u);
}

TEST(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
  Journal j;
  Scene scene;
  GameObject& parent = scene.createObject("Parent");
  parent.setActive(false);
  GameObject& child = scene.createObject("Child", &parent.transform());
  child.addComponent<Recorder>(j, "c");
  EXPECT_TRUE(j.entries.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.setActive(true);
  EXPECT_EQ(j.entries, (Strings{"c.awake", "c.enable"}));
  parent.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(j.entries, (Strings{"c.awake", "c.enable", "c.disable", "c.enable"}));
}

TEST(Lifecycle, DisabledComponentIsNotReEnabledByActivation) {
  Journal j;
  Scene scene;
  FrameLoop loop(scene);
  GameObject& o = scene.createObject("O");
  Recorder& r = o.addComponent<Recorder>(j, "r");
  r.setEnabled(false);
  o.setActive(false);
  o.setActive(true);
  j.entries.clear();
  loop.runFrame(0.02f);
  EXPECT_TRUE(j.entries.empty());
  EXPECT_FALSE(r.isActiveAndEnabled());
  r.setEnabled(true);
  loop.runFrame(0.02f);
  EXPECT_EQ(j.entries, (Strings{"r.enable", "r.start", "r.fixed", "r.update", "r.late"}));
}

TEST(Lifecycle, DestructionReadsAtOnceAndIsDeferredToTheEndOfTheFrame) {
  Journal j;
  Scene scene;
  FrameLoop loop(scene);
  GameObject& parent = scene.createObject("Parent");
  parent.setTag("Player");
  GameObject& child = scene.createObject("Child", &parent.transform());
  Recorder& r = child.addComponent<Recorder>(j, "r");
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> recorderRef(r);
  j.entries.clear();
  EXPECT_EQ(scene.componentCount(), 3) << "two transforms and the recorder";

  scene.destroy(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recorderRef) << "children go with their parent";
  EXPECT_EQ(scene.findWithTag("Player"), nullptr);
  EXPECT_EQ(j.entries, (Strings{"r.disable"})) << "disabled at once, destroyed later";
  EXPECT_EQ(scene.objectCount(), 0);
  EXPECT_EQ(scene.componentCount(), 0);

  loop.runFrame(0.02f);
  EXPECT_EQ(j.entries, (Strings{"r.disable", "r.destroy"})) << "no step runs on a destroyed component";
  EXPECT_THROW(*recorderRef, MissingReferenceError);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Journal j;
  Scene scene;
  FrameLoop loop(scene);
  GameObject& o = scene.createObject("O");
  Recorder& a = o.addComponent<Recorder>(j, "a");
  o.addComponent<Recorder>(j, "b");
  scene.destroy(a);
  EXPECT_EQ(o.getComponent<Recorder>()->label(), "b");
  loop.runFrame(0.02f);
  EXPECT_EQ(o.components().size(), 2u);  // the transform and b
  EXPECT_TRUE(j.has("a.destroy"));
  EXPECT_FALSE(j.has("a.fixed"));
}

TEST(Lifecycle, FindersSkipInactiveAndFollowTheHierarchy) {
  Journal j;
  Scene scene;
  GameObject& root = scene.createObject("Root");
  GameObject& a = scene.createObject("A", &root.transform());
  GameObject& b = scene.createObject("B", &a.transform());
  Recorder& deep = b.addComponent<Recorder>(j, "deep");
  b.setTag("Terrain");
  EXPECT_EQ(scene.find("Root/A/B"), &b);
  EXPECT_EQ(scene.findWithTag("Terrain"), &b);
  EXPECT_EQ(root.getComponentInChildren<Recorder>(), &deep);
  EXPECT_EQ(b.getComponentInParent<Transform>(), &b.transform());
  EXPECT_EQ(scene.findObjectOfType<Recorder>(), &deep);
  a.setActive(false);
  EXPECT_EQ(scene.findWithTag("Terrain"), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Recorder>(true), &deep);
  EXPECT_EQ(scene.findObjectOfType<Recorder>(), nullptr);
}

namespace {

// Has a frame step only; the scene learns that it lacks the other two and stops calling them.
class FrameOnly : public Component {
 public:
  FrameOnly(Journal& journal, Recorder* toEnable) : journal_(journal), toEnable_(toEnable) {}
  void update() override {
    journal_.add("frameOnly.update");
    if (toEnable_) toEnable_->setEnabled(true);
  }

 private:
  Journal& journal_;
  Recorder* toEnable_;
};

// In its frame step, destroys `victim` and asks for the destruction to happen at once.
class Destroyer : public Component {
 public:
  explicit Destroyer(Component& victim) : victim_(victim) {}
  void update() override {
    if (!victim_) return;
    scene().destroy(*victim_);
    scene().flushDestroyed();
  }

 private:
  Ref<Component> victim_;
};

}  // namespace

// Components whose type lacks a step hook are left out of that phase; those that have it keep
// their order, frame after frame, and one enabled again during a phase still runs in it.
TEST(Lifecycle, StepsSkipTheHooksATypeLacksWithoutChangingWhatRuns) {
  Journal j;
  Scene scene;
  FrameLoop loop(scene);
  GameObject& o = scene.createObject("O");
  o.addComponent<Recorder>(j, "a");
  o.addComponent<Component>();                                              // no hooks at all
  Recorder& c = scene.createObject("C").addComponent<Recorder>(j, "c", 1);  // after the others
  loop.runFrame(0.02f);                                                     // c starts
  c.setEnabled(false);
  o.addComponent<FrameOnly>(j, &c);
  j.entries.clear();
  for (int frame = 0; frame < 3; ++frame) {
    loop.runFrame(0.02f);
    c.setEnabled(false);
  }
  const Strings frame = {"a.fixed", "a.update", "frameOnly.update", "c.enable", "c.update", "a.late", "c.late"};
  Strings expected;
  for (int i = 0; i < 3; ++i) {
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.push_back("c.disable");
  }
  EXPECT_EQ(j.entries, expected);
}

// A hook that flushes destruction would free components the phase has yet to reach: the flush
// waits for the end of the frame, and the destroyed component's steps do not run.
TEST(Lifecycle, DestructionFlushedFromAHookWaitsForTheFrameEnd) {
  Journal j;
  Scene scene;
  FrameLoop loop(scene);
  GameObject& o = scene.createObject("O");
  GameObject& victim = scene.createObject("Victim");
  Recorder& r = victim.addComponent<Recorder>(j, "r", 1);  // after the destroyer
  o.addComponent<Destroyer>(r);
  loop.runFrame(0.02f);
  EXPECT_EQ(only(j, ".update"), Strings{});
  EXPECT_TRUE(j.has("r.destroy"));
  EXPECT_EQ(scene.objectCount(), 2);
  EXPECT_EQ(scene.componentCount(), 3);  // two transforms and the destroyer
}
