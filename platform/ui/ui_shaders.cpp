/*
 * Holds GLSL sources that place vertices given in pixels and tint a texture sample with the vertex
 * colour.
 */
#include "platform/ui/ui_shaders.h"

namespace engine {

// Pixels 0..uScreen become -1..1: at width 800, x = 400 gives 0.
const char* const kUiVertexShader = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragmentShader = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace engine
