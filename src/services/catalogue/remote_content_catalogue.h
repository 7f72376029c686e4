#pragma once
// The embedded remote content catalogue: each load path serves a catalogue document ("catalogue.json") and
// the bundle files it lists, fetched through the web client. Checked documents are cached in the cache
// folder, and bundle files under their SHA-256, so that what was once downloaded and verified opens
// without the network. Nothing becomes current in the cache before it has been verified: a document only
// once it parses and holds together, a bundle file only once its size and digest match the document.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "services/bundles/bundle_registry.h"
#include "services/catalogue/catalogue_document.h"
#include "services/catalogue/content_catalogue.h"
#include "services/service_thread.h"
#include "services/web/web_client.h"

namespace services {

class RemoteContentCatalogue : public ContentCatalogue {
 public:
  struct Settings {
    // Holds "catalogues/<load path>.json" and "content/<sha256>".
    std::string cacheDir;
    // The properties that name the load paths, in the order keys are looked up.
    std::vector<std::string> loadPaths = {"RemoteAssetsLoadPath", "RemoteShadersLoadPath"};
    // An address that begins with hostAddress is fetched from mirrorAddress followed by the rest: a local
    // copy of the content host, as the play script serves it from the build.
    std::string hostAddress;
    std::string mirrorAddress;
  };

  // The queue, web client, registry and log must outlive the catalogue.
  RemoteContentCatalogue(engine::MainThreadQueue& mainThread, WebClient& web, BundleRegistry& bundles,
                         engine::Log& log, Settings settings);
  // Operations still running fail.
  ~RemoteContentCatalogue() override;
  RemoteContentCatalogue(const RemoteContentCatalogue&) = delete;
  RemoteContentCatalogue& operator=(const RemoteContentCatalogue&) = delete;

  void setProperty(std::string name, std::string value) override;
  std::shared_ptr<CatalogueCheck> checkForUpdates() override;
  std::shared_ptr<CatalogueOperation> downloadDependencies(std::string key) override;
  std::shared_ptr<CatalogueOperation> loadScene(engine::World& world, std::string key,
                                                bool releaseOnUnload) override;

  // The version of the current document of a load path; none before the first good check.
  std::optional<std::string> currentVersion(const std::string& loadPath) const;
  // Where a bundle file with that digest is cached.
  std::string contentPath(const std::string& sha256) const;

 private:
  struct Resolved {
    std::string loadPath;
    CatalogueDocument document;
  };
  // A bundle file a key needs, with the load path it is fetched from.
  struct Needed {
    std::string loadPath;
    CatalogueBundle bundle;
  };
  struct Fetched {
    std::vector<uint8_t> bytes;
    std::string error;
  };

  // Worker side.
  void runCheck(CatalogueCheck& check);
  // The key's bundle files, downloaded where missing; the cached paths, dependencies first, or the error.
  std::optional<std::vector<std::string>> ensure(const std::string& key, CatalogueOperation& op,
                                                 float progressShare, std::string& error);
  Fetched fetch(const std::string& url, const std::function<void(float)>& progress);
  std::string address(const std::string& base, const std::string& file) const;
  std::optional<Resolved> resolve(const std::string& key) const;
  // The key's bundles after those of the keys it depends on, each once; false with the error on an unknown
  // key or a cycle through several catalogues.
  bool collect(const std::string& key, std::vector<Needed>& out, std::vector<std::string>& visiting,
               std::string& error) const;
  std::string property(const std::string& name) const;
  void loadCachedDocuments();

  engine::MainThreadQueue& mainThread_;
  WebClient& web_;
  BundleRegistry& bundles_;
  engine::Log& log_;
  const Settings settings_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> properties_;
  std::map<std::string, CatalogueDocument> current_;  // by load path
  std::atomic<bool> stopping_{false};
  // Last, so that it stops before the rest goes.
  std::unique_ptr<ServiceThread> worker_;
};

}  // namespace services
