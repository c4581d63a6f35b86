// The whole game registry, walked: what callback lists, delayed calls and scripts rely on holds for
// every registered type.
#include <gtest/gtest.h>

#include <set>

#include "app/game_types.h"
#include "platform/core/type_registry.h"

using namespace engine;

// Registers the game's types in a fresh registry and checks each of them: its name is unique,
// lookup by name and by type gives the same entry, and its chain of bases leads to Component or
// Asset through registered types only.
TEST(GameRegistry, NamesAreUniqueChainsCompleteAndEveryMethodReachable) {
  TypeRegistry registry;
  app::registerGameTypes(registry);
  const TypeInfo* component = registry.find("Component");
  const TypeInfo* asset = registry.find("Asset");
  const TypeInfo* gameObject = registry.find("GameObject");
  // Component and Asset are dereferenced in the loop, so a missing one has to stop the test here.
  ASSERT_TRUE(component && asset && gameObject);

  std::set<std::string> names;
  const std::vector<const TypeInfo*> types = registry.all();
  EXPECT_GT(types.size(), 40u) << "the game's types are registered";
  for (const TypeInfo* type : types) {
    SCOPED_TRACE(type->name);
    EXPECT_TRUE(names.insert(type->name).second);
    EXPECT_EQ(registry.find(type->name), type);
    EXPECT_EQ(registry.find(type->type), type);
    if (type != component && type != asset && type != gameObject) {
      EXPECT_TRUE(type->isA(*component) || type->isA(*asset)) << "the chain reaches the engine's base";
      EXPECT_EQ(type->isComponent, type->isA(*component));
    }
    for (const TypeInfo* link = type; link; link = link->base) {
      EXPECT_EQ(registry.find(link->type), link) << "every base in the chain is registered";
      for (const MethodInfo& method : link->methods) {
        // The search starts at type, not at link, so a method declared on a base must also be
        // found from the derived type.
        EXPECT_NE(type->findMethod(method.name, method.argument), nullptr) << link->name << "." << method.name;
      }
    }
  }
  EXPECT_NE(registry.find("GameEventListener")->findMethod("SetEnabled", ArgKind::Bool), nullptr);
}
