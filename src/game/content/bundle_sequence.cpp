#include "game/content/bundle_sequence.h"

#include <stdexcept>
#include <utility>

#include "engine/prefs.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/content/bundle_set.h"
#include "services/bundles/bundle.h"
#include "services/database/tree_database.h"
#include "services/task_awaiter.h"
#include "services/web/web_client.h"

namespace game {

namespace {

// A display the owner lacks is a wiring fault of that owner; the throw ends the step, and the world logs it.
LoadingDisplay& shown(LoadingDisplay* display) {
  if (!display) throw std::logic_error("this loader has no loading screen");
  return *display;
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

std::string& BundleSetFields::url(size_t i) {
  static constexpr std::array<std::string BundleSetFields::*, 4> kUrls = {
      &BundleSetFields::builtInDataURL, &BundleSetFields::sceneBundleURL, &BundleSetFields::shadersBundleURL,
      &BundleSetFields::vehiclesBundleURL};
  return this->*kUrls.at(i);
}

std::string& BundleSetFields::path(size_t i) {
  static constexpr std::array<std::string BundleSetFields::*, 4> kPaths = {
      &BundleSetFields::builtInDataPath, &BundleSetFields::sceneBundlePath,
      &BundleSetFields::shadersBundlePath, &BundleSetFields::vehiclesBundlePath};
  return this->*kPaths.at(i);
}

std::shared_ptr<services::BundleHandle>& BundleSetFields::handle(size_t i) {
  static constexpr std::array<std::shared_ptr<services::BundleHandle> BundleSetFields::*, 4> kHandles = {
      &BundleSetFields::loadedBuiltInDataBundle, &BundleSetFields::loadedSceneBundle,
      &BundleSetFields::loadedShadersBundle, &BundleSetFields::loadedVehiclesBundle};
  return this->*kHandles.at(i);
}

void BundleSequence::setPaths() {
  const std::string& dir = owner_.world().files().persistentDataPath();
  for (size_t i = 0; i < kBundleSet.size(); ++i)
    files_.path(i) = engine::Files::join(dir, kBundleSet[i].fileName);
}

void BundleSequence::start() {
  setPaths();

  LoadingDisplay& display = shown(display_);
  for (auto& button : display.loadSceneButtons) button->interactable = false;

  display.loadingScreen->setActive(true);
  display.downloadBar->object().setActive(true);
  display.downloadPercentageText->object().setActive(true);
  if (options_.counter) options_.counter->downloadProgressText->object().setActive(true);
  display.loadingText->object().setActive(false);
  display.loadingBar->object().setActive(false);

  owner_.startRoutine(ReadURLsThenUpdate());
}

engine::Routine BundleSequence::ReadURLsThenUpdate() {
  // Step 2: the addresses.
  bool read = false;
  co_await SetURLsFromCloud(read);
  if (!read) co_return;
  // Steps 3 and 4: the stale files, then the downloads and the opening.
  if (options_.onlyMissing)
    co_await DownloadAndLoadBundles();
  else
    CheckAndUpdateBundles();
}

engine::Routine BundleSequence::SetURLsFromCloud(bool& read) {
  std::array<services::Task<services::Snapshot>, 4> answers;
  if (auto* db = owner_.world().service<services::TreeDatabase>()) {
    // The root also holds every player's record, which no client may read; only the four settings keys are
    // asked for.
    for (size_t i = 0; i < kBundleSet.size(); ++i)
      answers[i] = db->root().child(kBundleSet[i].databaseKey).get();
    co_await services::whenAll(answers);
  } else {
    answers.fill(services::Task<services::Snapshot>::failedWith("The database service is not available."));
  }
  engine::Log& log = owner_.world().log();
  for (const auto& answer : answers) {
    if (answer.succeeded()) continue;
    log.error("Failed to fetch URLs from the cloud: " + answer.errorText());
    // Without the addresses nothing can be checked or downloaded, but a player whose content is all on disk
    // can still play without the network.
    if (canStartOffline())
      owner_.startRoutine(options_.onlyMissing ? DownloadAndLoadBundles() : LoadBundlesFromDisk());
    co_return;
  }
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    const services::Value& value = answers[i].value().value();
    // None and maps have no text form; the address of the setting stands then.
    if (value.isNone() || value.type() == services::ValueType::Map) continue;
    files_.url(i) = value.toText();
  }
  log.info("URLs fetched successfully from the cloud.");
  read = true;
}

bool BundleSequence::canStartOffline() const {
  const engine::Prefs& prefs = owner_.world().prefs();
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    if (!engine::Files::exists(files_.path(i))) return false;
    if (!options_.onlyMissing && prefs.getString(kBundleSet[i].storedAddressKey).empty()) return false;
  }
  return true;
}

void BundleSequence::CheckAndUpdateBundles() {
  const engine::Prefs& prefs = owner_.world().prefs();
  bool anyStale = false;
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    const std::string& path = files_.path(i);
    bool stale =
        !engine::Files::exists(path) || prefs.getString(kBundleSet[i].storedAddressKey) != files_.url(i);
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

BundleSequence::~BundleSequence() {
  releaseFetches();
}

void BundleSequence::fetchAhead() {
  auto* web = owner_.world().service<services::WebClient>();
  if (!web) return;
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    if (engine::Files::exists(files_.path(i))) continue;
    fetches_[i].request = web->get(files_.url(i));
    fetches_[i].request->send();
  }
  // Without the registry nothing opens, and each download is written at its turn.
  if (owner_.world().service<services::BundleRegistry>()) owner_.startRoutine(StageAsTheyArrive());
}

engine::Routine BundleSequence::StageAsTheyArrive() {
  for (;;) {
    bool waiting = false;
    for (size_t i = 0; i < kBundleSet.size(); ++i) {
      Fetch& fetch = fetches_[i];
      if (!fetch.request || fetch.staged) continue;
      if (!fetch.request->isDone()) {
        waiting = true;
      } else if (fetch.request->result() == services::WebResult::Success) {
        fetch.staged = std::make_shared<services::StagedBundle>(files_.path(i), fetch.request->takeBytes());
      }
    }
    if (!waiting) co_return;
    co_await engine::nextFrame();
  }
}

BundleSequence::Fetch BundleSequence::takeFetch(const std::string& url, const std::string& path) {
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    Fetch& fetch = fetches_[i];
    if (fetch.request && files_.path(i) == path && fetch.request->url() == url)
      return std::exchange(fetch, {});
  }
  return {};
}

void BundleSequence::releaseFetches() {
  for (Fetch& fetch : fetches_) {
    if (fetch.request) fetch.request->release();
    fetch = {};
  }
}

engine::Routine BundleSequence::DownloadAndLoadBundles() {
  engine::Log& log = owner_.world().log();
  // Whichever way the path ends, no download goes on after it.
  struct ReleaseFetchesOnExit {
    BundleSequence& sequence;
    ~ReleaseFetchesOnExit() { sequence.releaseFetches(); }
  } releaseOnExit{*this};
  fetchAhead();
  std::array<bool, 4> opened{};
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    const BundleSetEntry& bundle = kBundleSet[i];
    const std::string path = files_.path(i);
    if (engine::Files::exists(path)) {
      log.info(bundle.existsLine);
    } else {
      log.info(bundle.missingLine);
      co_await DownloadBundle(files_.url(i), path);
    }
    co_await LoadBundleFromDisk(
        path,
        [this, i, &opened](BundleHandlePtr handle) {
          files_.handle(i) = std::move(handle);
          opened[i] = true;
        },
        bundle.kindWord);
    // A file that does not open would otherwise count as current once its address is stored, and fail again
    // at every start; without it the next start downloads the bundle again.
    if (!opened[i]) DeleteBundle(path);

    if (DownloadCounter* counter = options_.counter; counter && opened[i]) {
      ++counter->bundlesDownloaded;
      counter->downloadProgressText->setText(
          engine::formatText("Downloaded {0}/{1}", {counter->bundlesDownloaded, counter->bundlesToDownload}));
    }
  }
  endWithBundlesOpen(opened, !options_.onlyMissing);
}

engine::Routine BundleSequence::LoadBundlesFromDisk() {
  std::array<bool, 4> opened{};
  for (size_t i = 0; i < kBundleSet.size(); ++i) {
    const std::string path = files_.path(i);
    // A part of the set that this owner does not load is no failure of it.
    if (!engine::Files::exists(path)) {
      opened[i] = true;
      continue;
    }
    co_await LoadBundleFromDisk(
        path,
        [this, i, &opened](BundleHandlePtr handle) {
          files_.handle(i) = std::move(handle);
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
  if (display_ && missing.empty()) {
    display_->loadingScreen->setActive(false);
  } else if (display_ && display_->downloadPercentageText) {
    // Without this the player may be left on an empty screen, not knowing that waiting will not help.
    display_->downloadPercentageText->setText(
        "Some game content could not be downloaded (" + missing +
        "). Please check your connection; the game tries again the next time it starts.");
  }
  if (options_.startBanner) options_.startBanner();
  if (storeAddresses) {
    engine::Prefs& prefs = owner_.world().prefs();
    // Only a file that opened in this run is known to hold what its address names.
    for (size_t i = 0; i < kBundleSet.size(); ++i)
      if (opened[i]) prefs.setString(kBundleSet[i].storedAddressKey, files_.url(i));
    prefs.flush();
  }
  if (options_.finish) options_.finish();
}

engine::Routine BundleSequence::DownloadBundle(std::string url, std::string path) {
  engine::Log& log = owner_.world().log();
  Fetch fetch = takeFetch(url, path);
  if (!fetch.request) {
    auto* web = owner_.world().service<services::WebClient>();
    if (!web) {
      log.error("Failed to download bundle from " + url + ": the web client is not available.");
      co_return;
    }
    fetch.request = web->get(url);
  }
  ReleaseOnExit request{fetch.request};
  request.request->send();
  // A loader without a display only waits for the request.
  const bool display = display_ != nullptr;
  const engine::Ref<engine::Slider> bar = display ? display_->downloadBar : engine::Ref<engine::Slider>();
  const engine::Ref<engine::Label> percentage =
      display ? display_->downloadPercentageText : engine::Ref<engine::Label>();
  while (!request.request->isDone()) {
    if (display) {
      float fraction = request.request->downloadProgress();
      bar->setValue(fraction);
      percentage->setText(percentText(options_.percentagePrefix, fraction));
    }
    co_await engine::nextFrame();
  }
  if (request.request->result() == services::WebResult::Success) {
    log.info("Bundle downloaded successfully from " + url + ".");
    // The opening that follows puts the staged file in place and opens it by the bytes checked; without the
    // registry there is no opening, and the file is written here.
    if (fetch.staged)
      downloaded_ = std::move(fetch.staged);
    else if (owner_.world().service<services::BundleRegistry>())
      downloaded_ = std::make_shared<services::StagedBundle>(path, request.request->takeBytes());
    else
      engine::Files::writeAllBytes(path, request.request->bytes());
  } else {
    log.error("Failed to download bundle from " + url + ": " + request.request->error());
  }
}

engine::Routine BundleSequence::LoadBundleFromDisk(std::string path, OnLoad onLoad, std::string bundleType) {
  engine::Log& log = owner_.world().log();
  BundleHandlePtr handle;
  std::shared_ptr<services::StagedBundle> downloaded = std::exchange(downloaded_, nullptr);
  if (auto* registry = owner_.world().service<services::BundleRegistry>()) {
    auto opening = downloaded && downloaded->path() == path
                       ? registry->storeAndOpenAsync(std::move(downloaded))
                       : registry->openAsync(path);
    co_await engine::until(opening);
    // As when writing fails anywhere, the step ends here and the sequence with it.
    if (!opening->writeError().empty()) throw std::runtime_error(opening->writeError());
    handle = opening->handle();
  }
  // With the last bundle of the set open, every name the next scene uses resolves; should this bundle be
  // refused, closing it undoes the build.
  if (handle && bundleType == kBundleSet.back().kindWord && !options_.nextScene.empty())
    owner_.world().buildSceneAhead();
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
  if (bundleType == kBundleSet[kSceneBundle].kindWord && !options_.nextScene.empty())
    owner_.world().readSceneAhead(options_.nextScene);
}

void BundleSequence::OnLoadSceneButtonPressed(int sceneIndex) {
  const BundleHandlePtr& scenes = files_.handle(kSceneBundle);
  const auto& names = files_.sceneNames;
  if (!scenes || !scenes->isOpen() || sceneIndex < 0 || static_cast<size_t>(sceneIndex) >= names.size()) {
    owner_.world().log().error("Scene bundle not loaded or invalid scene index. Cannot load scene.");
    if (options_.sceneNotOpened) options_.sceneNotOpened();
    return;
  }
  owner_.startRoutine(LoadSceneFromBundle(names[static_cast<size_t>(sceneIndex)]));
}

engine::Routine BundleSequence::LoadSceneFromBundle(std::string sceneName) {
  engine::World& world = owner_.world();
  const std::string ending = sceneName + "." + std::string(services::Bundle::sceneExtension());
  std::string found;
  for (const std::string& path : files_.handle(kSceneBundle)->scenePaths()) {
    if (path.ends_with(ending)) {
      found = path;
      break;
    }
  }
  if (found.empty()) {
    world.log().error("Scene not found in scene bundle: " + sceneName);
    if (options_.sceneNotOpened) options_.sceneNotOpened();
    co_return;
  }

  // A loader without a display only waits for the scene.
  const bool display = display_ != nullptr;
  engine::Ref<engine::SceneObject> screen;
  engine::Ref<engine::Slider> bar;
  engine::Ref<engine::Label> text;
  if (display) {
    screen = display_->loadingScreen;
    bar = display_->loadingBar;
    text = display_->loadingText;
    screen->setActive(true);
    if (options_.announceSceneLoading) {
      text->setText("Loading...");
      display_->downloadBar->object().setActive(false);
      display_->downloadPercentageText->object().setActive(false);
      text->object().setActive(true);
    }
    bar->object().setActive(true);
  }

  auto loading = world.loadSceneAsyncByPath(found, engine::LoadMode::Replace);
  if (!loading) {
    if (options_.sceneNotOpened) options_.sceneNotOpened();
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
    if (options_.sceneNotOpened) options_.sceneNotOpened();
    co_return;
  }
  if (display) screen->setActive(false);
  world.log().info("Scene loaded successfully.");
}

}  // namespace game
