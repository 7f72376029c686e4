#pragma once
// The bundle sequence that the start-up screen, the map loading screen and the reduced scene loader share:
// read the four addresses from the database, find the stale files, download what is missing with a progress
// display, open the files in the set's order, remember the addresses, and open scenes of the scene bundle.
// A loading screen owns one, points it at its own fields and says how its sequence ends; the routines run as
// the owner's.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "services/bundles/bundle_registry.h"

namespace game {

class BundleSequence {
 public:
  using BundleHandlePtr = std::shared_ptr<services::BundleHandle>;
  using OnLoad = std::function<void(BundleHandlePtr)>;

  // The owner's fields, by bundle-set order where there are four. A part the owner lacks stays null; the
  // steps that need it are then never run for that owner.
  struct Parts {
    std::array<std::string*, 4> urls{};
    std::array<std::string*, 4> paths{};
    std::array<BundleHandlePtr*, 4> handles{};
    std::vector<std::string>* sceneNames = nullptr;
    std::vector<engine::Ref<engine::Button>>* loadSceneButtons = nullptr;
    engine::Ref<engine::SceneObject>* loadingScreen = nullptr;
    engine::Ref<engine::Slider>* loadingBar = nullptr;
    engine::Ref<engine::Slider>* downloadBar = nullptr;
    engine::Ref<engine::Label>* loadingText = nullptr;
    engine::Ref<engine::Label>* downloadPercentageText = nullptr;
    // The bundle counter; the map loading screen has none.
    engine::Ref<engine::Label>* downloadProgressText = nullptr;
    int* bundlesDownloaded = nullptr;
    const int* bundlesToDownload = nullptr;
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
  };

  BundleSequence(engine::Behaviour& owner, Parts parts) : owner_(owner), parts_(std::move(parts)) {}
  BundleSequence(const BundleSequence&) = delete;
  BundleSequence& operator=(const BundleSequence&) = delete;

  // Steps 1 to 4, with the update check (or, for a download-if-missing loader, the download-and-load path)
  // as the completion of the address read.
  void start();
  // Step 1: the paths of the four files in the data directory.
  void setPaths();

  void SetURLsFromCloud(std::function<void()> onComplete);
  void CheckAndUpdateBundles();
  void OnLoadSceneButtonPressed(int sceneIndex);

  engine::Routine DownloadAndLoadBundles();
  engine::Routine LoadBundlesFromDisk();
  engine::Routine DownloadBundle(std::string url, std::string path);
  engine::Routine LoadBundleFromDisk(std::string path, OnLoad onLoad, std::string bundleType);
  engine::Routine LoadSceneFromBundle(std::string sceneName);
  void DeleteBundle(const std::string& path);

 private:
  struct AddressRead;

  void finishAddressRead(const AddressRead& read, const std::function<void()>& onComplete);
  // Every file on disk (with an address remembered for it, unless only missing files count): enough to play
  // without the database.
  bool canStartOffline() const;
  // Loading screen off, banner, then whatever the owner opens next; storing the addresses sits in between on
  // the download-and-load path.
  // A bundle that did not open keeps the screen up with a line for the player.
  void endWithBundlesOpen(const std::array<bool, 4>& opened, bool storeAddresses);

  engine::Behaviour& owner_;
  Parts parts_;
};

}  // namespace game
