#pragma once
// A test world with solid ground and buildings made of box colliders, and cars that drive on it.
#include <string>

#include "engine/physics.h"
#include "engine/vehicle_controller.h"
#include "engine_fixture.h"

namespace enginetest {

struct Street : TestWorld {
  // Ground whose top is at y = 0, `size` metres square around the origin.
  explicit Street(float size = 120) { solid("Ground", {0, -0.5f, 0}, {size, 1, size}); }

  engine::SceneObject* solid(const std::string& name, engine::Vec3 center, engine::Vec3 size) {
    engine::SceneObject* o = world->createObject(name);
    o->setPosition(center);
    o->addComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  // A building standing on the ground, `size` wide and deep.
  engine::SceneObject* building(const std::string& name, float x, float z, float width, float depth) {
    return solid(name, {x, 5, z}, {width, 10, depth});
  }
  // A car root standing on the ground, facing +Z unless turned: body, collider and the four wheels a
  // vehicle finds by name. The player does not drive it.
  engine::SceneObject* car(const std::string& name, engine::Vec3 at, float heading = 0) {
    engine::SceneObject* o = world->createObject(name);
    o->setPosition({at.x, 0, at.z});
    o->setEulerAngles({0, heading, 0});
    o->addComponent<engine::RigidBody>()->mass = 1400;
    o->addComponent<engine::VehicleController>()->inputEnabled = false;
    auto* box = o->addComponent<engine::BoxCollider>();
    box->center = {0, 0.7f, 0};
    box->size = {1.8f, 1.4f, 4.4f};
    world->createObject("Body", o)->setLocalPosition({0, 0.5f, 0});
    const std::pair<const char*, engine::Vec3> wheels[] = {{"WheelFL", {-0.75f, 0.33f, 1.4f}},
                                                           {"WheelFR", {0.75f, 0.33f, 1.4f}},
                                                           {"WheelRL", {-0.75f, 0.33f, -1.4f}},
                                                           {"WheelRR", {0.75f, 0.33f, -1.4f}}};
    for (auto& [wheel, where] : wheels) world->createObject(wheel, o)->setLocalPosition(where);
    return o;
  }
};

}  // namespace enginetest
