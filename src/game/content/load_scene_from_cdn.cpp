/*
 * Drives two catalogue operations one after the other, the dependency download and the scene
 * opening, and copies their progress to two bars every frame. The download starts with the object,
 * its completion reveals the button, and the button starts the second operation.
 */
#include "game/content/load_scene_from_cdn.h"

#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

void LoadSceneFromCDN::onStart() {
  auto* catalogue = world().service<services::ContentCatalogue>();
  if (!catalogue) {
    log().error("The content catalogue is not available; the demo scene cannot be downloaded.");
    return;
  }
  m_SceneHandle = catalogue->downloadDependencies(demoSceneKey);
  // The callback holds a reference that it tests rather than a bare this, because the download may
  // finish after this object is gone.
  engine::Ref<LoadSceneFromCDN> self(this);
  m_SceneHandle->onCompleted([self](services::CatalogueOperation& operation) {
    if (self) self->OpenButton(operation);
  });
}

void LoadSceneFromCDN::onFrame() {
  if (m_SceneHandle && m_Slider) m_Slider->setValue(m_SceneHandle->percentComplete());
  // The second bar moves only once the download has succeeded and the button has created the load
  // operation.
  if (loading && m_SceneHandleLoad && m_SliderLoad)
    m_SliderLoad->setValue(m_SceneHandleLoad->percentComplete());
}

// A failed download leaves the button as it was and the loading flag false.
void LoadSceneFromCDN::OpenButton(services::CatalogueOperation& operation) {
  if (operation.status() != services::CatalogueStatus::Succeeded) {
    log().info("failed");
    return;
  }
  if (m_Button) m_Button->object().setActive(true);
  loading = true;
}

void LoadSceneFromCDN::LoadDemo() {
  if (auto* catalogue = world().service<services::ContentCatalogue>())
    m_SceneHandleLoad = catalogue->loadScene(world(), demoSceneKey, true);
}

void LoadSceneFromCDN::reflect(engine::ClassBuilder<LoadSceneFromCDN>& c) {
  c.field("m_Slider", &LoadSceneFromCDN::m_Slider)
      .field("m_SliderLoad", &LoadSceneFromCDN::m_SliderLoad)
      .field("m_Button", &LoadSceneFromCDN::m_Button)
      .field("demoSceneKey", &LoadSceneFromCDN::demoSceneKey)
      .method("LoadDemo", &LoadSceneFromCDN::LoadDemo);
}

}  // namespace game
