#pragma once
// The bundle sequence that the start-up screen, the map loading screen and the reduced scene loader share:
// read the four addresses from the database, find the stale files, download what is missing with a progress
// display, open the files in the set's order, remember the addresses, and open scenes of the scene bundle.
// A loading screen owns one, lends it its own fields and says how its sequence ends; the routines run as the
// owner's.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "services/bundles/bundle_registry.h"
#include "services/web/web_request.h"

namespace game {

// The four bundles of the set as a loader holds them, under the names its scene file binds: the address each
// comes from, its path in the data directory and its open handle; and the scenes the loader offers.
struct BundleSetFields {
  std::string builtInDataURL;
  std::string sceneBundleURL;
  std::string shadersBundleURL;
  std::string vehiclesBundleURL;
  std::string builtInDataPath;
  std::string sceneBundlePath;
  std::string shadersBundlePath;
  std::string vehiclesBundlePath;
  std::shared_ptr<services::BundleHandle> loadedBuiltInDataBundle;
  std::shared_ptr<services::BundleHandle> loadedSceneBundle;
  std::shared_ptr<services::BundleHandle> loadedShadersBundle;
  std::shared_ptr<services::BundleHandle> loadedVehiclesBundle;
  std::vector<std::string> sceneNames;

  // By bundle-set order.
  std::string& url(size_t i);
  std::string& path(size_t i);
  std::shared_ptr<services::BundleHandle>& handle(size_t i);
};

// A loading screen's panel, bars, labels and scene buttons.
struct LoadingDisplay {
  std::vector<engine::Ref<engine::Button>> loadSceneButtons;
  engine::Ref<engine::SceneObject> loadingScreen;
  engine::Ref<engine::Slider> loadingBar;
  engine::Ref<engine::Slider> downloadBar;
  engine::Ref<engine::Label> loadingText;
  engine::Ref<engine::Label> downloadPercentageText;
};

// The start-up screen's bundle counter.
struct DownloadCounter {
  engine::Ref<engine::Label> downloadProgressText;
  int bundlesToDownload = 4;
  int bundlesDownloaded = 0;
};

class BundleSequence {
 public:
  using BundleHandlePtr = std::shared_ptr<services::BundleHandle>;
  using OnLoad = std::function<void(BundleHandlePtr)>;

  // How an owner's sequence runs and ends.
  struct Options {
    // The counter, where the screen has one.
    DownloadCounter* counter = nullptr;
    // Whether opening a scene shows "Loading..." in place of the download display; the reduced loader only
    // brings up the panel and the bar.
    bool announceSceneLoading = true;
    // The download-if-missing loaders: no update check and no stored addresses; a file that is present is
    // opened whatever address it came from, and only a missing one is downloaded.
    bool onlyMissing = false;
    const char* percentagePrefix = "Downloading Packages : ";
    // Run once the bundles are open and the loading screen is off: the banner (none on the map screen) and
    // what opens next.
    std::function<void()> startBanner;
    std::function<void()> finish;
    // The scene `finish` opens, where it is one of the scene bundle's: read ahead as soon as that bundle is
    // open, while the bundles after it come, and built as soon as the last one is, while it is checked, so
    // that opening it only places it in the world.
    std::string nextScene;
    // Run after a scene of the scene bundle was refused or did not load, its error line written; a screen
    // that would otherwise leave the player with no way on says where to go.
    std::function<void()> sceneNotOpened;
  };

  // The owner holds the fields; a loader without a display passes none, and the steps that show progress then
  // only wait.
  BundleSequence(engine::Behaviour& owner, BundleSetFields& files, LoadingDisplay* display, Options options)
      : owner_(owner), files_(files), display_(display), options_(std::move(options)) {}
  ~BundleSequence();
  BundleSequence(const BundleSequence&) = delete;
  BundleSequence& operator=(const BundleSequence&) = delete;

  // Steps 1 to 4: the paths, then a routine that reads the addresses and goes on with the update check (or,
  // for a download-if-missing loader, the download-and-load path).
  void start();
  // Step 1: the paths of the four files in the data directory.
  void setPaths();

  // Step 2: the four addresses from the database; read says whether they came. Without them, a player whose
  // files are all on disk still gets them opened.
  engine::Routine SetURLsFromCloud(bool& read);
  void CheckAndUpdateBundles();
  void OnLoadSceneButtonPressed(int sceneIndex);

  engine::Routine DownloadAndLoadBundles();
  engine::Routine LoadBundlesFromDisk();
  engine::Routine DownloadBundle(std::string url, std::string path);
  engine::Routine LoadBundleFromDisk(std::string path, OnLoad onLoad, std::string bundleType);
  engine::Routine LoadSceneFromBundle(std::string sceneName);
  void DeleteBundle(const std::string& path);

 private:
  engine::Routine ReadURLsThenUpdate();
  // Every file on disk (with an address remembered for it, unless only missing files count): enough to play
  // without the database.
  bool canStartOffline() const;
  // Loading screen off, banner, then whatever the owner opens next; storing the addresses sits in between on
  // the download-and-load path.
  // A bundle that did not open keeps the screen up with a line for the player.
  void endWithBundlesOpen(const std::array<bool, 4>& opened, bool storeAddresses);

  // The download-and-load path begins the download of every missing bundle at once, so that the later ones
  // arrive while the earlier ones open, and stages each as it arrives. Each still waits for its turn in the
  // set's order, which its log lines, its progress display and its opening keep.
  struct Fetch {
    std::shared_ptr<services::WebRequest> request;
    std::shared_ptr<services::StagedBundle> staged;
  };
  void fetchAhead();
  engine::Routine StageAsTheyArrive();
  // The fetch begun for this download, taken out of the ones ahead; none when there is no such fetch.
  Fetch takeFetch(const std::string& url, const std::string& path);
  void releaseFetches();

  engine::Behaviour& owner_;
  BundleSetFields& files_;
  LoadingDisplay* display_;
  Options options_;
  std::array<Fetch, 4> fetches_;
  // The bundle the last download brought, staged for its opening.
  std::shared_ptr<services::StagedBundle> downloaded_;
};

}  // namespace game
