// Scene services are found one way: `X::of` finds or throws, `X::ensure` makes on first use, and a
// component that needs a system ensures it.
#include <gtest/gtest.h>

#include "platform/audio/audio_engine.h"
#include "platform/core/core.h"
#include "platform/core/window_events.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

using namespace engine;

namespace {

// Checks one service type against the rule, in order: of throws on an empty scene, ensure makes
// the service, and later calls to either give that same object. The scene is local, so each type
// starts with no services.
template <class T>
void expectOfFindsOrThrowsAndEnsureMakesOnce() {
  Scene scene;
  EXPECT_THROW(T::of(scene), EngineError) << demangledName(typeid(T));
  // Has to come before ensure, while a service left behind by the failed call could still be told
  // apart.
  EXPECT_EQ(scene.services().get<T>(), nullptr) << "of makes nothing";
  T& made = T::ensure(scene);
  EXPECT_EQ(&T::ensure(scene), &made);
  EXPECT_EQ(&T::of(scene), &made);
}

}  // namespace

TEST(ServiceConvention, OfFindsOrThrowsEnsureMakesOnce) {
  expectOfFindsOrThrowsAndEnsureMakesOnce<PhysicsWorld>();
  expectOfFindsOrThrowsAndEnsureMakesOnce<UiSystem>();
  expectOfFindsOrThrowsAndEnsureMakesOnce<Renderer>();
  expectOfFindsOrThrowsAndEnsureMakesOnce<AudioEngine>();
  expectOfFindsOrThrowsAndEnsureMakesOnce<InputSystem>();
  expectOfFindsOrThrowsAndEnsureMakesOnce<Display>();
}

TEST(ServiceConvention, ACanvasEnsuresTheUiSystem) {
  Scene scene;
  // No UiSystem is asked for here, so the one found below comes from adding the Canvas.
  scene.createObject("Canvas").addComponent<Canvas>();
  EXPECT_NE(scene.services().get<UiSystem>(), nullptr);
}
