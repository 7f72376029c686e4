/*
 * Hands the bundle sequence this object's own base parts and the screen's options, then sets the
 * default scene names.
 */
#include "game/content/bundle_download_screen.h"

namespace game {

BundleDownloadScreen::BundleDownloadScreen(std::vector<std::string> defaultSceneNames,
                                           BundleSequence::Options options)
    : sequence_(*this, *this, this, std::move(options)) {
  sceneNames = std::move(defaultSceneNames);
}

}  // namespace game
