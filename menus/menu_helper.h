// The tags of the game's six menus, set in content; callers reach it as
// MenuManager::Instance->MenuHelper.
#pragma once

#include "events/enum_tag.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class MenuHelper final : public engine::Component {
 public:
  engine::Ref<Vorlo::EnumTags::EnumTag> MainMenuTag;
  engine::Ref<Vorlo::EnumTags::EnumTag> SelectTrackMenuTag;
  engine::Ref<Vorlo::EnumTags::EnumTag> HudMenuTag;
  engine::Ref<Vorlo::EnumTags::EnumTag> PauseMenuTag;
  engine::Ref<Vorlo::EnumTags::EnumTag> EndOfLevelMenuTag;
  engine::Ref<Vorlo::EnumTags::EnumTag> CrashedMenuTag;
};
