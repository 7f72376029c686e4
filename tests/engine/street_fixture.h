#pragma once
// A test world with solid ground and buildings made of box colliders, and cars that drive on it.
#include <string>
#include <tuple>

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
  // A car root with its body, collider, four wheels and vehicle, facing +Z unless turned; the player does
  // not drive it.
  engine::SceneObject* car(const std::string& name, engine::Vec3 at, float heading = 0) {
    engine::SceneObject* o = world->createObject(name);
    o->setPosition(at);
    o->setEulerAngles({0, heading, 0});
    o->addComponent<engine::RigidBody>()->mass = 1400;
    auto* box = o->addComponent<engine::BoxCollider>();
    box->center = {0, 0.7f, 0};
    box->size = {1.8f, 1.4f, 4.4f};
    for (auto [wheel, x, z] : {std::tuple{"WheelFL", -0.75f, 1.4f},
                               {"WheelFR", 0.75f, 1.4f},
                               {"WheelRL", -0.75f, -1.4f},
                               {"WheelRR", 0.75f, -1.4f}})
      world->createObject(wheel, o)->setLocalPosition({x, 0.33f, z});
    o->addComponent<engine::VehicleController>()->inputEnabled = false;
    return o;
  }
};

}  // namespace enginetest
