#pragma once
// Binds every loaded material to the first loaded shader that bears the name of the material's current
// shader, once, when it starts: a material that arrived before its shader bundle then draws with the shader
// that bundle brought, where that one comes first.
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class ShaderReassigner : public engine::Behaviour {
 public:
  void onStart() override { ReassignShaders(); }
  void ReassignShaders();

  static void reflect(engine::ClassBuilder<ShaderReassigner>&) {}
};

}  // namespace game
