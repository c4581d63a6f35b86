// A linked GL shader program with its uniform locations looked up by name once.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

class Program {
 public:
  Program() = default;
  // Compiles and links; throws EngineError with the driver's log when either fails.
  Program(const char* name, const char* vertexSource, const char* fragmentSource);
  ~Program();
  Program(Program&& other) noexcept;
  Program& operator=(Program&& other) noexcept;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  GLuint id() const { return id_; }
  // Location of a uniform (-1 when the compiler dropped it; GL ignores writes to -1).
  GLint uniform(const char* name) const;

 private:
  GLuint id_ = 0;
};

}  // namespace engine::gl
