/*
 * Loads the stored settings at the start, lets the buttons change and store them one at a time,
 * and redraws the labels from the fields every frame. Resolution and full screen go to the window
 * through applyScreen, quality goes to the renderer from onFrame, and bloom is only stored and
 * shown here. The player's name travels the other way once loaded: the input field is its source,
 * and it is copied into the preferences each frame.
 */
#include "game/garage/options.h"

#include <array>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/screen_text.h"
#include "game/sound.h"

namespace game {

namespace {

struct Resolution {
  int width, height;
  const char* label;
};
// The stored "Resolution" is an index into this table, so a changed order gives earlier choices
// another meaning; 1 stands for 800x600.
constexpr std::array<Resolution, 3> kResolutions = {
    {{640, 480, "640x480"}, {800, 600, "800x600"}, {1280, 720, "1280x720"}}};
// Taken from the engine's list of names, so the wrap-around and the label lookup follow its
// length.
constexpr int kQualityLevels = static_cast<int>(engine::RenderSettings::kQualityNames.size());

const char* trueFalse(bool on) {
  return on ? "True" : "False";
}

}  // namespace

void Options::reflect(engine::ClassBuilder<Options>& c) {
  c.field("PlayerNameInput", &Options::PlayerNameInput)
      .field("PlayerName", &Options::PlayerName)
      .field("ResolutionSelected", &Options::ResolutionSelected)
      .field("ResolutionOutput", &Options::ResolutionOutput)
      .field("FullScreen", &Options::FullScreen)
      .field("FullScreenOutput", &Options::FullScreenOutput)
      .field("QualitySelected", &Options::QualitySelected)
      .field("QualityOutput", &Options::QualityOutput)
      .field("Bloom", &Options::Bloom)
      .field("BloomOutput", &Options::BloomOutput)
      .field("ButtonSound", &Options::ButtonSound)
      .field("Accepted", &Options::Accepted)
      .field("Back", &Options::Back)
      .field("Blur", &Options::Blur)
      .method("NextResolution", &Options::NextResolution)
      .method("PreviousResolution", &Options::PreviousResolution)
      .method("ChangeFullScreen", &Options::ChangeFullScreen)
      .method("NextQuality", &Options::NextQuality)
      .method("PreviousQuality", &Options::PreviousQuality)
      .method("ChangeBloom", &Options::ChangeBloom)
      .method("OpenOptions", &Options::OpenOptions)
      .method("BackVoid", &Options::BackVoid);
}

void Options::onStart() {
  AuSource = component<engine::AudioSource>();
  ResolutionSelected = prefs().getInt("Resolution", 0);
  QualitySelected = prefs().getInt("Quality", 0);
  int full = prefs().getInt("FullScreen", 0);
  // With nothing stored the default 0 makes this false, whatever the field held before. A stored
  // number other than 0 or 1 leaves the field alone; bloom below works the same way.
  if (full == 0 || full == 1) FullScreen = full == 1;
  int bloom = prefs().getInt("Bloom", 0);
  if (bloom == 0 || bloom == 1) Bloom = bloom == 1;
  PlayerName = prefs().getString("PLayerName", "");
  // The field must hold the stored name before the first onFrame, which copies the field's text
  // back over it.
  if (PlayerNameInput) PlayerNameInput->setText(PlayerName);
  // A choice made on an earlier visit is the window's again; with nothing stored the window keeps the size
  // it opened with.
  if (prefs().hasKey("Resolution") || prefs().hasKey("FullScreen")) applyScreen();
}

void Options::onFrame() {
  // An index outside the table leaves the label as it was, and applyScreen ignores it too.
  if (ResolutionSelected >= 0 && ResolutionSelected < static_cast<int>(kResolutions.size()))
    setText(ResolutionOutput, kResolutions[static_cast<size_t>(ResolutionSelected)].label);
  setText(FullScreenOutput, trueFalse(FullScreen));
  if (QualitySelected >= 0 && QualitySelected < kQualityLevels) {
    // This is where a choice made in NextQuality or PreviousQuality takes effect; those methods
    // only change and store the index.
    world().render().setQualityLevel(QualitySelected, true);
    setText(QualityOutput, engine::RenderSettings::kQualityNames[static_cast<size_t>(QualitySelected)]);
  }
  setText(BloomOutput, trueFalse(Bloom));
  if (PlayerNameInput) PlayerName = PlayerNameInput->text;
  // The key's unusual capitals must stay the same here and in onStart, or the name would not be
  // found again.
  prefs().setString("PLayerName", PlayerName);
}

void Options::NextResolution() {
  playClip(AuSource, ButtonSound);
  // Steps round the table: from index 2, the last of three, the next is 0.
  ResolutionSelected =
      ResolutionSelected + 1 == static_cast<int>(kResolutions.size()) ? 0 : ResolutionSelected + 1;
  prefs().setInt("Resolution", ResolutionSelected);
  applyScreen();
}

void Options::PreviousResolution() {
  playClip(AuSource, ButtonSound);
  // Index 0 goes back to the last entry, 2.
  ResolutionSelected =
      ResolutionSelected == 0 ? static_cast<int>(kResolutions.size()) - 1 : ResolutionSelected - 1;
  prefs().setInt("Resolution", ResolutionSelected);
  applyScreen();
}

void Options::ChangeFullScreen() {
  playClip(AuSource, ButtonSound);
  FullScreen = !FullScreen;
  prefs().setInt("FullScreen", FullScreen ? 1 : 0);
  // Sends the resolution again together with the new state, because the window request takes both.
  applyScreen();
}

void Options::NextQuality() {
  playClip(AuSource, ButtonSound);
  QualitySelected = QualitySelected + 1 == kQualityLevels ? 0 : QualitySelected + 1;
  prefs().setInt("Quality", QualitySelected);
}

void Options::PreviousQuality() {
  playClip(AuSource, ButtonSound);
  QualitySelected = QualitySelected == 0 ? kQualityLevels - 1 : QualitySelected - 1;
  prefs().setInt("Quality", QualitySelected);
}

void Options::ChangeBloom() {
  playClip(AuSource, ButtonSound);
  Bloom = !Bloom;
  prefs().setInt("Bloom", Bloom ? 1 : 0);
}

void Options::OpenOptions() {
  playClip(AuSource, ButtonSound);
  if (Blur) Blur->setEnabled(true);
}

void Options::BackVoid() {
  playClip(AuSource, Back);
  if (Blur) Blur->setEnabled(false);
}

void Options::applyScreen() {
  if (ResolutionSelected < 0 || ResolutionSelected >= static_cast<int>(kResolutions.size())) return;
  // The range check above has to come first, since operator[] does not check the index.
  const Resolution& r = kResolutions[static_cast<size_t>(ResolutionSelected)];
  world().render().requestScreen(r.width, r.height, FullScreen);
}

}  // namespace game
