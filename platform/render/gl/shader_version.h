// The one place that decides the version line of every shader the game compiles. Shader bodies
// are written in the subset shared by GLSL 3.30 core and GLSL ES 3.00; only this line differs.
#pragma once

namespace engine::gl {

// "#version 330 core\n" or "#version 300 es\n".
const char* shaderVersionLineFor(bool desktopGl);
// The line that matches the current context.
const char* shaderVersionLine();

}  // namespace engine::gl
