/*
 * Compiles a vertex and a fragment source, links them into one GL program and owns that program's
 * id. The constructor does all the work and throws EngineError on a failed compile or link,
 * deleting the GL objects made so far. Id 0 means no program; moves leave it behind so that one
 * object deletes each program.
 */
#include "platform/render/gl/gl_program.h"

#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/render/gl/shader_version.h"

namespace engine::gl {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // Holds at least one zero byte, so a reported length of 0 still gives a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint compile(const char* programName, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  // GLSL accepts a version directive only ahead of other code, so that line is the first string.
  const char* parts[] = {shaderVersionLine(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log has to be read before the shader is deleted.
    const std::string log = infoLog(shader, false);
    glDeleteShader(shader);
    throw EngineError(std::string("The ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
                      programName + "' does not compile: " + log);
  }
  return shader;
}

}  // namespace

Program::Program(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader is released
    // here.
    glDeleteShader(vertex);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // Still attached, the shaders are only marked for deletion and go when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = infoLog(id_, true);
    glDeleteProgram(id_);
    id_ = 0;
    throw EngineError(std::string("The shader program '") + name + "' does not link: " + log);
  }
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

Program::Program(Program&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

GLint Program::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace engine::gl
