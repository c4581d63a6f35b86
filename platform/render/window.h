// The game's window on SDL2 with its GL context (desktop 3.3 core or GLES 3.0, chosen at run
// time): resizable, high-DPI aware, vsync, fullscreen on request. Only the windowed front end
// makes one; headless runs never touch SDL video or GL.
#pragma once

#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

// The GL flavour of the context. GLES 3.0 is what phones have; desktops default to core.
enum class GlFlavour { Core, Es };

// "core" or "es".
const char* glFlavourName(GlFlavour flavour);

struct WindowOptions {
  std::string title = "Bikegame";
  int width = 1280;  // window size (points)
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;
  bool hidden = false;  // for benchmarks and tools that only need the context
  GlFlavour gl = GlFlavour::Core;
  int x = -1;  // window position (points); negative: centred
  int y = -1;
};

class Window {
 public:
  // Opens the window and makes its context current. Throws EngineError with SDL's reason when
  // the window or a context of the asked-for GL flavour cannot be made.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event to `handler`, in order. Tracks minimising and closing itself.
  void pollEvents(const std::function<void(const SDL_Event&)>& handler);
  bool closeRequested() const { return closeRequested_; }
  // Minimised: nothing needs to be drawn.
  bool minimized() const;

  // Size of the drawable surface (pixels; larger than the window on high-DPI screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // Drawable pixels per window point.
  float dpiScale() const;
  // Drawable pixels per inch of the window's display; 0 when the platform does not say.
  float dotsPerInch() const;
  // Moves and resizes the window (points); a position off every display centres it.
  void place(int width, int height, int x, int y);

  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool fullscreen);
  void toggleFullscreen() { setFullscreen(!fullscreen_); }

  GlFlavour glFlavour() const { return flavour_; }
  // Window size and position (points) as the player left them, for the next run.
  int width() const;
  int height() const;
  int x() const;
  int y() const;

  void swapBuffers();
  SDL_Window* native() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlFlavour flavour_ = GlFlavour::Core;
  bool fullscreen_ = false;
  bool closeRequested_ = false;
};

}  // namespace engine
