/*
 * Matches shaders to materials by name alone. The shader list is fetched once for all materials,
 * materials without a shader are skipped, and the first match ends the search.
 */
#include "game/content/shader_reassigner.h"

#include "engine/world.h"

namespace game {

void ShaderReassigner::ReassignShaders() {
  engine::AssetDatabase& assets = world().assets();
  const auto shaders = assets.loadedShaders();
  for (const auto& material : assets.loadedMaterials()) {
    if (!material->shader()) continue;
    for (const auto& shader : shaders) {
      if (shader->name != material->shader()->name) continue;
      material->setShader(shader);
      break;
    }
  }
  log().info("Shaders reassigned.");
}

}  // namespace game
