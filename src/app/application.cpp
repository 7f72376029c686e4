#include "app/application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/demo_scene.h"
#include "engine/engine_classes.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/content/content_host.h"
#include "game/game_classes.h"
#include "services/account/embedded_account_service.h"
#include "services/ads/simulated_ad_network.h"
#include "services/browser/logging_browser.h"
#include "services/bundles/bundle_registry.h"
#include "services/catalogue/remote_content_catalogue.h"
#include "services/database/embedded_tree_database.h"
#include "services/web/curl_web_client.h"

namespace app {

std::string defaultContentDir() {
#ifdef CITYDRIVE_SOURCE_DIR
  return std::string(CITYDRIVE_SOURCE_DIR) + "/content/app";
#else
  return "content/app";
#endif
}

void settleLocalTimeZone() {
  // Before any thread starts, so that nothing reads the environment meanwhile.
  if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 0);  // NOLINT(concurrency-mt-unsafe)
}

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
  // Objects go first, while the services their last hooks may call still run; then the services, whose
  // threads may still hand work to the world's queue; then the world.
  if (world_) world_->shutdown();
  browser_.reset();
  database_.reset();
  account_.reset();
  ads_.reset();
  catalogue_.reset();
  bundles_.reset();
  web_.reset();
  world_.reset();
}

services::SimulatedAdNetwork* Application::adNetwork() {
  return dynamic_cast<services::SimulatedAdNetwork*>(ads_.get());
}

void Application::startServices() {
  engine::World& w = *world_;
  web_ = std::make_unique<services::CurlWebClient>();
  bundles_ = std::make_unique<services::BundleRegistry>(w.log());
  // Open bundles take part in scene and asset lookup; the asset database is safe to change from the
  // registry's thread.
  bundles_->setOnOpened(
      [&w](std::shared_ptr<const engine::AssetSource> b) { w.assets().addSource(std::move(b)); });
  bundles_->setOnClosed(
      [&w](const std::shared_ptr<const engine::AssetSource>& b) { w.assets().removeSource(b.get()); });
  services::RemoteContentCatalogue::Settings catalogueSettings;
  catalogueSettings.cacheDir = (std::filesystem::path(options_.dataDir) / "catalogue").string();
  if (!options_.contentHost.empty()) {
    catalogueSettings.hostAddress = game::kContentHost;
    catalogueSettings.mirrorAddress = options_.contentHost;
    if (!catalogueSettings.mirrorAddress.ends_with('/')) catalogueSettings.mirrorAddress += '/';
  }
  catalogue_ = std::make_unique<services::RemoteContentCatalogue>(w.mainThread(), *web_, *bundles_, w.log(),
                                                                  std::move(catalogueSettings));
  ads_ = std::make_unique<services::SimulatedAdNetwork>();

  services::EmbeddedAccountService::Options accountOptions;
  accountOptions.cloudDir = options_.cloudDir;
  accountOptions.dataDir = options_.dataDir;
  if (options_.sessionLifetimeSeconds > 0)
    accountOptions.sessionLifetime = std::chrono::seconds(options_.sessionLifetimeSeconds);
  account_ = std::make_unique<services::EmbeddedAccountService>(std::move(accountOptions));
  services::EmbeddedTreeDatabase::Options dbOptions;
  dbOptions.cloudDir = options_.cloudDir;
  services::AccountService* account = account_.get();
  dbOptions.currentUserId = [account]() -> std::optional<std::string> {
    if (auto user = account->currentUser()) return user->id;
    return std::nullopt;
  };
  database_ = std::make_unique<services::EmbeddedTreeDatabase>(std::move(dbOptions));

  w.provide<services::AccountService>(account_.get());
  w.provide<services::TreeDatabase>(database_.get());
  w.provide<services::WebClient>(web_.get());
  w.provide<services::BundleRegistry>(bundles_.get());
  w.provide<services::ContentCatalogue>(catalogue_.get());
  w.provide<services::AdService>(ads_.get());
  // The window front end has no browser of its own yet either; both show the address in the log.
  browser_ = std::make_unique<services::LoggingBrowser>(w.log());
  w.provide<services::Browser>(browser_.get());
}

std::unique_ptr<Application> Application::create(const Options& options, std::string& error) {
  std::string content = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
  if (std::error_code ec; !options.contentDir.empty() && !std::filesystem::is_directory(content, ec)) {
    error = "the content folder '" + content + "' does not exist";
    return nullptr;
  }
  for (const std::string& dir : {options.dataDir, options.cloudDir}) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      error = "cannot create the directory '" + dir + "': " + ec.message();
      return nullptr;
    }
  }
  auto a = std::unique_ptr<Application>(new Application(options));
  a->registry_ = std::make_unique<engine::ClassRegistry>();
  engine::registerEngineClasses(*a->registry_);
  game::registerGameClasses(*a->registry_);
  a->registry_->add<DemoCounter>("DemoCounter");

  engine::WorldConfig cfg;
  cfg.prefsFile = (std::filesystem::path(options.dataDir) / "prefs").string();
  cfg.dataDir = options.dataDir;
  cfg.testerTools = options.testerTools;
  a->world_ = std::make_unique<engine::World>(*a->registry_, cfg);
  // The world has loaded the preferences before the console was listening: what that said is shown now.
  engine::Log& log = a->world_->log();
  for (const engine::LogLine& line : log.lines()) {
    std::fprintf(stderr, "[%s] %s\n", engine::logLevelName(line.level), line.text.c_str());
    if (line.level == engine::LogLevel::Error && line.text.starts_with("Preferences file '") &&
        line.text.ends_with("starting with empty preferences"))
      a->startedEmptyAfterDamage_ = true;
  }
  log.setConsoleEcho(true);
  a->world_->assets().addSource(std::make_shared<engine::DirectorySource>(content));
  // Only on request: its "Demo" scene would otherwise stand in for the game's chase map of that name.
  if (a->options_.demo) a->world_->assets().addSource(demoContent());
  a->startServices();
  return a;
}

bool Application::quit() {
  // Whoever asked to quit, the store is written here, so that the exit code can say whether the progress
  // reached the disk. The frame loops have ended, so nothing needs the quit request any more.
  return world_->prefs().flush();
}

bool Application::openFirstScene() {
  std::string scene = options_.demo ? "Demo" : options_.startScene.empty() ? "Startup" : options_.startScene;
  return world_->loadScene(scene);
}

}  // namespace app
