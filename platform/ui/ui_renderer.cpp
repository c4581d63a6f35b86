/*
 * Draws a UI draw list with OpenGL. create builds the program, the buffers and a white texture;
 * draw then uploads the list's vertices and indices and issues one draw call per run, in list
 * order. Textures are uploaded on first use and cached by picture, and draw deletes those whose
 * picture is gone. These steps need a current GL context, as does the destructor unless abandon
 * was called first.
 */
#include "platform/ui/ui_renderer.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/gl/buffer_offset.h"
#include "platform/render/gl/shader_version.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/ui_shaders.h"

namespace engine {

namespace {

bool compile(GLuint shader, const char* source, std::string& error) {
  // GLSL wants the version directive ahead of other code, so it goes in as the first of two
  // strings.
  const char* parts[] = {gl::shaderVersionLine(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("shader compile failed: ") + log;
  return false;
}

GLuint upload(int width, int height, const unsigned char* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::create(std::string& error) {
  auto renderer = std::unique_ptr<UiRenderer>(new UiRenderer());
  const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
  const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
  const bool compiled = compile(vs, kUiVertexShader, error) && compile(fs, kUiFragmentShader, error);
  if (compiled) {
    renderer->program_ = glCreateProgram();
    glAttachShader(renderer->program_, vs);
    glAttachShader(renderer->program_, fs);
    // Attribute locations take effect at linking, so they are bound before it and must match the
    // indices used for the vertex array below.
    glBindAttribLocation(renderer->program_, 0, "aPosition");
    glBindAttribLocation(renderer->program_, 1, "aUv");
    glBindAttribLocation(renderer->program_, 2, "aColor");
    glLinkProgram(renderer->program_);
  }
  // GL keeps an attached shader alive until its program is deleted, so both can be released here
  // whether or not they compiled.
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!compiled) return nullptr;
  GLint linked = 0;
  glGetProgramiv(renderer->program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    error = "shader link failed";
    return nullptr;
  }
  renderer->screenLocation_ = glGetUniformLocation(renderer->program_, "uScreen");
  renderer->textureLocation_ = glGetUniformLocation(renderer->program_, "uTexture");

  glGenVertexArrays(1, &renderer->vertexArray_);
  glGenBuffers(1, &renderer->vertexBuffer_);
  glGenBuffers(1, &renderer->indexBuffer_);
  // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
  // bound at the time of the pointer call. It must therefore be bound first, and draw needs only
  // to bind it again.
  glBindVertexArray(renderer->vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, renderer->vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer->indexBuffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), gl::bufferOffset(offsetof(UiVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), gl::bufferOffset(offsetof(UiVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), gl::bufferOffset(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  renderer->whiteTexture_ = upload(1, 1, white);
  if (glGetError() != GL_NO_ERROR) {
    error = "GL error while creating the UI buffers";
    return nullptr;
  }
  return renderer;
}

UiRenderer::~UiRenderer() {
  // After abandon no GL call is made here.
  if (!live_) return;
  for (const Texture& t : textures_) glDeleteTextures(1, &t.id);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (program_) glDeleteProgram(program_);
}

void UiRenderer::abandon() { live_ = false; }

// Returns the cached texture of a picture, uploading it the first time. The pixels are read only
// then, so later edits to the same picture do not show. A missing or empty picture gets the white
// texture.
unsigned UiRenderer::textureFor(const Sprite& picture) {
  if (!picture || picture->width <= 0 || picture->height <= 0) return whiteTexture_;
  for (Texture& t : textures_) {
    // An expired entry at the same address is a different, newer picture.
    if (t.address == picture.get() && !t.picture.expired()) return t.id;
  }
  const GLuint id = upload(picture->width, picture->height, picture->rgba.data());
  // The cache watches the picture without owning it, so it can tell when the last owner lets go.
  textures_.push_back({picture, picture.get(), id});
  return id;
}

void UiRenderer::draw(const UiDrawList& list, int screenWidth, int screenHeight) {
  // Runs before the early return, so textures of vanished pictures are freed even when there is
  // nothing to draw.
  std::erase_if(textures_, [](const Texture& t) {
    if (!t.picture.expired()) return false;
    glDeleteTextures(1, &t.id);
    return true;
  });
  if (list.runs().empty() || screenWidth <= 0 || screenHeight <= 0) return;

  // These three switches are restored at the end; the viewport and the blend function keep the
  // values set here.
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean cull = glIsEnabled(GL_CULL_FACE);
  const GLboolean blend = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, screenWidth, screenHeight);

  glUseProgram(program_);
  glUniform2f(screenLocation_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glUniform1i(textureLocation_, 0);
  // textureFor may upload and bind a texture during the loop, so the unit the sampler reads must
  // be active by then.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  // Blending without a depth test makes order matter: later runs cover earlier ones.
  for (const UiDrawRun& run : list.runs()) {
    glBindTexture(GL_TEXTURE_2D, textureFor(run.texture));
    // GL takes the offset in bytes: a run starting at index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT,
                   gl::bufferOffset(static_cast<std::size_t>(run.firstIndex) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  glUseProgram(0);

  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
}

}  // namespace engine
