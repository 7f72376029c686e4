#pragma once
// Full-screen effects that a scene switches by enabling their component: a blur that softens the world
// behind an open panel, and a bloom that lets bright parts of the world glow. Headless they are only state;
// the front end draws them while one is enabled on an active object.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace engine {

class World;

class ScreenBlur : public Behaviour {
 public:
  // How far the picture is softened, 0 to 1.
  float strength = 1.0f;
  static void reflect(ClassBuilder<ScreenBlur>& c);
  // The strongest blur enabled on an active object of the world, 0 when none.
  static float current(const World& world);
};

class Bloom : public Behaviour {
 public:
  // How much of the bright light is added back, and from which brightness on.
  float intensity = 0.6f;
  float threshold = 0.7f;
  static void reflect(ClassBuilder<Bloom>& c);
  // The bloom enabled on an active object of the world, or nullptr.
  static const Bloom* current(const World& world);
};

}  // namespace engine
