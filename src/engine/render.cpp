/*
 * Keeps render settings in range, picks the camera to draw from, and holds the state of meshes,
 * sounds and animations. Sound is tracked by the clock alone: play() stamps the world's time, and
 * isPlaying() later compares it with the clip's length. The reflect functions pair field names
 * with public members; AudioSource's private play state is left out of them.
 */
#include "engine/render.h"

#include <algorithm>

#include "engine/reflection.h"
#include "engine/world.h"

namespace engine {

void RenderSettings::setQualityLevel(int level, bool) {
  // Level 7 becomes 4 and level -1 becomes 0, so qualityName() can index the table without a check
  // of its own.
  quality_ = std::clamp(level, 0, static_cast<int>(kQualityNames.size()) - 1);
}

void RenderSettings::setRenderScale(float s) {
  renderScale_ = std::clamp(s, 0.1f, 2.0f);
}

bool RenderSettings::trySetShadowCascades(int count) {
  if (count < 1 || count > 4) return false;
  cascades_ = count;
  return true;
}

void Camera::reflect(ClassBuilder<Camera>& c) {
  c.field("fieldOfView", &Camera::fieldOfView)
      .field("nearPlane", &Camera::nearPlane)
      .field("farPlane", &Camera::farPlane)
      .field("main", &Camera::main)
      .field("background", &Camera::background);
}

Camera* Camera::primary(World& world) {
  // With several active main cameras, the first in the order of findComponents wins.
  for (Camera* c : world.findComponents<Camera>())
    if (c->main && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Light::reflect(ClassBuilder<Light>& c) {
  c.field("color", &Light::color).field("intensity", &Light::intensity).field("shadows", &Light::shadows);
}

MeshKind MeshRenderer::kind() const {
  if (mesh == "cylinder") return MeshKind::Cylinder;
  if (mesh == "sphere") return MeshKind::Sphere;
  if (mesh == "plane") return MeshKind::Plane;
  if (mesh == "wheel") return MeshKind::Wheel;
  if (mesh == "box" || mesh.empty()) return MeshKind::Box;
  return MeshKind::Generated;
}

void MeshRenderer::setMaterial(size_t slot, std::shared_ptr<Material> m) {
  // Setting slot 3 of a one-entry list grows it to four; slots 1 and 2 hold null, which material()
  // also answers for a slot past the end.
  if (slot >= materials.size()) materials.resize(slot + 1);
  materials[slot] = std::move(m);
}

void MeshRenderer::reflect(ClassBuilder<MeshRenderer>& c) {
  c.field("mesh", &MeshRenderer::mesh)
      .field("size", &MeshRenderer::size)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows);
}

void LineRenderer::reflect(ClassBuilder<LineRenderer>& c) {
  c.field("points", &LineRenderer::points)
      .field("material", &LineRenderer::material)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("width", &LineRenderer::width);
}

void Projector::reflect(ClassBuilder<Projector>& c) {
  c.field("material", &Projector::material).field("fieldOfView", &Projector::fieldOfView);
}

void AudioSource::play() {
  playing_ = true;
  startedAt_ = world().time().timePrecise();
  ++plays_;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> c) {
  // A null clip leaves the current one in place and starts that again.
  if (c) clip = std::move(c);
  play();
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  // A 2.5 second clip started at 10.0 counts as playing until just before 12.5. playing_ stays
  // true after that, so the clock decides.
  return world().time().timePrecise() - startedAt_ < clip->duration;
}

void AudioSource::reflect(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

void Animator::play(const std::string& name) {
  if (name == state) return;
  state = name;
  // A pose without a matching entry in states is switched off, and a name that states lacks
  // switches off every pose.
  for (size_t i = 0; i < shows.size(); ++i)
    if (SceneObject* pose = shows[i].get()) pose->setActive(i < states.size() && states[i] == name);
}

void Animator::reflect(ClassBuilder<Animator>& c) {
  c.field("state", &Animator::state).field("states", &Animator::states).field("shows", &Animator::shows);
}

}  // namespace engine
