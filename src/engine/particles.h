#pragma once
// Falling streaks filling a box, for rain: each particle's place is a function of game time and its index, so
// nothing is simulated or kept per particle and a paused game holds the rain still. The box is centred on the
// object's x and y axes and reaches `size.z` along its forward axis, the way the particles travel.
#include <cstdint>

#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  int count = 600;
  Vec3 size{30, 30, 24};
  // Metres per second along the forward axis.
  float speed = 16;
  float streakLength = 0.9f;
  Color color{0.75f, 0.8f, 0.9f, 0.55f};
  int seed = 1;

  // Where particle `i` (0 to count - 1) is at game time `t`: its leading end and the end it trails, in world
  // space.
  void streak(int i, double t, Vec3& head, Vec3& tail) const;
  static void reflect(ClassBuilder<ParticleSystem>& c);
};

}  // namespace engine
