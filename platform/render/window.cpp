/*
 * Owns one SDL window and its GL context from construction to destruction. The constructor works
 * in a fixed order: video subsystem, GL attributes, window, context, swap interval; the destructor
 * undoes it from the context back. Sizes, position and the minimised state are asked of SDL on
 * each call, so they follow what the player does, while the fullscreen and close flags are kept
 * here. The context is made current on the constructing thread, which is where drawing and
 * swapping belong.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include "platform/core/errors.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// SDL reads these attributes when it creates the window and the context, so they must be set
// before either.
void requestContext(GlFlavour flavour) {
  if (flavour == GlFlavour::Es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  }
}

// Any negative coordinate means centred here, unlike in place(), where it can be a spot on a
// display left of or above the main one.
int position(int value) { return value < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : value; }

}  // namespace

const char* glFlavourName(GlFlavour flavour) { return flavour == GlFlavour::Es ? "es" : "core"; }

Window::Window(const WindowOptions& options) {
  // SDL counts subsystem starts, so each successful one needs exactly one SDL_QuitSubSystem.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw EngineError(std::string("Cannot start SDL video: ") + SDL_GetError());
  }
  // Phones: the back key reaches the game (as Escape) instead of closing it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  requestContext(options.gl);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), position(options.x), position(options.y), options.width,
                             options.height, flags);
  if (!window_) {
    // Copied before the cleanup, whose own SDL calls could replace the message. The destructor
    // does not run when a constructor throws, so each failure undoes the earlier steps itself.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw EngineError("Cannot open the window: " + reason);
  }
  fullscreen_ = options.fullscreen;
  flavour_ = options.gl;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw EngineError(std::string(options.gl == GlFlavour::Es ? "Cannot create an OpenGL ES 3.0 context: "
                                                              : "Cannot create an OpenGL 3.3 core context: ") +
                      reason);
  }
  // The swap interval set below applies to the current context, so this comes first.
  SDL_GL_MakeCurrent(window_, context_);
  if (options.vsync) {
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& handler) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) closeRequested_ = true;
    // Matched by window ID, so closing another SDL window does not count. The flag only records
    // the wish; the events still reach the handler, and the window stays open until destroyed.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
        event.window.windowID == SDL_GetWindowID(window_)) {
      closeRequested_ = true;
    }
    handler(event);
  }
}

bool Window::minimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

float Window::dpiScale() const {
  int points = 0, h = 0;
  SDL_GetWindowSize(window_, &points, &h);
  // A window 1280 points wide with 2560 drawable pixels gives 2. A width of 0 gives 1 instead of
  // dividing by zero.
  return points > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(points) : 1.0f;
}

float Window::dotsPerInch() const {
  float diagonal = 0.0f, horizontal = 0.0f, vertical = 0.0f;
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayDPI(index, &diagonal, &horizontal, &vertical) != 0 || !(diagonal > 0.0f)) return 0.0f;
  return diagonal * dpiScale();
}

void Window::place(int width, int height, int x, int y) {
  // Resized first, so that centring below works from the new size.
  SDL_SetWindowSize(window_, width, height);
  bool visible = false;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    // Tests a point 16 in from the top left: x = -10 on a display starting at 0 still counts as
    // visible, x = -20 does not unless another display lies there.
    const SDL_Point corner{x + 16, y + 16};  // a corner the player can grab
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) visible = true;
  }
  SDL_SetWindowPosition(window_, visible ? x : static_cast<int>(SDL_WINDOWPOS_CENTERED),
                        visible ? y : static_cast<int>(SDL_WINDOWPOS_CENTERED));
}

void Window::setFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("Cannot switch fullscreen ") + (fullscreen ? "on" : "off") + ": " + SDL_GetError());
    return;
  }
  // Updated only after SDL agreed, so after a failure the flag still matches the window and the
  // next toggle tries again.
  fullscreen_ = fullscreen;
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

int Window::x() const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return x;
}

int Window::y() const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return y;
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
