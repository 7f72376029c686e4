#pragma once
// One running game: its open scenes and the objects kept across loads, time, the shared random generator, the
// log, the preferences store, the main-thread queue, input, render settings and assets. step() plays one
// frame:
//   time -> main-thread queue (and the routines woken from other threads) -> input and UI events -> start
//   pass -> fixed steps (fixed hooks, volumes) -> frame hooks -> due delayed calls, then routines -> late
//   frame hooks -> purge of destroyed objects, then a pending scene swap.
// A fault inside one hook, routine step or continuation is logged at error level and ends that call only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/random.h"
#include "engine/reflection_fwd.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

class Prefs;
class RenderSettings;
class RoutineScheduler;
class InvokeScheduler;
class SceneLoader;
class Collider;
class Physics;
class Navigation;

enum NotificationKind { kVolumeEnter = 0, kVolumeStay = 1, kVolumeExit = 2, kCollisionEnter = 3 };

struct WorldConfig {
  // The preferences file; empty keeps the store in memory.
  std::string prefsFile;
  // The persistent data directory the game's files live in.
  std::string dataDir = ".";
  uint32_t seed = 0x5eed;
  // 50 physics steps a second.
  float fixedStep = 0.02f;
  float maxFrameDelta = 1.0f / 3.0f;
  // Tools for testers only (the cheat field); off in the shipped game unless asked for on the command line.
  bool testerTools = false;
  // Scenes and templates are checked for vehicles that cannot drive as they are read (the content build);
  // otherwise such a vehicle says so when it starts.
  bool strictContent = false;
};

class World {
 public:
  World(const ClassRegistry& classes, WorldConfig config = {});
  ~World();
  // Destroys every object (their hooks run) and ends every routine; the world takes no more frames after it.
  void shutdown();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const ClassRegistry& classes() const { return classes_; }
  bool testerTools() const { return testerTools_; }
  Log& log() { return log_; }
  Prefs& prefs() { return *prefs_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Input& input() { return input_; }
  RenderSettings& render() { return *render_; }
  AssetDatabase& assets() { return assets_; }
  Physics& physics() { return *physics_; }
  Navigation& navigation() { return *navigation_; }
  const Files& files() const { return files_; }

  // Outside services the game reaches through the world (the account, the database, adverts, downloads). The
  // world does not own them; whoever provides one keeps it alive for the world's lifetime.
  template <class T>
  void provide(T* service) {
    services_[typeid(T)] = service;
  }
  // nullptr when nothing was provided.
  template <class T>
  T* service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Plays one frame of `realDelta` seconds.
  void step(float realDelta);
  void stepFrames(int frames, float realDelta);
  // Plays frames until game time has advanced by `seconds`.
  void stepSeconds(float seconds, float realDelta);

  // Runs fn in the UI-event phase of the next frame (clicks, typed text, slider drags).
  void postUiEvent(std::function<void()> fn) { uiEvents_.push_back(std::move(fn)); }

  // Objects.
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  // Deferred to the end of the frame; the object keeps getting calls until then.
  void destroy(SceneObject* object);
  // Copies a template (or a live object) as a new root of the active scene at a world placement, or under a
  // parent keeping the template's own local placement. References inside the copied tree point into the copy.
  SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation);
  SceneObject* instantiate(const Template& t, SceneObject* parent);
  SceneObject* instantiate(const SceneObject& original, Vec3 position, Quat rotation);
  SceneObject* instantiate(const SceneObject& original, SceneObject* parent);
  void keepAcrossLoads(SceneObject* root);

  // Lookups over active objects of all open scenes, in load order, then the kept objects.
  SceneObject* findActive(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  // Any object, active or not, by "Scene root/child/..." path in the open scenes; for scripts and tools.
  SceneObject* findByPath(std::string_view path) const;
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const;

  // Scenes. Names resolve over the built-in content and every open bundle ("scenes/<Name>.scene").
  // An unknown name logs an error and gives nullptr.
  std::shared_ptr<SceneOperation> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Replace);
  std::shared_ptr<SceneOperation> loadSceneAsyncByPath(std::string_view path,
                                                       LoadMode mode = LoadMode::Replace);
  // Replaces the open scenes at the end of this frame.
  bool loadScene(std::string_view name);
  // Starts reading the named scene's file on another thread, for a load of it that is to come: that load then
  // builds from what was read instead of reading the file itself. Nothing opens; an unknown name does
  // nothing.
  void readSceneAhead(std::string_view name);
  // Builds the scene read ahead on that thread, out of the world, once every source its names resolve in is
  // open: the load then only places it in the world. A source added or removed before the load undoes it.
  void buildSceneAhead();
  std::shared_ptr<SceneOperation> unloadSceneAsync(std::string_view name);
  std::string activeSceneName() const;
  std::vector<const Scene*> openScenes() const;

  // Parses a template from text; nullptr and one error line when it is not a valid template.
  std::shared_ptr<const Template> parseTemplate(const std::string& text, const std::string& file);
  // Builds every template of a source once, as a copy would; false, with one error line naming each template
  // that does not build, when any fails. Downloaded content is checked so when it opens, so that a bad
  // template is refused with its bundle instead of failing every copy later.
  bool checkTemplates(const AssetSource& source);

  RoutineScheduler& routines() { return *routines_; }
  // Calls by method name (Behaviour::invoke).
  InvokeScheduler& invokes() { return *invokes_; }

  // Normal quit: the store is flushed; the front end or runner then stops.
  void requestQuit();
  bool quitRequested() const { return quitRequested_; }

  // Runs fn, turning a fault into one error line that names the component and the hook.
  template <class F>
  void guarded(const Component* c, const char* what, F&& fn);
  void reportFault(const Component* c, const char* what, const std::string& message);

  // Volume and collision notifications, called by the physics step (kind: one of kVolumeEnter ...).
  void dispatchVolume(SceneObject& object, Collider& other, int kind);

 private:
  friend class SceneObject;
  friend class Component;
  friend class ObjectBuilder;
  friend class SceneLoader;

  // Life cycle.
  // Every component the world makes passes here once, before any of its hooks.
  void prepareComponent(Component& c, SceneObject& o, const ClassInfo& info);
  void attachComponent(SceneObject& o, std::unique_ptr<Component> c, const ClassInfo& info);
  void activateTree(SceneObject& o);
  void deactivateTree(SceneObject& o);
  void setActive(SceneObject& o, bool on);
  void setEnabled(Component& c, bool on);
  void activateBehaviour(Behaviour& b);
  void deactivateBehaviour(Behaviour& b);
  void queueStart(Behaviour& b);
  void runStartPass();
  void insertRunning(Behaviour& b);
  void runHooks(std::vector<Behaviour*>& list, unsigned hook);
  void purge();
  void destroyTree(SceneObject& o);
  void forgetBehaviours(SceneObject& o);
  // The scene tree, as the scene loader changes it.
  void openScene(std::unique_ptr<Scene> scene, bool makeActive = false);
  void addSwitchedOff(std::unique_ptr<Scene> scene);
  Scene* findOpenScene(std::string_view name) const;
  void closeScene(std::string_view name);
  void closeAllScenes();

  Scene* activeScene() const;
  // Calls fn(root) for the roots of the open scenes in load order, then the kept ones, until fn answers
  // false.
  template <class F>
  void forEachRoot(F&& fn) const;
  template <class Match>
  SceneObject* firstActive(Match&& match) const;
  SceneObject* adoptCopy(std::unique_ptr<SceneObject> root, SceneObject* parent);
  std::unique_ptr<SceneObject> cloneTree(const SceneObject& original);

  const ClassRegistry& classes_;
  Log log_;
  Time time_;
  Random random_;
  MainThreadQueue mainThread_;
  Input input_;
  AssetDatabase assets_;
  Files files_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<RenderSettings> render_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<InvokeScheduler> invokes_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Navigation> navigation_;

  std::unordered_map<std::type_index, void*> services_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> kept_;
  Scene* active_ = nullptr;
  std::unique_ptr<SceneLoader> loader_;
  std::vector<SceneObject*> destroyQueue_;
  std::deque<std::function<void()>> uiEvents_;

  // Started behaviours with the hook, ordered by start order then scene order.
  std::vector<Behaviour*> fixedList_, frameList_, lateList_;
  bool listsDirty_ = false;
  std::vector<Behaviour*> startQueue_;
  bool inStartPass_ = false;
  uint64_t nextSequence_ = 1;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
  bool testerTools_ = false;
  bool strictContent_ = false;
};

template <class F>
void World::guarded(const Component* c, const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    reportFault(c, what, e.what());
  } catch (...) {
    reportFault(c, what, "unknown fault");
  }
}

template <class T>
std::vector<T*> World::findComponents(bool includeInactive) const {
  std::vector<T*> out;
  auto visit = [&](const Scene& s) {
    for (auto& r : s.roots_) {
      auto found = r->componentsInChildren<T>(includeInactive);
      out.insert(out.end(), found.begin(), found.end());
    }
  };
  for (auto& s : scenes_) visit(*s);
  if (kept_) visit(*kept_);
  return out;
}

}  // namespace engine
