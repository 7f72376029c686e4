#pragma once
// The running game: the class registry, the world with its preferences in the data directory, the game's
// built-in content, and the outside services wired to it.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace services {
class AccountService;
class AdService;
class SimulatedAdNetwork;
class Browser;
class TreeDatabase;
class BundleRegistry;
class ContentCatalogue;
class WebClient;
}  // namespace services

namespace app {

class Application {
 public:
  // Fails (nullptr, with the reason in `error`) when the data directory cannot be made or the content folder
  // named on the command line does not exist.
  static std::unique_ptr<Application> create(const Options& options, std::string& error);
  ~Application();

  engine::World& world() { return *world_; }
  // The embedded ad network, whose banners and full-screen adverts the window draws.
  services::SimulatedAdNetwork* adNetwork();
  const Options& options() const { return options_; }
  // Opens the first scene: the demo, the one named on the command line, or the start-up screen.
  bool openFirstScene();
  // True when the preferences file and its previous copy were both damaged, so the game starts empty.
  bool startedEmptyAfterDamage() const { return startedEmptyAfterDamage_; }
  // Ends the run as a normal quit does and saves the preferences; false (an error line says why) when they
  // could not be saved.
  bool quit();

 private:
  explicit Application(Options options);

  void startServices();

  Options options_;
  bool startedEmptyAfterDamage_ = false;
  std::unique_ptr<engine::ClassRegistry> registry_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<services::WebClient> web_;
  std::unique_ptr<services::BundleRegistry> bundles_;
  std::unique_ptr<services::ContentCatalogue> catalogue_;
  std::unique_ptr<services::AdService> ads_;
  std::unique_ptr<services::AccountService> account_;
  std::unique_ptr<services::TreeDatabase> database_;
  std::unique_ptr<services::Browser> browser_;
};

// Where the built-in content lives when --content-dir is not given.
std::string defaultContentDir();

// With TZ unset, the C library reads /etc/localtime again on every local time conversion, and the zip reader
// converts one per archive entry: opening a map bundle of a thousand entries cost tens of milliseconds that
// way. This names the same file once, so local time stays what it was. Call it first in main, before any
// thread starts; a TZ the user set is kept.
void settleLocalTimeZone();

}  // namespace app
