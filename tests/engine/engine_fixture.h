/*
 * Gives tests a world whose scenes live in memory and whose component hooks leave a readable
 * trace. TestWorld builds the registry, creates the world on it, attaches the memory source and
 * points the recorders' shared journal at its own. Recorders then append a line for each hook they
 * receive, and tests compare those lines with an expected list.
 */
#pragma once
// A registry with the engine's classes and a few recording behaviours, and a world built on it.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "engine/event.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace enginetest {

// Every hook a Recorder sees, as "name:hook".
struct Journal {
  // One list for all recorders that write here, in call order, so it also shows how the hooks of
  // different objects interleave.
  std::vector<std::string> lines;
};

class Recorder : public engine::Behaviour {
 public:
  std::string label;
  int counter = 0;
  float value = 0;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Recorder> peer;
  bool destroySelfOnCreate = false;
  // Not listed in reflect(), so tests set it in code.
  bool activateTargetOnStart = false;
  Journal* journal = nullptr;
  // Recorders made by scene loads write here; the test world sets it for its lifetime.
  inline static Journal* sceneJournal = nullptr;

  // A recorder's own journal wins over the shared one; with neither set the hook goes unrecorded.
  // An empty label falls back to the object's name.
  void note(const std::string& hook) {
    if (Journal* j = journal ? journal : sceneJournal)
      j->lines.push_back((label.empty() ? object().name() : label) + ":" + hook);
  }
  void onCreate() override {
    note("create");
    if (destroySelfOnCreate) world().destroy(&object());
  }
  void onActivate() override { note("activate"); }
  // The target is tested first because a reference that is unset or whose object is destroyed
  // reads as false.
  void onStart() override {
    note("start");
    if (activateTargetOnStart && target) target->setActive(true);
  }
  void onFrame() override { note("frame"); }
  void onLateFrame() override { note("late"); }
  void onDeactivate() override { note("deactivate"); }
  void onDestroyed() override { note("destroyed"); }

  void Bump() { ++counter; }
  void Add(int n) { counter += n; }
  void SetValue(float v) { value = v; }
  void Fail() { throw std::runtime_error("deliberate fault"); }

  static void reflect(engine::ClassBuilder<Recorder>& c) {
    c.field("label", &Recorder::label)
        .field("counter", &Recorder::counter)
        .field("target", &Recorder::target)
        .field("peer", &Recorder::peer)
        .field("destroySelfOnCreate", &Recorder::destroySelfOnCreate)
        .method("Bump", &Recorder::Bump)
        .method("Add", &Recorder::Add)
        .method("SetValue", &Recorder::SetValue)
        .method("Fail", &Recorder::Fail);
  }
};

// Starts before Recorder.
class EarlyRecorder : public Recorder {
 public:
  // The order also puts its frame and late calls ahead of a plain Recorder's, not just its start.
  static void reflect(engine::ClassBuilder<EarlyRecorder>& c) { c.inherits<Recorder>().startOrder(-100); }
};

inline std::unique_ptr<engine::ClassRegistry> makeRegistry() {
  auto r = std::make_unique<engine::ClassRegistry>();
  engine::registerEngineClasses(*r);
  r->add<Recorder>("Recorder");
  r->add<EarlyRecorder>("EarlyRecorder");
  return r;
}

struct TestWorld {
  // Declared before the world, which is built on it, so that it is also destroyed after it.
  std::unique_ptr<engine::ClassRegistry> registry = makeRegistry();
  std::shared_ptr<engine::MemorySource> content = std::make_shared<engine::MemorySource>("test");
  std::unique_ptr<engine::World> world;
  Journal journal;

  explicit TestWorld(engine::WorldConfig cfg = {}) {
    world = std::make_unique<engine::World>(*registry, std::move(cfg));
    world->assets().addSource(content);
    // The pointer is static and shared by all recorders, so keep only one TestWorld alive at a
    // time.
    Recorder::sceneJournal = &journal;
  }
  ~TestWorld() {
    // The world must go first, by hand. Members are destroyed in reverse order, so the journal
    // would otherwise be gone before the world, and a hook noted during teardown would write into
    // a dead list.
    world.reset();
    Recorder::sceneJournal = nullptr;
  }
  engine::World& operator*() { return *world; }
  engine::World* operator->() { return world.get(); }

  // The recorder notes its hooks under its object's name.
  Recorder* addRecorder(engine::SceneObject* o) { return o->addComponent<Recorder>(); }
  void addScene(const std::string& name, const std::string& json) {
    content->put("scenes/" + name + ".scene", json);
  }
  std::vector<std::string> take() {
    auto out = std::move(journal.lines);
    // A moved-from vector has unspecified contents, so it is cleared before it collects again.
    // Tests call take() to drop the lines of their set-up.
    journal.lines.clear();
    return out;
  }
};

}  // namespace enginetest
