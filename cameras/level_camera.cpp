/*
 * Copies this object's world position and rotation onto the scene's main camera once per trigger:
 * on enable, or on the menu-ready response. Nothing holds the camera there between triggers, so
 * other components can move it afterwards.
 */
#include "cameras/level_camera.h"

#include "menus/menu_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

void LevelCamera::onEnable() { ResetCamera(); }

void LevelCamera::MenuReady() {
  using Vorlo::Menus::MenuManager;
  if (MenuManager::Instance->IsCurrentMenu(MenuManager::Instance->MenuHelper->MainMenuTag)) ResetCamera();
}

void LevelCamera::ResetCamera() {
  engine::Camera* mainCamera = engine::Camera::main(scene());
  if (!mainCamera) return;  // a level loaded where nothing looks at it (tools, tests)
  engine::Transform& moved = mainCamera->transform();
  moved.setPosition(transform().position());
  moved.setRotation(transform().rotation());
}
