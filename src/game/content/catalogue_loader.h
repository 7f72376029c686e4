#pragma once
// Gets the map through the remote content catalogue instead of the bundle files: points the catalogue's two
// load paths at its addresses, asks whether the catalogues changed, downloads what the map's key needs with
// a progress bar when they did, then the shader key's content, and opens the map's scene by key. A failed
// check is reported and the cached content is used.
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "game/content/content_host.h"

namespace game {

class CatalogueLoader : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> loadingUI;
  engine::Ref<engine::Slider> progressBar;
  std::string catalogueSceneName = "MainMap";
  std::string catalogueShaderBundleName = "ShaderBundle";
  std::string remoteAssetsURL = std::string(kContentHost) + kSceneAssetsEntry;
  std::string remoteShadersURL = std::string(kContentHost) + kShadersEntry;

  void onStart() override;

  engine::Routine CheckAndDownloadAssets();
  // The shader key's content, then the map's scene.
  engine::Routine LoadCachedContent();
  engine::Routine DownloadShaders();

  static void reflect(engine::ClassBuilder<CatalogueLoader>& c);
};

}  // namespace game
