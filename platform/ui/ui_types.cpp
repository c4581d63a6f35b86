#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace engine {

void registerUiTypes(TypeRegistry& registry) {
  registry.add<RectTransform>("RectTransform");
  registry.add<Canvas>("Canvas");
  registry.add<Graphic>("Graphic");
  registry.add<Image, Graphic>("Image");
  registry.add<Text, Graphic>("Text").method("SetText", &Text::setTextRef);
  registry.add<Selectable>("Selectable").method("SetInteractable", &Selectable::setInteractable);
  registry.add<Button, Selectable>("Button");
  registry.add<Toggle, Selectable>("Toggle").method("SetIsOn", &Toggle::setIsOn);
  registry.add<ToggleGroup>("ToggleGroup").method("SetAllTogglesOff", &ToggleGroup::setAllTogglesOff);
}

}  // namespace engine
