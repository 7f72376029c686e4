#include "game/garage/race_selection.h"

#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/object_switch.h"
#include "game/progress/balance.h"
#include "game/screen_text.h"

namespace game {

void RaceSelection::Tracks::reflect(engine::RecordBuilder<Tracks>& r) {
  r.field("name", &Tracks::name)
      .field("SceneName", &Tracks::SceneName)
      .field("price", &Tracks::price)
      .field("unlocked", &Tracks::unlocked)
      .field("image", &Tracks::image)
      .field("BestScore", &Tracks::BestScore);
}

void RaceSelection::reflect(engine::ClassBuilder<RaceSelection>& c) {
  c.field("track", &RaceSelection::track)
      .field("TrackName", &RaceSelection::TrackName)
      .field("TrackPrice", &RaceSelection::TrackPrice)
      .field("StateText", &RaceSelection::StateText)
      .field("BestScoreText", &RaceSelection::BestScoreText)
      .field("TrackImage", &RaceSelection::TrackImage)
      .field("Buy", &RaceSelection::Buy)
      .field("Select", &RaceSelection::Select)
      .field("NotMoney", &RaceSelection::NotMoney)
      .field("TrackSelected", &RaceSelection::TrackSelected)
      .field("TotalTrack", &RaceSelection::TotalTrack)
      .field("Money", &RaceSelection::Money)
      .field("MoneyText", &RaceSelection::MoneyText)
      .field("AuSource", &RaceSelection::AuSource)
      .field("ButtonSound", &RaceSelection::ButtonSound)
      .field("BuySound", &RaceSelection::BuySound)
      .field("NotMoneySound", &RaceSelection::NotMoneySound)
      .field("Blur", &RaceSelection::Blur)
      .method("Load", &RaceSelection::Load)
      .method("Next", &RaceSelection::Next)
      .method("Previous", &RaceSelection::Previous)
      .method("BuyFunc", &RaceSelection::BuyFunc)
      .method("SelectFunc", &RaceSelection::SelectFunc)
      .method("Back", &RaceSelection::Back)
      .method("ActivateBlur", &RaceSelection::ActivateBlur);
}

void RaceSelection::onStart() {
  TotalTrack = static_cast<int>(track.size());
  if (browsing()) {
    setText(TrackName, track[static_cast<size_t>(TrackSelected)].name);
    setText(TrackPrice, priceText(track[static_cast<size_t>(TrackSelected)].price));
  }
  AuSource = component<engine::AudioSource>();
  Load();
}

void RaceSelection::onFrame() {
  Money = prefs().getInt("Money", 0);
  setText(MoneyText, priceText(Money));
  if (browsing()) {
    const Tracks& shown = track[static_cast<size_t>(TrackSelected)];
    setText(TrackName, shown.name);
    if (TrackImage) TrackImage->sprite = shown.image;
    setText(BestScoreText, std::to_string(shown.BestScore));
    setText(StateText, shown.unlocked ? "Unlocked" : "Locked");
    setText(TrackPrice, shown.unlocked ? "" : priceText(shown.price));
    switchObject(Buy, !shown.unlocked);
    switchObject(Select, shown.unlocked);
  }
  const engine::Input& input = world().input();
  if (input.keyDown(engine::Key::LeftArrow)) Previous();
  if (input.keyDown(engine::Key::RightArrow)) Next();
}

void RaceSelection::Load() {
  for (size_t i = 0; i < track.size(); ++i)
    track[i].unlocked = prefs().getInt(unlockedKey(static_cast<int>(i)), 0) == 1;
  for (size_t i = 0; i < track.size(); ++i)
    track[i].BestScore = prefs().getInt(scoreKey(static_cast<int>(i)), 0);
}

void RaceSelection::Next() {
  play(ButtonSound);
  if (TotalTrack <= 0) return;
  TrackSelected = TrackSelected >= TotalTrack - 1 ? 0 : TrackSelected + 1;
}

void RaceSelection::Previous() {
  play(ButtonSound);
  if (TotalTrack <= 0) return;
  TrackSelected = TrackSelected <= 0 ? TotalTrack - 1 : TrackSelected - 1;
}

void RaceSelection::BuyFunc() {
  if (!browsing()) return;
  Tracks& shown = track[static_cast<size_t>(TrackSelected)];
  // Charged against the stored balance, which may have changed since this frame's read.
  std::optional<int32_t> balance = chargeBalance(prefs(), shown.price);
  if (!balance) {
    switchObject(NotMoney, true);
    play(NotMoneySound);
    return;
  }
  Money = *balance;
  shown.unlocked = true;
  prefs().setInt(unlockedKey(TrackSelected), 1);
  switchObject(Buy, false);
  switchObject(Select, true);
  play(BuySound);
}

void RaceSelection::SelectFunc() {
  if (!browsing()) return;
  world().loadScene(track[static_cast<size_t>(TrackSelected)].SceneName);
}

void RaceSelection::Back() {
  play(ButtonSound);
  if (Blur) Blur->setEnabled(false);
}

void RaceSelection::ActivateBlur() {
  play(ButtonSound);
  if (Blur) Blur->setEnabled(true);
}

void RaceSelection::play(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (AuSource && clip) AuSource->playOneShot(clip);
}

}  // namespace game
