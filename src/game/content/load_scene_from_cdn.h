#pragma once
// Gets a demo scene through the remote content catalogue: downloads what its key needs with a progress bar,
// shows a button when that is in, and the button opens the scene with a second bar.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/ui.h"
#include "game/content/content_host.h"
#include "services/catalogue/content_catalogue.h"

namespace game {

class LoadSceneFromCDN : public engine::Behaviour {
 public:
  bool loading = false;
  std::shared_ptr<services::CatalogueOperation> m_SceneHandle;
  std::shared_ptr<services::CatalogueOperation> m_SceneHandleLoad;
  engine::Ref<engine::Slider> m_Slider;
  engine::Ref<engine::Slider> m_SliderLoad;
  engine::Ref<engine::Button> m_Button;
  // The catalogue key of the building pack's demo scene.
  std::string demoSceneKey = kDemoSceneKey;

  void onStart() override;
  void onFrame() override;

  void OpenButton(services::CatalogueOperation& operation);
  void LoadDemo();

  static void reflect(engine::ClassBuilder<LoadSceneFromCDN>& c);
};

}  // namespace game
