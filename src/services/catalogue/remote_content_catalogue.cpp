/*
 * Fetches catalogue documents and bundle files through the web client, keeps them in a cache
 * folder and opens scenes from there. Checks, downloads and scene loads are queued on the worker
 * and hand back an operation at once; the worker polls its requests until they are done. A check
 * fills current_, from which resolve, collect and ensure turn a key into cached bundle paths, so a
 * key is found only once a document was loaded or checked. loadScene ends on the main-thread
 * queue, where SceneWatch follows the scene. mutex_ guards properties_ and current_; stopping_
 * ends the worker's waits.
 */
#include "services/catalogue/remote_content_catalogue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <system_error>
#include <thread>

#include "engine/world.h"
#include "services/bundles/bundle_manifest.h"

namespace services {

namespace {

namespace fs = std::filesystem;

// None means the file could not be opened; an empty file gives an empty string, which the caller
// still hands to the parser.
std::optional<std::string> readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes a temporary file beside `path` and renames it over `path`, so that no reader sees half a file. Not
// synced: a cache file torn by a crash fails its bundle's verification when opened, and is then deleted and
// downloaded again. Empty, or why it failed.
std::string writeCacheFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Several store tasks of ensure can write at the same time, so the counter is atomic. With the
  // process id it gives each call its own temporary name, even when two write to the same path.
  static std::atomic<uint64_t> counter{0};
  fs::path tmp = path;
  tmp += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::generic_category().message(errno);
  size_t written = 0;
  // A write may take only part of the bytes: if 4 of 10 are accepted, the next round writes the
  // remaining 6 from offset 4. An interrupted call is simply repeated.
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  std::string error = written == bytes.size() ? "" : std::generic_category().message(errno);
  // Closing can report a write error that came late, so it counts as a failure too, but it does
  // not replace an earlier error text.
  if (::close(fd) != 0 && error.empty()) error = std::generic_category().message(errno);
  // The rename comes only after all bytes are written and the file is closed, so on any failure
  // before it the old file at the path stays as it was.
  if (error.empty() && ::rename(tmp.c_str(), path.c_str()) != 0)
    error = std::generic_category().message(errno);
  if (!error.empty()) ::unlink(tmp.c_str());
  return error;
}

// A routine's wait without a frame: the worker looks again this often.
constexpr auto kPoll = std::chrono::microseconds(250);

// True once the operation is done, whether it went well or not; false when the catalogue stops
// first. Done is tested before stopping, so a finished operation still counts during shutdown.
template <class Op>
bool waitDone(const Op& op, const std::atomic<bool>& stopping) {
  while (!op.isDone()) {
    if (stopping.load()) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

// Follows a scene the catalogue opened, once a frame through the main-thread queue: its progress while it
// loads, then, when asked, the release of its bundles once the scene is gone. Only the queued call owns it.
struct SceneWatch {
  engine::World& world;
  std::shared_ptr<CatalogueOperation> op;
  std::shared_ptr<engine::SceneOperation> loading;
  std::string scene;
  std::vector<std::shared_ptr<BundleHandle>> handles;
  std::function<void(const std::string&)> failWith;
  bool releaseOnUnload;

  // The queued call holds the only lasting reference. When step returns false nothing is posted
  // again, and the watch goes away with its last call.
  static void poll(const std::shared_ptr<SceneWatch>& self) {
    if (self->step()) self->world.mainThread().post([self] { poll(self); });
  }

  // Whether to look again next frame.
  bool step() {
    if (!loading->isDone()) {
      // Loading fills the second half of the bar: a scene that is half loaded reports 0.5 + 0.5 *
      // 0.5 = 0.75.
      op->reportProgress(0.5f + 0.5f * loading->progress());
      return true;
    }
    // Status None means the outcome has not been reported yet. Once it has, later steps go
    // straight to the test whether the scene is still open.
    if (op->status() == CatalogueStatus::None) {
      if (!loading->ok()) {
        close();
        failWith("scene " + scene + " did not load");
        return false;
      }
      op->succeed();
      // Without releaseOnUnload the watch ends here and leaves the bundles unclosed.
      if (!releaseOnUnload) return false;
    }
    // The scene is found by name, so any open scene with that name keeps the bundles open.
    for (const engine::Scene* s : world.openScenes())
      if (s->name() == scene) return true;
    close();
    return false;
  }

  // Called when the scene failed to load or is no longer open. Both callers return false right
  // after, so it runs at most once per watch.
  void close() {
    for (auto& h : handles) h->close(false);
  }
};

}  // namespace

// Failures to create the folders are not reported here; they show up later as an error from
// writeCacheFile. The cached documents are read before the worker exists, which is why
// loadCachedDocuments can fill current_ without the lock.
RemoteContentCatalogue::RemoteContentCatalogue(engine::MainThreadQueue& mainThread, WebClient& web,
                                               BundleRegistry& bundles, engine::Log& log, Settings settings)
    : mainThread_(mainThread), web_(web), bundles_(bundles), log_(log), settings_(std::move(settings)) {
  std::error_code ec;
  fs::create_directories(fs::path(settings_.cacheDir) / "catalogues", ec);
  fs::create_directories(fs::path(settings_.cacheDir) / "content", ec);
  loadCachedDocuments();
  worker_ = std::make_unique<ServiceThread>();
}

RemoteContentCatalogue::~RemoteContentCatalogue() {
  // The flag must be set before the worker is torn down: fetch, ensure and waitDone look at it
  // between sleeps, and without it they would go on waiting for their requests.
  stopping_.store(true);
  worker_.reset();
}

void RemoteContentCatalogue::loadCachedDocuments() {
  for (const std::string& loadPath : settings_.loadPaths) {
    fs::path file = fs::path(settings_.cacheDir) / "catalogues" / (loadPath + ".json");
    auto text = readText(file);
    // No cached file is the normal state before the first good check, so it is passed over without
    // a warning.
    if (!text) continue;
    std::string error;
    if (auto doc = CatalogueDocument::parse(*text, error)) {
      current_[loadPath] = std::move(*doc);
    } else {
      // Only verified documents are written there; this one was damaged on the device.
      log_.warning("The cached catalogue " + file.string() + " is damaged and is not used: " + error);
    }
  }
}

void RemoteContentCatalogue::setProperty(std::string name, std::string value) {
  std::lock_guard lock(mutex_);
  properties_[std::move(name)] = std::move(value);
}

std::string RemoteContentCatalogue::property(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = properties_.find(name);
  return it == properties_.end() ? std::string() : it->second;
}

std::optional<std::string> RemoteContentCatalogue::currentVersion(const std::string& loadPath) const {
  std::lock_guard lock(mutex_);
  auto it = current_.find(loadPath);
  if (it == current_.end()) return std::nullopt;
  return it->second.version;
}

std::string RemoteContentCatalogue::contentPath(const std::string& sha256) const {
  return (fs::path(settings_.cacheDir) / "content" / sha256).string();
}

// Swaps the host prefix for the mirror, then joins base and file with a slash, adding one only if
// the base lacks it. With hostAddress "host/a" and mirrorAddress "disk/b", the base "host/a/x" and
// file "f" give "disk/b/x/f". An empty hostAddress turns the swap off, as every string would begin
// with it.
std::string RemoteContentCatalogue::address(const std::string& base, const std::string& file) const {
  std::string url = base;
  if (!settings_.hostAddress.empty() && url.starts_with(settings_.hostAddress))
    url = settings_.mirrorAddress + url.substr(settings_.hostAddress.size());
  if (!url.ends_with('/')) url += '/';
  return url + file;
}

// Blocks the worker until the request ends or the catalogue stops. Failure comes back in the error
// text, not as an exception, so callers must look at error first.
RemoteContentCatalogue::Fetched RemoteContentCatalogue::fetch(const std::string& url,
                                                              const std::function<void(float)>& progress) {
  Fetched out{web_.get(url), {}};
  out.request->send();
  while (!out.request->isDone()) {
    if (stopping_.load()) {
      out.error = "Failed to download " + url + ": the catalogue shut down";
      return out;
    }
    if (progress) progress(out.request->downloadProgress());
    std::this_thread::sleep_for(kPoll);
  }
  if (out.request->result() != WebResult::Success)
    out.error = "Failed to download " + url + ": " + out.request->error();
  return out;
}

std::shared_ptr<CatalogueCheck> RemoteContentCatalogue::checkForUpdates() {
  auto check = std::make_shared<CatalogueCheck>(mainThread_);
  // The job captures the shared pointer, so the check lives until it has ended even if the caller
  // drops it.
  worker_->post([this, check] { runCheck(*check); },
                [check] { check->fail("The content catalogue shut down"); });
  return check;
}

// A load path that fails does not stop the others: refuse logs its line and adds it to errors, and
// the loop goes on.
void RemoteContentCatalogue::runCheck(CatalogueCheck& check) {
  std::vector<std::string> updated;
  std::string errors;
  const size_t count = settings_.loadPaths.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string& loadPath = settings_.loadPaths[i];
    auto refuse = [&](const std::string& why) {
      std::string line = "Catalogue check failed for " + loadPath + ": " + why;
      log_.error(line);
      errors += (errors.empty() ? "" : "; ") + line;
    };
    // Read when the check runs, not when it was asked for. A property set to an empty string
    // counts as not set.
    const std::string base = property(loadPath);
    if (base.empty()) {
      refuse("the property is not set");
      continue;
    }
    const std::string url = address(base, CatalogueDocument::kFileName);
    // Each load path has an equal share of the bar: with two paths, the second one half loaded
    // gives (1 + 0.5) / 2 = 0.75.
    Fetched got = fetch(url, [&](float f) { check.reportProgress((static_cast<float>(i) + f) / count); });
    if (!got.error.empty()) {
      refuse(got.error);
      continue;
    }
    std::string text(got.bytes().begin(), got.bytes().end());
    std::string why;
    auto doc = CatalogueDocument::parse(text, why);
    if (!doc) {
      refuse(url + ": " + why);
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      auto it = current_.find(loadPath);
      // An unchanged version is neither written again nor listed as updated.
      if (it != current_.end() && it->second.version == doc->version) continue;
    }
    fs::path file = fs::path(settings_.cacheDir) / "catalogues" / (loadPath + ".json");
    // The file is written before current_ changes, so if caching fails the previous document stays
    // in use.
    if (std::string why = writeCacheFile(file, got.bytes()); !why.empty()) {
      refuse("cannot cache the catalogue: " + why);
      continue;
    }
    // The name must be taken before the document is moved into current_ below.
    updated.push_back(doc->name);
    std::lock_guard lock(mutex_);
    current_[loadPath] = std::move(*doc);
  }
  // One failed load path fails the whole check and the list of updates is not set, yet documents
  // already replaced in this run stay current and cached.
  if (!errors.empty()) {
    check.fail(errors);
    return;
  }
  check.setResult(std::move(updated));
  check.succeed();
}

// The first load path in the order of the settings wins when several hold the key. The document is
// returned as a copy, so the caller can use it without the lock while current_ changes.
std::optional<RemoteContentCatalogue::Resolved> RemoteContentCatalogue::resolve(
    const std::string& key) const {
  std::lock_guard lock(mutex_);
  for (const std::string& loadPath : settings_.loadPaths) {
    auto it = current_.find(loadPath);
    if (it != current_.end() && it->second.keys.count(key)) return Resolved{loadPath, it->second};
  }
  return std::nullopt;
}

bool RemoteContentCatalogue::collect(const std::string& key, std::vector<Needed>& out,
                                     std::vector<std::string>& visiting, std::string& error) const {
  // visiting holds the keys on the way down to this one, not all keys seen. If A needs B and B
  // needs A, the error names the chain A -> B -> A, while two keys that share a dependency are no
  // cycle.
  if (std::find(visiting.begin(), visiting.end(), key) != visiting.end()) {
    std::string chain;
    for (const auto& k : visiting) chain += k + " -> ";
    error = "dependency cycle " + printableText(chain + key);
    return false;
  }
  auto resolved = resolve(key);
  if (!resolved) {
    error = "No catalogue holds the key '" + printableText(key) + "'";
    return false;
  }
  visiting.push_back(key);
  // Dependencies go first, so their bundles stand before the key's own in out and are later opened
  // before them.
  for (const std::string& dep : resolved->document.keys.at(key).dependencies)
    if (!collect(dep, out, visiting, error)) return false;
  visiting.pop_back();
  for (const CatalogueBundle* b : resolved->document.dependenciesOf(key)) {
    bool listed = false;
    // The same file name under another load path is a different bundle, so both parts are
    // compared.
    for (const Needed& n : out)
      listed = listed || (n.loadPath == resolved->loadPath && n.bundle.file == b->file);
    if (!listed) out.push_back({resolved->loadPath, *b});
  }
  return true;
}

std::optional<std::vector<std::string>> RemoteContentCatalogue::ensure(const std::string& key,
                                                                       CatalogueOperation& op,
                                                                       float progressShare,
                                                                       std::string& error) {
  std::vector<Needed> needed;
  std::vector<std::string> visiting;
  if (!collect(key, needed, visiting, error)) return std::nullopt;
  uint64_t total = 0, done = 0;
  std::vector<const Needed*> missing;
  std::vector<std::string> paths;
  for (const Needed& n : needed) {
    total += n.bundle.size;
    std::error_code ec;
    const std::string path = contentPath(n.bundle.sha256);
    paths.push_back(path);
    // Only the size is compared here; the digest was checked before the file was written. With an
    // error code, file_size does not throw but gives the largest value, which counts as missing.
    if (fs::exists(path, ec) && fs::file_size(path, ec) == n.bundle.size) {
      done += n.bundle.size;
    } else {
      // Points into needed, which must not change from here on. It is declared before transfers
      // and so outlives the store tasks that read these bundles.
      missing.push_back(&n);
    }
  }
  // Scales the finished fraction to the caller's part of the bar. With a share of 0.5 and bundles
  // of 100 cached and 300 half received bytes, (100 + 150) / 400 * 0.5 reports 0.3125. A total of
  // 0 reports the full share.
  auto share = [&](double fraction) {
    op.reportProgress(static_cast<float>(total == 0 ? progressShare : fraction * progressShare));
  };
  // Every missing file is requested at once; each is checked and written as soon as it is in, while the
  // others still arrive.
  struct Transfer {
    const CatalogueBundle* bundle;
    std::string url;
    Fetched fetched;
    bool handled = false;
    // The digest check and the write of a body that is in, beside the transfers still running; empty or
    // why it failed. Last, so that it is waited for before the body goes.
    std::future<std::string> stored;
  };
  std::vector<Transfer> transfers;
  for (const Needed* n : missing) {
    const std::string base = property(n->loadPath);
    if (base.empty()) {
      error = n->loadPath + " is not set, and " + n->bundle.file + " is not cached";
      return std::nullopt;
    }
    const std::string url = address(base, n->bundle.file);
    // All transfers are added before the first store task starts, since those tasks keep
    // references to elements and a growing vector would move them.
    transfers.push_back({&n->bundle, url, Fetched{web_.get(url), {}}});
    transfers.back().fetched.request->send();
  }
  for (size_t left = transfers.size(); left > 0;) {
    if (stopping_.load()) {
      error = "the catalogue shut down";
      return std::nullopt;
    }
    double arriving = 0;
    for (Transfer& t : transfers) {
      if (t.handled) continue;
      const std::shared_ptr<WebRequest>& request = t.fetched.request;
      if (!request->isDone()) {
        arriving += request->downloadProgress() * static_cast<double>(t.bundle->size);
        continue;
      }
      // Marks the transfer so that later rounds skip it; otherwise left would be counted down
      // twice.
      t.handled = true;
      --left;
      if (request->result() != WebResult::Success) {
        error = "Failed to download " + t.url + ": " + request->error();
        return std::nullopt;
      }
      const std::vector<uint8_t>& bytes = request->bytes();
      // The cheap size test comes before the digest and gives a clearer error for a body that was
      // cut short.
      if (bytes.size() != t.bundle->size) {
        error = t.url + ": received " + std::to_string(bytes.size()) + " bytes, the catalogue says " +
                std::to_string(t.bundle->size);
        return std::nullopt;
      }
      t.stored = std::async(std::launch::async, [this, &t, &bytes] {
        if (sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) !=
            t.bundle->sha256)
          return t.url + ": does not match its SHA-256 in the catalogue";
        if (std::string why = writeCacheFile(contentPath(t.bundle->sha256), bytes); !why.empty())
          return "cannot cache " + t.bundle->file + ": " + why;
        return std::string();
      });
      done += t.bundle->size;
    }
    share((static_cast<double>(done) + arriving) / static_cast<double>(total));
    if (left > 0) std::this_thread::sleep_for(kPoll);
  }
  // Waits for every store task and keeps the first error in list order. A request is released only
  // after its task ended, because the task reads the request's bytes. Files that passed stay
  // cached even if another failed, so the next try fetches only what is missing.
  for (Transfer& t : transfers) {
    if (std::string why = t.stored.get(); !why.empty() && error.empty()) error = why;
    t.fetched.request->release();
  }
  if (!error.empty()) return std::nullopt;
  return paths;
}

std::shared_ptr<CatalogueOperation> RemoteContentCatalogue::downloadDependencies(std::string key) {
  auto op = std::make_shared<CatalogueOperation>(mainThread_);
  worker_->post(
      [this, op, key] {
        std::string error;
        if (ensure(key, *op, 1.0f, error)) {
          op->succeed();
        } else {
          log_.error("Cannot download the content of " + printableText(key) + ": " + error);
          op->fail(error);
        }
      },
      [op] { op->fail("The content catalogue shut down"); });
  return op;
}

// Works in two stages: the worker downloads and opens the bundles, then a call on the main-thread
// queue starts the scene. The world is held by reference and must outlive both.
std::shared_ptr<CatalogueOperation> RemoteContentCatalogue::loadScene(engine::World& world, std::string key,
                                                                      bool releaseOnUnload) {
  auto op = std::make_shared<CatalogueOperation>(mainThread_);
  auto failWith = [this, op, key](const std::string& error) {
    log_.error("Cannot open the scene of " + printableText(key) + ": " + error);
    op->fail(error);
  };
  worker_->post(
      [this, op, key, failWith, &world, releaseOnUnload] {
        std::string error;
        // Downloading takes half of the bar, opening the scene the other half.
        auto paths = ensure(key, *op, 0.5f, error);
        if (!paths) return failWith(error);
        auto resolved = resolve(key);
        // The lookup by at cannot throw, as resolve returns only documents that hold the key. A
        // key no longer found ends in the same error as one without a scene.
        const std::string scene = resolved ? resolved->document.keys.at(key).scene : std::string();
        if (scene.empty()) return failWith("the key names no scene");
        auto handles = std::make_shared<std::vector<std::shared_ptr<BundleHandle>>>();
        for (const std::string& path : *paths) {
          auto opening = bundles_.openAsync(path);
          if (!waitDone(*opening, stopping_)) return failWith("the content catalogue shut down");
          if (!opening->handle()) {
            // Verified bytes that do not open would fail again every time; without them the next load
            // downloads them anew.
            std::error_code ec;
            // The path in the cache is removed before the bundles opened so far are closed, and
            // ensure will then find it missing.
            fs::remove(path, ec);
            for (auto& h : *handles) h->close(false);
            return failWith(opening->error());
          }
          handles->push_back(opening->handle());
        }
        mainThread_.post([op, scene, handles, failWith, &world, releaseOnUnload] {
          auto loading = world.loadSceneAsyncByPath("scenes/" + scene + ".scene", engine::LoadMode::Replace);
          // No operation means the scene could not be started; no watch exists yet, so the handles
          // are closed here.
          if (!loading) {
            for (auto& h : *handles) h->close(false);
            return failWith("its bundle holds no scene " + scene);
          }
          auto watch = std::make_shared<SceneWatch>(
              SceneWatch{world, op, loading, scene, std::move(*handles), failWith, releaseOnUnload});
          // The first step runs at once in this call; the later ones come through the queue.
          SceneWatch::poll(watch);
        });
      },
      [op] { op->fail("The content catalogue shut down"); });
  return op;
}

}  // namespace services
