/*
 * Steps small worlds through the physics and checks what comes out: volume notifications, the
 * errors logged for bad components, joints, the reuse of shapes, drawing between steps and
 * kinematic velocity. The notification tests build a Scene, whose boxes carry Watchers that write
 * into one shared list; a test moves an object, steps the world and takes the lines gathered since
 * the last look. Moves made by code show up in the notifications at the next step, so each check
 * follows a step. The tests on bad content use a TestWorld instead and compare its error log line
 * by line.
 */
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
  // Borrowed from the Scene that made the object. It is null until Scene::box sets it, which
  // happens after the component has been added, so note() has to cope with null.
  std::vector<std::string>* lines = nullptr;
  void note(const char* hook, engine::Collider& other) {
    if (lines) lines->push_back(object().name() + " " + hook + " " + other.object().name());
  }
  void onVolumeEnter(engine::Collider& o) override { note("enter", o); }
  void onVolumeStay(engine::Collider& o) override { note("stay", o); }
  void onVolumeExit(engine::Collider& o) override { note("exit", o); }
  void onCollisionEnter(engine::Collider& o) override { note("hit", o); }
};

// The registry stands before the world because members are made in the order of declaration and
// the world is built from *registry. Swapping the two would dereference a pointer that is not set
// yet. Watcher is registered by name there, before addComponent<Watcher>() is called on an object
// of this world.
struct Scene {
  std::unique_ptr<engine::ClassRegistry> registry = [] {
    auto r = enginetest::makeRegistry();
    r->add<Watcher>("Watcher");
    return r;
  }();
  engine::World w{*registry};
  std::vector<std::string> lines;

  // Without a RigidBody the box is a bare collider; tests add one to the returned object when they
  // need it. Pass watch = false to keep an object's notifications out of the list.
  engine::SceneObject* box(const char* name, Vec3 at, Vec3 size, bool trigger, bool watch = true) {
    engine::SceneObject* o = w.createObject(name);
    o->setPosition(at);
    auto* c = o->addComponent<engine::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    if (watch) o->addComponent<Watcher>()->lines = &lines;
    return o;
  }
  // Returns the lines gathered since the last call and starts a new list. A moved-from vector is
  // valid but its contents are unspecified, hence the explicit clear().
  std::vector<std::string> take() {
    auto out = std::move(lines);
    lines.clear();
    return out;
  }
};

using Lines = std::vector<std::string>;

// The same story for three kinds of mover: 0 is a bare collider moved by code, 1 adds a kinematic
// rigid body, 2 is a trigger meeting a trigger. All three must give the same lines in the same
// order, with the zone told before the mover.
TEST(Physics, VolumesEnterStayAndExitOncePerStep) {
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    Scene s;
    engine::SceneObject* zone = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    engine::SceneObject* mover = s.box("Mover", {10, 0, 0}, {1, 1, 1}, kind == 2);
    if (kind == 1) mover->addComponent<engine::RigidBody>()->isKinematic = true;
    s.w.step(0.02f);
    EXPECT_EQ(s.take(), Lines{});
    // The mover now spans x from 0 to 1 and the zone from -1 to 1, so they overlap. At x = 10 the
    // mover began at 9.5, well clear.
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
    // Drops the enter lines, so that the next look shows just what switching the mover off brings.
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

// A collider made where one that has gone lay in memory, before the physics has let the old one go, is the
// new one: letting the old one go must not forget it.
TEST(Physics, AColliderInTheMemoryOfOneGoneIsNotForgottenWithIt) {
  Scene s;
  s.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  engine::SceneObject* old = s.box("Old", {10, 0, 0}, {1, 1, 1}, false, false);
  // Kept as an address to compare later and not to be dereferenced once the object has been
  // destroyed.
  const engine::Collider* oldCollider = old->component<engine::BoxCollider>();
  s.w.step(0.02f);
  s.w.destroy(old);
  s.w.step(0.02f);
  // The allocator hands the freed block out again at once, so the new collider most often takes its place.
  engine::SceneObject* fresh = s.box("New", {0.5f, 0, 0}, {1, 1, 1}, false);
  // Reuse of the block is up to the allocator, so it is reported with a failure instead of being
  // required. The expected lines are the same either way.
  const bool samePlace = fresh->component<engine::BoxCollider>() == oldCollider;
  s.w.step(0.02f);
  EXPECT_EQ(s.take(), (Lines{"Zone enter New", "New enter Zone"})) << "same place: " << samePlace;
  // A collider forgotten along with the old one would lose its enter or its stay lines, so the
  // step after the entry is checked as well.
  s.w.step(0.02f);
  EXPECT_EQ(s.take(), (Lines{"Zone stay New", "New stay Zone"}));
}

TEST(Physics, TurnedBoxesMeetAVolumeWhenTheyOverlapAndNotWhenAFewMillimetresApart) {
  // The zone's corner edge (turned 45 degrees about Y) reaches x = sqrt(2); a mover turned 45 degrees about
  // Z reaches back to its own centre's x - sqrt(2) / 2 with an edge across it.
  const float edge = std::sqrt(2.0f), moverEdge = std::sqrt(2.0f) / 2;
  struct Case {
    const char* name;
    float zoneTurn, moverTurn, x;
    bool enters;
  };
  // x is where the mover's centre goes. Unturned, the zone's face at 1 and the mover's half width
  // of 0.5 meet at 1.5, and touching already counts as entering. With both turned the edges meet
  // at 1.414 + 0.707 = 2.121, so 2.131 must stay silent and 2.071 must enter.
  const Case cases[] = {
      {"faces 1 cm apart", 0, 0, 1.5f + 0.01f, false},
      {"faces overlapping by 1 cm", 0, 0, 1.5f - 0.01f, true},
      {"faces touching", 0, 0, 1.5f, true},
      {"an edge 1 cm from a face", 45, 0, edge + 0.5f + 0.01f, false},
      {"an edge 5 cm into a face", 45, 0, edge + 0.5f - 0.05f, true},
      {"crossed edges 1 cm apart", 45, 45, edge + moverEdge + 0.01f, false},
      {"crossed edges 5 cm into each other", 45, 45, edge + moverEdge - 0.05f, true},
      {"deep inside", 45, 45, 0.3f, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Scene s;
    s.box("Zone", {0, 0, 0}, {2, 2, 2}, true)->setRotation(engine::Quat::euler({0, k.zoneTurn, 0}));
    // The mover starts 20 away, so the first step sees no overlap and the entry belongs to the
    // move that follows. Two steps after that move give one enter pair and one stay pair.
    s.box("Mover", {20, 0, 0}, {1, 1, 1}, false)->setRotation(engine::Quat::euler({0, 0, k.moverTurn}));
    s.w.step(0.02f);
    s.w.findActive("Mover")->setPosition({k.x, 0, 0});
    s.w.step(0.02f);
    s.w.step(0.02f);
    Lines want = k.enters
                     ? Lines{"Zone enter Mover", "Mover enter Zone", "Zone stay Mover", "Mover stay Zone"}
                     : Lines{};
    EXPECT_EQ(s.take(), want);
  }
}

}  // namespace

namespace {

// Each child but the last has one faulty component. A bad value is logged with the template's name
// and the object's path, yet parsing still returns the template, so the second half can run it and
// look at what the simulation leaves out.
TEST(Physics, BadDataIsNamedAndLeftOutWithoutSpoilingTheRest) {
  enginetest::TestWorld w{engine::WorldConfig{.strictContent = true}};
  auto t = w->parseTemplate(R"({"format": 1, "root": {"name": "Lot", "children": [
    {"name": "Flat", "components": [{"type": "BoxCollider", "size": [1, 0, 1]}]},
    {"name": "Inside", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]},
    {"name": "Huge", "components": [{"type": "SphereCollider", "radius": -1}]},
    {"name": "Weightless", "components": [{"type": "RigidBody", "mass": 0},
      {"type": "BoxCollider"}]},
    {"name": "Wheelless", "components": [{"type": "RigidBody"}, {"type": "VehicleController"}]},
    {"name": "Axleless", "components": [{"type": "RigidBody"}, {"type": "VehicleController", "trailer": true}],
     "children": [{"name": "WheelFL"}, {"name": "WheelFR"}]},
    {"name": "Hitch", "components": [{"type": "RigidBody"}, {"type": "BallJoint"}, {"type": "BoxCollider"}]},
    {"name": "Good", "position": [0, 10, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]}]}})",
                            "Lot.template");
  // The template is dereferenced further down, so the test has to stop here if parsing gave
  // nothing.
  ASSERT_NE(t, nullptr);
  const std::string noWheels =
      "Lot.template: Lot/Wheelless: VehicleController: no wheels "
      "(children \"WheelFL\", \"WheelFR\", \"WheelRL\", \"WheelRR\", or \"WheelF\" and \"WheelR\")";
  const std::string noRearWheels =
      "Lot.template: Lot/Axleless: VehicleController: a trailer needs its rear wheels "
      "(children \"WheelRL\" and \"WheelRR\")";
  std::vector<std::string> want = {
      "Lot.template: Lot/Flat: BoxCollider: size must be positive and finite",
      "Lot.template: Lot/Inside: BoxCollider: size must be positive and finite",
      "Lot.template: Lot/Huge: SphereCollider: radius must be positive and finite",
      "Lot.template: Lot/Weightless: RigidBody: a dynamic body needs a positive, finite mass",
      noWheels,
      noRearWheels,
      "Lot.template: Lot/Hitch: BallJoint: connectedBody names no rigid body"};
  EXPECT_EQ(w->log().texts(engine::LogLevel::Error), want);

  // Copied and run anyway: one line each, those parts stay out, nothing turns to NaN.
  engine::SceneObject* lot = w->instantiate(*t, Vec3{}, engine::Quat{});
  w->stepSeconds(1, 0.02f);
  auto errors = w->log().texts(engine::LogLevel::Error);
  // The seven lines from parsing are still in the log and running adds seven more, 14 in all. One
  // second is 50 steps, so a fault reported on each step would overshoot at once.
  EXPECT_EQ(errors.size(), want.size() * 2);
  EXPECT_TRUE(w->log().contains(
      "BoxCollider on 'Lot/Flat': size must be positive and finite; left out of the simulation"));
  EXPECT_TRUE(w->log().contains(
      "BallJoint on 'Lot/Hitch': connectedBody names no rigid body; left out of the simulation"));
  // Wheelless, Axleless and Hitch lose a component but keep a sound body, and Good makes four.
  // Weightless is the one whose body itself is refused.
  EXPECT_EQ(w->physics().simulatedBodies(), 4u)
      << "the wheelless vehicle's and trailer's bodies, the hitch's and the good one";
  for (size_t i = 0; i < lot->childCount(); ++i) {
    Vec3 p = lot->child(i)->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << lot->child(i)->name();
  }
  // Gravity of about 9.8 takes a body from 10 to about 5.1 in one second, so the bound of 6 holds
  // just when it really fell.
  EXPECT_LT(w->findActive("Good")->position().y, 6.0f) << "a sound body falls as before";
  EXPECT_EQ(w->findActive("Weightless")->position().y, 0.0f);
}

// A reference to an object that does not exist makes parsing return null, unlike the bad values in
// the test above, which still give a template. The second half covers a reference that was good
// and is lost while the world runs.
TEST(Physics, AJointToAMissingObjectIsRefusedAndOneWhoseBodyGoesLetsGo) {
  enginetest::TestWorld w{engine::WorldConfig{.strictContent = true}};
  auto t = w->parseTemplate(R"({"format": 1, "root": {"name": "Lot", "children": [
    {"name": "Hitch", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"},
      {"type": "BallJoint", "connectedBody": "Lot/Truck"}]}]}})",
                            "Lot.template");
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(w->log().texts(engine::LogLevel::Error),
            std::vector<std::string>{
                "Lot.template: Lot/Hitch: BallJoint.connectedBody: no object at path 'Lot/Truck'"});

  // The truck goes while the trailer hangs on it: the joint leaves with one line, the trailer falls on.
  w->log().clear();
  engine::SceneObject* truck = w->createObject("Truck");
  truck->setPosition({0, 5, 0});
  // Kinematic, so the truck stays at y = 5 with nothing under it and carries the trailer.
  truck->addComponent<engine::RigidBody>()->isKinematic = true;
  truck->addComponent<engine::BoxCollider>();
  engine::SceneObject* trailer = w->createObject("Trailer");
  trailer->setPosition({0, 4, -1});
  trailer->addComponent<engine::RigidBody>();
  trailer->addComponent<engine::BoxCollider>();
  auto* joint = trailer->addComponent<engine::BallJoint>();
  joint->connectedBody = truck->component<engine::RigidBody>();
  // The anchor is in the trailer's own space: one unit above its centre at (0, 4, -1) is (0, 5,
  // -1) in the world, the point that must still hold after a second of hanging.
  joint->anchor = {0, 1, 0};
  w->stepSeconds(1, 0.02f);
  EXPECT_LT(Vec3::distance(trailer->transformPoint(joint->anchor), {0, 5, -1}), 0.1f)
      << "it hangs on the hitch";
  float hanging = trailer->position().y;
  w->destroy(truck);
  w->stepSeconds(0.5f, 0.02f);
  // The 25 steps after the truck has gone may add one line between them, not one each. The log was
  // cleared before the truck was made, so the whole list can be compared.
  EXPECT_EQ(w->log().texts(engine::LogLevel::Error),
            std::vector<std::string>{
                "BallJoint on 'Trailer': connectedBody names no rigid body; left out of the simulation"});
  Vec3 p = trailer->position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_LT(p.y, hanging - 0.5f) << "it falls once let go";
}

TEST(Physics, ShapesAreMadeOnceAndAgainOnlyWhenTheirPlacementOnTheBodyChanges) {
  Scene s;
  // Everything stands around x = 300, where neighbouring floats lie about 0.00003 apart. A part's
  // placement worked out from world positions would differ slightly from step to step as the car
  // turns, and such noise must not count as a change.
  s.box("Ground", {300, -0.5f, 0}, {100, 1, 100}, false, false);
  s.box("Zone", {300, 1, 0}, {4, 2, 4}, true, false);
  engine::SceneObject* car = s.box("Car", {300, 3, 0}, {2, 1, 4}, false, false);
  auto* rb = car->addComponent<engine::RigidBody>();
  rb->velocity = {3, 0, 2};
  rb->angularVelocity = {0.4f, 1.3f, 0.2f};
  // A turned part on a child, as a car's bumper or a traffic car's "Bot" collider.
  engine::SceneObject* part = s.w.createObject("Part", car);
  part->setLocalPosition({0.3f, 0.2f, 2.1f});
  part->setLocalRotation(engine::Quat::euler({10, 35, 5}));
  part->addComponent<engine::BoxCollider>()->size = {1.6f, 0.4f, 0.3f};
  s.w.step(0.02f);
  const uint64_t first = s.w.physics().shapesMade();
  EXPECT_EQ(first, 5u) << "four colliders and the car's body";
  s.w.stepSeconds(2, 0.02f);
  EXPECT_EQ(s.w.physics().shapesMade(), first) << "a moving, turning body keeps its shape";

  part->setLocalPosition({0.3f, 0.2f, 2.2f});
  s.w.step(0.02f);
  // The count goes from 5 to 7: the part's shape and the body's that contains it. The ground, the
  // zone and the car's own box are kept.
  EXPECT_EQ(s.w.physics().shapesMade(), first + 2) << "the moved part and its body are made again";
  s.w.stepSeconds(1, 0.02f);
  EXPECT_EQ(s.w.physics().shapesMade(), first + 2);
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
  // The velocities are set after a first step without them. The next step moves the car by about
  // 10 * 0.02 = 0.2 along x, which gives the two differing placements to draw between.
  rb->velocity = {10, 0, 0};
  rb->angularVelocity = {0, 2, 0};
  s.w.step(0.02f);
  Vec3 before = car->position();
  engine::Quat turnedBefore = car->rotation();
  s.w.step(0.03f);  // one more step and half of the next
  Vec3 after = car->position();
  // Guards the checks below: had the car hardly moved, any blend of the two placements would pass.
  ASSERT_GT(after.x - before.x, 0.1f);

  // 0.03 s is one step of 0.02 with 0.01 left over, half a step, hence the factor of 0.5 in what
  // follows.
  engine::DrawPlacement at = engine::drawPlacement(*car);
  EXPECT_LT(Vec3::distance(at.position, Vec3::lerp(before, after, 0.5f)), 1e-3f);
  engine::DrawPlacement w = engine::drawPlacement(*wheel);
  EXPECT_LT(Vec3::distance(w.position, at.position + at.rotation * Vec3{1, 0, 2}), 1e-3f)
      << "a child keeps its place on the body as drawn";
  // Directions are compared instead of quaternions, since q and -q describe the same rotation.
  Vec3 ahead = w.rotation * Vec3{0, 0, 1};
  EXPECT_LT(Vec3::distance(ahead, engine::Quat::slerp(turnedBefore, car->rotation(), 0.5f) * Vec3{0, 0, 1}),
            1e-3f);

  // Moved by code since the step: drawn where it was put, not swept from where it was.
  car->setPosition({50, 10, 0});
  EXPECT_EQ(engine::drawPlacement(*car).position, car->position());
  s.w.step(0.02f);
  // Half a step is still left over here, so a body that interpolated would be drawn behind its
  // place. With the flag off, the child must be drawn exactly where it stands.
  rb->interpolate = false;
  EXPECT_EQ(engine::drawPlacement(*wheel).position, wheel->position());
}

}  // namespace

namespace {

// A kinematic body's velocity belongs to the code that moves it: the simulation derives none of its own, so
// making the body again (here for a new mass) must not replace the velocity the code set.
TEST(Physics, AKinematicBodyKeepsTheVelocityItsCodeSetWhenItIsMadeAgain) {
  Scene s;
  engine::SceneObject* mover = s.box("Mover", {0, 0, 0}, {1, 1, 1}, false, false);
  auto* rb = mover->addComponent<engine::RigidBody>();
  rb->isKinematic = true;
  s.w.step(0.02f);
  rb->velocity = {0, 0, 10};
  s.w.step(0.02f);
  // Changing the mass is what has the body made again in the next step. The velocity is then
  // compared exactly, because nothing may have written to it.
  rb->mass = 1200;
  s.w.step(0.02f);
  EXPECT_EQ(rb->velocity.z, 10);
}

}  // namespace
