/*
 * Checks how the engine reports mistakes and how references and the type registry behave at their
 * edges. Two small components fail on purpose inside a hook: running a frame must turn each
 * exception into a logged error and go on. The later tests call references and the registry
 * directly, outside any hook, so there the same kinds of exception reach the caller and are caught
 * by EXPECT_THROW.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;

namespace {

class TouchesEmptyReference : public Component {
 public:
  Ref<GameObject> target;  // never set
  int reached = 0;
  void fixedUpdate() override {
    // The empty reference throws here, so the increment below is skipped; a count still at 0
    // proves that the hook was cut short.
    target->setActive(false);
    ++reached;
  }
};

class IndexesPastTheEnd : public Component {
 public:
  std::vector<int> table{1, 2};
  // The table holds two elements, so index 2 equals its size and is the first one out of range.
  void update() override { checkedAt(table, 2u); }
};

}  // namespace

TEST(ErrorModel, HookThatTouchesAnEmptyReferenceLogsOneErrorAndTheNextHookRuns) {
  Journal j;
  Scene scene;
  FrameLoop loop(scene);
  LogCapture capture;
  GameObject& bike = scene.createObject("Bike");
  TouchesEmptyReference& broken = bike.addComponent<TouchesEmptyReference>();
  scene.createObject("Other").addComponent<Recorder>(j, "next");
  loop.runFrame(0.02f);
  // The count without text covers every error, the one below only this message; both being 1 means
  // nothing else was logged.
  EXPECT_EQ(capture.count(LogLevel::Error), 1);
  EXPECT_EQ(capture.count(LogLevel::Error, "MissingReferenceError in TouchesEmptyReference.FixedUpdate on 'Bike'"), 1);
  EXPECT_EQ(broken.reached, 0) << "the operation in progress is aborted";
  EXPECT_TRUE(j.has("next.fixed"));
  EXPECT_TRUE(j.has("next.update")) << "the game runs on";
}

TEST(ErrorModel, IndexOutOfRangeIsCaughtAtTheHook) {
  Scene scene;
  FrameLoop loop(scene);
  LogCapture capture;
  scene.createObject("Table").addComponent<IndexesPastTheEnd>();
  loop.runFrame(0.02f);
  loop.runFrame(0.02f);
  // Two frames give two errors: a failed hook neither disables its component nor keeps it from
  // being called in the next frame.
  EXPECT_EQ(capture.count(LogLevel::Error, "IndexOutOfRangeError in IndexesPastTheEnd.Update on 'Table'"), 2);
}

TEST(References, ReadEmptyWhenNeverSetOrDestroyedAndCompareByTarget) {
  Scene scene;
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_THROW(empty.deref(), MissingReferenceError);
  GameObject& o = scene.createObject("O");
  Ref<GameObject> a(o), b(&o);
  EXPECT_TRUE(a == b);
  Ref<Object> base = a;
  EXPECT_EQ(refCast<GameObject>(base).get(), &o);
  EXPECT_EQ(refCast<Transform>(base).get(), nullptr);
  scene.destroy(o);
  // Checked before the flush, so the reference must already read empty while the destruction is
  // still pending.
  EXPECT_TRUE(a == empty) << "a destroyed target reads like an empty reference";
  scene.flushDestroyed();
  EXPECT_FALSE(b);
}

TEST(TypeRegistry, CallsByNameWithCheckedArguments) {
  struct Target : Component {
    int last = 0;
    void SetValue(int v) { last = v; }
  };
  // The global registry outlives this test, so the name must not be used for another type
  // elsewhere in the program.
  TypeRegistry::global().add<Target>("RegistryTarget").method("SetValue", &Target::SetValue);
  Scene scene;
  Target& t = scene.createObject("T").addComponent<Target>();
  TypeRegistry::global().call(t, "SetValue", Argument(7));
  EXPECT_EQ(t.last, 7);
  // A bool is not converted to the int parameter; the mismatch throws instead of calling with 1.
  EXPECT_THROW(TypeRegistry::global().call(t, "SetValue", Argument(true)), EngineError);
  EXPECT_THROW(TypeRegistry::global().call(t, "Nope"), EngineError);
  EXPECT_EQ(t.typeName(), "RegistryTarget");
}

TEST(TypeRegistry, RegisteringATypeAgainKeepsOneEntryPerMethod) {
  struct Twice : Component {
    int calls = 0;
    void Poke() { ++calls; }
  };
  for (int i = 0; i < 3; ++i) TypeRegistry::global().add<Twice>("RegistryTwice").method("Poke", &Twice::Poke);
  const TypeInfo* info = TypeRegistry::global().find("RegistryTwice");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->methods.size(), 1u);
}
