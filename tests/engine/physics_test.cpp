#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/reflection.h"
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
    // Switched off inside, it leaves without a word; switched on again, it enters anew.
    mover->setPosition({0.5f, 0, 0});
    s.w.step(0.02f);
    s.take();
    mover->setActive(false);
    s.w.step(0.02f);
    EXPECT_EQ(s.take(), Lines{});
    mover->setActive(true);
    s.w.step(0.02f);
    EXPECT_EQ(s.take(), (Lines{"Zone enter Mover", "Mover enter Zone"}));
    (void)zone;
  }
}

}  // namespace

namespace {

TEST(Physics, BadDataIsNamedAndLeftOutWithoutSpoilingTheRest) {
  enginetest::TestWorld w{engine::WorldConfig{.strictContent = true}};
  auto t = w->parseTemplate(R"({"format": 1, "root": {"name": "Lot", "children": [
    {"name": "Flat", "components": [{"type": "BoxCollider", "size": [1, 0, 1]}]},
    {"name": "Inside", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]},
    {"name": "Huge", "components": [{"type": "SphereCollider", "radius": -1}]},
    {"name": "Weightless", "components": [{"type": "RigidBody", "mass": 0},
      {"type": "BoxCollider"}]},
    {"name": "Wheelless", "components": [{"type": "RigidBody"}, {"type": "VehicleController"}]},
    {"name": "Hitch", "components": [{"type": "RigidBody"}, {"type": "BallJoint"}, {"type": "BoxCollider"}]},
    {"name": "Good", "position": [0, 10, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]}]}})",
                            "Lot.template");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> want = {
      "Lot.template: Lot/Flat: BoxCollider: size must be positive and finite",
      "Lot.template: Lot/Inside: BoxCollider: size must be positive and finite",
      "Lot.template: Lot/Huge: SphereCollider: radius must be positive and finite",
      "Lot.template: Lot/Weightless: RigidBody: a dynamic body needs a positive, finite mass",
      "Lot.template: Lot/Wheelless: VehicleController: no wheels (children \"WheelFL\", \"WheelFR\", "
      "\"WheelRL\", "
      "\"WheelRR\", or \"WheelF\" and \"WheelR\")",
      "Lot.template: Lot/Hitch: BallJoint: connectedBody names no rigid body"};
  EXPECT_EQ(w->log().texts(engine::LogLevel::Error), want);

  // Copied and run anyway: one line each, those parts stay out, nothing turns to NaN.
  engine::SceneObject* lot = w->instantiate(*t, Vec3{}, engine::Quat{});
  w->stepSeconds(1, 0.02f);
  auto errors = w->log().texts(engine::LogLevel::Error);
  EXPECT_EQ(errors.size(), want.size() * 2);
  EXPECT_TRUE(w->log().contains(
      "BoxCollider on 'Lot/Flat': size must be positive and finite; left out of the simulation"));
  EXPECT_TRUE(w->log().contains(
      "BallJoint on 'Lot/Hitch': connectedBody names no rigid body; left out of the simulation"));
  EXPECT_EQ(w->physics().simulatedBodies(), 3u)
      << "the wheelless vehicle's body, the hitch's and the good one";
  for (size_t i = 0; i < lot->childCount(); ++i) {
    Vec3 p = lot->child(i)->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << lot->child(i)->name();
  }
  EXPECT_LT(w->findActive("Good")->position().y, 6.0f) << "a sound body falls as before";
  EXPECT_EQ(w->findActive("Weightless")->position().y, 0.0f);
}

TEST(Physics, AnInterpolatingBodyAndWhatRidesOnItAreDrawnBetweenItsLastTwoSteps) {
  Scene s;
  engine::SceneObject* car = s.box("Car", {0, 10, 0}, {2, 1, 4}, false, false);
  auto* rb = car->addComponent<engine::RigidBody>();
  rb->interpolate = true;
  engine::SceneObject* wheel = s.w.createObject("Wheel");
  wheel->setParent(car, false);
  wheel->setLocalPosition({1, 0, 2});
  s.w.step(0.02f);
  rb->velocity = {10, 0, 0};
  rb->angularVelocity = {0, 2, 0};
  s.w.step(0.02f);
  Vec3 before = car->position();
  engine::Quat turnedBefore = car->rotation();
  s.w.step(0.03f);  // one more step and half of the next
  Vec3 after = car->position();
  ASSERT_GT(after.x - before.x, 0.1f);

  engine::DrawPlacement at = engine::drawPlacement(*car);
  EXPECT_LT(Vec3::distance(at.position, Vec3::lerp(before, after, 0.5f)), 1e-3f);
  engine::DrawPlacement w = engine::drawPlacement(*wheel);
  EXPECT_LT(Vec3::distance(w.position, at.position + at.rotation * Vec3{1, 0, 2}), 1e-3f)
      << "a child keeps its place on the body as drawn";
  Vec3 ahead = w.rotation * Vec3{0, 0, 1};
  EXPECT_LT(Vec3::distance(ahead, engine::Quat::slerp(turnedBefore, car->rotation(), 0.5f) * Vec3{0, 0, 1}),
            1e-3f);

  // Moved by code since the step: drawn where it was put, not swept from where it was.
  car->setPosition({50, 10, 0});
  EXPECT_EQ(engine::drawPlacement(*car).position, car->position());
  s.w.step(0.02f);
  rb->interpolate = false;
  EXPECT_EQ(engine::drawPlacement(*wheel).position, wheel->position());
}

}  // namespace
