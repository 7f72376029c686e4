#pragma once
// Draws the world as its main camera sees it: the primitive meshes in a simple lit shading model, one
// directional light with a cascaded shadow map, line renderers as camera-facing ribbons and projectors as
// coloured spots. The picture is drawn offscreen at the render scale (multisampled as the quality level asks)
// and then scaled onto the window's framebuffer.
#include <array>
#include <memory>
#include <string>

#include "desktop/gl.h"
#include "desktop/gl_program.h"
#include "desktop/particle_renderer.h"
#include "engine/world.h"

namespace desktop {

// What each quality level (0 Fastest .. 4 Fantastic) costs: shadow-map size per cascade (0: no shadows) and
// multisampling (0: none).
struct QualityProfile {
  int shadowResolution;
  int samples;
  static QualityProfile forLevel(int level);
};

class WorldRenderer {
 public:
  // nullptr, with the reason in `error`, when the shaders do not build on this driver.
  static std::unique_ptr<WorldRenderer> create(std::string& error);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Draws into the window's default framebuffer of `width` x `height` pixels.
  void draw(engine::World& world, int width, int height);

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
  };
  struct DrawItem;
  struct Frame;

  WorldRenderer() = default;
  bool ensureTarget(Target& t, int width, int height, int samples, bool withDepth);
  static void release(Target& t);
  void ensureShadowMap(int resolution, int layers);
  void drawShadows(Frame& f);
  void drawMeshes(Frame& f, bool transparent);
  void drawLines(Frame& f);

  std::unique_ptr<GlProgram> lit_, depth_, line_;
  std::unique_ptr<ParticleRenderer> particles_;
  std::array<GpuMesh, 5> meshes_{};
  GLuint lineVao_ = 0, lineVbo_ = 0;
  Target scene_, resolve_;
  GLuint shadowTexture_ = 0, shadowFbo_ = 0;
  int shadowResolution_ = 0, shadowLayers_ = 0;
  int maxSamples_ = 0;
};

}  // namespace desktop
