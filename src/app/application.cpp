#include "app/application.h"

#include <filesystem>

#include "app/demo_scene.h"
#include "engine/engine_classes.h"
#include "engine/prefs.h"
#include "game/game_classes.h"

namespace app {

std::string defaultContentDir() {
#ifdef CITYDRIVE_SOURCE_DIR
  return std::string(CITYDRIVE_SOURCE_DIR) + "/content/app";
#else
  return "content/app";
#endif
}

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() = default;

std::unique_ptr<Application> Application::create(const Options& options, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    error = "cannot create the data directory '" + options.dataDir + "': " + ec.message();
    return nullptr;
  }
  auto a = std::unique_ptr<Application>(new Application(options));
  a->registry_ = std::make_unique<engine::ClassRegistry>();
  engine::registerEngineClasses(*a->registry_);
  game::registerGameClasses(*a->registry_);
  a->registry_->add<DemoCounter>("DemoCounter");

  engine::WorldConfig cfg;
  cfg.prefsFile = (std::filesystem::path(options.dataDir) / "prefs").string();
  a->world_ = std::make_unique<engine::World>(*a->registry_, cfg);
  a->world_->log().setConsoleEcho(true);
  std::string content = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
  a->world_->assets().addSource(std::make_shared<engine::DirectorySource>(content));
  a->world_->assets().addSource(demoContent());
  return a;
}

bool Application::openFirstScene() {
  std::string scene = options_.demo ? "Demo" : options_.startScene.empty() ? "Startup" : options_.startScene;
  return world_->loadScene(scene);
}

}  // namespace app
