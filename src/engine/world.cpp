/*
 * Plays a game frame by frame and carries objects and their behaviours from creation through
 * activation and start to a deferred end. Trees made in code, built from a template or cloned
 * enter through adoptCopy(), and whole scenes through openScene(); both activate what they add.
 * Activation queues a behaviour for the start pass, and starting it puts it in the sorted lists
 * that runHooks() walks. destroy() merely queues an object; purge() later runs the closing hooks,
 * drops the raw pointers held in the lists and then frees the memory. Hooks may change the world
 * while it is being walked, so many loops go by index and test the flags again.
 */
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_set>

#include "engine/invoke_scheduler.h"
#include "engine/navigation.h"
#include "engine/object_builder.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/render.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_loader.h"
#include "engine/template.h"

namespace engine {

// Members are initialised in the order the class declares them, not the order written here.
// dataDir is moved from, so nothing below may read it; prefsFile is passed without a move because
// the body tests it again before loading.
World::World(const ClassRegistry& classes, WorldConfig config)
    : classes_(classes),
      random_(config.seed),
      assets_(log_),
      files_(std::move(config.dataDir)),
      prefs_(std::make_unique<Prefs>(log_, config.prefsFile)),
      render_(std::make_unique<RenderSettings>()),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      invokes_(std::make_unique<InvokeScheduler>(*this)),
      physics_(std::make_unique<Physics>(*this)),
      navigation_(std::make_unique<Navigation>(*this)),
      loader_(std::make_unique<SceneLoader>(*this)),
      strictContent_(config.strictContent) {
  testerTools_ = config.testerTools;
  time_.setFixedDeltaTime(config.fixedStep);
  time_.setMaximumDeltaTime(config.maxFrameDelta);
  if (!config.prefsFile.empty()) prefs_->load();
}

// The shutdown runs in the destructor body, while every member still exists, because the hooks it
// sets off may use the log, physics or the schedulers.
World::~World() {
  shutdown();
}

// The flag makes a second call do nothing, so an explicit shutdown followed by the destructor runs
// the hooks once. Routines and delayed calls are cleared first, then every root, kept ones
// included, is queued. Queueing leaves the root lists alone, so they can be walked here; purge()
// does the actual removal.
void World::shutdown() {
  if (tearingDown_) return;
  tearingDown_ = true;
  routines_->clear();
  invokes_->clear();
  for (auto& s : scenes_)
    for (auto& r : s->roots_) destroy(r.get());
  if (kept_)
    for (auto& r : kept_->roots_) destroy(r.get());
  purge();
}

// ---------------------------------------------------------------------------------------------------------------
// Frame

void World::step(float realDelta) {
  time_.advance(realDelta);

  for (auto& fn : mainThread_.take()) guarded(nullptr, "a main-thread continuation", fn);
  loader_->completeOperations();

  // The batch is taken out before it runs, so an event that posts another one adds it to the next
  // frame instead of growing the queue being walked. The clear() is needed because a moved-from
  // deque has no guaranteed content.
  auto events = std::move(uiEvents_);
  uiEvents_.clear();
  for (auto& fn : events) guarded(nullptr, "a UI event", fn);

  runStartPass();

  // Game time is paid out in whole fixed steps and the rest is carried over. With a step of 0.02,
  // an empty accumulator and a frame of 0.05, two steps run and 0.01 remains, which gives physics
  // a draw fraction of 0.5. The 1e-9 lets a sum that rounding left just short of a step still
  // count as one.
  fixedAccumulator_ += time_.deltaTime();
  const double fixed = time_.fixedDeltaTime();
  while (fixedAccumulator_ + 1e-9 >= fixed) {
    fixedAccumulator_ -= fixed;
    time_.advanceFixed();
    runHooks(fixedList_, kHookFixed);
    physics_->step(static_cast<float>(fixed));
  }
  physics_->setDrawFraction(static_cast<float>(fixedAccumulator_ / fixed));

  runHooks(frameList_, kHookFrame);
  invokes_->run();
  routines_->update();
  runHooks(lateList_, kHookLate);

  // Objects destroyed during the frame go before the swap. The second purge takes whatever was
  // queued while the swap ran, so that it does not last into the next frame; with an empty queue
  // it does nothing.
  purge();
  loader_->performSwap();
  purge();
  input_.endFrame();
}

void World::stepFrames(int frames, float realDelta) {
  for (int i = 0; i < frames; ++i) step(realDelta);
}

// The end is measured in game time, so the last frame may overshoot: if each frame advances 0.3,
// asking for 1 second plays four frames and ends at 1.2.
void World::stepSeconds(float seconds, float realDelta) {
  double end = time_.timePrecise() + seconds;
  // Caps the run at ten million frames, so the loop still ends when game time does not advance, as
  // with a zero delta.
  int guard = 0;
  while (time_.timePrecise() + 1e-6 < end && guard++ < 10'000'000) step(realDelta);
}

// A null component stands for work that belongs to no behaviour, such as a UI event, and is
// reported as "the game failed in a UI event: ...".
void World::reportFault(const Component* c, const char* what, const std::string& message) {
  std::string who = c ? c->className() + " on '" + c->object().path() + "'" : std::string("the game");
  log_.error(who + " failed in " + what + ": " + message);
}

void World::requestQuit() {
  if (!quitRequested_) prefs_->flush();
  quitRequested_ = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Life cycle

namespace {
// Lower startOrder goes first, and equal ones fall back to the sequence number. As each component
// gets its own number, no two tie and the order is repeatable: start order -10 with sequence 9
// comes before start order 0 with sequence 2.
bool before(const Behaviour* a, const Behaviour* b, uint64_t sa, uint64_t sb) {
  int oa = a->classInfo().startOrder, ob = b->classInfo().startOrder;
  if (oa != ob) return oa < ob;
  return sa < sb;
}
}  // namespace

SceneObject* World::createObject(std::string name, SceneObject* parent) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  return adoptCopy(std::move(obj), parent);
}

// The sequence number taken here settles the order among behaviours of equal start order, so the
// order in which components are prepared matters: cloneTree() prepares a parent's components
// before its children's.
void World::prepareComponent(Component& c, SceneObject& o, const ClassInfo& info) {
  c.object_ = &o;
  c.class_ = &info;
  c.sequence_ = nextSequence_++;
  physics_->track(c);
}

void World::attachComponent(SceneObject& o, std::unique_ptr<Component> c, const ClassInfo& info) {
  prepareComponent(*c, o, info);
  Component* raw = c.get();
  o.components_.push_back(std::move(c));
  if (o.activeInHierarchy_)
    if (auto* b = dynamic_cast<Behaviour*>(raw)) activateBehaviour(*b);
}

// onCreate runs once, on the first activation in an active object, even if the component is
// disabled. The conditions are tested after it because onCreate may itself disable the component,
// switch the object off or destroy it. Each flag is set before its hook, so a hook that leads back
// here does not run twice.
void World::activateBehaviour(Behaviour& b) {
  if (!b.created_) {
    b.created_ = true;
    guarded(&b, "onCreate", [&] { b.onCreate(); });
  }
  if (b.enabled() && !b.activated_ && b.object().activeInHierarchy_ && !b.object().destroyPending_ &&
      b.alive()) {
    b.activated_ = true;
    guarded(&b, "onActivate", [&] { b.onActivate(); });
    queueStart(b);
  }
}

void World::deactivateBehaviour(Behaviour& b) {
  if (!b.activated_) return;
  b.activated_ = false;
  guarded(&b, "onDeactivate", [&] { b.onDeactivate(); });
}

// The flag goes up before the hooks, so they see the object as active. Both loops read the size
// anew on each turn because a hook may add components or children, and they stop if a hook
// switches this object off again. A child that a hook has already activated is passed over.
void World::activateTree(SceneObject& o) {
  o.activeInHierarchy_ = true;
  for (size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i)
    if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get())) activateBehaviour(*b);
  for (size_t i = 0; i < o.children_.size() && o.activeInHierarchy_; ++i) {
    SceneObject& ch = *o.children_[i];
    if (ch.activeSelf_ && !ch.activeInHierarchy_) activateTree(ch);
  }
}

// Switching an object off also stops the routines its behaviours own; setEnabled() on a single
// component makes no such call.
void World::deactivateTree(SceneObject& o) {
  o.activeInHierarchy_ = false;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get())) {
      deactivateBehaviour(*b);
      routines_->stopOwnedBy(b);
    }
  }
  for (size_t i = 0; i < o.children_.size(); ++i) {
    SceneObject& ch = *o.children_[i];
    if (ch.activeInHierarchy_) deactivateTree(ch);
  }
}

// The object's own flag is recorded even under an inactive parent, but no hook runs then.
// activateTree() reads the flag later, when the parent comes on. For a root, the scene being open
// takes the place of an active parent.
void World::setActive(SceneObject& o, bool on) {
  if (o.activeSelf_ == on) return;
  o.activeSelf_ = on;
  bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : (o.scene_ && o.scene_->open_);
  if (!parentActive) return;
  if (on)
    activateTree(o);
  else
    deactivateTree(o);
}

// For a behaviour not yet created, storing the flag is enough: activateBehaviour() reads it when
// the object first becomes active.
void World::setEnabled(Component& c, bool on) {
  if (c.enabled_ == on) return;
  c.enabled_ = on;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b || !b->created_ || !c.object().activeInHierarchy_) return;
  if (on)
    activateBehaviour(*b);
  else
    deactivateBehaviour(*b);
}

// The queued flag keeps a behaviour that is switched off and on again before the start pass from
// being entered twice.
void World::queueStart(Behaviour& b) {
  if (b.started_ || b.startQueued_) return;
  b.startQueued_ = true;
  startQueue_.push_back(&b);
  // The arguments are swapped because the standard heap keeps its largest element in front;
  // reversed, the front is the behaviour that must start first. runStartPass() and purge() must
  // use the same comparison or the heap order breaks.
  auto cmp = [](const Behaviour* x, const Behaviour* y) { return before(y, x, y->sequence_, x->sequence_); };
  std::push_heap(startQueue_.begin(), startQueue_.end(), cmp);
}

void World::runStartPass() {
  inStartPass_ = true;
  auto cmp = [](const Behaviour* x, const Behaviour* y) { return before(y, x, y->sequence_, x->sequence_); };
  // One entry is popped at a time, so a behaviour queued by an onStart starts in this same pass,
  // at its place in the order. One that is disabled or inactive by now is dropped with its queued
  // flag cleared, so a later activation can queue it again.
  while (!startQueue_.empty()) {
    std::pop_heap(startQueue_.begin(), startQueue_.end(), cmp);
    Behaviour* b = startQueue_.back();
    startQueue_.pop_back();
    b->startQueued_ = false;
    if (b->started_ || !b->enabled() || !b->object().activeInHierarchy_ || b->object().destroyPending_)
      continue;
    // Marked started and listed before onStart runs, so a behaviour whose onStart throws is not
    // started again and still gets its frame hooks.
    b->started_ = true;
    insertRunning(*b);
    guarded(b, "onStart", [&] { b->onStart(); });
  }
  inStartPass_ = false;
}

// Entries are appended unsorted and the lists marked dirty; the next runHooks() sorts once,
// however many behaviours started in between.
void World::insertRunning(Behaviour& b) {
  unsigned hooks = b.classInfo().hooks;
  if (hooks & kHookFixed) fixedList_.push_back(&b);
  if (hooks & kHookFrame) frameList_.push_back(&b);
  if (hooks & kHookLate) lateList_.push_back(&b);
  if (hooks) listsDirty_ = true;
}

void World::runHooks(std::vector<Behaviour*>& list, unsigned hook) {
  // One dirty flag covers all three lists, so all three are sorted before it is cleared, whichever
  // hook is being run.
  if (listsDirty_) {
    auto order = [](const Behaviour* x, const Behaviour* y) {
      return before(x, y, x->sequence_, y->sequence_);
    };
    std::sort(fixedList_.begin(), fixedList_.end(), order);
    std::sort(frameList_.begin(), frameList_.end(), order);
    std::sort(lateList_.begin(), lateList_.end(), order);
    listsDirty_ = false;
  }
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    // Tested for each entry as its turn comes, since an earlier hook in this walk may have
    // switched it off. An object that is queued for destruction but still active keeps its calls
    // until the purge.
    if (!b->enabled_ || !b->object_->activeInHierarchy_) continue;
    try {
      switch (hook) {
        case kHookFixed:
          b->onFixedStep();
          break;
        case kHookFrame:
          b->onFrame();
          break;
        default:
          b->onLateFrame();
          break;
      }
    } catch (const std::exception& e) {
      reportFault(b,
                  hook == kHookFixed   ? "onFixedStep"
                  : hook == kHookFrame ? "onFrame"
                                       : "onLateFrame",
                  e.what());
    }
  }
}

void World::dispatchVolume(SceneObject& object, Collider& other, int kind) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
    // Behaviours still waiting for onStart get no notifications, so these hooks can rely on
    // onStart having been called.
    if (!b || !b->started_ || !b->isActiveAndEnabled()) continue;
    switch (kind) {
      case kVolumeEnter:
        guarded(b, "onVolumeEnter", [&] { b->onVolumeEnter(other); });
        break;
      case kVolumeStay:
        guarded(b, "onVolumeStay", [&] { b->onVolumeStay(other); });
        break;
      case kVolumeExit:
        guarded(b, "onVolumeExit", [&] { b->onVolumeExit(other); });
        break;
      default:
        guarded(b, "onCollisionEnter", [&] { b->onCollisionEnter(other); });
        break;
    }
  }
}

// Null, dead and already queued objects are ignored, so destroying something twice in a frame
// queues it once.
void World::destroy(SceneObject* object) {
  if (!object || !object->alive() || object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.push_back(object);
}

namespace {
void collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (size_t i = 0; i < o.childCount(); ++i) collectTree(*o.child(i), out);
}
}  // namespace

// Two passes over the tree: every behaviour is deactivated and its routines and delayed calls are
// ended before the first onDestroyed runs. A behaviour that was never created, because its object
// was never active, gets no onDestroyed.
void World::destroyTree(SceneObject& root) {
  std::vector<SceneObject*> tree;
  collectTree(root, tree);
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b) continue;
      deactivateBehaviour(*b);
      routines_->stopOwnedBy(b);
      invokes_->cancelAll(*b);
    }
  }
  for (SceneObject* o : tree)
    for (auto& c : o->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->created_)
        guarded(b, "onDestroyed", [&] { b->onDestroyed(); });
}

void World::forgetBehaviours(SceneObject& o) {
  o.markDead();
  for (auto& c : o.components_) c->markDead();
  for (auto& ch : o.children_) forgetBehaviours(*ch);
}

void World::purge() {
  // Repeats until the queue stays empty, since onDeactivate and onDestroyed may destroy more
  // objects; those form the next batch.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<SceneObject>> batch;
    for (SceneObject* o : destroyQueue_) batch.emplace_back(o);
    destroyQueue_.clear();
    // Hooks first (they may destroy more), then mark everything gone, then free it.
    std::vector<SceneObject*> roots;
    for (auto& r : batch) {
      SceneObject* o = r.get();
      if (!o) continue;
      // An object under an ancestor that is also being destroyed is left to that ancestor, whose
      // tree contains it. If a parent and its child are both queued, the parent alone becomes a
      // root here and the child's hooks run once.
      bool ancestorQueued = false;
      for (SceneObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyPending_) ancestorQueued = true;
      if (ancestorQueued) continue;
      destroyTree(*o);
      roots.push_back(o);
    }
    // The order from here on matters. Marking the trees dead is what lets the lists and schedulers
    // recognise their entries, and the entries must be gone before the objects are freed at the
    // end, or the lists would point at freed memory.
    for (SceneObject* o : roots) forgetBehaviours(*o);
    auto dead = [](Behaviour* b) { return !b->alive(); };
    std::erase_if(fixedList_, dead);
    std::erase_if(frameList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(startQueue_, dead);
    // Removing entries from the middle breaks the heap, so it is rebuilt before the next push or
    // pop.
    auto cmp = [](const Behaviour* x, const Behaviour* y) {
      return before(y, x, y->sequence_, x->sequence_);
    };
    std::make_heap(startQueue_.begin(), startQueue_.end(), cmp);
    routines_->dropDead();
    invokes_->dropDead();
    // One sweep per sibling list: a scene of many roots goes in one pass, not one search per root.
    std::unordered_set<std::vector<std::unique_ptr<SceneObject>>*> lists;
    for (SceneObject* o : roots) lists.insert(o->parent_ ? &o->parent_->children_ : &o->scene_->roots_);
    for (auto* siblings : lists) std::erase_if(*siblings, [](auto& p) { return !p->alive(); });
  }
}

// Takes ownership of a finished tree and links it in. Activation comes last, after the whole tree
// has its parent and scene, so the first hooks can already look both up. Without a parent the tree
// becomes a root of the active scene.
SceneObject* World::adoptCopy(std::unique_ptr<SceneObject> root, SceneObject* parent) {
  SceneObject* raw = root.get();
  if (parent) {
    raw->parent_ = parent;
    raw->placementChanged();
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(root));
  } else {
    Scene* s = activeScene();
    raw->scene_ = s;
    s->roots_.push_back(std::move(root));
  }
  std::vector<SceneObject*> tree;
  collectTree(*raw, tree);
  for (SceneObject* o : tree) o->scene_ = raw->scene_;
  bool parentActive = parent ? parent->activeInHierarchy_ : raw->scene_->open_;
  if (parentActive && raw->activeSelf_) activateTree(*raw);
  return raw;
}

// Moves a root into a separate scene that is not in scenes_, so closeAllScenes() does not touch
// it. Children, and roots already kept, are ignored. No activation hook runs, as the objects'
// active state does not change.
void World::keepAcrossLoads(SceneObject* root) {
  if (!root || root->parent_ || root->scene_ == kept_.get()) return;
  if (!kept_) {
    kept_ = std::make_unique<Scene>();
    kept_->name_ = "Kept";
    kept_->open_ = true;
  }
  auto& roots = root->scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [root](auto& p) { return p.get() == root; });
  if (it == roots.end()) return;
  // Ownership is taken out first; erasing the slot while it still held the object would free it.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots.erase(it);
  std::vector<SceneObject*> tree;
  collectTree(*owned, tree);
  for (SceneObject* o : tree) o->scene_ = kept_.get();
  kept_->roots_.push_back(std::move(owned));
}

// ---------------------------------------------------------------------------------------------------------------
// Lookups

template <class F>
void World::forEachRoot(F&& fn) const {
  for (auto& s : scenes_)
    for (auto& r : s->roots_)
      if (!fn(*r)) return;
  if (kept_)
    for (auto& r : kept_->roots_)
      if (!fn(*r)) return;
}

namespace {
// Pre-order over the active part of a tree; stops when fn answers false.
template <class F>
bool visitActive(SceneObject& o, F& fn) {
  // True means "carry on": an inactive object is skipped with everything below it, and the walk
  // goes on to its next sibling.
  if (!o.activeInHierarchy()) return true;
  if (!fn(o)) return false;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (!visitActive(*o.child(i), fn)) return false;
  return true;
}
}  // namespace

// The visitor answers false once something matches, which ends the walk of that tree and of the
// remaining roots, so the first match in load order is kept.
template <class Match>
SceneObject* World::firstActive(Match&& match) const {
  SceneObject* found = nullptr;
  auto visit = [&](SceneObject& o) {
    if (match(o)) found = &o;
    return found == nullptr;
  };
  forEachRoot([&](SceneObject& root) { return visitActive(root, visit); });
  return found;
}

SceneObject* World::findActive(std::string_view name) const {
  return firstActive([&](SceneObject& o) { return o.name() == name; });
}

SceneObject* World::findWithTag(std::string_view tag) const {
  return firstActive([&](SceneObject& o) { return o.tag() == tag; });
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto visit = [&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return true;
  };
  forEachRoot([&](SceneObject& root) { return visitActive(root, visit); });
  return out;
}

// "Hall/Door/Handle" is split into three parts; the first must name a root and the others are
// followed child by child. An empty path or a leading slash gives an empty first part and so null.
// If several roots share the name, the next one is tried when the path fails under the first.
SceneObject* World::findByPath(std::string_view path) const {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (parts.empty() || parts[0].empty()) return nullptr;
  auto descend = [&](SceneObject* o) -> SceneObject* {
    for (size_t i = 1; o && i < parts.size(); ++i) o = o->childNamed(parts[i]);
    return o;
  };
  SceneObject* found = nullptr;
  forEachRoot([&](SceneObject& root) {
    if (root.name() == parts[0]) found = descend(&root);
    return found == nullptr;
  });
  return found;
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes

std::shared_ptr<SceneOperation> World::loadSceneAsync(std::string_view name, LoadMode mode) {
  return loader_->loadAsync(name, mode);
}
std::shared_ptr<SceneOperation> World::loadSceneAsyncByPath(std::string_view path, LoadMode mode) {
  return loader_->loadAsyncByPath(path, mode);
}
bool World::loadScene(std::string_view name) {
  return loader_->load(name);
}
void World::readSceneAhead(std::string_view name) {
  loader_->readAhead(name);
}
void World::buildSceneAhead() {
  loader_->buildAhead();
}
std::shared_ptr<SceneOperation> World::unloadSceneAsync(std::string_view name) {
  return loader_->unloadAsync(name);
}
std::shared_ptr<const Template> World::parseTemplate(const std::string& text, const std::string& file) {
  return loader_->parseTemplate(text, file);
}
bool World::checkTemplates(const AssetSource& source) {
  return loader_->checkTemplates(source);
}

// Callers such as adoptCopy() rely on getting a scene and do not test for null. Once the active
// scene has been closed, the next call here adds a fresh empty one, whereas activeSceneName() just
// returns an empty string.
Scene* World::activeScene() const {
  if (active_) return active_;
  // A world that has opened no scene yet gets an empty one, so that objects made in code have a home.
  auto* self = const_cast<World*>(this);
  auto scene = std::make_unique<Scene>();
  scene->open_ = true;
  self->active_ = scene.get();
  self->scenes_.push_back(std::move(scene));
  return self->active_;
}

// The scene is marked open, made active if asked, and listed before any hook runs, so lookups and
// new objects made in those hooks already work with it. Roots that hooks add are reached by the
// loop too; the flags on each behaviour keep its hooks from running again.
void World::openScene(std::unique_ptr<Scene> scene, bool makeActive) {
  Scene* raw = scene.get();
  raw->open_ = true;
  if (makeActive) active_ = raw;
  navigation_->invalidate();
  scenes_.push_back(std::move(scene));
  for (size_t i = 0; i < raw->roots_.size(); ++i) {
    SceneObject& r = *raw->roots_[i];
    if (r.activeSelf_) activateTree(r);
  }
}

// Nothing is activated and open_ is left as it came. While it is false, setActive() on one of the
// scene's roots records the flag and goes no further.
void World::addSwitchedOff(std::unique_ptr<Scene> scene) {
  scenes_.push_back(std::move(scene));
}

Scene* World::findOpenScene(std::string_view name) const {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name_ == name; });
  return it == scenes_.end() ? nullptr : it->get();
}

// Closes at once instead of at the end of the frame. The roots go through destroy() and purge() so
// that their hooks run while the scene still exists; the purge also takes anything else that was
// waiting in the queue.
void World::closeScene(std::string_view name) {
  Scene* scene = findOpenScene(name);
  if (!scene) return;
  for (auto& r : scene->roots_) destroy(r.get());
  purge();
  if (active_ == scene) active_ = nullptr;
  // Found again: the purge ran hooks that may have changed the list.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name_ == name; });
  if (it != scenes_.end()) scenes_.erase(it);
  navigation_->invalidate();
}

void World::closeAllScenes() {
  for (auto& s : scenes_)
    for (auto& r : s->roots_) destroy(r.get());
  purge();
  scenes_.clear();
  active_ = nullptr;
}

std::string World::activeSceneName() const {
  return active_ ? active_->name_ : std::string();
}

std::vector<const Scene*> World::openScenes() const {
  std::vector<const Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Copies

SceneObject* World::instantiate(const Template& t, Vec3 position, Quat rotation) {
  // The placement is set before adoptCopy(), so onCreate sees the final position; for a root,
  // local and world placement are the same. If the build throws, the half-made object is still
  // owned by the local pointer and no scene has seen it: the error is logged and null returned.
  try {
    ObjectBuilder builder(*this, classes_, assets_);
    auto obj = builder.build(t.root, "root");
    builder.applyFields({obj.get()});
    obj->localPosition_ = position;
    obj->localRotation_ = rotation.normalized();
    obj->placementChanged();
    return adoptCopy(std::move(obj), nullptr);
  } catch (const std::exception& e) {
    log_.error(t.file + ": " + e.what());
    return nullptr;
  }
}

SceneObject* World::instantiate(const Template& t, SceneObject* parent) {
  try {
    ObjectBuilder builder(*this, classes_, assets_);
    auto obj = builder.build(t.root, "root");
    builder.applyFields({obj.get()});
    return adoptCopy(std::move(obj), parent);
  } catch (const std::exception& e) {
    log_.error(t.file + ": " + e.what());
    return nullptr;
  }
}

namespace {
// Maps each source object and component to its copy, for redirecting references once the whole
// tree exists.
struct CloneMaps {
  std::map<const SceneObject*, SceneObject*> objects;
  std::map<const Component*, Component*> components;
};
}  // namespace

SceneObject* World::instantiate(const SceneObject& original, Vec3 position, Quat rotation) {
  auto root = cloneTree(original);
  root->localPosition_ = position;
  root->localRotation_ = rotation.normalized();
  root->placementChanged();
  return adoptCopy(std::move(root), nullptr);
}

SceneObject* World::instantiate(const SceneObject& original, SceneObject* parent) {
  return adoptCopy(cloneTree(original), parent);
}

// Copies settings and fields but not life-cycle state such as created_ or started_, so the copy
// goes through its own onCreate and onStart once adopted.
std::unique_ptr<SceneObject> World::cloneTree(const SceneObject& original) {
  CloneMaps maps;
  std::function<std::unique_ptr<SceneObject>(const SceneObject&, SceneObject*)> clone =
      [&](const SceneObject& src, SceneObject* newParent) {
        auto o = std::unique_ptr<SceneObject>(new SceneObject(*this, src.name_));
        o->parent_ = newParent;
        o->tag_ = src.tag_;
        o->activeSelf_ = src.activeSelf_;
        o->localPosition_ = src.localPosition_;
        o->localRotation_ = src.localRotation_;
        o->localScale_ = src.localScale_;
        maps.objects[&src] = o.get();
        for (auto& sc : src.components_) {
          const ClassInfo& info = sc->classInfo();
          auto c = info.create();
          prepareComponent(*c, *o, info);
          c->enabled_ = sc->enabled_;
          for (auto& f : info.fields) f.copy(*c, *sc);
          maps.components[sc.get()] = c.get();
          o->components_.push_back(std::move(c));
        }
        for (auto& ch : src.children_) o->children_.push_back(clone(*ch, o.get()));
        return o;
      };
  auto root = clone(original, nullptr);
  // This has to wait until the whole tree is copied, as a field may point to an object cloned
  // later. A reference to something inside the source tree is switched to its copy; one to an
  // object outside, or a null, is not in the maps and stays as it is.
  Remap remap{[&](SceneObject* o) -> SceneObject* {
                auto it = maps.objects.find(o);
                return it == maps.objects.end() ? o : it->second;
              },
              [&](Component* c) -> Component* {
                auto it = maps.components.find(c);
                return it == maps.components.end() ? c : it->second;
              }};
  for (auto& [src, dst] : maps.components)
    for (auto& f : dst->classInfo().fields) f.remap(*dst, remap);
  return root;
}

}  // namespace engine
