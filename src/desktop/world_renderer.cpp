#include "desktop/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "desktop/mesh_data.h"
#include "desktop/screen_bounds.h"
#include "desktop/shadow_cascades.h"
#include "desktop/world_shaders.h"
#include "engine/mesh.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace desktop {

using engine::Color;
using engine::Vec3;

namespace {

// Shadows fade out of reach here: a city street needs no more, and the near cascades stay sharp.
constexpr float kShadowDistance = 70.0f;
// How much wider than it needs a far shadow slice is made, as a fraction of its radius: the room the camera
// has to move before the slice's kept map stops covering the view.
constexpr float kShadowSliceMargin = 0.06f;
constexpr int kMaxProjectors = 4;
// Projectors carry no range of their own; this covers a street scene.
constexpr float kProjectorRange = 100.0f;
// A projector that throws light (a car's neon) lights the ground just around it; fragments farther away skip
// its sums, which a software renderer feels.
constexpr float kLightProjectorReach = 4.0f;
// Beyond this a neon glow is a few pixels and not worth a slot.
constexpr float kLightProjectorSight = 40.0f;
// Fog thickens with distance, so far blocks melt into the horizon instead of ending at an edge; what lies
// beyond kDrawDistance is almost all fog and is not drawn.
constexpr float kFogDensity = 0.0085f;
constexpr float kDrawDistance = 320.0f;
// The parts of the lit program an item may need.
constexpr int kLitLivery = 1, kLitFacade = 2, kLitShadows = 4, kLitProjectors = 8, kLitGloss = 16;
constexpr int kLitFull = kLitLivery | kLitFacade | kLitShadows | kLitProjectors | kLitGloss;
// The lit shader mirrors the sky in surfaces whose squared smoothness passes 0.5; a little below that is
// kept, so that rounding never drops a reflection.
constexpr float kGlossyFrom = 0.49f;
// The smoothness of a facade's windows, which the pattern sets whatever the wall's.
constexpr float kWindowSmoothness = 0.92f;

Color clamped(Color c) {
  return {engine::clamp01(c.r), engine::clamp01(c.g), engine::clamp01(c.b), engine::clamp01(c.a)};
}

Vec3 safeInverse(Vec3 s) {
  auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

Vec3 rgb(Color c) {
  return {c.r, c.g, c.b};
}

float brightness(Vec3 c) {
  return std::max({c.x, c.y, c.z});
}

// The determinant of a matrix's rotation and scale part: negative where it mirrors, which turns the winding
// of every face it draws.
float handedness(const Mat4& m) {
  auto a = [&m](int r, int c) { return m.at(r, c); };
  return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) -
         a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
         a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

// The six planes of a clip matrix (a x + b y + c z + d >= 0 inside), for culling spheres.
struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& m) {
    auto row = [&m](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) {
      return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    planes = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
              add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    for (auto& p : planes) {
      float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
      if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
  }
  bool sees(Vec3 c, float radius) const {
    for (auto& p : planes)
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
  }
};

void upload(WorldRendererMesh& m, const MeshData& data) {
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshData::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshData::Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(MeshData::Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(MeshData::Vertex, surface)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshData::Vertex, u)));
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(data.indices.size());
  m.closed = data.closed;
  m.patterned = std::any_of(data.vertices.begin(), data.vertices.end(),
                            [](const MeshData::Vertex& v) { return v.surface[3] != 0; });
  uint8_t smoothest = 0;
  for (const auto& v : data.vertices) smoothest = std::max(smoothest, v.surface[0]);
  m.maxSmoothness = static_cast<float>(smoothest) / 255.0f;
  m.boundsMin = data.boundsMin;
  m.boundsMax = data.boundsMax;
}

// The lit fragment shader with the defines of the parts `features` names, right after its version line.
std::string litSource(int features) {
  std::string defines;
  for (auto [bit, name] : {std::pair{kLitLivery, "LIT_LIVERY"}, std::pair{kLitFacade, "LIT_FACADE"},
                           std::pair{kLitShadows, "LIT_SHADOWS"}, std::pair{kLitProjectors, "LIT_PROJECTORS"},
                           std::pair{kLitGloss, "LIT_GLOSS"}})
    if (features & bit) defines += std::string("#define ") + name + "\n";
  std::string source = shaders::kLitFragment;
  source.insert(source.find('\n') + 1, defines);
  return source;
}

void destroy(WorldRendererMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  m = WorldRendererMesh{};
}

}  // namespace

QualityProfile QualityProfile::forLevel(int level) {
  // A software renderer pays for multisampling on every pixel of every layer; smoothing the finished picture
  // costs one pass over the screen, so the middle level takes that instead.
  static constexpr QualityProfile kTable[] = {
      {0, 0, false}, {512, 0, false}, {1024, 0, true}, {2048, 4, false}, {2048, 8, false}};
  return kTable[std::clamp(level, 0, 4)];
}

// What a material gives the lit shader.
struct WorldRenderer::Surface {
  Color color;
  float smoothness, metallic, emission;
  bool lit;
  static Surface of(const engine::Material* material);
};

WorldRenderer::Surface WorldRenderer::Surface::of(const engine::Material* material) {
  // A renderer without a material shows plain grey rather than vanishing.
  if (!material) return {{0.7f, 0.7f, 0.7f, 1}, 0.5f, 0, 0, true};
  // Each shading model names the float it reads as gloss.
  const engine::Shader* shader = material->shader().get();
  float smoothness = material->getFloat(shader ? shader->smoothnessProperty : "_Smoothness", 0.5f);
  return {material->mainColor(), smoothness, material->getFloat("_Metallic", 0),
          material->getFloat("_Emission", 0), !(material->shader() && material->shader()->model == "unlit")};
}

// One mesh as one renderer places it, with the material of its first slot.
struct WorldRenderer::DrawItem {
  const WorldRendererMesh* mesh;
  Mat4 model, normal;
  Surface surface;
  // The livery ("_MainTex"), 0 for none.
  GLuint mainTexture = 0;
  bool castShadows, mirrored;
  // From the camera to the nearest point of the bounding sphere (for culling) and to its centre (for order).
  float distance, centreDistance;
  Vec3 centre;
  float radius;
};

struct WorldRenderer::Frame {
  engine::World* world = nullptr;
  engine::Camera* camera = nullptr;
  QualityProfile quality{};
  int width = 0, height = 0, samples = 0;
  CameraView view;
  Mat4 viewProj;
  bool viewMirrors = false;
  Vec3 eye, forward;
  Color sky;
  Vec3 zenith, horizon, ground, sunDirection, sunColor;
  float night = 0;
  bool hasLight = false;
  Vec3 lightDirection;
  Vec3 lightColor;
  ShadowCascades cascades;
  int shadowResolution = 0;
  std::vector<DrawItem> items;
  int projectors = 0;
  std::array<Mat4, kMaxProjectors> projectorViewProj{};
  std::array<Color, kMaxProjectors> projectorColor{};
  std::array<GLint, kMaxProjectors> projectorLight{};
  // Position and squared reach.
  std::array<Vec4, kMaxProjectors> projectorSphere{};
  std::array<GLuint, kMaxProjectors> projectorTexture{};
  // Where on the target each light-throwing projector's reach can show.
  std::array<PixelRect, kMaxProjectors> projectorArea{};
};

std::unique_ptr<WorldRenderer> WorldRenderer::create(std::string& error) {
  auto r = std::unique_ptr<WorldRenderer>(new WorldRenderer());
  r->lit_[kLitFull] = GlProgram::build("lit", shaders::kLitVertex, litSource(kLitFull).c_str(), error);
  if (!r->lit_[kLitFull]) return nullptr;
  r->sky_ = GlProgram::build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!r->sky_) return nullptr;
  r->depth_ = GlProgram::build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, error);
  if (!r->depth_) return nullptr;
  r->line_ = GlProgram::build("line", shaders::kLineVertex, shaders::kLineFragment, error);
  if (!r->line_) return nullptr;
  r->smooth_ =
      GlProgram::build("edge smoothing", shaders::kPresentVertex, shaders::kEdgeSmoothFragment, error);
  if (!r->smooth_) return nullptr;
  r->particles_ = ParticleRenderer::create(error);
  if (!r->particles_) return nullptr;

  const engine::MeshKind kinds[] = {engine::MeshKind::Box, engine::MeshKind::Cylinder,
                                    engine::MeshKind::Sphere, engine::MeshKind::Plane,
                                    engine::MeshKind::Wheel};
  for (auto kind : kinds) upload(r->meshes_[static_cast<size_t>(kind)], MeshData::primitive(kind));
  glGenVertexArrays(1, &r->lineVao_);
  glGenBuffers(1, &r->lineVbo_);
  glBindVertexArray(r->lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glGenVertexArrays(1, &r->screenVao_);
  glBindVertexArray(0);
  glGetIntegerv(GL_MAX_SAMPLES, &r->maxSamples_);
  // A placeholder map keeps the shadow sampler valid while shadows are off.
  r->ensureShadowMap(1, 1);
  return r;
}

WorldRenderer::~WorldRenderer() {
  for (auto& m : meshes_) destroy(m);
  for (auto& [name, g] : generated_) destroy(g.gpu);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &screenVao_);
  release(scene_);
  release(resolve_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteFramebuffers(1, &shadowFbo_);
}

void WorldRenderer::release(Target& t) {
  glDeleteFramebuffers(1, &t.fbo);
  if (t.samples > 0)
    glDeleteRenderbuffers(1, &t.color);
  else
    glDeleteTextures(1, &t.color);
  glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

bool WorldRenderer::ensureTarget(Target& t, int width, int height, int samples, bool withDepth) {
  if (t.fbo && t.width == width && t.height == height && t.samples == samples) return true;
  release(t);
  t.width = width;
  t.height = height;
  t.samples = samples;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (samples > 0) {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  } else {
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  }
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) release(t);
  return ok;
}

void WorldRenderer::ensureShadowMap(int resolution, int layers) {
  if (shadowTexture_ && resolution == shadowResolution_ && layers == shadowLayers_) return;
  glDeleteTextures(1, &shadowTexture_);
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTexture_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, resolution, resolution, layers, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  shadowResolution_ = resolution;
  shadowLayers_ = layers;
}

const WorldRendererMesh* WorldRenderer::meshFor(engine::World& world, const engine::MeshRenderer& r) {
  engine::MeshKind kind = r.kind();
  if (kind != engine::MeshKind::Generated) return &meshes_[static_cast<size_t>(kind)];
  auto it = generated_.find(r.mesh);
  if (it == generated_.end()) {
    auto source = world.assets().mesh(r.mesh);
    // A mesh that no open bundle holds draws as a plain box, so the object stays visible.
    if (!source) return &meshes_[static_cast<size_t>(engine::MeshKind::Box)];
    Generated g;
    g.source = source;
    upload(g.gpu, MeshData::from(*source));
    it = generated_.emplace(r.mesh, std::move(g)).first;
  }
  return &it->second.gpu;
}

void WorldRenderer::draw(engine::World& world, int width, int height) {
  if (width <= 0 || height <= 0) return;
  counts_ = {};
  Frame f;
  beginFrame(f, world, engine::Camera::primary(world));
  if (!prepareTarget(f, width, height)) return;
  if (f.camera) {
    setView(f, *f.camera);
    gatherLight(f);
    gatherItems(f);
    gatherProjectors(f);
    if (f.shadowResolution > 0) drawShadows(f);
    drawScene(f);
  }
  present(f, width, height);
}

void WorldRenderer::beginFrame(Frame& f, engine::World& world, engine::Camera* camera) {
  engine::RenderSettings& settings = world.render();
  f.world = &world;
  f.camera = camera;
  f.quality = QualityProfile::forLevel(settings.qualityLevel());
  if (settings.skyMaterial())
    f.sky = clamped(settings.skyMaterial()->mainColor());
  else if (camera)
    f.sky = clamped(camera->background);
  else
    f.sky = {0.08f, 0.08f, 0.1f, 1};
  // One sky colour becomes a gradient: the scene's colour at the horizon, which the fog shares, deeper
  // overhead.
  Vec3 sky = rgb(f.sky);
  f.zenith = sky * 0.68f;
  f.horizon = sky;
  f.ground = sky * 0.35f;
  f.night = std::clamp(1.0f - brightness(sky) * 2.4f, 0.0f, 1.0f);
}

bool WorldRenderer::prepareTarget(Frame& f, int width, int height) {
  float scale = f.world->render().renderScale();
  f.width = std::max(1, static_cast<int>(std::lround(width * scale)));
  f.height = std::max(1, static_cast<int>(std::lround(height * scale)));
  f.samples = std::min(f.quality.samples, maxSamples_);
  if (!ensureTarget(scene_, f.width, f.height, f.samples, true)) {
    // Some drivers refuse a sample count they advertise; drawing without multisampling beats drawing nothing.
    f.samples = 0;
    if (!ensureTarget(scene_, f.width, f.height, 0, true)) return false;
  }
  if (f.samples > 0 && !ensureTarget(resolve_, f.width, f.height, 0, false)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, f.width, f.height);
  glClearColor(f.sky.r, f.sky.g, f.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void WorldRenderer::setView(Frame& f, const engine::Camera& camera) {
  CameraView& view = f.view;
  // A camera riding on a vehicle moves with the vehicle as drawn.
  engine::DrawPlacement eye = engine::drawPlacement(camera.object());
  view.eye = eye.position;
  view.rotation = eye.rotation;
  view.fovY = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  view.aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
  view.nearPlane = std::max(camera.nearPlane, 0.001f);
  view.farPlane = std::max(camera.farPlane, view.nearPlane * 2);
  f.eye = view.eye;
  f.forward = view.rotation * Vec3{0, 0, 1};
  Mat4 viewMatrix = Mat4::view(view.eye, view.rotation);
  f.viewProj = Mat4::perspective(view.fovY, view.aspect, view.nearPlane, view.farPlane) * viewMatrix;
  f.viewMirrors = handedness(viewMatrix) < 0;
}

void WorldRenderer::gatherLight(Frame& f) {
  engine::Light* light = nullptr;
  for (auto* l : f.world->findComponents<engine::Light>())
    if (l->enabled()) {
      light = l;
      break;
    }
  if (!light) return;
  f.hasLight = true;
  f.lightDirection = light->object().forward().normalized();
  Color c = clamped(light->color);
  float k = std::max(light->intensity, 0.0f);
  f.lightColor = Vec3{c.r, c.g, c.b} * k;
  f.sunDirection = f.lightDirection * -1.0f;
  f.sunColor = Vec3{c.r, c.g, c.b} * std::min(k, 1.0f);
  if (light->shadows && f.quality.shadowResolution > 0) {
    f.shadowResolution = f.quality.shadowResolution;
    f.cascades = ShadowCascades::fit(f.view, f.lightDirection, f.world->render().shadowCascades(),
                                     kShadowDistance, f.shadowResolution, kShadowSliceMargin);
  }
}

void WorldRenderer::gatherItems(Frame& f) {
  for (auto* r : f.world->findComponents<engine::MeshRenderer>()) {
    if (!r->enabled()) continue;
    engine::SceneObject& o = r->object();
    Vec3 scale = Vec3::scale(o.lossyScale(), r->size);
    // Bodies stepped at the physics rate are drawn between their last two steps, so motion stays smooth.
    engine::DrawPlacement at = engine::drawPlacement(o);
    DrawItem item;
    item.mesh = meshFor(*f.world, *r);
    item.model = Mat4::trs(at.position, at.rotation, scale);
    item.normal = Mat4::rotation(at.rotation) * Mat4::scaling(safeInverse(scale));
    item.mirrored = scale.x * scale.y * scale.z < 0;
    Vec3 localCentre = (item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f;
    Vec3 half = Vec3::scale(item.mesh->boundsMax - item.mesh->boundsMin, scale) * 0.5f;
    item.centre = item.model.project(localCentre);
    item.radius = half.length();
    item.surface = Surface::of(r->material(0).get());
    if (auto material = r->material(0)) item.mainTexture = textureFor(material->texture("_MainTex"));
    item.castShadows = r->castShadows;
    item.centreDistance = Vec3::distance(item.centre, f.eye);
    item.distance = std::max(item.centreDistance - item.radius, 0.0f);
    f.items.push_back(item);
  }
}

void WorldRenderer::gatherProjectors(Frame& f) {
  // Only a few projectors are drawn: the ones nearest the camera, where their light is seen.
  std::vector<std::pair<float, engine::Projector*>> near;
  for (auto* p : f.world->findComponents<engine::Projector>()) {
    if (!p->enabled() || !p->material) continue;
    float distance = Vec3::distance(p->object().position(), f.eye);
    if (p->material->texture("_ShadowTex") && distance > kLightProjectorSight) continue;
    near.emplace_back(distance, p);
  }
  std::sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [distance, p] : near) {
    if (f.projectors == kMaxProjectors) break;
    engine::SceneObject& o = p->object();
    auto i = static_cast<size_t>(f.projectors++);
    f.projectorViewProj[i] =
        Mat4::perspective(std::clamp(p->fieldOfView, 1.0f, 179.0f), 1, 0.1f, kProjectorRange) *
        Mat4::view(o.position(), o.rotation());
    f.projectorColor[i] = p->material->mainColor();
    f.projectorTexture[i] = textureFor(p->material->texture("_ShadowTex"));
    f.projectorLight[i] = f.projectorTexture[i] != 0 ? 1 : 0;
    float reach = f.projectorLight[i] ? kLightProjectorReach : kProjectorRange;
    f.projectorSphere[i] = {o.position().x, o.position().y, o.position().z, reach * reach};
    if (f.projectorLight[i])
      f.projectorArea[i] = sphereOnScreen(f.viewProj, o.position(), reach, f.width, f.height);
  }
}

GLuint WorldRenderer::textureFor(const std::shared_ptr<const engine::Texture>& t) {
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->rgba.size() != static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    return 0;
  auto it = textures_.find(t.get());
  if (it != textures_.end()) return it->second.id;
  GpuTexture g;
  g.source = t;
  glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return textures_.emplace(t.get(), std::move(g)).first->second.id;
}

void WorldRenderer::drawScene(Frame& f) {
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, f.width, f.height);
  if (f.samples > 0) glEnable(GL_MULTISAMPLE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  drawMeshes(f, false);
  drawSky(f);
  drawLines(f);
  particles_->draw(*f.world, f.viewProj);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawMeshes(f, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

void WorldRenderer::present(const Frame& f, int width, int height) {
  const Target* picture = &scene_;
  if (f.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    picture = &resolve_;
  }
  if (f.quality.smoothEdges && f.samples == 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    smooth_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture->color);
    smooth_->set("uPicture", 0);
    glUniform2f(smooth_->uniform("uTexel"), 1.0f / static_cast<float>(f.width),
                1.0f / static_cast<float>(f.height));
    smooth_->set("uScaled", f.width != width || f.height != height ? 1 : 0);
    glBindVertexArray(screenVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counts_.drawCalls;
    ++counts_.triangles;
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      f.width == width && f.height == height ? GL_NEAREST : GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

void WorldRenderer::setSkyUniforms(GlProgram& p, const Frame& f) {
  p.set("uSkyZenith", f.zenith);
  p.set("uSkyHorizon", f.horizon);
  p.set("uSkyGround", f.ground);
  p.set("uSunDirection", f.hasLight ? f.sunDirection : Vec3{0, -1, 0});
  p.set("uSunColor", f.hasLight ? f.sunColor : Vec3{});
}

void WorldRenderer::drawSky(Frame& f) {
  const CameraView& view = f.view;
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_->use();
  setSkyUniforms(*sky_, f);
  float tanY = std::tan(view.fovY * engine::kPi / 360.0f);
  sky_->set("uForward", view.rotation * Vec3{0, 0, 1});
  sky_->set("uRight", view.rotation * Vec3{tanY * view.aspect, 0, 0});
  sky_->set("uUp", view.rotation * Vec3{0, tanY, 0});
  glBindVertexArray(screenVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++counts_.drawCalls;
  ++counts_.triangles;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

namespace {
unsigned long long digest(unsigned long long h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
  return h;
}
}  // namespace

void WorldRenderer::drawShadows(Frame& f) {
  int layers = f.cascades.count;
  // A map made anew (another size or count) holds nothing yet.
  bool keepable = shadowResolution_ == f.shadowResolution && shadowLayers_ == layers &&
                  drawnWorld_ == f.world && drawnCascades_.count == layers &&
                  Vec3::dot(drawnLight_, f.lightDirection) > 0.999999f;
  ensureShadowMap(f.shadowResolution, layers);
  if (!keepable) drawnValid_ = {};
  drawnWorld_ = f.world;
  drawnLight_ = f.lightDirection;
  drawnCascades_.count = layers;
  ++shadowFrame_;

  // The lowest point of anything drawn: no shadow falls further than that.
  float floor = std::numeric_limits<float>::max();
  for (auto& item : f.items) {
    const Mat4& m = item.model;
    Vec3 lo = item.mesh->boundsMin, hi = item.mesh->boundsMax;
    floor = std::min(floor, m.at(1, 3) + std::min(m.at(1, 0) * lo.x, m.at(1, 0) * hi.x) +
                                std::min(m.at(1, 1) * lo.y, m.at(1, 1) * hi.y) +
                                std::min(m.at(1, 2) * lo.z, m.at(1, 2) * hi.z));
  }
  Vec3 dir = f.lightDirection;
  auto casts = [](const DrawItem& item, const Frustum& box) {
    return item.castShadows && item.surface.color.a >= 0.5f &&
           item.distance <= kShadowDistance + item.radius && box.sees(item.centre, item.radius);
  };
  // The sides of the camera's view: a shadow falls on a pixel only from a caster that the pixel sees the
  // light through, so a caster whose whole fall stays outside one side darkens nothing on the screen.
  Frustum view(f.viewProj);
  // Whether an item's shadow can reach slice `c`'s part of the view (with `slack` either way along it): its
  // sphere swept along the light down to the lowest point, widened by the texels that a lookup's normal
  // offset and filter reach. The map holds exactly these, and is kept while they stay the same.
  auto reaches = [&](const DrawItem& item, int c, const Frustum& box, float slack) {
    if (!casts(item, box)) return false;
    auto idx = static_cast<size_t>(c);
    float pad = 4 * f.cascades.texelSize[idx];
    float from = (c == 0 ? f.view.nearPlane : f.cascades.splitFar[idx - 1]) - slack - pad;
    float to = f.cascades.splitFar[idx] + slack + pad;
    float reach = 2 * f.cascades.boxRadius[idx] + 100.0f;
    float drop = std::max(item.centre.y + item.radius - floor, 0.0f) / std::max(-dir.y, 0.05f);
    Vec3 fallen = item.centre + dir * std::min(drop, reach);
    float d0 = Vec3::dot(item.centre - f.eye, f.forward);
    float d1 = Vec3::dot(fallen - f.eye, f.forward);
    if (std::max(d0, d1) + item.radius < from || std::min(d0, d1) - item.radius > to) return false;
    for (size_t side = 0; side < 4; ++side) {
      const Vec4& p = view.planes[side];
      auto along = [&p](Vec3 v) { return p.x * v.x + p.y * v.y + p.z * v.z + p.w; };
      if (std::max(along(item.centre), along(fallen)) < -(item.radius + pad)) return false;
    }
    return true;
  };
  // A digest of the casters that reach slice `c`, handing each to `each` when it is given. The nearest slice
  // is drawn every frame, so its digest is never asked for and stays 0.
  auto castersOf = [&](int c, const Frustum& box, float slack,
                       const std::function<void(const DrawItem&)>& each = nullptr) {
    auto idx = static_cast<size_t>(c);
    unsigned long long h = c > 0 ? 14695981039346656037ULL : 0;
    for (auto& item : f.items) {
      if (!reaches(item, c, box, slack)) continue;
      if (each) each(item);
      if (c == 0) continue;
      // Placements are compared in steps of a quarter texel, at the caster's edge for its turn: a caster that
      // settles by less than that casts the same shadow.
      float step = f.cascades.texelSize[idx] * 0.25f;
      std::array<long long, 12> placement{};
      for (size_t i = 0; i < placement.size(); ++i) {
        int r = static_cast<int>(i / 4), col = static_cast<int>(i % 4);
        float scale = col == 3 ? 1 : item.radius;
        placement[i] = std::llround(item.model.at(r, col) * scale / step);
      }
      // The mesh by its address: the same mesh casts the same shape.
      auto meshId = reinterpret_cast<std::uintptr_t>(item.mesh);
      h = digest(h, &meshId, sizeof(meshId));
      h = digest(h, placement.data(), sizeof(placement));
      h = digest(h, &item.mirrored, sizeof(item.mirrored));
    }
    return h;
  };

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glViewport(0, 0, f.shadowResolution, f.shadowResolution);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depth_->use();
  for (int c = 0; c < layers; ++c) {
    auto idx = static_cast<size_t>(c);
    float slack = f.cascades.boxRadius[idx] - f.cascades.sliceRadius[idx];
    // The nearest slice is drawn every frame, the others on alternate frames, and at once when the camera
    // has left the kept box or what casts into the slice has moved.
    if (c > 0 && drawnValid_[idx] && (shadowFrame_ + static_cast<unsigned long long>(c)) % 2 != 0 &&
        f.cascades.heldBy(drawnCascades_, c) &&
        castersOf(c, Frustum(drawnCascades_.lightViewProj[idx]), slack) == drawnCasters_[idx]) {
      f.cascades.lightViewProj[idx] = drawnCascades_.lightViewProj[idx];
      f.cascades.texelSize[idx] = drawnCascades_.texelSize[idx];
      continue;
    }
    const Mat4& lightViewProj = f.cascades.lightViewProj[idx];
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowTexture_, 0, c);
    glClear(GL_DEPTH_BUFFER_BIT);
    depth_->set("uViewProj", lightViewProj);
    // The casters are drawn as they are counted into the digest that decides whether the map is kept.
    drawnCasters_[idx] = castersOf(c, Frustum(lightViewProj), slack, [&](const DrawItem& item) {
      // The light sees a closed shape's front faces nearest, so its back faces would only be drawn over. The
      // light's view is made as the camera's is, so the same winding faces it.
      if (item.mesh->closed) {
        glEnable(GL_CULL_FACE);
        glFrontFace(item.mirrored != f.viewMirrors ? GL_CW : GL_CCW);
      } else {
        glDisable(GL_CULL_FACE);
      }
      depth_->set("uModel", item.model);
      glBindVertexArray(item.mesh->vao);
      glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
      ++counts_.drawCalls;
      counts_.triangles += item.mesh->count / 3;
    });
    drawnCascades_.lightViewProj[idx] = lightViewProj;
    drawnCascades_.texelSize[idx] = f.cascades.texelSize[idx];
    drawnCascades_.boxCentre[idx] = f.cascades.boxCentre[idx];
    drawnCascades_.boxRadius[idx] = f.cascades.boxRadius[idx];
    drawnValid_[idx] = true;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

void WorldRenderer::drawMeshes(Frame& f, bool transparent) {
  Frustum frustum(f.viewProj);
  std::vector<const DrawItem*> list;
  for (auto& item : f.items)
    if ((item.surface.color.a < 0.999f) == transparent && item.distance < kDrawDistance &&
        frustum.sees(item.centre, item.radius))
      list.push_back(&item);
  if (list.empty()) return;
  // Far to near for blending. Opaque things near to far, so hidden fragments fail the depth test early, and
  // what stands before what lies flat: the ground hides nothing, and most of it is covered by then.
  if (transparent)
    std::sort(list.begin(), list.end(),
              [](auto* a, auto* b) { return a->centreDistance > b->centreDistance; });
  else
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) {
      if (a->castShadows != b->castShadows) return a->castShadows;
      return a->centreDistance < b->centreDistance;
    });

  // Uniform locations of the variants this pass has used, with the frame's values set once in each.
  struct Locations {
    GLint model, normal, color, smooth, metal, lit, emission, hasMainTex, mainTexMin, mainTexSize,
        projectorMask;
  };
  std::array<std::optional<Locations>, kLitFull + 1> used;
  int current = -1;
  // The shadow map reaches this far along the view; an item wholly beyond it is all in light.
  float shadowReach =
      f.shadowResolution > 0 ? f.cascades.splitFar[static_cast<size_t>(f.cascades.count - 1)] : 0;
  GLuint boundMainTex = 0;
  auto drawItem = [&](const DrawItem* item, int mask) {
    int features = (item->mainTexture != 0 ? kLitLivery : 0) | (item->mesh->patterned ? kLitFacade : 0) |
                   (mask != 0 ? kLitProjectors : 0);
    float smoothest = std::clamp(item->surface.smoothness * item->mesh->maxSmoothness, 0.0f, 1.0f);
    if (item->mesh->patterned) smoothest = std::max(smoothest, kWindowSmoothness);
    if (smoothest * smoothest > kGlossyFrom) features |= kLitGloss;
    if (f.shadowResolution > 0 && f.hasLight &&
        Vec3::dot(item->centre - f.eye, f.forward) - item->radius < shadowReach)
      features |= kLitShadows;
    if (features != current) {
      GlProgram& p = litVariant(features);
      auto& at = used[static_cast<size_t>(features)];
      if (!at) {
        useLitProgram(p, f);
        at = Locations{p.uniform("uModel"),       p.uniform("uNormalMatrix"), p.uniform("uColor"),
                       p.uniform("uSmoothness"),  p.uniform("uMetallic"),     p.uniform("uLit"),
                       p.uniform("uEmission"),    p.uniform("uHasMainTex"),   p.uniform("uMainTexMin"),
                       p.uniform("uMainTexSize"), p.uniform("uProjectorMask")};
      } else {
        p.use();
      }
      current = features;
    }
    const Locations& u = *used[static_cast<size_t>(current)];
    if (item->mesh->closed) {
      glEnable(GL_CULL_FACE);
      glFrontFace(item->mirrored != f.viewMirrors ? GL_CW : GL_CCW);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, item->model.data());
    glUniformMatrix4fv(u.normal, 1, GL_FALSE, item->normal.data());
    const Surface& surface = item->surface;
    glUniform4f(u.color, surface.color.r, surface.color.g, surface.color.b, surface.color.a);
    glUniform1f(u.smooth, surface.smoothness);
    glUniform1f(u.metal, surface.metallic);
    glUniform1f(u.emission, surface.emission);
    glUniform1i(u.lit, surface.lit ? 1 : 0);
    glUniform1i(u.projectorMask, mask);
    glUniform1i(u.hasMainTex, item->mainTexture != 0 ? 1 : 0);
    if (item->mainTexture != 0) {
      if (item->mainTexture != boundMainTex) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, item->mainTexture);
        glActiveTexture(GL_TEXTURE0);
        boundMainTex = item->mainTexture;
      }
      Vec3 lo = item->mesh->boundsMin, size = item->mesh->boundsMax - item->mesh->boundsMin;
      glUniform3f(u.mainTexMin, lo.x, lo.y, lo.z);
      glUniform3f(u.mainTexSize, std::max(size.x, 1e-4f), std::max(size.y, 1e-4f), std::max(size.z, 1e-4f));
    }
    glBindVertexArray(item->mesh->vao);
    glDrawElements(GL_TRIANGLES, item->mesh->count, GL_UNSIGNED_INT, nullptr);
    ++counts_.drawCalls;
    counts_.triangles += item->mesh->count / 3;
  };

  // A projector that throws light reaches a few metres, yet a software renderer runs its sums for every
  // fragment of an item it meets, and the ground under a car spans a whole tile. So opaque items are drawn
  // without those projectors first, and drawn again with them only where their reach lands on the screen,
  // over the same depth: the same colours, for a fraction of the fragments. Blended items keep one pass.
  int lightBits = 0;
  for (int i = 0; i < f.projectors; ++i)
    if (f.projectorLight[static_cast<size_t>(i)] != 0) lightBits |= 1 << i;
  std::vector<std::pair<const DrawItem*, int>> lightAgain;
  for (const DrawItem* item : list) {
    // Only the projectors whose reach meets the item are summed for its fragments.
    int mask = 0;
    for (int i = 0; i < f.projectors; ++i) {
      const Vec4& sphere = f.projectorSphere[static_cast<size_t>(i)];
      if (Vec3::distance(item->centre, Vec3{sphere.x, sphere.y, sphere.z}) <=
          std::sqrt(sphere.w) + item->radius)
        mask |= 1 << i;
    }
    if (transparent || (mask & lightBits) == 0) {
      drawItem(item, mask);
      continue;
    }
    drawItem(item, mask & ~lightBits);
    lightAgain.emplace_back(item, mask);
  }
  if (!lightAgain.empty()) {
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    for (auto [item, mask] : lightAgain) {
      PixelRect area;
      for (int i = 0; i < f.projectors; ++i)
        if (mask & lightBits & (1 << i)) area = area.joined(f.projectorArea[static_cast<size_t>(i)]);
      if (area.empty()) continue;
      glScissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
      drawItem(item, mask);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_CULL_FACE);
}

GlProgram& WorldRenderer::litVariant(int features) {
  auto& slot = lit_[static_cast<size_t>(features)];
  if (!slot && !(litRefused_ & (1u << features))) {
    std::string error;
    slot = GlProgram::build("lit", shaders::kLitVertex, litSource(features).c_str(), error);
    if (!slot) litRefused_ |= 1u << features;
  }
  return slot ? *slot : *lit_[kLitFull];
}

void WorldRenderer::useLitProgram(GlProgram& p, const Frame& f) {
  p.use();
  p.set("uViewProj", f.viewProj);
  p.set("uEye", f.eye);
  p.set("uCameraForward", f.forward);
  // Some light reaches every face even under a dark sky (a night map, a dim showroom), so no side is pitch
  // black.
  p.set("uAmbient", Vec3{0.28f, 0.28f, 0.3f} + Vec3{f.sky.r, f.sky.g, f.sky.b} * 0.35f);
  p.set("uHasLight", f.hasLight ? 1 : 0);
  p.set("uLightDirection", f.lightDirection);
  p.set("uLightColor", f.lightColor);
  p.set("uNight", f.night);
  p.set("uFogColor", f.horizon);
  p.set("uFogDensity", kFogDensity);
  // Even a dark sky leaves something for glossy paint to mirror.
  p.set("uEnvFloor", 0.16f);
  setSkyUniforms(p, f);
  int cascades = f.shadowResolution > 0 ? f.cascades.count : 0;
  p.set("uCascades", cascades);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  p.set("uShadowMap", 1);
  if (cascades > 0) {
    glUniformMatrix4fv(p.uniform("uLightViewProj"), cascades, GL_FALSE, f.cascades.lightViewProj[0].data());
    glUniform1fv(p.uniform("uSplitFar"), cascades, f.cascades.splitFar.data());
    glUniform1fv(p.uniform("uTexelSize"), cascades, f.cascades.texelSize.data());
  }
  p.set("uProjectors", f.projectors);
  if (f.projectors > 0) {
    glUniformMatrix4fv(p.uniform("uProjectorViewProj"), f.projectors, GL_FALSE,
                       f.projectorViewProj[0].data());
    glUniform4fv(p.uniform("uProjectorColor"), f.projectors, &f.projectorColor[0].r);
    glUniform1iv(p.uniform("uProjectorLight"), f.projectors, f.projectorLight.data());
    glUniform4fv(p.uniform("uProjectorSphere"), f.projectors, &f.projectorSphere[0].x);
  }
  // Units 3 to 6 hold the projectors' pictures, unit 2 the livery of the item being drawn.
  for (int i = 0; i < kMaxProjectors; ++i) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE3 + i));
    glBindTexture(GL_TEXTURE_2D, f.projectorTexture[static_cast<size_t>(i)]);
    p.set("uProjectorTex" + std::to_string(i), 3 + i);
  }
  glActiveTexture(GL_TEXTURE0);
  p.set("uMainTex", 2);
}

void WorldRenderer::drawLines(Frame& f) {
  // Core profiles draw lines one pixel wide only, so a line of some width becomes a ribbon turned to the
  // camera.
  std::vector<float> strip;
  std::vector<std::pair<GLint, GLsizei>> runs;
  for (auto* line : f.world->findComponents<engine::LineRenderer>()) {
    if (!line->enabled() || line->points.size() < 2) continue;
    Color tint = line->material ? line->material->mainColor() : Color{1, 1, 1, 1};
    const auto& pts = line->points;
    size_t n = pts.size();
    auto first = static_cast<GLint>(strip.size() / 7);
    for (size_t i = 0; i < n; ++i) {
      Vec3 tangent = (pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]).normalized();
      Vec3 side = Vec3::cross(tangent, f.eye - pts[i]).normalized() * (std::max(line->width, 0.0f) * 0.5f);
      float t = static_cast<float>(i) / static_cast<float>(n - 1);
      Color c{engine::lerp(line->startColor.r, line->endColor.r, t) * tint.r,
              engine::lerp(line->startColor.g, line->endColor.g, t) * tint.g,
              engine::lerp(line->startColor.b, line->endColor.b, t) * tint.b,
              engine::lerp(line->startColor.a, line->endColor.a, t) * tint.a};
      for (Vec3 p : {pts[i] - side, pts[i] + side})
        strip.insert(strip.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    }
    runs.emplace_back(first, static_cast<GLsizei>(2 * n));
  }
  if (runs.empty()) return;
  line_->use();
  line_->set("uViewProj", f.viewProj);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(strip.size() * sizeof(float)), strip.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (auto [first, count] : runs) {
    glDrawArrays(GL_TRIANGLE_STRIP, first, count);
    ++counts_.drawCalls;
    counts_.triangles += count - 2;
  }
  glDisable(GL_BLEND);
}

}  // namespace desktop
