/*
 * Holds the GLSL sources for lit meshes, the sun's depth map, the sky and particles. The depth
 * pair and the lit pair share the light transform, so a depth drawn by the first can be compared
 * with a surface shaded by the second. Lit meshes and particles use the same exponential fog,
 * which makes them fade alike with distance. None of the sources has a version line; Program puts
 * one in front when it compiles them.
 */
#include "platform/render/gl/gl_shaders.h"

namespace engine::gl {

// Normals have their own matrix because uModel would tilt them under non-uniform scale. The shadow
// offset is in world units, since it is added after the model transform and along a normalized
// normal.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColor;
out vec4 vLight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = aUv;
  vColor = aColor;
  // Sampling the shadow map a little off the surface avoids self-shadowing stripes.
  vLight = uLightViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Zero shadow taps, or a point outside the shadow map, counts as fully lit; one tap samples once,
// and any other count averages four diagonal samples. Ambient light follows the normal: n.y of 1
// gives the sky colour, -1 the ground colour, 0 an even mix. Back faces flip the normal so both
// sides shade properly. Shadow also removes the highlight, while unlit surfaces skip lighting but
// still get fog. With density 0.01 at distance 100, fog is 1 - exp(-1), about 0.63. uToSun must be
// unit length, as it is not normalized here.
const char* const kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vColor;
in vec4 vLight;
uniform vec4 uBaseColor;
uniform float uOpacity;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform vec2 uTextureScale;
uniform bool uUnlit;
uniform float uSpecular;
uniform vec3 uCameraPosition;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
uniform int uShadowTaps;
uniform float uShadowTexel;
layout(location = 0) out vec4 fragColor;

float sunVisibility() {
  if (uShadowTaps == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015;
  if (uShadowTaps == 1) return texture(uShadowMap, vec3(p.xy, p.z - bias));
  float d = uShadowTexel * 0.75;
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z - bias));
  sum += texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z - bias));
  return sum * 0.25;
}

void main() {
  vec3 albedo = uBaseColor.rgb * vColor;
  if (uHasTexture) albedo *= texture(uTexture, vUv * uTextureScale).rgb;
  vec3 color = albedo;
  if (!uUnlit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float lambert = max(dot(n, uToSun), 0.0);
    float sun = lambert * sunVisibility();
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float highlight = pow(max(dot(n, normalize(uToSun + toEye)), 0.0), 32.0) * uSpecular * sun;
    color = albedo * (ambient + uSunColor * sun) + uSunColor * highlight;
  }
  float distance = length(vWorld - uCameraPosition);
  float fog = 1.0 - exp(-uFogDensity * distance);
  fragColor = vec4(mix(color, uFogColor, clamp(fog, 0.0, 1.0)), uOpacity);
}
)";

// Reads only the position, at the same location 0 as the lit shader.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Writes no colour; the depth of each fragment comes from rasterization.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// One triangle that covers the screen, drawn at the far plane: only pixels nothing else covered
// pay for the sky.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
  vec4 near = uInverseViewProj * vec4(corner, -1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The ground colour takes over quickly below the horizon: up of -0.1 mixes in 40 percent, and from
// -0.25 down it is complete. The power of 600 draws a tight sun disc, the power of 12 a wide,
// faint glow around it.
const char* const kSkyFragment = R"(
precision highp float;
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  float up = clamp(d.y, -1.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, pow(max(up, 0.0), 0.55));
  sky = mix(sky, uGround, clamp(-up * 4.0, 0.0, 1.0));
  float toSun = max(dot(d, uToSun), 0.0);
  sky += uSunColor * (pow(toSun, 600.0) * 1.5 + pow(toSun, 12.0) * 0.18);
  fragColor = vec4(sky, 1.0);
}
)";

// Builds a quad facing the camera from its right and up vectors. With corners from -1 to 1, the
// factor 0.5 makes aCenterSize.w the full width: size 2 reaches 1 unit each way.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in float aAlpha;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out float vAlpha;
out vec3 vWorld;
void main() {
  vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (aCenterSize.w * 0.5);
  vCorner = aCorner;
  vAlpha = aAlpha;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Cuts the quad to a circle and softens its edge: r2 of 0.5 leaves a quarter of the alpha. Fog
// changes the colour only, so a distant particle keeps its opacity.
const char* const kParticleFragment = R"(
precision highp float;
in vec2 vCorner;
in float vAlpha;
in vec3 vWorld;
uniform vec3 uColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
layout(location = 0) out vec4 fragColor;
void main() {
  float r2 = dot(vCorner, vCorner);
  if (r2 >= 1.0) discard;
  float soft = (1.0 - r2) * (1.0 - r2);
  float fog = 1.0 - exp(-uFogDensity * length(vWorld - uCameraPosition));
  fragColor = vec4(mix(uColor, uFogColor, clamp(fog, 0.0, 1.0)), vAlpha * soft);
}
)";

}  // namespace engine::gl
