/*
 * Applies six fitment values to the parts of the browsed vehicle and keeps them in the preferences
 * under that vehicle's name. A setter changes one field and, the back height apart, at once moves
 * the parts that depend on it; Load fills all six fields from storage and then runs every apply
 * step. Each placement starts from the entry's stock position and not from where the part is now,
 * so applying a value twice gives the same result. The setters store nothing: values reach the
 * preferences in Back, and a Load before that replaces them.
 */
#include "game/garage/details_tuning1.h"

#include <cmath>

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "game/sound.h"

namespace game {

namespace {

// The six stored values in their fixed order, by key suffix.
constexpr const char* kKeys[6] = {"_FrontCamber", "_BackCamber",  "_FrontOffset",
                                  "_BackOffset",  "_FrontHeight", "_BackHeight"};

// Sets the whole local rotation, so the x and z angles become zero and a repeated call does not
// add up. A part the entry leaves empty is skipped.
void turn(const engine::Ref<engine::SceneObject>& o, float degrees) {
  if (o) o->setLocalEulerAngles({0, degrees, 0});
}

void place(const engine::Ref<engine::SceneObject>& o, engine::Vec3 at) {
  if (o) o->setLocalPosition(at);
}

}  // namespace

// The stock positions are registered as data beside the parts they belong to. Nothing in this
// class measures them from the scene, so an entry has to bring them along.
void DetailsTuning1::Cars::reflect(engine::RecordBuilder<Cars>& r) {
  r.field("name", &Cars::name)
      .field("WheelFL", &Cars::WheelFL)
      .field("WheelFR", &Cars::WheelFR)
      .field("WheelRL", &Cars::WheelRL)
      .field("WheelRR", &Cars::WheelRR)
      .field("Body", &Cars::Body)
      .field("Tuning", &Cars::Tuning)
      .field("StockWheelFL", &Cars::StockWheelFL)
      .field("StockWheelFR", &Cars::StockWheelFR)
      .field("StockWheelRL", &Cars::StockWheelRL)
      .field("StockWheelRR", &Cars::StockWheelRR)
      .field("StockBody", &Cars::StockBody)
      .field("StockTuning", &Cars::StockTuning);
}

void DetailsTuning1::reflect(engine::ClassBuilder<DetailsTuning1>& c) {
  c.field("car", &DetailsTuning1::car)
      .field("CarSelected", &DetailsTuning1::CarSelected)
      .field("PreviousCarSelected", &DetailsTuning1::PreviousCarSelected)
      .field("ButtonSound", &DetailsTuning1::ButtonSound)
      .field("FrontCamber", &DetailsTuning1::FrontCamber)
      .field("BackCamber", &DetailsTuning1::BackCamber)
      .field("FrontOffset", &DetailsTuning1::FrontOffset)
      .field("BackOffset", &DetailsTuning1::BackOffset)
      .field("FrontHeight", &DetailsTuning1::FrontHeight)
      .field("BackHeight", &DetailsTuning1::BackHeight)
      .field("Sliders", &DetailsTuning1::Sliders)
      .method("SetFrontCamber", &DetailsTuning1::SetFrontCamber)
      .method("SetBackCamber", &DetailsTuning1::SetBackCamber)
      .method("SetFrontOffSet", &DetailsTuning1::SetFrontOffSet)
      .method("SetBackOffSet", &DetailsTuning1::SetBackOffSet)
      .method("SetFrontHeight", &DetailsTuning1::SetFrontHeight)
      .method("SetBackHeight", &DetailsTuning1::SetBackHeight)
      .method("Back", &DetailsTuning1::Back);
}

void DetailsTuning1::onStart() {
  CarSelectorScript = component<CarSelector>();
  // Without a catalogue the configured CarSelected stays in place, and the Load below still uses
  // it.
  if (!CarSelectorScript)
    log().error("DetailsTuning1 on '" + object().path() + "' has no CarSelector on its object.");
  else
    CarSelected = PreviousCarSelected = CarSelectorScript->CarSelected;
  AuSource = component<engine::AudioSource>();
  Load();
}

void DetailsTuning1::onFrame() {
  // The reload runs only on a reported change of vehicle; running it each frame would put the
  // stored values back over an adjustment still being made.
  if (followBrowsedVehicle(CarSelectorScript, CarSelected, PreviousCarSelected)) Load();
}

void DetailsTuning1::SetFrontCamber(float Fcam) {
  FrontCamber = Fcam;
  applyFrontCamber();
}

void DetailsTuning1::SetBackCamber(float Bcam) {
  BackCamber = Bcam;
  applyBackCamber();
}

void DetailsTuning1::SetFrontOffSet(float Fset) {
  FrontOffset = Fset;
  applyFrontOffset();
}

void DetailsTuning1::SetBackOffSet(float Bset) {
  BackOffset = Bset;
  applyBackOffset();
}

void DetailsTuning1::SetFrontHeight(float Fhei) {
  FrontHeight = Fhei;
  applyHeight();
}

void DetailsTuning1::SetBackHeight(float Bhei) {
  // Kept and stored only: the body is one piece and rides at the front height (see applyHeight).
  BackHeight = Bhei;
}

void DetailsTuning1::Back() {
  playClip(AuSource, ButtonSound);
  Cars* e = current();
  if (!e) return;
  // The order has to match kKeys, since position alone pairs a value with its key: for an entry
  // named "A", index 0 stores FrontCamber under "A_FrontCamber".
  const float values[6] = {FrontCamber, BackCamber, FrontOffset, BackOffset, FrontHeight, BackHeight};
  for (int i = 0; i < 6; ++i) prefs().setFloat(e->name + kKeys[i], values[i]);
}

void DetailsTuning1::Load() {
  Cars* e = current();
  if (!e) {
    log().warning("DetailsTuning1 has no fitment entry for vehicle " + std::to_string(CarSelected) +
                  "; nothing is moved.");
    return;
  }
  // Pointers let one loop fill six separate fields; their order is that of kKeys and of Sliders.
  float* fields[6] = {&FrontCamber, &BackCamber, &FrontOffset, &BackOffset, &FrontHeight, &BackHeight};
  for (int i = 0; i < 6; ++i) {
    float stored = prefs().getFloat(e->name + kKeys[i], 0.0f);
    // An infinity or NaN would otherwise go on into the slider and the part's transform.
    if (!std::isfinite(stored)) {
      log().warning("The stored fitment value " + e->name + kKeys[i] + " is not a number; stock is shown.");
      stored = 0;
    }
    *fields[i] = stored;
    // The slider list may be shorter than six or have empty places; the field is loaded all the
    // same.
    if (static_cast<size_t>(i) < Sliders.size() && Sliders[static_cast<size_t>(i)])
      Sliders[static_cast<size_t>(i)]->setValueWithoutNotify(stored);
  }
  // These run after the loop because they read the fields just filled.
  applyFrontCamber();
  applyBackCamber();
  applyFrontOffset();
  applyBackOffset();
  applyHeight();
}

DetailsTuning1::Cars* DetailsTuning1::current() {
  if (CarSelected < 0 || CarSelected >= static_cast<int>(car.size())) return nullptr;
  return &car[static_cast<size_t>(CarSelected)];
}

void DetailsTuning1::applyFrontCamber() {
  // The two sides turn by opposite angles, so a value of 5 gives the left wheel 5 degrees and the
  // right wheel -5.
  if (Cars* e = current()) {
    turn(e->WheelFL, FrontCamber);
    turn(e->WheelFR, -FrontCamber);
  }
}

void DetailsTuning1::applyBackCamber() {
  if (Cars* e = current()) {
    turn(e->WheelRL, BackCamber);
    turn(e->WheelRR, -BackCamber);
  }
}

void DetailsTuning1::applyFrontOffset() {
  if (Cars* e = current()) {
    // The sides move in opposite directions along x. With stock positions of -0.75 and 0.75, an
    // offset of 0.25 puts the wheels at -0.5 and 0.5.
    place(e->WheelFL, e->StockWheelFL + engine::Vec3{FrontOffset, 0, 0});
    place(e->WheelFR, e->StockWheelFR - engine::Vec3{FrontOffset, 0, 0});
  }
}

void DetailsTuning1::applyBackOffset() {
  if (Cars* e = current()) {
    place(e->WheelRL, e->StockWheelRL + engine::Vec3{BackOffset, 0, 0});
    place(e->WheelRR, e->StockWheelRR - engine::Vec3{BackOffset, 0, 0});
  }
}

void DetailsTuning1::applyHeight() {
  // The body and the parts on it rise as one at the front height; the back height has nothing of its own
  // to move, so it is only stored.
  if (Cars* e = current()) {
    // Both get the same rise, which keeps the parts at their stock distance from the body.
    place(e->Body, e->StockBody + engine::Vec3{0, FrontHeight, 0});
    place(e->Tuning, e->StockTuning + engine::Vec3{0, FrontHeight, 0});
  }
}

}  // namespace game
