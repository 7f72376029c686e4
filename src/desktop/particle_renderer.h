#pragma once
// Draws the particle systems of the world (rain) as thin streaks into the picture the world renderer is
// drawing: depth-tested against the scene, blended, without writing depth.
#include <memory>
#include <string>
#include <vector>

#include "desktop/gl.h"
#include "desktop/gl_program.h"
#include "engine/world.h"

namespace desktop {

class ParticleRenderer {
 public:
  // nullptr, with the reason in `error`, when the shaders do not build on this driver.
  static std::unique_ptr<ParticleRenderer> create(std::string& error);
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  // Call with the scene's framebuffer bound and its depth test on.
  void draw(engine::World& world, const Mat4& viewProj);

 private:
  ParticleRenderer() = default;
  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<float> vertices_;
};

}  // namespace desktop
