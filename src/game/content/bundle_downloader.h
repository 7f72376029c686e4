#pragma once
// A download-if-missing loader with a display: it reads the four bundle addresses from the database,
// downloads only the files that are missing (a present file is opened whatever address it came from), opens
// the four, starts the banner advert and then makes its scene buttons usable. It remembers no address; the
// bundles it opens stay open after it.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflection_fwd.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "game/content/bundle_download_screen.h"

namespace game {

class BannerAds;

class BundleDownloader : public BundleDownloadScreen {
 public:
  engine::Ref<game::BannerAds> BannerAds;

  BundleDownloader();

  // Every scene button becomes interactable, in array order.
  void EnableButtons();

  static void reflect(engine::ClassBuilder<BundleDownloader>& c);
};

}  // namespace game
