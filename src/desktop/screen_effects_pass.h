#pragma once
// The full-screen effects a scene asks for, applied to the world's picture in the window's framebuffer
// before the interface is drawn over it: a blur behind an open panel (the picture scaled down a few times and
// back up, each step filtered) and a bloom that adds a softened copy of the bright parts back on top.
#include <array>
#include <memory>
#include <string>

#include "desktop/gl.h"
#include "desktop/gl_program.h"
#include "engine/world.h"

namespace desktop {

class ScreenEffectsPass {
 public:
  // nullptr, with the reason in `error`, when the shaders do not build on this driver.
  static std::unique_ptr<ScreenEffectsPass> create(std::string& error);
  ~ScreenEffectsPass();
  ScreenEffectsPass(const ScreenEffectsPass&) = delete;
  ScreenEffectsPass& operator=(const ScreenEffectsPass&) = delete;

  // Works on the window's framebuffer of `width` x `height` pixels; does nothing while no effect is on.
  void apply(const engine::World& world, int width, int height);

 private:
  struct Texture {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
  };
  ScreenEffectsPass() = default;
  static bool ensure(Texture& t, int width, int height);
  static void release(Texture& t);
  void blur(float strength, int width, int height);
  void bloom(float intensity, float threshold, int width, int height);

  std::unique_ptr<GlProgram> bright_, copy_;
  GLuint vao_ = 0;
  // Blur steps at a half, a quarter and an eighth of the window; bloom's bright copy and its softened one.
  std::array<Texture, 3> steps_;
  Texture brightSource_, brightSoft_;
};

}  // namespace desktop
