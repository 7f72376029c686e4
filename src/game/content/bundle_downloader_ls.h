#pragma once
// The start-up loading screen: when it starts it reads the four bundle addresses from the database, downloads
// the bundles that are missing or changed with a progress bar and a bundle counter, opens all four, starts
// the banner advert, remembers the addresses and opens "MainMenu". The bundles it opens stay open after it.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "game/content/bundle_download_screen.h"

namespace game {

class BannerAds;

class BundleDownloaderLS : public BundleDownloadScreen, public DownloadCounter {
 public:
  engine::Ref<game::BannerAds> BannerAds;

  BundleDownloaderLS();

  static void reflect(engine::ClassBuilder<BundleDownloaderLS>& c);
};

}  // namespace game
