#pragma once
// The menu's race-track catalogue: one track shown at a time with its name, picture, best score, state and
// price, browsed with buttons or the arrow keys, bought with the stored balance and opened by its scene
// name. Tracks are keyed by their position in the list ("0TrackUnlocked", "0TrackScore", ...).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace game {

class RaceSelection : public engine::Behaviour {
 public:
  struct Tracks {
    std::string name;
    std::string SceneName;
    int price = 0;
    bool unlocked = false;
    std::shared_ptr<const engine::Sprite> image;
    int BestScore = 0;
    static void reflect(engine::RecordBuilder<Tracks>& r);
  };

  std::vector<Tracks> track;
  engine::Ref<engine::Label> TrackName;
  engine::Ref<engine::Label> TrackPrice;
  engine::Ref<engine::Label> StateText;
  engine::Ref<engine::Label> BestScoreText;
  engine::Ref<engine::Image> TrackImage;
  engine::Ref<engine::SceneObject> Buy;
  engine::Ref<engine::SceneObject> Select;
  engine::Ref<engine::SceneObject> NotMoney;
  int TrackSelected = 0;
  int TotalTrack = 0;
  // The balance as last read ("Money" absent reads 0, as everywhere else in the game).
  int Money = 0;
  engine::Ref<engine::Label> MoneyText;
  engine::Ref<engine::AudioSource> AuSource;
  std::shared_ptr<const engine::AudioClip> ButtonSound;
  std::shared_ptr<const engine::AudioClip> BuySound;
  std::shared_ptr<const engine::AudioClip> NotMoneySound;
  engine::Ref<engine::Behaviour> Blur;

  static std::string unlockedKey(int track) { return std::to_string(track) + "TrackUnlocked"; }
  static std::string scoreKey(int track) { return std::to_string(track) + "TrackScore"; }

  void onStart() override;
  void onFrame() override;
  void Load();
  void Next();
  void Previous();
  void BuyFunc();
  void SelectFunc();
  void Back();
  void ActivateBlur();
  static void reflect(engine::ClassBuilder<RaceSelection>& c);

 private:
  bool browsing() const { return TrackSelected >= 0 && TrackSelected < static_cast<int>(track.size()); }
  void play(const std::shared_ptr<const engine::AudioClip>& clip);
};

}  // namespace game
