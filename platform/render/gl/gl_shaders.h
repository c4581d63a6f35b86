// Sources of the renderer's shaders. They are written in the subset shared by GLSL 3.30 core and
// GLSL ES 3.00, so phones (GLES 3) compile the same text; only the version line differs.
#pragma once

namespace engine::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace engine::gl
