/*
 * Draws frames with OpenGL: beginFrame, then drawCamera for each camera, then endFrame. beginFrame
 * chooses between the window and an offscreen target and clears it; drawCamera draws shadows,
 * opaque meshes, sky, see-through meshes and particles in that order; endFrame copies an offscreen
 * picture to the window and resets the GL state. Meshes and textures are uploaded the first time
 * they are needed and kept until their source objects die. The passes share GL state, so each
 * relies on what the one before it left set. Construction, drawing and destruction all need the GL
 * context to be current.
 */
#include "platform/render/gl/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/gl/buffer_offset.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/gpu_mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/png_writer.h"

namespace engine {
namespace {

using gl::Program;

// The GPU copy of one mesh. The handles are plain numbers without a destructor, so releaseMesh
// must run before an entry is erased, or the GL objects leak. Bounds are copied at upload, in the
// mesh's own space.
struct GpuMesh {
  std::weak_ptr<const Mesh> source;  // expired: the mesh is gone and the buffers can go too
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_INT;
  Bounds bounds;
};

// Like GpuMesh, this owns nothing by itself: whoever erases an entry deletes the texture id first.
struct GpuTexture {
  std::weak_ptr<const Texture> source;
  GLuint id = 0;
};

// An offscreen colour + depth target, optionally multisampled.
struct Target {
  // Zero means "not made": release() skips zero handles, and endFrame reads a zero fbo in resolve_
  // as "no intermediate target".
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;

  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = Target{};
  }
  // (Re)makes the target when its shape changes. `colorFormat` matches the window's, so that a
  // multisampled target may resolve straight into it (GLES asks for identical formats).
  void ensure(int w, int h, int s, bool withDepth, GLenum colorFormat = GL_RGBA8) {
    // Depth and colour format are not compared, so one Target must be asked for the same ones each
    // time: target_ with depth in the window's format, resolve_ without depth in the default
    // format.
    if (fbo && w == width && h == height && s == samples) return;
    release();
    width = w;
    height = h;
    samples = s;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // With 0 samples this call makes ordinary single-sampled storage, so the same code serves both
    // target_ and resolve_.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, colorFormat, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (withDepth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Releasing first resets the fbo to 0, so a later ensure() starts afresh instead of taking
      // the refused target for a finished one.
      release();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      throw EngineError("The GL driver refuses an offscreen target of " + std::to_string(w) + " x " +
                        std::to_string(h) + " with " + std::to_string(s) + " samples");
    }
  }
};

// The colour format of the window's framebuffer: RGBA8, or RGB8 when it has no alpha.
GLenum windowColorFormat() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A failed query leaves this value untouched, so the starting 8 makes RGBA8 the answer when the
  // driver does not say.
  GLint alpha = 8;
  // Desktop GL names the window's back buffer GL_BACK_LEFT in this query, while GLES accepts only
  // GL_BACK.
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  // GL keeps errors until they are read. Draining them here stops a refused query from being
  // blamed on a later, unrelated call.
  while (glGetError() != GL_NO_ERROR) {}
  return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

// A depth texture with a framebuffer to draw into it: the shadow pass writes it as a depth buffer,
// and the lit pass samples it as a texture.
struct ShadowMap {
  GLuint fbo = 0, texture = 0;
  int size = 0;

  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    *this = ShadowMap{};
  }
  void ensure(int wanted) {
    if (fbo && size == wanted) return;
    release();
    size = wanted;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 16-bit depth: over the sun view's 399 m that is 6 mm a step, far finer than the shadow
    // test's bias (0.6 m), and half the memory of a 24-bit map (which a software GL stores in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // In compare mode a lookup returns how far the reference depth passes the test (0 to 1) and
    // not the stored depth. Together with linear filtering, the results of neighbouring texels can
    // be blended, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment. Desktop GL 3.3 would count the framebuffer as incomplete if a
    // draw or read buffer still named one.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      release();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      throw EngineError("The GL driver refuses a shadow map of " + std::to_string(wanted) + " texels");
    }
  }
};

// The six planes of a clip-space frustum, each (normal, offset) with the inside positive.
struct Frustum {
  Vec4 planes[6];
  // GLM stores columns first, so m[column][row] is gathered into rows here. A point is inside when
  // -w <= x <= w, and likewise for y and z. The left side, x + w >= 0, is the dot product of the
  // point with r3 + r0; the right side, w - x >= 0, gives r3 - r0.
  explicit Frustum(const Mat4& m) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool touchesSphere(const Vec3& center, float radius) const {
    for (const Vec4& p : planes) {
      // The planes are not normalised, so the radius is scaled by the normal's length instead of
      // dividing the distance. The test errs towards drawing: a sphere just outside a corner can
      // pass all six planes, but one that touches the inside is not rejected.
      if (glm::dot(Vec3(p), center) + p.w < -radius * glm::length(Vec3(p))) return false;
    }
    return true;
  }
};

// Locations in the lit program, looked up once because they stay fixed after linking. They hold
// for the program passed in and no other.
struct LitUniforms {
  GLint model, normalMatrix, viewProj, lightViewProj, shadowNormalOffset, baseColor, texture, hasTexture, textureScale,
      unlit, specular, cameraPosition, toSun, sunColor, ambientSky, ambientGround, fogColor, fogDensity, shadowMap,
      shadowTaps, shadowTexel, opacity;
  explicit LitUniforms(const Program& p)
      : model(p.uniform("uModel")),
        normalMatrix(p.uniform("uNormalMatrix")),
        viewProj(p.uniform("uViewProj")),
        lightViewProj(p.uniform("uLightViewProj")),
        shadowNormalOffset(p.uniform("uShadowNormalOffset")),
        baseColor(p.uniform("uBaseColor")),
        texture(p.uniform("uTexture")),
        hasTexture(p.uniform("uHasTexture")),
        textureScale(p.uniform("uTextureScale")),
        unlit(p.uniform("uUnlit")),
        specular(p.uniform("uSpecular")),
        cameraPosition(p.uniform("uCameraPosition")),
        toSun(p.uniform("uToSun")),
        sunColor(p.uniform("uSunColor")),
        ambientSky(p.uniform("uAmbientSky")),
        ambientGround(p.uniform("uAmbientGround")),
        fogColor(p.uniform("uFogColor")),
        fogDensity(p.uniform("uFogDensity")),
        shadowMap(p.uniform("uShadowMap")),
        shadowTaps(p.uniform("uShadowTaps")),
        shadowTexel(p.uniform("uShadowTexel")),
        opacity(p.uniform("uOpacity")) {}
};

// Writes to the program in use, so the matching glUseProgram must come first.
void setVec3(GLint location, const Vec3& v) { glUniform3f(location, v.x, v.y, v.z); }

class GlRenderBackend final : public RenderBackend {
 public:
  GlRenderBackend()
      : lit_("lit", gl::kLitVertex, gl::kLitFragment),
        depth_("shadow depth", gl::kDepthVertex, gl::kDepthFragment),
        sky_("sky", gl::kSkyVertex, gl::kSkyFragment),
        particles_("particles", gl::kParticleVertex, gl::kParticleFragment),
        litUniforms_(lit_) {
    depthModel_ = depth_.uniform("uModel");
    depthLightViewProj_ = depth_.uniform("uLightViewProj");
    // A core profile refuses to draw without a vertex array bound. This one has no attributes and
    // serves the sky, whose three vertices read no buffer.
    glGenVertexArrays(1, &emptyVao_);
    makeParticleBuffers();
    whiteTexture_ = uploadTexture(Texture::solid(2, 2, Vec3(1.0f)));  // repeating and mipmapped, as materials'
  }

  ~GlRenderBackend() override {
    // The maps hold bare GL handles, so each is deleted by hand while the context is still
    // current.
    for (auto& [key, mesh] : meshes_) releaseMesh(mesh);
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
    target_.release();
    resolve_.release();
    shadow_.release();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &instanceVbo_);
  }

  bool drawsPixels() const override { return true; }

  void beginFrame(const FrameInput& frame) override {
    // The copy still points to the caller's environment, mesh list and particle list, which must
    // stay alive and unchanged until the frame's last drawCamera.
    frame_ = frame;
    width_ = frame.widthPixels;
    height_ = frame.heightPixels;
    const QualitySettings& q = frame.quality;
    // Scales above 1 count as 1, so the scene is not drawn larger than the window. At 0.5 a 1920 x
    // 1080 window gets a 960 x 540 target, and the minimum of 1 below keeps a tiny window from
    // giving an empty one.
    const float scale = std::clamp(q.resolutionScale, 0.25f, 1.0f);
    offscreen_ = scale < 1.0f || q.msaaSamples > 0;
    if (offscreen_) {
      const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
      const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
      target_.ensure(w, h, q.msaaSamples, true, windowFormat_);
      // Unscaled multisampling resolves straight into the window where the driver accepts it;
      // only a scaled one (or a refusing driver) needs the intermediate target.
      const bool direct = q.msaaSamples > 0 && w == width_ && h == height_ && directResolveWorks_;
      // The presence of resolve_ is also a signal: endFrame tries the direct resolve only when it
      // is absent, so releasing it in the other branch matters for more than memory.
      if (q.msaaSamples > 0 && !direct) {
        resolve_.ensure(w, h, 0, false);
      } else {
        resolve_.release();
      }
      targetWidth_ = w;
      targetHeight_ = h;
    } else {
      target_.release();
      resolve_.release();
      targetWidth_ = width_;
      targetHeight_ = height_;
    }
    if (q.shadows) {
      shadow_.ensure(std::max(q.shadowMapSize, 256));
    } else {
      shadow_.release();
    }
    // Once a frame, before anything is drawn, so that no entry disappears while a pass is using
    // it.
    sweepExpired();

    // Making targets or the shadow map changes the bound framebuffer, so the binding comes after
    // them. The scissor box and the depth mask both limit glClear: with depth writes still off,
    // the old depth would survive.
    bindTarget();
    glViewport(0, 0, targetWidth_, targetHeight_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.environment->skyHorizonColor.x, frame.environment->skyHorizonColor.y,
                 frame.environment->skyHorizonColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void drawCamera(const CameraView& view, FrameStats& stats) override {
    const Environment& env = *frame_.environment;
    const Mat4 viewProj = view.projection * view.view;
    const Mat4 cameraToWorld = glm::inverse(view.view);
    // The third column of the camera-to-world matrix is the camera's +z axis, its forward
    // direction. It is normalised because a custom view matrix may carry scale.
    const Vec3 forward = glm::normalize(Vec3(cameraToWorld[2]));
    const Vec3 toSun = -glm::normalize(env.sunDirection);

    Mat4 lightViewProj(1.0f);
    const bool shadows = frame_.quality.shadows && shadow_.fbo;
    if (shadows) {
      lightViewProj = shadowMatrix(view.position, forward, toSun);
      drawShadowPass(lightViewProj, stats);
    }

    // The shadow pass leaves its own framebuffer and viewport bound, so both are set again before
    // the camera's picture is drawn.
    bindTarget();
    const ViewportRect& r = view.viewport;
    // Viewport fractions are of the target, not the window: a width of 0.5 gives 480 pixels when a
    // 1920-pixel window is drawn at half resolution.
    const int vx = static_cast<int>(std::lround(r.x * static_cast<float>(targetWidth_)));
    const int vy = static_cast<int>(std::lround(r.y * static_cast<float>(targetHeight_)));
    const int vw = static_cast<int>(std::lround(r.width * static_cast<float>(targetWidth_)));
    const int vh = static_cast<int>(std::lround(r.height * static_cast<float>(targetHeight_)));
    glViewport(vx, vy, vw, vh);
    if (vx != 0 || vy != 0 || vw != targetWidth_ || vh != targetHeight_) {
      // A camera that covers part of the screen clears only its own part.
      glEnable(GL_SCISSOR_TEST);
      // glClear ignores the viewport and obeys only the scissor box, so without this the depth of
      // the other cameras' parts would be wiped too.
      glScissor(vx, vy, vw, vh);
      glClear(GL_DEPTH_BUFFER_BIT);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirrored view reverses the winding of triangles on screen. Swapping the front face keeps
    // culling on the back faces instead of the visible ones.
    glFrontFace(view.invertCulling ? GL_CW : GL_CCW);

    // --- Lit meshes ---
    glUseProgram(lit_.id());
    const LitUniforms& u = litUniforms_;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    setVec3(u.cameraPosition, view.position);
    setVec3(u.toSun, toSun);
    setVec3(u.sunColor, env.sunColor * env.sunIntensity);
    setVec3(u.ambientSky, env.ambientSkyColor);
    setVec3(u.ambientGround, env.ambientGroundColor);
    setVec3(u.fogColor, env.skyHorizonColor);
    glUniform1f(u.fogDensity, std::max(env.fogDensity, 0.0f));
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    // Zero taps stands for "no shadows". With shadows on, at least one tap is passed, whatever the
    // settings say.
    glUniform1i(u.shadowTaps, shadows ? std::max(frame_.quality.shadowTaps, 1) : 0);
    const float shadowTexel = shadows ? 1.0f / static_cast<float>(shadow_.size) : 0.0f;
    glUniform1f(u.shadowTexel, shadowTexel);
    // The map spans twice the radius, so the product before the 1.5 is one texel in metres. At
    // 2048 texels and a radius of 55 m that is 110 / 2048 = 0.054 m, and the offset is 0.081 m.
    glUniform1f(u.shadowNormalOffset, shadows ? shadowRadius() * 2.0f * shadowTexel * 1.5f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.texture : 0);
    // drawLitMeshes binds material textures to the active unit. Left on unit 1, it would replace
    // the shadow map.
    glActiveTexture(GL_TEXTURE0);

    const Frustum frustum(viewProj);
    const bool anySeeThrough = drawLitMeshes(frustum, false, stats);

    // --- Sky, behind everything drawn so far ---
    glDisable(GL_CULL_FACE);
    // Pixels without a mesh still hold the cleared depth of 1. LEQUAL lets a sky fragment at
    // exactly that depth through, where LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id());
    const Mat4 inverseViewProj = glm::inverse(viewProj);
    glUniformMatrix4fv(sky_.uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverseViewProj));
    setVec3(sky_.uniform("uZenith"), env.skyZenithColor);
    setVec3(sky_.uniform("uHorizon"), env.skyHorizonColor);
    setVec3(sky_.uniform("uGround"), env.ambientGroundColor);
    setVec3(sky_.uniform("uToSun"), toSun);
    setVec3(sky_.uniform("uSunColor"), env.sunColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    stats.triangles += 1;

    // --- See-through meshes, blended over everything opaque and the sky ---
    if (anySeeThrough) {
      // Depth writes stay off from the sky pass: see-through meshes are hidden by opaque ones but
      // do not hide each other, and they blend in list order. The frame uniforms set earlier are
      // still there, because GL keeps them with the program.
      glDepthFunc(GL_LESS);
      glEnable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glUseProgram(lit_.id());
      drawLitMeshes(frustum, true, stats);
    }

    drawParticles(view, viewProj, cameraToWorld, stats);

    // Undoes what the sky, see-through and particle passes changed, so that the next camera can
    // clear depth and does not inherit blending or this camera's scissor box.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }

  // Resolves the unscaled multisampled target straight into the window: one blit instead of two.
  // A driver that refuses (GLES does when the window's format differs from the target's) gets the
  // two-step path from then on.
  bool resolveIntoWindow() {
    // Clears older errors, so that the check after the blit reports on the blit alone.
    while (glGetError() != GL_NO_ERROR) {}
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (glGetError() == GL_NO_ERROR) return true;
    // From the next frame on, beginFrame sees this and makes resolve_ ahead of time; endFrame
    // covers the current frame itself.
    directResolveWorks_ = false;
    Log::info("Anti-aliasing resolves through an intermediate target: the driver refuses a direct resolve");
    return false;
  }

  void endFrame(FrameStats&) override {
    // Without an offscreen target the picture is already in the window. Otherwise a multisampled
    // target without resolve_ tries the direct path, and the block runs when that does not apply
    // or is refused. For a half-size target with 4 samples the path is target_ to resolve_ at 960
    // x 540, then a stretch to 1920 x 1080.
    if (offscreen_ && !(target_.samples > 0 && !resolve_.fbo && resolveIntoWindow())) {
      GLuint source = target_.fbo;
      if (target_.samples > 0) {
        // Reached with no resolve_ only when the direct path has just been refused, so this frame
        // is still shown.
        if (!resolve_.fbo) resolve_.ensure(targetWidth_, targetHeight_, 0, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        // A multisampled blit cannot change size, so samples are merged at the target's own size
        // first and any scaling is left to the second blit.
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = resolve_.fbo;
      }
      glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // Equal sizes copy pixel for pixel; linear filtering is needed only when the picture is
      // stretched.
      const bool scaled = targetWidth_ != width_ || targetHeight_ != height_;
      glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                        scaled ? GL_LINEAR : GL_NEAREST);
    }
    // The state the UI starts from (see renderer.h).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CCW);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Unit 0 is handled last so that it is the active one afterwards, as code that binds a texture
    // without choosing a unit expects.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  // Reads the window's framebuffer, so it belongs after endFrame, when an offscreen picture has
  // been copied there, and before the buffers are swapped, which leaves the back buffer undefined.
  bool saveScreenshot(const std::string& path, std::string& error) override {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Before the first frame the stored size is 0, and the current GL viewport is used in its
    // place.
    const int w = width_ > 0 ? width_ : viewport[2];
    const int h = height_ > 0 ? height_ : viewport[3];
    if (w <= 0 || h <= 0) {
      error = "nothing has been drawn yet";
      return false;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns rows from the bottom up, and they are handed to writePng in that order.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
      error = "reading the framebuffer failed (GL error " + std::to_string(e) + ")";
      return false;
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window has no meaningful alpha
    return writePng(path, w, h, pixels, error);
  }

 private:
  // Half the side of the square the shadow map covers, in metres. A larger map covers more and is
  // still finer: 110 m over 2048 texels is 0.054 m each, 80 m over 1024 is 0.078 m.
  float shadowRadius() const { return frame_.quality.shadowMapSize >= 2048 ? 55.0f : 40.0f; }

  void bindTarget() { glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? target_.fbo : 0); }

  // Tests a sphere around the bounds instead of the box. The lengths of the matrix columns are the
  // axis scales, and the largest is used so that uneven scaling stays covered: a scale of (1, 3,
  // 1) triples the radius.
  static bool visible(const Frustum& frustum, const Bounds& bounds, const Mat4& model) {
    const Vec3 center = Vec3(model * Vec4(bounds.center(), 1.0f));
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return frustum.touchesSphere(center, glm::length(bounds.extents()) * scale);
  }

  // An orthographic sun view over the part of the world just ahead of the camera, snapped to
  // whole texels so that shadow edges do not crawl while the camera moves.
  Mat4 shadowMatrix(const Vec3& cameraPosition, const Vec3& forward, const Vec3& toSun) const {
    const float radius = shadowRadius();
    // The focus lies ahead of the camera because shadows behind it are rarely seen: with a radius
    // of 40 m it is 24 m forward.
    const Vec3 focus = cameraPosition + forward * (radius * 0.6f);
    // lookAt needs an up vector that is not parallel to the view direction. With the sun almost
    // straight overhead kUp would be, so kForward takes over.
    const Vec3 up = std::abs(toSun.y) > 0.99f ? kForward : kUp;
    // The eye stands 200 m towards the sun from the focus. With planes at 1 and 400 m, casters up
    // to 199 m on the sun's side still reach the map.
    const Mat4 lightView = glm::lookAtLH(focus + toSun * 200.0f, focus, up);
    Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 400.0f);
    // The world origin serves as a fixed reference point. With 2048 texels, an origin at x =
    // 0.3001 lies at texel 307.30; rounding to 307 shifts the projection by -0.30 / 1024. The
    // origin then stays on a whole texel wherever the camera goes.
    const Vec4 origin = lightProj * lightView * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const float half = static_cast<float>(shadow_.size) * 0.5f;
    const Vec2 texel = Vec2(origin) * half;
    const Vec2 offset = (glm::round(texel) - texel) / half;
    // Adding to the translation column moves the result directly in clip space, which works
    // because an orthographic projection keeps w at 1.
    lightProj[3][0] += offset.x;
    lightProj[3][1] += offset.y;
    return lightProj * lightView;
  }

  // Draws the opaque meshes (seeThrough false) or the see-through ones with the lit program, whose
  // frame uniforms are set. Returns whether any mesh of the other kind was passed over.
  bool drawLitMeshes(const Frustum& frustum, bool seeThrough, FrameStats& stats) {
    const LitUniforms& u = litUniforms_;
    bool skippedOther = false;
    for (MeshRenderer* renderer : *frame_.meshes) {
      const std::shared_ptr<const Mesh>& mesh = renderer->mesh();
      if (!mesh || mesh->indices.empty()) continue;
      const Material& m = renderer->material();
      // The kind is checked before visibility, so the result can be true for a see-through mesh
      // that is off screen. That costs a second walk through the list and draws nothing wrong.
      if ((m.opacity < 1.0f) != seeThrough) {
        skippedOther = true;
        continue;
      }
      // The bounds are kept with the GPU copy, so a mesh is uploaded when first met, even if the
      // visibility test then skips it.
      const GpuMesh& gpu = gpuMesh(mesh);
      const Mat4 model = renderer->transform().localToWorldMatrix();
      if (!visible(frustum, gpu.bounds, model)) continue;
      // Normals need the inverse transpose to stay perpendicular under uneven scaling. On a slope
      // stretched along x, the plain model matrix would tilt them the wrong way.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glUniform4f(u.baseColor, m.baseColor.x, m.baseColor.y, m.baseColor.z, m.baseColor.w);
      glUniform1f(u.opacity, std::clamp(m.opacity, 0.0f, 1.0f));
      glUniform1i(u.unlit, m.unlit ? 1 : 0);
      glUniform1f(u.specular, m.specular);
      glUniform2f(u.textureScale, m.textureScale.x, m.textureScale.y);
      // A texture without width counts as none, so an empty image is not uploaded.
      const bool textured = m.texture && m.texture->width > 0;
      // An untextured mesh still binds a texture sampled the way material textures are: a
      // software GL compiles a shader variant per kind of bound texture (none, whichever was last).
      glBindTexture(GL_TEXTURE_2D, textured ? gpuTexture(m.texture) : whiteTexture_);
      glUniform1i(u.hasTexture, textured ? 1 : 0);
      glBindVertexArray(gpu.vao);
      // The null pointer is byte offset 0 into the index buffer, which the vertex array remembers.
      glDrawElements(GL_TRIANGLES, gpu.indexCount, gpu.indexType, nullptr);
      ++stats.drawCalls;
      stats.triangles += gpu.indexCount / 3;
    }
    return skippedOther;
  }

  // Fills the shadow map with depth as seen from the sun. It leaves its framebuffer, viewport and
  // program bound and culling off; drawCamera sets all of these again afterwards.
  void drawShadowPass(const Mat4& lightViewProj, FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
    glViewport(0, 0, shadow_.size, shadow_.size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast: thin parts (a ramp's top) shadow from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The units step is the depth format's smallest one: 4 steps of 24 bits, said in 16-bit steps.
    glPolygonOffset(2.0f, 4.0f / 256.0f);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // Culls against the sun's view, not the camera's: a mesh off screen can still cast a shadow
    // into the picture.
    const Frustum frustum(lightViewProj);
    for (MeshRenderer* renderer : *frame_.meshes) {
      const std::shared_ptr<const Mesh>& mesh = renderer->mesh();
      const Material& material = renderer->material();
      // Unlit and see-through materials cast no shadow, whatever the renderer's own flag says.
      if (!renderer->castShadows() || material.unlit || material.opacity < 1.0f || !mesh || mesh->indices.empty())
        continue;
      const GpuMesh& gpu = gpuMesh(mesh);
      const Mat4 model = renderer->transform().localToWorldMatrix();
      if (!visible(frustum, gpu.bounds, model)) continue;
      glUniformMatrix4fv(depthModel_, 1, GL_FALSE, glm::value_ptr(model));
      glBindVertexArray(gpu.vao);
      glDrawElements(GL_TRIANGLES, gpu.indexCount, gpu.indexType, nullptr);
      ++stats.drawCalls;
      stats.triangles += gpu.indexCount / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void makeParticleBuffers() {
    // Corner order for a triangle strip: lower left, lower right, upper left, upper right. The
    // four points make two triangles.
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // One particle is five floats, 20 bytes: position and size in attribute 1, then alpha in
    // attribute 2 at byte 16. drawParticles must fill scratch_ in this order.
    const GLsizei stride = 5 * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A divisor of 1 moves to the next value once per particle, while the corners in attribute 0
    // advance with each vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, gl::bufferOffset(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  void drawParticles(const CameraView& view, const Mat4& viewProj, const Mat4& cameraToWorld, FrameStats& stats) {
    // With nothing alive the pass returns before it touches any GL state.
    bool any = false;
    for (const ParticleSystem* system : *frame_.particles) any = any || system->aliveCount() > 0;
    if (!any) return;
    const Environment& env = *frame_.environment;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Particles are hidden by opaque meshes but write no depth, so the soft edges of one do not
    // cut holes into those behind it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(particles_.id());
    glUniformMatrix4fv(particles_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    setVec3(particles_.uniform("uCameraRight"), glm::normalize(Vec3(cameraToWorld[0])));
    setVec3(particles_.uniform("uCameraUp"), glm::normalize(Vec3(cameraToWorld[1])));
    setVec3(particles_.uniform("uCameraPosition"), view.position);
    setVec3(particles_.uniform("uFogColor"), env.skyHorizonColor);
    glUniform1f(particles_.uniform("uFogDensity"), std::max(env.fogDensity, 0.0f));
    const GLint color = particles_.uniform("uColor");
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (const ParticleSystem* system : *frame_.particles) {
      const int count = system->aliveCount();
      if (count == 0) continue;
      // The scratch buffer only grows, so steady smoke allocates nothing.
      const std::size_t floats = static_cast<std::size_t>(count) * 5;
      if (scratch_.size() < floats) scratch_.resize(floats);
      std::size_t i = 0;
      // scratch_ is sized from aliveCount(), so particles() must yield exactly that many entries.
      for (const Particle& p : system->particles()) {
        scratch_[i++] = p.position.x;
        scratch_[i++] = p.position.y;
        scratch_[i++] = p.position.z;
        scratch_[i++] = system->sizeOf(p);
        scratch_[i++] = system->alphaOf(p);
      }
      const auto bytes = static_cast<GLsizeiptr>(floats * sizeof(float));
      // The GL buffer grows like scratch_ and is shared by all systems. 100 particles need 2000
      // bytes; a later system with 60 reuses that storage.
      if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes;
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
      }
      // Overwriting the buffer between draws is allowed: GL runs commands in order, so the
      // previous system's draw still sees its own data.
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, scratch_.data());
      setVec3(color, system->settings().color);
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
      ++stats.drawCalls;
      stats.triangles += 2LL * count;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  // Returns the GPU copy of a mesh, uploading it when there is none. The reference stays good
  // while other meshes are added, since an unordered_map does not move its elements, but not past
  // the next sweep that drops this one.
  const GpuMesh& gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    // The address alone proves nothing, since a new mesh can be allocated where a dead one was. An
    // expired weak pointer locks to null and so does not match.
    if (it != meshes_.end() && it->second.source.lock() == mesh) return it->second;
    if (it != meshes_.end()) {
      // A new mesh at the address of one that died since the last sweep.
      releaseMesh(it->second);
      meshes_.erase(it);
    }
    // The packed data is needed only during this call: glBufferData copies it into GL's own
    // storage.
    const gl::GpuMeshData data = gl::packMesh(*mesh);
    GpuMesh gpu;
    gpu.source = mesh;
    gpu.indexCount = static_cast<GLsizei>(data.indexCount());
    gpu.indexType = data.shortIndexed() ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    gpu.bounds = mesh->bounds();
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(gl::GpuVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ibo);
    // The index buffer binding belongs to the vertex array bound at the time. It must therefore be
    // made while gpu.vao is bound, and is not undone before that array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    if (data.shortIndexed()) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.shortIndices.size() * sizeof(std::uint16_t)),
                   data.shortIndices.data(), GL_STATIC_DRAW);
    } else {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.longIndices.size() * sizeof(std::uint32_t)),
                   data.longIndices.data(), GL_STATIC_DRAW);
    }
    const auto stride = static_cast<GLsizei>(sizeof(gl::GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, gl::bufferOffset(offsetof(gl::GpuVertex, position)));
    glEnableVertexAttribArray(1);
    // Normals are stored as normalised shorts, which GL turns back into -1 to 1; colours below are
    // bytes that become 0 to 1. Types and counts here must match the fields of GpuVertex.
    glVertexAttribPointer(1, 3, GL_SHORT, GL_TRUE, stride, gl::bufferOffset(offsetof(gl::GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, gl::bufferOffset(offsetof(gl::GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_UNSIGNED_BYTE, GL_TRUE, stride, gl::bufferOffset(offsetof(gl::GpuVertex, color)));
    // The vertex array goes first. The array buffer can be unbound after it, because each
    // attribute already remembers its own buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return meshes_.insert_or_assign(mesh.get(), std::move(gpu)).first->second;
  }

  // Cached in the same way as gpuMesh. An upload binds the new texture to the active unit, which
  // does no harm in drawLitMeshes, as the id returned is bound there right after.
  GLuint gpuTexture(const std::shared_ptr<const Texture>& texture) {
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.source.lock() == texture) return it->second.id;
    if (it != textures_.end()) {
      glDeleteTextures(1, &it->second.id);
      textures_.erase(it);
    }
    GpuTexture gpu;
    gpu.source = texture;
    gpu.id = uploadTexture(*texture);
    textures_.insert_or_assign(texture.get(), gpu);
    return gpu.id;
  }

  // A texture with its whole mipmap chain, each level made on the CPU: a software GL's own
  // mipmap generation compiles shaders, which cost more memory than the texture.
  static GLuint uploadTexture(const Texture& texture) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.rgba.data());
    Texture level;
    const Texture* from = &texture;
    // The minifying filter set below reads mipmaps, so GL treats the texture as incomplete unless
    // each level down to 1 x 1 exists: 256 x 256 needs levels 1 to 8. From the second pass on, a
    // level is made from the one before, and the result is finished before it replaces its source.
    for (int i = 1; from->width > 1 || from->height > 1; ++i, from = &level) {
      level = halfSize(*from);
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.rgba.data());
    }
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
  }

  static void releaseMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
  }

  // Frees the GPU copies whose mesh or texture has died. The weak pointers keep nothing alive, so
  // a copy outlives its source until the next beginFrame at the latest. erase() returns the next
  // entry, which is why the loops advance only in the other branch.
  void sweepExpired() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        releaseMesh(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Members are built in the order declared, so lit_ must stay ahead of litUniforms_, which reads
  // its locations.
  Program lit_, depth_, sky_, particles_;
  LitUniforms litUniforms_;
  GLint depthModel_ = -1, depthLightViewProj_ = -1;
  GLuint emptyVao_ = 0, particleVao_ = 0, quadVbo_ = 0, instanceVbo_ = 0, whiteTexture_ = 0;
  // Size in bytes of the storage behind instanceVbo_, 0 until the first particles are drawn.
  GLsizeiptr instanceCapacity_ = 0;
  std::vector<float> scratch_;
  // The raw pointers are keys only and are not followed, because the object may be gone; the weak
  // pointer in the entry tells.
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  Target target_, resolve_;
  // Asked once, during construction. The query binds the window's framebuffer and needs a current
  // context.
  GLenum windowFormat_ = windowColorFormat();
  bool directResolveWorks_ = true;
  ShadowMap shadow_;
  FrameInput frame_;
  bool offscreen_ = false;
  int width_ = 0, height_ = 0, targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace

// Checks the context before any shader is compiled, so an old driver gets a clear message instead
// of a shader error. The version is ten times the major number plus the minor: desktop 3.2 reads
// 32 and is refused, while GLES 3.0 reads 30 and passes.
std::unique_ptr<RenderBackend> makeGlRenderBackend() {
  const int version = epoxy_gl_version();
  const bool desktop = epoxy_is_desktop_gl();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    throw EngineError(std::string("The renderer needs OpenGL 3.3 or OpenGL ES 3.0; this context offers ") +
                      (desktop ? "OpenGL " : "OpenGL ES ") + std::to_string(version / 10) + "." +
                      std::to_string(version % 10));
  }
  return std::make_unique<GlRenderBackend>();
}

}  // namespace engine
