#pragma once
// A linked vertex and fragment shader pair, with its uniform locations looked up once and kept.
#include <memory>
#include <string>
#include <unordered_map>

#include "desktop/gl.h"
#include "desktop/mat4.h"

namespace desktop {

class GlProgram {
 public:
  // nullptr, with the compiler's or linker's log in `error`, when the sources do not build.
  static std::unique_ptr<GlProgram> build(const std::string& name, const char* vertexSource,
                                          const char* fragmentSource, std::string& error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  // -1 for a uniform the driver optimised away; setting it is then a no-op, as GL defines.
  GLint uniform(const std::string& name);
  void set(const std::string& name, int v) { glUniform1i(uniform(name), v); }
  void set(const std::string& name, float v) { glUniform1f(uniform(name), v); }
  void set(const std::string& name, engine::Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
  void set(const std::string& name, engine::Color c) { glUniform4f(uniform(name), c.r, c.g, c.b, c.a); }
  void set(const std::string& name, const Mat4& m) {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, m.data());
  }

 private:
  explicit GlProgram(GLuint id) : id_(id) {}
  GLuint id_;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace desktop
