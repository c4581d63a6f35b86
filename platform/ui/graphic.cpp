/*
 * awake() and rectTransform() both reach the object's rectangle through rectTransformOf().
 */
#include "platform/ui/graphic.h"

#include "platform/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::rectTransform() { return rectTransformOf(*this); }

void Graphic::awake() { rectTransformOf(*this); }

}  // namespace engine
