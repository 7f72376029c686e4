#include "engine/physics.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using engine::Vec3;

// Notes every volume and collision notification its object gets, as "hook other".
class Watcher : public engine::Behaviour {
 public:
  std::vector<std::string>* lines = nullptr;
  void note(const char* hook, engine::Collider& other) {
    if (lines) lines->push_back(object().name() + " " + hook + " " + other.object().name());
  }
  void onVolumeEnter(engine::Collider& o) override { note("enter", o); }
  void onVolumeStay(engine::Collider& o) override { note("stay", o); }
  void onVolumeExit(engine::Collider& o) override { note("exit", o); }
  void onCollisionEnter(engine::Collider& o) override { note("hit", o); }
};

struct Scene {
  std::unique_ptr<engine::ClassRegistry> registry = [] {
    auto r = enginetest::makeRegistry();
    r->add<Watcher>("Watcher");
    return r;
  }();
  engine::World w{*registry};
  std::vector<std::string> lines;

  engine::SceneObject* box(const char* name, Vec3 at, Vec3 size, bool trigger, bool watch = true) {
    engine::SceneObject* o = w.createObject(name);
    o->setPosition(at);
    auto* c = o->addComponent<engine::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    if (watch) o->addComponent<Watcher>()->lines = &lines;
    return o;
  }
  std::vector<std::string> take() {
    auto out = std::move(lines);
    lines.clear();
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST(Physics, VolumesEnterStayAndExitOncePerStep) {
 for (int kind : {0, 1, 2}) {
  SCOPED_TRACE(kind);
  Scene s;
  engine::SceneObject* zone = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  engine::SceneObject* mover = s.box("Mover", {10, 0, 0}, {1, 1, 1}, kind == 2);
  if (kind == 1) mover->addComponent<engine::RigidBody>()->isKinematic = true;
  s.w.step(0.02f);
  EXPECT_EQ(s.take(), Lines{});
  mover->setPosition({0.5f, 0, 0});
  s.w.step(0.02f);
  EXPECT_EQ(s.take(), (Lines{"Zone enter Mover", "Mover enter Zone"}));
  s.w.step(0.02f);
  EXPECT_EQ(s.take(), (Lines{"Zone stay Mover", "Mover stay Zone"}));
  mover->setPosition({10, 0, 0});
  s.w.step(0.02f);
  EXPECT_EQ(s.take(), (Lines{"Zone exit Mover", "Mover exit Zone"}));
  (void)zone;
 }
}

}  // namespace
