// Sources of the UI renderer's shaders, without their version line (gl::shaderVersionLine adds
// it), in the subset shared by GLSL 3.30 core and GLSL ES 3.00.
#pragma once

namespace engine {

extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

}  // namespace engine
