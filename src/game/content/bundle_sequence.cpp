#include "game/content/bundle_sequence.h"

#include <optional>
#include <stdexcept>

#include "engine/prefs.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/content/bundle_set.h"
#include "services/bundles/bundle.h"
#include "services/database/tree_database.h"
#include "services/web/web_client.h"

namespace game {

namespace {

// A part the owner lacks is a wiring fault of that owner; the throw ends the step, and the world logs it.
template <class T>
T& part(T* p, const char* name) {
  if (!p) throw std::logic_error(std::string("this loading screen has no ") + name);
  return *p;
}

// Releases the request whichever way the routine leaves, also when its owner goes in the middle.
struct ReleaseOnExit {
  std::shared_ptr<services::WebRequest> request;
  ~ReleaseOnExit() { request->release(); }
};

std::string percentText(std::string_view prefix, float fraction) {
  return std::string(prefix) + engine::fixed2(fraction * 100.0f) + "%";
}

// The set's order is the order of the bundle kinds.
static_assert(static_cast<size_t>(services::BundleKind::Builtin) == kBuiltInDataBundle &&
              static_cast<size_t>(services::BundleKind::Scene) == kSceneBundle &&
              static_cast<size_t>(services::BundleKind::Shaders) == kShadersBundle &&
              static_cast<size_t>(services::BundleKind::Vehicles) == kVehiclesBundle);

// Whether an open bundle may stand in its slot: of the slot's kind (the file at a slot's address could be any
// bundle) and with every template building. Each reason gets its own error line.
bool fitsSlot(engine::World& world, const services::BundleHandle& handle, std::string_view kindWord) {
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    if (kindWord != kBundleSet[i].kindWord) continue;
    const auto expected = static_cast<services::BundleKind>(i);
    if (handle.kind() != expected) {
      world.log().error("The bundle at " + handle.path() + " is a " +
                        services::bundleKindName(handle.kind()) + " bundle, not a " +
                        services::bundleKindName(expected) + " bundle.");
      return false;
    }
  }
  std::shared_ptr<const services::Bundle> bundle = handle.bundle();
  return bundle && world.checkTemplates(*bundle);
}

}  // namespace

// The four answers, gathered on the main thread; the outcome is decided once the last one is in.
struct BundleSequence::AddressRead {
  std::array<std::optional<services::Task<services::Snapshot>>, 4> answers;
  size_t answered = 0;
};

void BundleSequence::setPaths() {
  const std::string& dir = owner_.world().files().persistentDataPath();
  for (size_t i = 0; i < kBundleSet.size(); ++i)
    part(parts_.paths[i], "bundle path") = engine::Files::join(dir, kBundleSet[i].fileName);
}

void BundleSequence::start() {
  setPaths();

  for (auto& button : part(parts_.loadSceneButtons, "scene buttons")) button->interactable = false;

  part(parts_.loadingScreen, "loading screen")->setActive(true);
  part(parts_.downloadBar, "download bar")->object().setActive(true);
  part(parts_.downloadPercentageText, "percentage label")->object().setActive(true);
  if (parts_.downloadProgressText) (*parts_.downloadProgressText)->object().setActive(true);
  part(parts_.loadingText, "loading label")->object().setActive(false);
  part(parts_.loadingBar, "loading bar")->object().setActive(false);

  if (parts_.onlyMissing) {
    SetURLsFromCloud([this] { owner_.startRoutine(DownloadAndLoadBundles()); });
  } else {
    SetURLsFromCloud([this] { CheckAndUpdateBundles(); });
  }
}

void BundleSequence::SetURLsFromCloud(std::function<void()> onComplete) {
  auto read = std::make_shared<AddressRead>();
  auto* db = owner_.world().service<services::TreeDatabase>();
  if (!db) {
    read->answers.fill(
        services::Task<services::Snapshot>::failedWith("The database service is not available."));
    finishAddressRead(*read, onComplete);
    return;
  }
  // The root also holds every player's record, which no client may read; only the four settings keys are
  // asked for.
  engine::Ref<engine::Behaviour> alive(&owner_);
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    db->root()
        .child(kBundleSet[i].databaseKey)
        .get()
        .thenOnMain(owner_.world().mainThread(),
                    [this, alive, read, i, onComplete](const services::Task<services::Snapshot>& t) {
                      if (!alive) return;
                      read->answers[i] = t;
                      if (++read->answered == read->answers.size()) finishAddressRead(*read, onComplete);
                    });
  }
}

void BundleSequence::finishAddressRead(const AddressRead& read, const std::function<void()>& onComplete) {
  engine::Log& log = owner_.world().log();
  for (const auto& answer : read.answers) {
    if (answer->succeeded()) continue;
    log.error("Failed to fetch URLs from the cloud: " + answer->errorText());
    // Without the addresses nothing can be checked or downloaded, but a player whose content is all on disk
    // can still play without the network.
    if (canStartOffline())
      owner_.startRoutine(parts_.onlyMissing ? DownloadAndLoadBundles() : LoadBundlesFromDisk());
    return;
  }
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    const services::Value& value = read.answers[i]->value().value();
    // None and maps have no text form; the address of the setting stands then.
    if (value.isNone() || value.type() == services::ValueType::Map) continue;
    part(parts_.urls[i], "address") = value.toText();
  }
  log.info("URLs fetched successfully from the cloud.");
  if (onComplete) onComplete();
}

bool BundleSequence::canStartOffline() const {
  const engine::Prefs& prefs = owner_.world().prefs();
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    if (!parts_.paths[i] || !engine::Files::exists(*parts_.paths[i])) return false;
    if (!parts_.onlyMissing && prefs.getString(kBundleSet[i].storedAddressKey).empty()) return false;
  }
  return true;
}

void BundleSequence::CheckAndUpdateBundles() {
  const engine::Prefs& prefs = owner_.world().prefs();
  bool anyStale = false;
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    const std::string& path = part(parts_.paths[i], "bundle path");
    bool stale = !engine::Files::exists(path) ||
                 prefs.getString(kBundleSet[i].storedAddressKey) != part(parts_.urls[i], "address");
    if (!stale) continue;
    DeleteBundle(path);
    anyStale = true;
  }
  engine::Log& log = owner_.world().log();
  if (anyStale) {
    log.info("Some asset bundles need updating. Downloading updated bundles.");
    owner_.startRoutine(DownloadAndLoadBundles());
  } else {
    log.info("All asset bundles are up to date. Loading bundles from disk.");
    owner_.startRoutine(LoadBundlesFromDisk());
  }
}

void BundleSequence::DeleteBundle(const std::string& path) {
  if (!engine::Files::exists(path)) return;
  // An earlier screen may still have this file open; its contents would shadow the new download's until the
  // game restarts.
  if (auto* registry = owner_.world().service<services::BundleRegistry>()) registry->closeFile(path);
  engine::Files::remove(path);
  owner_.world().log().info("Deleted old bundle at: " + path);
}

engine::Routine BundleSequence::DownloadAndLoadBundles() {
  engine::Log& log = owner_.world().log();
  std::array<bool, 4> opened{};
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    const BundleSetEntry& bundle = kBundleSet[i];
    const std::string path = part(parts_.paths[i], "bundle path");
    if (engine::Files::exists(path)) {
      log.info(bundle.existsLine);
    } else {
      log.info(bundle.missingLine);
      co_await DownloadBundle(part(parts_.urls[i], "address"), path);
    }
    co_await LoadBundleFromDisk(
        path,
        [this, i, &opened](BundleHandlePtr handle) {
          part(parts_.handles[i], "bundle handle") = std::move(handle);
          opened[i] = true;
        },
        bundle.kindWord);
    // A file that does not open would otherwise count as current once its address is stored, and fail again
    // at every start; without it the next start downloads the bundle again.
    if (!opened[i]) DeleteBundle(path);

    if (parts_.downloadProgressText && opened[i]) {
      int& downloaded = part(parts_.bundlesDownloaded, "bundle count");
      ++downloaded;
      (*parts_.downloadProgressText)
          ->setText(engine::formatText("Downloaded {0}/{1}",
                                       {downloaded, part(parts_.bundlesToDownload, "total")}));
    }
  }
  endWithBundlesOpen(opened, !parts_.onlyMissing);
}

engine::Routine BundleSequence::LoadBundlesFromDisk() {
  std::array<bool, 4> opened{};
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    const std::string path = part(parts_.paths[i], "bundle path");
    // A part of the set that this owner does not load is no failure of it.
    if (!engine::Files::exists(path)) {
      opened[i] = true;
      continue;
    }
    co_await LoadBundleFromDisk(
        path,
        [this, i, &opened](BundleHandlePtr handle) {
          part(parts_.handles[i], "bundle handle") = std::move(handle);
          opened[i] = true;
        },
        kBundleSet[i].kindWord);
    if (!opened[i]) DeleteBundle(path);
  }
  endWithBundlesOpen(opened, false);
}

void BundleSequence::endWithBundlesOpen(const std::array<bool, 4>& opened, bool storeAddresses) {
  std::string missing;
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    if (opened[i]) continue;
    missing += std::string(missing.empty() ? "" : ", ") + kBundleSet[i].kindWord;
  }
  // A loader without a display has nothing to show either way.
  if (parts_.loadingScreen && missing.empty()) {
    (*parts_.loadingScreen)->setActive(false);
  } else if (parts_.loadingScreen && parts_.downloadPercentageText && *parts_.downloadPercentageText) {
    // Without this the player may be left on an empty screen, not knowing that waiting will not help.
    (*parts_.downloadPercentageText)
        ->setText("Some game content could not be downloaded (" + missing +
                  "). Please check your connection; the game tries again the next time it starts.");
  }
  if (parts_.startBanner) parts_.startBanner();
  if (storeAddresses) {
    engine::Prefs& prefs = owner_.world().prefs();
    // Only a file that opened in this run is known to hold what its address names.
    for (size_t i = 0; i < kBundleSet.size(); ++i)
      if (opened[i]) prefs.setString(kBundleSet[i].storedAddressKey, part(parts_.urls[i], "address"));
    prefs.flush();
  }
  if (parts_.finish) parts_.finish();
}

engine::Routine BundleSequence::DownloadBundle(std::string url, std::string path) {
  engine::Log& log = owner_.world().log();
  auto* web = owner_.world().service<services::WebClient>();
  if (!web) {
    log.error("Failed to download bundle from " + url + ": the web client is not available.");
    co_return;
  }
  ReleaseOnExit request{web->get(url)};
  request.request->send();
  // A loader without a display only waits for the request.
  const bool display = parts_.downloadBar != nullptr;
  const engine::Ref<engine::Slider> bar = display ? *parts_.downloadBar : engine::Ref<engine::Slider>();
  const engine::Ref<engine::Label> percentage =
      display ? part(parts_.downloadPercentageText, "percentage label") : engine::Ref<engine::Label>();
  while (!request.request->isDone()) {
    if (display) {
      float fraction = request.request->downloadProgress();
      bar->setValue(fraction);
      percentage->setText(percentText(parts_.percentagePrefix, fraction));
    }
    co_await engine::nextFrame();
  }
  if (request.request->result() == services::WebResult::Success) {
    log.info("Bundle downloaded successfully from " + url + ".");
    engine::Files::writeAllBytes(path, request.request->bytes());
  } else {
    log.error("Failed to download bundle from " + url + ": " + request.request->error());
  }
}

engine::Routine BundleSequence::LoadBundleFromDisk(std::string path, OnLoad onLoad, std::string bundleType) {
  engine::Log& log = owner_.world().log();
  BundleHandlePtr handle;
  if (auto* registry = owner_.world().service<services::BundleRegistry>()) {
    auto opening = registry->openAsync(path);
    co_await engine::until(opening);
    handle = opening->handle();
  }
  if (handle && !fitsSlot(owner_.world(), *handle, bundleType)) {
    // Closed at once, so that nothing of it is found by name; the caller then counts it as not opened.
    handle->close(false);
    handle.reset();
  }
  if (!handle) {
    log.error("Failed to load " + bundleType + " bundle from disk.");
    co_return;
  }
  log.info(bundleType + " bundle loaded successfully from disk.");
  if (onLoad) onLoad(std::move(handle));
}

void BundleSequence::OnLoadSceneButtonPressed(int sceneIndex) {
  const BundleHandlePtr& scenes = part(parts_.handles[kSceneBundle], "scene bundle");
  const auto& names = part(parts_.sceneNames, "scene names");
  if (!scenes || !scenes->isOpen() || sceneIndex < 0 || static_cast<size_t>(sceneIndex) >= names.size()) {
    owner_.world().log().error("Scene bundle not loaded or invalid scene index. Cannot load scene.");
    if (parts_.sceneNotOpened) parts_.sceneNotOpened();
    return;
  }
  owner_.startRoutine(LoadSceneFromBundle(names[static_cast<size_t>(sceneIndex)]));
}

engine::Routine BundleSequence::LoadSceneFromBundle(std::string sceneName) {
  engine::World& world = owner_.world();
  const std::string ending = sceneName + "." + std::string(services::Bundle::sceneExtension());
  std::string found;
  for (const std::string& path : part(parts_.handles[kSceneBundle], "scene bundle")->scenePaths()) {
    if (path.ends_with(ending)) {
      found = path;
      break;
    }
  }
  if (found.empty()) {
    world.log().error("Scene not found in scene bundle: " + sceneName);
    if (parts_.sceneNotOpened) parts_.sceneNotOpened();
    co_return;
  }

  // A loader without a display only waits for the scene.
  const bool display = parts_.loadingScreen != nullptr;
  engine::Ref<engine::SceneObject> screen;
  engine::Ref<engine::Slider> bar;
  engine::Ref<engine::Label> text;
  if (display) {
    screen = *parts_.loadingScreen;
    bar = part(parts_.loadingBar, "loading bar");
    text = part(parts_.loadingText, "loading label");
    screen->setActive(true);
    if (parts_.announceSceneLoading) {
      text->setText("Loading...");
      part(parts_.downloadBar, "download bar")->object().setActive(false);
      part(parts_.downloadPercentageText, "percentage label")->object().setActive(false);
      text->object().setActive(true);
    }
    bar->object().setActive(true);
  }

  auto loading = world.loadSceneAsyncByPath(found, engine::LoadMode::Replace);
  if (!loading) {
    if (parts_.sceneNotOpened) parts_.sceneNotOpened();
    co_return;
  }
  while (!loading->isDone()) {
    if (display) {
      float fraction = loading->progress();
      bar->setValue(fraction);
      text->setText(percentText("Loading: ", fraction));
    }
    co_await engine::nextFrame();
  }
  // A scene file that does not load is done at once, with the world's error line; it is no success.
  if (!loading->ok()) {
    if (parts_.sceneNotOpened) parts_.sceneNotOpened();
    co_return;
  }
  if (display) screen->setActive(false);
  world.log().info("Scene loaded successfully.");
}

}  // namespace game
