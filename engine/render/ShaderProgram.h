#pragma once

#include <string>

#include "engine/render/GlHeaders.h"

namespace reaper {

// A linked vertex + fragment program. Attribute locations are fixed in the
// sources with layout qualifiers; uniforms are looked up once by the owner.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links; false with the driver's log in `error`.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void Use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace reaper
