// A small interface test: panels, labels, a button and a toggle that answer mouse, touch, keyboard
// and gamepad. The button counts its clicks on a label; the toggle switches a looping tone.
#include <memory>
#include <string>

#include "app/scene_catalog.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_system.h"

namespace {

using engine::Color;
using engine::Vec2;

// Makes one child object with an image and returns the object, so that the caller can hang labels
// or a button on it. The rectangle is fetched only after the Image is added and is dereferenced
// unchecked, so the object must have a RectTransform by then. Stars and the padlock leave the
// slice border at 0; the rounded panels pass one.
engine::GameObject& panel(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vec2 position,
                          Vec2 size, const Color& color, engine::Sprite sprite, float sliceBorder = 0.0f) {
  engine::GameObject& object = scene.createObject(name, &parent);
  auto& image = object.addComponent<engine::Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  image.sliceBorder = sliceBorder;
  auto& rect = *object.getComponent<engine::RectTransform>();
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return object;
}

// Built like panel(), but hands back the text component, because the click listener has to rewrite
// its label later. Callers with a fixed caption ignore the result.
engine::Text& label(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vec2 position, Vec2 size,
                    const std::string& text, float fontSize, engine::TextAnchor alignment) {
  engine::GameObject& object = scene.createObject(name, &parent);
  auto& label = object.addComponent<engine::Text>();
  label.setText(text);
  label.setFontSize(fontSize);
  label.setAlignment(alignment);
  auto& rect = *object.getComponent<engine::RectTransform>();
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return label;
}

// Builds from the outside in: the interface system and the canvas first, then the window, then its
// children, since each helper needs the parent's transform. The listeners are attached once the
// objects they act on exist.
void build(app::SceneContext& context) {
  engine::Scene& scene = context.scene;
  engine::UiSystem::ensure(scene);
  engine::GameObject& root = scene.createObject("Canvas");
  root.addComponent<engine::Canvas>();
  engine::Transform& canvas = root.transform();

  const Color slate{0.16f, 0.19f, 0.25f, 0.94f};
  const Color accent{0.95f, 0.55f, 0.15f, 1.0f};
  engine::GameObject& window = panel(scene, "Window", canvas, {0, 0}, {760, 460}, slate, engine::makeRoundedPanel(96, 96, 22), 24.0f);
  label(scene, "Title", window.transform(), {0, 180}, {700, 60}, "Interface <color=#F28C26>test</color>", 44,
        engine::TextAnchor::MiddleCenter);
  // The size tag stays open to the end of the text here, while the title and the hint close their
  // tags, so both forms are put to the text component.
  label(scene, "Best", window.transform(), {-170, 100}, {300, 60}, "12.50<size=48>S", 32, engine::TextAnchor::MiddleLeft);
  // The centres come out at x = 90, 160 and 230; at 60 wide that leaves gaps of 10. Stars 0 and 1
  // are gold, star 2 is grey.
  for (int i = 0; i < 3; ++i) {
    panel(scene, "Star " + std::to_string(i), window.transform(), {90.0f + 70.0f * i, 100}, {60, 60},
          i < 2 ? Color{1.0f, 0.83f, 0.2f, 1.0f} : Color{0.4f, 0.4f, 0.45f, 1.0f}, engine::makeStar(64));
  }
  panel(scene, "Padlock", window.transform(), {300, 100}, {50, 50}, {0.8f, 0.8f, 0.85f, 1.0f}, engine::makePadlock(64));

  engine::GameObject& play = panel(scene, "Play", window.transform(), {-150, -20}, {260, 80}, accent,
                                   engine::makeRoundedPanel(96, 96, 22), 24.0f);
  auto& button = play.addComponent<engine::Button>();
  label(scene, "Caption", play.transform(), {0, 0}, {260, 80}, "Press me", 34, engine::TextAnchor::MiddleCenter);
  engine::Text& clicks = label(scene, "Clicks", window.transform(), {-150, -100}, {300, 50}, "clicks: 0", 26,
                               engine::TextAnchor::MiddleCenter);
  // The listener outlives this function, so the counter can't be a local variable. Behind a shared
  // pointer it stays one number, even if the listener is copied.
  auto count = std::make_shared<int>(0);
  // The listener uses this reference without checking it, so the label must exist for as long as
  // the button can be clicked. Both are descendants of the window.
  engine::Ref<engine::Text> clicksRef(clicks);
  button.onClick.addListener([count, clicksRef] {
    ++*count;
    clicksRef->setText("clicks: " + std::to_string(*count));
    engine::Log::info("uitest: button clicked " + std::to_string(*count));
  });

  auto& tone = window.addComponent<engine::AudioSource>();
  tone.setClip(engine::makeTone(440.0f, 1.0f, 0.3f));
  // The clip repeats until the toggle's listener calls stop().
  tone.setLoop(true);
  engine::GameObject& box = panel(scene, "Sound", window.transform(), {120, -20}, {70, 70}, {0.9f, 0.9f, 0.92f, 1.0f},
                                  engine::makeRoundedPanel(96, 96, 22), 24.0f);
  auto& toggle = box.addComponent<engine::Toggle>();
  engine::GameObject& mark = panel(scene, "Check", box.transform(), {0, 0}, {46, 46}, {0.2f, 0.7f, 0.3f, 1.0f},
                                   engine::makeRoundedPanel(96, 96, 22), 10.0f);
  toggle.graphic = mark.getComponent<engine::Image>();
  // The starting state is set before the listener is attached. The check mark is hidden by hand on
  // the next line, so that the picture agrees with "off" from the first frame.
  toggle.setIsOnWithoutNotify(false);
  mark.getComponent<engine::Image>()->setEnabled(false);
  label(scene, "SoundLabel", window.transform(), {250, -20}, {180, 60}, "Tone", 30, engine::TextAnchor::MiddleLeft);
  engine::Ref<engine::AudioSource> toneRef(tone);
  toggle.onValueChanged.addListener([toneRef](bool on) {
    if (on) {
      toneRef->play();
    } else {
      toneRef->stop();
    }
    engine::Log::info(std::string("uitest: tone ") + (on ? "on" : "off"));
  });
  label(scene, "Hint", window.transform(), {0, -180}, {700, 60},
        "<size=20><color=#B0B8C8>Mouse, touch, arrows + Enter, or a gamepad</color></size>", 20,
        engine::TextAnchor::MiddleCenter);
}

// No other code here names this object: constructing it during static initialisation is what
// passes the scene's name, summary and build function on.
const app::SceneRegistration registration("uitest", "panels, labels, a button and a toggle (interface check)", build);

}  // namespace
