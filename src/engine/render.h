#pragma once
// What the front end draws, kept as plain state so that the game runs and is tested without a window: the
// engine-wide render settings, cameras, lights, mesh renderers with shared materials, line renderers and
// projectors.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace engine {

class RenderSettings {
 public:
  static constexpr std::array<const char*, 5> kQualityNames = {"Fastest", "Simple", "Good", "Beautiful",
                                                               "Fantastic"};
  int qualityLevel() const { return quality_; }
  // Out-of-range levels are clamped to the table.
  void setQualityLevel(int level, bool applyExpensiveChanges = true);
  const char* qualityName() const { return kQualityNames[static_cast<size_t>(quality_)]; }

  float renderScale() const { return renderScale_; }
  // The pipeline keeps the scale within 0.1 to 2.
  void setRenderScale(float s);
  int shadowCascades() const { return cascades_; }
  // Accepts 1 to 4 only; any other count changes nothing and answers false.
  bool trySetShadowCascades(int count);

  const std::shared_ptr<Material>& skyMaterial() const { return sky_; }
  void setSkyMaterial(std::shared_ptr<Material> m) { sky_ = std::move(m); }

  // The window's resolution and full-screen switch as the game asked for them.
  int screenWidth = 1280, screenHeight = 720;
  bool fullScreen = false;
  // Asks the front end for that size and switch; it applies each request once, when its count moves on.
  void requestScreen(int width, int height, bool full) {
    screenWidth = width;
    screenHeight = height;
    fullScreen = full;
    ++screenRequests_;
  }
  uint64_t screenRequests() const { return screenRequests_; }
  // The window's size in the pointer's units, kept up to date by the front end.
  Vec2 viewSize{1280, 720};
  // The pointer's image the game asks for; none is the system's own arrow.
  std::shared_ptr<const Sprite> cursor;

 private:
  int quality_ = 2;
  float renderScale_ = 1.0f;
  int cascades_ = 4;
  std::shared_ptr<Material> sky_;
  uint64_t screenRequests_ = 0;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;
  float nearPlane = 0.1f;
  float farPlane = 1000.0f;
  // The camera the front end draws the world from.
  bool main = false;
  Color background{0.45f, 0.6f, 0.85f, 1};

  static void reflect(ClassBuilder<Camera>& c);
  // The active main camera of a world, or nullptr.
  static Camera* primary(World& world);
};

class Light : public Component {
 public:
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1.0f;
  bool shadows = true;
  static void reflect(ClassBuilder<Light>& c);
};

enum class MeshKind { Box, Cylinder, Sphere, Plane, Wheel, Generated };

class MeshRenderer : public Component {
 public:
  // "box", "cylinder", "sphere", "plane" or "wheel"; any other name is a generated mesh of the open bundles
  // ("meshes/<name>.mesh").
  std::string mesh = "box";
  // The mesh's size in local units before the object's scale.
  Vec3 size{1, 1, 1};
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;

  MeshKind kind() const;
  std::shared_ptr<Material> material(size_t slot = 0) const {
    return slot < materials.size() ? materials[slot] : nullptr;
  }
  void setMaterial(size_t slot, std::shared_ptr<Material> m);
  static void reflect(ClassBuilder<MeshRenderer>& c);
};

class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;
  std::shared_ptr<Material> material;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
  float width = 0.3f;
  // A count of 0 hides the line.
  void setPointCount(int n) { points.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  void setPoint(int i, Vec3 p) {
    if (i >= 0 && static_cast<size_t>(i) < points.size()) points[static_cast<size_t>(i)] = p;
  }
  static void reflect(ClassBuilder<LineRenderer>& c);
};

class Projector : public Component {
 public:
  std::shared_ptr<Material> material;
  float fieldOfView = 30.0f;
  static void reflect(ClassBuilder<Projector>& c);
};

// A sound that plays a clip. Headless, it only keeps time; the front end makes it heard.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void playOneShot(std::shared_ptr<const AudioClip> c);
  void stop() { playing_ = false; }
  bool isPlaying() const;
  // Counts every start, so that the front end can tell a new play from a running one.
  uint64_t playCount() const { return plays_; }
  static void reflect(ClassBuilder<AudioSource>& c);

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  uint64_t plays_ = 0;
};

// Named animation states; the game only switches them. A state may show a pose object: in `states[i]` the
// object `shows[i]` is on and the other listed objects are off (a headlight's beam in its open state).
class Animator : public Component {
 public:
  std::string state;
  std::vector<std::string> states;
  std::vector<Ref<SceneObject>> shows;
  // Asking for the state it is already in changes nothing.
  void play(const std::string& name);
  static void reflect(ClassBuilder<Animator>& c);
};

}  // namespace engine
