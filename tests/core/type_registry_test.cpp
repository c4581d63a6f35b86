/*
 * Checks the rules by which the registry accepts types and finds methods. Most tests build their
 * own registry, so that refused or partial registrations do not leak into others; the last one
 * uses the global registry, through which delayed calls find their methods. Bases have to be
 * registered before the types built on them, and lookups by object or by method name then follow
 * that chain.
 */
#include <gtest/gtest.h>

#include "platform/core/callback_list.h"
#include "platform/core/core.h"
#include "platform/core/type_registry.h"

using namespace engine;

namespace {

// Two unrelated types that compete for one name.
struct SameA : Asset {};
struct SameB : Asset {};

struct Switch : Component {
  int flips = 0;
  void Flip() { ++flips; }
};
struct DerivedSwitch : Switch {};
struct TestOnlySwitch : DerivedSwitch {};  // never registered: a test double of a registered type

struct Unregistered : Component {};
// Its direct base is never registered, so naming that base at registration must be refused.
struct AfterUnregistered : Unregistered {};

// Returns the message of the EngineError, or an empty string when the registration is accepted.
// Other exceptions pass through and fail the test.
std::string refusal(const std::function<void()>& registration) {
  try {
    registration();
  } catch (const EngineError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(TypeRegistry, ANameTakenTwiceIsRefusedNamingBothTypes) {
  TypeRegistry registry;
  registry.add<SameA>("Same");
  const std::string error = refusal([&] { registry.add<SameB>("Same"); });
  // SameB has no registered name, so the message has to take it from the C++ type.
  EXPECT_NE(error.find("SameB"), std::string::npos) << error;
  EXPECT_NE(error.find("SameA"), std::string::npos) << error;
  EXPECT_EQ(registry.find("Same")->type, std::type_index(typeid(SameA))) << "the first entry stays intact";
  // The refused type must leave no entry under its C++ type either.
  EXPECT_EQ(registry.find(std::type_index(typeid(SameB))), nullptr);
  EXPECT_NE(refusal([&] { registry.add<SameA>("Other"); }), "") << "one type has one name";
  // A new registry already holds the engine's own types, so their names are taken from the start.
  EXPECT_NE(refusal([&] { registry.add<SameB>("Component"); }), "") << "engine names are taken too";
}

TEST(TypeRegistry, EveryTypeHasACompleteBaseChain) {
  TypeRegistry registry;
  registry.add<Switch>("Switch");
  registry.add<DerivedSwitch, Switch>("DerivedSwitch");
  const TypeInfo* derived = registry.find("DerivedSwitch");
  ASSERT_NE(derived, nullptr);
  EXPECT_TRUE(derived->isA(*registry.find("Switch")));
  EXPECT_TRUE(derived->isA(*registry.find("Component"))) << "components default to the engine's component base";
  registry.add<SameA>("SameAsset");
  // No base was named for this type; one derived from Asset gets Asset by default.
  EXPECT_TRUE(registry.find("SameAsset")->isA(*registry.find("Asset")));

  EXPECT_NE(refusal([&] { registry.add<AfterUnregistered, Unregistered>("After"); }).find("not registered yet"),
            std::string::npos);
  TypeRegistry other;
  // Accepted without naming its base, because Switch is not registered here yet. Adding Switch
  // afterwards, further down, would make this chain incomplete and is refused.
  other.add<DerivedSwitch>("DerivedSwitch");
  EXPECT_NE(refusal([&] {
              TypeRegistry r;
              r.add<Switch>("Switch");
              r.add<DerivedSwitch>("DerivedSwitch");
            }).find("missing from its registered bases"),
            std::string::npos)
      << "a registered C++ base left out of the chain";
  EXPECT_NE(refusal([&] { other.add<Switch>("Switch"); }).find("registered first"), std::string::npos)
      << "a base registered after a type built on it";
}

TEST(TypeRegistry, TypeOfFindsTheMostDerivedRegisteredClass) {
  TypeRegistry registry;
  registry.add<Switch>("Switch").method("Flip", &Switch::Flip);
  registry.add<DerivedSwitch, Switch>("DerivedSwitch");
  Scene scene;
  GameObject& o = scene.createObject("O");
  // The exact class is unknown to the registry, so the nearest registered base is reported.
  EXPECT_EQ(registry.typeOf(o.addComponent<TestOnlySwitch>())->name, "DerivedSwitch");
  EXPECT_EQ(registry.typeOf(o.addComponent<Switch>())->name, "Switch");
  // With no registered class of its own in between, the chain ends at the engine's component base.
  EXPECT_EQ(registry.typeOf(o.addComponent<Unregistered>())->name, "Component");
  EXPECT_EQ(registry.typeOf(o)->name, "GameObject");
}

// Callback lists and delayed calls find methods the same way: through the base chain, whatever
// class the target really is.
TEST(TypeRegistry, CallbacksAndDelayedCallsReachInheritedMethods) {
  TypeRegistry& registry = TypeRegistry::global();
  registry.add<Switch>("RegistrySwitch").method("Flip", &Switch::Flip);
  registry.add<DerivedSwitch, Switch>("RegistryDerivedSwitch");
  Scene scene;
  FrameLoop loop{scene};
  GameObject& o = scene.createObject("O");
  // The target's own class is not registered, so Flip has to be found two levels up, on Switch.
  TestOnlySwitch& target = o.addComponent<TestOnlySwitch>();

  CallbackList list;
  list.add(Ref<Object>(&target), "Flip");
  list.add(Ref<Object>(&target), "SetEnabled", Argument(false));  // on the engine's Component base
  list.invoke(registry);
  // Both entries ran: Flip counted once and SetEnabled left the component disabled.
  EXPECT_EQ(target.flips, 1);
  EXPECT_FALSE(target.enabled());

  // The callback list left the target disabled, so it is enabled again before the delayed call is
  // scheduled.
  target.setEnabled(true);
  target.invoke("Flip", 0.01f);
  loop.runFrame(0.02f);
  // The call is due in the first frame; the second one would reveal a repeat, as flips would then
  // be 3.
  loop.runFrame(0.02f);
  EXPECT_EQ(target.flips, 2) << "the delayed call reached the inherited method";
}
