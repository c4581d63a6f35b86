/*
 * Picks the GLSL version line by asking epoxy about the current context, which must exist by then.
 */
#include "platform/render/gl/shader_version.h"

#include <epoxy/gl.h>

namespace engine::gl {

const char* shaderVersionLineFor(bool desktopGl) { return desktopGl ? "#version 330 core\n" : "#version 300 es\n"; }

const char* shaderVersionLine() { return shaderVersionLineFor(epoxy_is_desktop_gl()); }

}  // namespace engine::gl
