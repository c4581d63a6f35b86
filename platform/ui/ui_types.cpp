#include "platform/ui/ui_types.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/core/callback_list.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/counter_label.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_cache.h"
#include "platform/ui/picture_description.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 9> kAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};

std::string anchorName(TextAnchor anchor) { return std::string(kAnchorNames[static_cast<std::size_t>(anchor)]); }
int anchorIndex(std::string_view name) {
  for (std::size_t i = 0; i < kAnchorNames.size(); ++i) {
    if (kAnchorNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}
std::string anchorProblem(const std::string& name) {
  return anchorIndex(name) >= 0
             ? std::string()
             : "expected an alignment: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
               "MiddleRight, LowerLeft, LowerCenter or LowerRight";
}
// A canvas or graphic makes its rectangle when it wakes, which is after content has set the fields
// of its children; a child placed against that rectangle needs it now.
void ensureParentRect(RectTransform& rect) {
  Transform* parent = rect.transform().parent();
  if (!parent || parent->gameObject().getComponent<RectTransform>()) return;
  if (auto* canvas = parent->gameObject().getComponent<Canvas>()) {
    rectTransformOf(*canvas);
  } else if (auto* graphic = parent->gameObject().getComponent<Graphic>()) {
    rectTransformOf(*graphic);
  }
}

std::string fontSizeProblem(float size) {
  return size > 0.0f && size <= 1000.0f ? std::string() : "expected a font size above 0 and up to 1000 (pixels)";
}

}  // namespace

void registerUiTypes(TypeRegistry& registry) {
  registry.addRecord<PictureDescription>("PictureDescription")
      .field("kind", &PictureDescription::kind)
      .field("width", &PictureDescription::width)
      .field("height", &PictureDescription::height)
      .field("radius", &PictureDescription::radius)
      .field("size", &PictureDescription::size)
      .field("points", &PictureDescription::points)
      .field("innerRatio", &PictureDescription::innerRatio)
      .field("path", &PictureDescription::path)
      .field("color", &PictureDescription::color);

  // Registered in the order they must be applied: the anchored position is measured from the
  // anchors and the pivot, and "size" (an alternative to sizeDelta) from the anchors and the parent.
  registry.add<RectTransform>("RectTransform")
      .property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
      .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
      .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
      .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
      .property("size", &RectTransform::size,
                [](RectTransform& r, Vec2 size) {
                  ensureParentRect(r);
                  r.setSize(size);
                })
      .property("anchoredPosition", &RectTransform::anchoredPosition, [](RectTransform& r, Vec2 position) {
        ensureParentRect(r);
        r.setAnchoredPosition(position);
      });
  registry.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("fitWholeReference", &Canvas::fitWholeReference)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("modal", &Canvas::modal)
      .field("worldCamera", &Canvas::worldCamera);
  registry.add<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
  // The picture is generated when its description is set (once per scene for each description);
  // the image keeps only the picture.
  registry.add<Image, Graphic>("Image")
      .property(
          "picture", [](const Image&) { return PictureDescription{}; },
          [](Image& i, const PictureDescription& d) {
            i.setSprite(i.attached() ? PictureCache::ensure(i.scene()).picture(d) : buildPicture(d));
          },
          pictureDescriptionProblem)
      .field("preserveAspect", &Image::preserveAspect)
      .field("sliceBorder", &Image::sliceBorder);
  registry.add<Text, Graphic>("Text")
      .method("SetText", &Text::setTextRef)
      .property("text", &Text::text, &Text::setText)
      .property("fontSize", &Text::fontSize, &Text::setFontSize, fontSizeProblem)
      .property(
          "alignment", [](const Text& t) { return anchorName(t.alignment()); },
          [](Text& t, const std::string& name) { t.setAlignment(static_cast<TextAnchor>(anchorIndex(name))); },
          anchorProblem)
      .property("wrap", &Text::wrap, &Text::setWrap)
      .property("richText", &Text::richText, &Text::setRichText)
      .property("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing);
  registry.add<Selectable>("Selectable")
      .method("SetInteractable", &Selectable::setInteractable)
      .property("interactable", &Selectable::interactable, &Selectable::setInteractable)
      .field("normalColor", &Selectable::normalColor)
      .field("highlightedColor", &Selectable::highlightedColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .field("targetGraphic", &Selectable::targetGraphic);
  // A content-wired list joins the widget's event as one listener, after any added in code; the
  // property reads back as an empty list because the event keeps only callables.
  registry.add<Button, Selectable>("Button").property(
      "onClick", [](const Button&) { return CallbackList{}; },
      [](Button& b, CallbackList list) {
        if (!list.empty()) b.onClick.addListener([calls = std::move(list)] { calls.invoke(); });
      });
  // isOn is loaded without notifying: a file states how a toggle starts, not a change to react to.
  registry.add<Toggle, Selectable>("Toggle")
      .method("SetIsOn", &Toggle::setIsOn)
      .property("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify)
      .property(
          "group", [](const Toggle& t) { return Ref<ToggleGroup>(t.group()); },
          [](Toggle& t, const Ref<ToggleGroup>& g) { t.setGroup(g.get()); })
      .field("graphic", &Toggle::graphic)
      .property(
          "onValueChanged", [](const Toggle&) { return BoolCallbackList{}; },
          [](Toggle& t, BoolCallbackList list) {
            if (!list.empty()) t.onValueChanged.addListener([calls = std::move(list)](bool on) { calls.invoke(on); });
          });
  // The range comes before the value, so a stored value is clamped to the range it was meant for.
  // Code that reacts to the value listens to onValueChanged (a float has no content callback list).
  registry.add<Slider, Selectable>("Slider")
      .property("minValue", &Slider::minValue, [](Slider& s, float v) { s.setRange(v, std::max(v, s.maxValue())); })
      .property("maxValue", &Slider::maxValue, [](Slider& s, float v) { s.setRange(std::min(v, s.minValue()), v); })
      .field("stepSize", &Slider::stepSize)
      .property("value", &Slider::value, &Slider::setValueWithoutNotify)
      .method("SetValue", &Slider::setValue)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect);
  registry.add<CounterLabel>("CounterLabel")
      .field("label", &CounterLabel::label)
      .field("labelFormat", &CounterLabel::labelFormat)
      .field("logFormat", &CounterLabel::logFormat)
      .method("Add", &CounterLabel::Add);
  registry.add<ToggleGroup>("ToggleGroup")
      .method("SetAllTogglesOff", &ToggleGroup::setAllTogglesOff)
      .field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace engine
