/*
 * Binds content names to four components: the level viewpoint, the mirror camera, the tag follower
 * and the dolly. Most members are bound directly, but the mirror's flags go through functions
 * because changing one must also rebuild the projection.
 */
#include "cameras/viewpoint_camera_types.h"

#include <string>

#include "cameras/dolly_test.h"
#include "cameras/level_camera.h"
#include "cameras/mirror_flip_camera.h"
#include "cameras/tag_follower.h"
#include "platform/core/type_registry.h"

void registerViewpointCameraTypes(engine::TypeRegistry& registry) {
  registry.add<LevelCamera>("LevelCamera").method("MenuReady", &LevelCamera::MenuReady);
  // The flags are written through setFlagFromContent() instead of the public setters. Those
  // rebuild at once and need a camera, which may not be there until awake() has added one.
  registry.add<MirrorFlipCamera>("MirrorFlipCamera")
      .property("flipHorizontal", &MirrorFlipCamera::FlipHorizontal,
                [](MirrorFlipCamera& m, bool flip) { m.setFlagFromContent(true, flip); })
      .property("flipVertical", &MirrorFlipCamera::FlipVertical,
                [](MirrorFlipCamera& m, bool flip) { m.setFlagFromContent(false, flip); })
      .method("ToggleFlipHorizontal", &MirrorFlipCamera::ToggleFlipHorizontal)
      .method("ToggleFlipVertical", &MirrorFlipCamera::ToggleFlipVertical)
      .method("SetFlipHorizontal", &MirrorFlipCamera::SetFlipHorizontal)
      .method("SetFlipVertical", &MirrorFlipCamera::SetFlipVertical)
      .method("UpdateCameraMatrix", &MirrorFlipCamera::UpdateCameraMatrix);
  registry.add<TagFollower>("TagFollower")
      .field("tagToFollow", &TagFollower::tagToFollow)
      .field("followHeading", &TagFollower::followHeading);
  // All three references come from content; the search settings are compile-time constants and so
  // are not bound.
  registry.add<DollyTest>("DollyTest")
      .field("path", &DollyTest::path)
      .field("cart", &DollyTest::cart)
      .field("target", &DollyTest::target);
}
