#pragma once
// The options screen of the menu: window resolution, full screen, the engine quality level, bloom and the
// player's name, each stored at once. Quality is applied and every choice shown once per frame; the window's
// size and full-screen state change only when the player changes them (or a stored choice is found when the
// screen starts), so a first start keeps the window as it opened. The blur behind the screen is on while it
// is open.
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace game {

class Options : public engine::Behaviour {
 public:
  engine::Ref<engine::InputField> PlayerNameInput;
  std::string PlayerName;
  int ResolutionSelected = 0;
  engine::Ref<engine::Label> ResolutionOutput;
  bool FullScreen = true;
  engine::Ref<engine::Label> FullScreenOutput;
  int QualitySelected = 0;
  engine::Ref<engine::Label> QualityOutput;
  bool Bloom = true;
  engine::Ref<engine::Label> BloomOutput;
  engine::Ref<engine::AudioSource> AuSource;
  std::shared_ptr<const engine::AudioClip> ButtonSound;
  std::shared_ptr<const engine::AudioClip> Accepted;
  std::shared_ptr<const engine::AudioClip> Back;
  engine::Ref<engine::Behaviour> Blur;

  void onStart() override;
  void onFrame() override;

  void NextResolution();
  void PreviousResolution();
  void ChangeFullScreen();
  void NextQuality();
  void PreviousQuality();
  void ChangeBloom();
  void OpenOptions();
  void BackVoid();

  static void reflect(engine::ClassBuilder<Options>& c);

 private:
  // Sends the chosen size and full-screen state to the window, when the resolution is one of the table's.
  void applyScreen();
};

}  // namespace game
