#pragma once
// Draws the world as its main camera sees it: the primitive and generated meshes in one lit shading model
// (sky reflections on glossy paint and glass, window rows on facades, lamps that glow at night, distance
// fog), a sky gradient with the sun, one directional light with a cascaded shadow map, line renderers as
// camera-facing ribbons and projectors as coloured spots. What the camera and the shadow slices cannot see is
// not drawn; closed shapes skip their back faces. The picture is drawn offscreen at the render scale
// (multisampled, or with its edges smoothed afterwards, as the quality level asks) and then scaled onto the
// window's framebuffer.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "desktop/gl.h"
#include "desktop/gl_program.h"
#include "desktop/particle_renderer.h"
#include "desktop/shadow_cascades.h"
#include "engine/world.h"

namespace engine {
class Camera;
struct Mesh;
struct Texture;
class MeshRenderer;
}  // namespace engine

namespace desktop {

// What each quality level (0 Fastest .. 4 Fantastic) costs: shadow-map size per cascade (0: no shadows),
// multisampling (0: none) and whether edges are smoothed after drawing instead. The number of cascades is the
// player's own setting.
struct QualityProfile {
  int shadowResolution;
  int samples;
  bool smoothEdges;
  static QualityProfile forLevel(int level);
};

// A mesh on the GPU with its local bounds. A closed mesh is wound counter-clockwise seen from outside, so its
// back faces can be skipped.
struct WorldRendererMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  bool closed = false;
  // Some face carries a facade pattern (window rows, shop fronts).
  bool patterned = false;
  // The glossiest face's smoothness, before the material's.
  float maxSmoothness = 1;
  engine::Vec3 boundsMin{-0.5f, -0.5f, -0.5f}, boundsMax{0.5f, 0.5f, 0.5f};
};

// The work of the last frame, for --frame-stats: every pass counted (shadow slices, sky, meshes, lines).
struct RenderCounts {
  int drawCalls = 0;
  long long triangles = 0;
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
  const RenderCounts& lastFrame() const { return counts_; }

 private:
  // An offscreen picture. Without multisampling its colour is a texture, which the edge smoothing reads.
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
  };
  // A generated mesh stays on the GPU while the renderer lives; the asset is kept so its name keeps meaning
  // it.
  struct Generated {
    std::shared_ptr<const engine::Mesh> source;
    WorldRendererMesh gpu;
  };
  // A material's picture on the GPU; the asset is kept so the pointer that finds it stays its own.
  struct GpuTexture {
    std::shared_ptr<const engine::Texture> source;
    GLuint id = 0;
  };
  struct Surface;
  struct DrawItem;
  struct Frame;

  WorldRenderer() = default;
  bool ensureTarget(Target& t, int width, int height, int samples, bool withDepth);
  static void release(Target& t);
  void ensureShadowMap(int resolution, int layers);
  const WorldRendererMesh* meshFor(engine::World& world, const engine::MeshRenderer& r);
  // The passes of a frame, in order.
  static void beginFrame(Frame& f, engine::World& world, engine::Camera* camera);
  bool prepareTarget(Frame& f, int width, int height);
  static void setView(Frame& f, const engine::Camera& camera);
  static void gatherLight(Frame& f);
  void gatherItems(Frame& f);
  void gatherProjectors(Frame& f);
  // 0 for none.
  GLuint textureFor(const std::shared_ptr<const engine::Texture>& t);
  void drawShadows(Frame& f);
  void drawScene(Frame& f);
  void present(const Frame& f, int width, int height);

  static void setSkyUniforms(GlProgram& p, const Frame& f);
  void drawSky(Frame& f);
  void drawMeshes(Frame& f, bool transparent);
  // The lit program with the parts `features` names (the kLit* bits), built on first use; the full program
  // when a variant does not build.
  GlProgram& litVariant(int features);
  void useLitProgram(GlProgram& p, const Frame& f);
  void drawLines(Frame& f);

  // Indexed by the kLit* bits; the full program (all bits) is built up front.
  std::array<std::unique_ptr<GlProgram>, 32> lit_;
  // Variants the driver would not build, so that they are not tried every frame.
  unsigned litRefused_ = 0;
  std::unique_ptr<GlProgram> sky_, depth_, line_, smooth_;
  std::unique_ptr<ParticleRenderer> particles_;
  std::array<WorldRendererMesh, 5> meshes_{};
  std::map<std::string, Generated, std::less<>> generated_;
  std::map<const engine::Texture*, GpuTexture> textures_;
  GLuint lineVao_ = 0, lineVbo_ = 0, screenVao_ = 0;
  Target scene_, resolve_;
  GLuint shadowTexture_ = 0, shadowFbo_ = 0;
  int shadowResolution_ = 0, shadowLayers_ = 0;
  // What each shadow slice's map was last drawn with: the fit (for that slice), a digest of the casters that
  // can darken the slice, the light and the world. The far slices are drawn every other frame and kept in
  // between while all of that still holds.
  ShadowCascades drawnCascades_;
  std::array<unsigned long long, ShadowCascades::kMaxCascades> drawnCasters_{};
  std::array<bool, ShadowCascades::kMaxCascades> drawnValid_{};
  engine::Vec3 drawnLight_;
  const engine::World* drawnWorld_ = nullptr;
  unsigned long long shadowFrame_ = 0;
  int maxSamples_ = 0;
  RenderCounts counts_;
};

}  // namespace desktop
