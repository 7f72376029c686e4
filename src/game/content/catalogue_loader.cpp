/*
 * Opens one scene through the content catalogue, fetching what it needs first. Startup hands the
 * catalogue two load paths, then starts a routine that asks for updates. An empty or failed answer
 * goes straight to the cached content; a list of updates leads first to a download shown on the
 * optional panel and bar. Both paths meet in LoadCachedContent, which waits for the shaders and
 * then requests the scene. If the scene's download fails, the routine ends and no scene is
 * requested.
 */
#include "game/content/catalogue_loader.h"

#include "engine/reflection.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "services/catalogue/content_catalogue.h"

namespace game {

void CatalogueLoader::onStart() {
  auto* catalogue = world().service<services::ContentCatalogue>();
  if (!catalogue) {
    log().error("The content catalogue is not available; " + catalogueSceneName + " cannot be opened.");
    return;
  }
  // Both properties are set before the routine starts, so they are in place for its first
  // catalogue request.
  catalogue->setProperty("RemoteAssetsLoadPath", remoteAssetsURL);
  catalogue->setProperty("RemoteShadersLoadPath", remoteShadersURL);
  startRoutine(CheckAndDownloadAssets());
}

engine::Routine CatalogueLoader::CheckAndDownloadAssets() {
  auto* catalogue = world().service<services::ContentCatalogue>();
  auto check = catalogue->checkForUpdates();
  co_await engine::until(check);
  // Status, list and error are all read before release(); nothing below touches the check again.
  const services::CatalogueStatus status = check->status();
  const auto list = check->result();
  const std::string error = check->error();
  check->release();

  // An empty list means up to date only together with Succeeded; with any other status it falls
  // through to the error branch, as a null list does.
  if (status == services::CatalogueStatus::Succeeded && list && list->empty()) {
    log().info("Assets are already cached.");
    co_await LoadCachedContent();
    co_return;
  }
  if (!list || list->empty()) {
    // Offline or a broken catalogue: what was cached before still plays, and the catalogue says so loudly
    // when it cannot.
    log().error("Catalogue update check failed: " + (error.empty() ? std::string("no answer") : error) +
                ". Using the cached content.");
    co_await LoadCachedContent();
    co_return;
  }

  log().info("Assets need to be downloaded.");
  if (loadingUI) loadingUI->setActive(true);
  auto download = catalogue->downloadDependencies(catalogueSceneName);
  while (!download->isDone()) {
    if (progressBar) progressBar->setValue(download->percentComplete());
    co_await engine::nextFrame();
  }
  // Hidden before the status is looked at, so the panel also goes away when the download failed.
  if (loadingUI) loadingUI->setActive(false);
  if (download->status() != services::CatalogueStatus::Succeeded) {
    log().error("Download failed!");
    co_return;
  }
  log().info("Download successful!");
  co_await LoadCachedContent();
}

engine::Routine CatalogueLoader::LoadCachedContent() {
  // The map's materials find their shaders only if the shader content is in before the map opens.
  co_await DownloadShaders();
  world().service<services::ContentCatalogue>()->loadScene(world(), catalogueSceneName, true);
}

engine::Routine CatalogueLoader::DownloadShaders() {
  log().info("Starting to download shaders from the remote bucket...");
  auto download =
      world().service<services::ContentCatalogue>()->downloadDependencies(catalogueShaderBundleName);
  while (!download->isDone()) {
    log().info("Shader download progress: " + engine::floatText(download->percentComplete()));
    co_await engine::nextFrame();
  }
  if (download->status() == services::CatalogueStatus::Succeeded) {
    log().info("Shaders downloaded successfully!");
  } else {
    // The failure is only logged and not passed to the caller, so LoadCachedContent still requests
    // the scene.
    log().error("Shader download failed.");
  }
}

void CatalogueLoader::reflect(engine::ClassBuilder<CatalogueLoader>& c) {
  c.field("loadingUI", &CatalogueLoader::loadingUI)
      .field("progressBar", &CatalogueLoader::progressBar)
      .field("catalogueSceneName", &CatalogueLoader::catalogueSceneName)
      .field("catalogueShaderBundleName", &CatalogueLoader::catalogueShaderBundleName)
      .field("remoteAssetsURL", &CatalogueLoader::remoteAssetsURL)
      .field("remoteShadersURL", &CatalogueLoader::remoteShadersURL);
}

}  // namespace game
