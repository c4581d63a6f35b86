// The OpenGL 3.3 core (or GLES 3) back end of the renderer. Construct it with the window's GL
// context current; it must also be current whenever the renderer draws and when the back end is
// destroyed.
//
// Per camera: a sun shadow pass (quality 1 and 2), the lit meshes (culled against the view),
// the sky at the far plane behind them, then the particles, blended. The 3D frame goes to an
// offscreen target when the quality level scales the resolution or multisamples, and is copied to
// the window's framebuffer at the end of the frame.
#pragma once

#include <memory>

#include "platform/render/render_backend.h"

namespace engine {

// Throws EngineError when the current context is older than GL 3.3 / GLES 3.0 or a shader fails.
std::unique_ptr<RenderBackend> makeGlRenderBackend();

}  // namespace engine
