/*
 * Runs the game in a real window, both as the Frontend driven around each frame and as a frame
 * system inside the scene. A frame takes its duration from nextFrameSeconds, handles window events
 * in pollInput, and ends in afterFrame with screenshots and the buffer swap. attach has to come
 * before the polling, which works on the scene stored there. Fullscreen is kept twice, as the wish
 * in WindowSettings and as the state of the window, and pollInput brings the window in line with
 * the wish.
 */
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <ctime>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/frontend/frontend.h"
#include "app/lifecycle/phone_keys.h"
#include "app/lifecycle/window_memory.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/core/window_events.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/render/window_settings.h"

namespace app {
namespace {

// Before every other system's input work: window events reach the listeners in the input phase,
// and the display service describes this frame's drawable.

// The context asked for: --gl, else GLES on phones and desktop core elsewhere.
engine::GlFlavour glFlavourFor(const Options& options) {
  if (options.gl == "es") return engine::GlFlavour::Es;
  if (options.gl == "core") return engine::GlFlavour::Core;
#if defined(__ANDROID__)
  return engine::GlFlavour::Es;
#else
  return engine::GlFlavour::Core;
#endif
}

// Without --window the size stays at the defaults of engine::WindowOptions.
engine::WindowOptions windowOptionsFor(const Options& options) {
  engine::WindowOptions window;
  window.gl = glFlavourFor(options);
  if (options.windowWidth) window.width = *options.windowWidth;
  if (options.windowHeight) window.height = *options.windowHeight;
  return window;
}

std::string timestampedScreenshotName() {
  const std::time_t now = std::time(nullptr);
  // The pattern below needs 15 characters and a terminator, so it fits. The initial text remains
  // when the local time can't be determined.
  char stamp[32] = "unknown-time";
  if (const std::tm* local = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
  return std::string("bikegame-") + stamp + ".png";
}

class WindowFrontend final : public Frontend, public engine::FrameSystem {
 public:
  // Opens the window as its first member is built. The options are kept by reference, so the
  // caller's object has to outlive this one.
  explicit WindowFrontend(const Options& options) : window_(windowOptionsFor(options)), options_(options) {
    // A set screenshotAt_ means a picture is still owed. It stays empty without --screenshot, even
    // if --at was given.
    if (!options.screenshotPath.empty()) screenshotAt_ = options.screenshotAt.value_or(0.0);
    lastCounter_ = SDL_GetPerformanceCounter();
  }

  void attach(engine::Scene& scene) override {
    scene_ = &scene;
    // glGetString may return null, which must not be turned into a std::string.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    engine::Log::info(std::string("Drawing with ") + (version ? version : "an unnamed GL") + " (--gl " +
                      engine::glFlavourName(window_.glFlavour()) + ")");
    engine::Renderer::ensure(scene).setBackend(engine::makeGlRenderBackend());
    scene.addSystem(*this, engine::system_order::kWindowPoll);
    // Fills in the display now, so content built after attach sees the real drawable size before
    // the first poll.
    updateDisplay();
  }

  float nextFrameSeconds() override {
    const Uint64 now = SDL_GetPerformanceCounter();
    // Counter ticks divided by ticks per second: 500,000 ticks at 10,000,000 per second are 0.05
    // s.
    const double real = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // --frame-dt makes a windowed run (a screenshot) as repeatable as a headless one.
    if (options_.frameSeconds) return static_cast<float>(*options_.frameSeconds);
    // The first frame gets a nominal 1/60 s, because the measured time would include everything
    // done since the constructor. The comma expression clears the flag and yields that value.
    return first_ ? (first_ = false, 1.0f / 60.0f) : static_cast<float>(real);
  }

  void pollInput() override {
    engine::WindowSettings& settings = engine::WindowSettings::ensure(*scene_);
    // Restoring comes before the fullscreen check, so a remembered fullscreen state is applied in
    // this same poll.
    if (firstPoll_) restoreWindow(settings);
    if (settings.fullscreen != window_.fullscreen()) window_.setFullscreen(settings.fullscreen);
    // The swap interval is touched only when the wish differs from the last one applied.
    if (settings.vsync != vsync_) {
      SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
      vsync_ = settings.vsync;
    }
    const engine::WindowEvents& events = engine::WindowEvents::ensure(*scene_);
    window_.pollEvents([&](const SDL_Event& event) {
      // The event arrives as const, so the back key is translated in a copy, and that copy is what
      // the listeners receive.
      SDL_Event translated = event;
      translateBackKey(translated);
      // Key repeats are ignored; otherwise holding F11 would keep switching fullscreen on and off.
      if (translated.type == SDL_KEYDOWN && !translated.key.repeat) {
        if (translated.key.keysym.sym == SDLK_F11) settings.fullscreen = !settings.fullscreen;
        if (translated.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
      }
      events.dispatch(translated);
    });
    // F11 takes effect at once rather than a frame late.
    if (settings.fullscreen != window_.fullscreen()) window_.setFullscreen(settings.fullscreen);
    updateDisplay();
  }

  void afterFrame(engine::Scene& scene) override {
    const bool drawn = !window_.minimized();
    engine::Renderer& renderer = engine::Renderer::ensure(scene);
    // A request made with F12 stays pending while the window is minimised and is served by the
    // first drawn frame.
    if (screenshotRequested_ && drawn) {
      screenshotRequested_ = false;
      renderer.saveScreenshot(timestampedScreenshotName());
    }
    // The small tolerance lets a clock that sits a rounding error below the asked time still count
    // as having reached it. Clearing the time makes this happen once and tells finish that the
    // picture was attempted.
    if (screenshotAt_ && scene.clock().time() >= *screenshotAt_ - 1e-9) {
      screenshotAt_.reset();
      if (!renderer.saveScreenshot(options_.screenshotPath)) exitStatus_ = 1;
      quit_ = true;
    }
    if (drawn) {
      window_.swapBuffers();
    } else {
      SDL_Delay(16);  // minimised: no vsync to pace the loop
    }
  }

  bool quitRequested() const override { return quit_ || window_.closeRequested(); }
  int finish() override {
    rememberWindowAsLeft();
    // A time still set here means the run stopped before the picture was due, which counts as a
    // failure.
    if (screenshotAt_) {
      engine::Log::error("The run ended before game time " + std::to_string(*screenshotAt_) +
                         " s; no screenshot was saved to '" + options_.screenshotPath + "'");
      return 1;
    }
    return exitStatus_;
  }
  const char* modeName() const override { return "window"; }

 private:
  void updateDisplay() {
    engine::Display& surface = engine::Display::ensure(*scene_);
    // A minimised window reports no graphics; updateDisplay runs at every poll, so this follows
    // the window from frame to frame.
    surface.hasGraphics = !window_.minimized();
    surface.widthPixels = window_.drawableWidth();
    surface.heightPixels = window_.drawableHeight();
    surface.dpiScale = window_.dpiScale();
    surface.dotsPerInch = window_.dotsPerInch();
    // SDL 2 reports no safe area; a phone port fills surface.safeArea from the system's insets.
  }

  // A one-off run (--window, --screenshot) leaves the remembered window alone.
  bool remembersWindow() const { return !options_.windowWidth && options_.screenshotPath.empty(); }

  // The store exists from the first frame on (it is made after the window).
  void restoreWindow(engine::WindowSettings& settings) {
    // Cleared before the early returns, so restoring is tried once, whether or not a store or a
    // remembered geometry is found.
    firstPoll_ = false;
    auto* store = scene_->services().get<engine::PreferenceStore>();
    if (!store || !remembersWindow()) return;
    const std::optional<WindowGeometry> geometry = rememberedWindow(*store);
    if (!geometry) return;
    window_.place(geometry->width, geometry->height, geometry->x, geometry->y);
    settings.fullscreen = geometry->fullscreen;
  }

  void rememberWindowAsLeft() {
    // The scene is null if the run ends before attach, and then there is nowhere to remember
    // anything.
    auto* store = scene_ ? scene_->services().get<engine::PreferenceStore>() : nullptr;
    if (!store || !remembersWindow()) return;
    WindowGeometry geometry;
    geometry.fullscreen = window_.fullscreen();
    // Read before the new geometry is written, since its windowed size may have to be carried
    // over. With nothing remembered, even a fullscreen window stores its current size and place.
    const std::optional<WindowGeometry> before = rememberedWindow(*store);
    if (geometry.fullscreen && before) {
      // The windowed size and place are what the player will want back from fullscreen.
      geometry.width = before->width, geometry.height = before->height, geometry.x = before->x, geometry.y = before->y;
    } else {
      geometry.width = window_.width(), geometry.height = window_.height(), geometry.x = window_.x(),
      geometry.y = window_.y();
    }
    rememberWindow(*store, geometry);
  }

  engine::Window window_;
  const Options& options_;
  engine::Scene* scene_ = nullptr;
  std::optional<double> screenshotAt_;
  Uint64 lastCounter_ = 0;
  bool first_ = true;
  bool firstPoll_ = true;
  bool vsync_ = true;
  bool screenshotRequested_ = false;
  bool quit_ = false;
  int exitStatus_ = 0;
};

}  // namespace

std::unique_ptr<Frontend> makeWindowFrontend(const Options& options) {
  return std::make_unique<WindowFrontend>(options);
}

}  // namespace app
