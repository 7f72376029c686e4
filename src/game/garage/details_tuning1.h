#pragma once
// The garage's fitment screen: camber and track offset of the front and back wheels and the ride height of
// the body, relative to their stock placements, for the vehicle the catalogue shows. Sliders move the
// showroom car at once; Back stores the six values under the vehicle's name, and they are applied again
// whenever that vehicle is shown. Sits on the catalogue's object and follows its browsed vehicle.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/garage/car_selector.h"

namespace game {

class DetailsTuning1 : public engine::Behaviour {
 public:
  struct Cars {
    std::string name;
    engine::Ref<engine::SceneObject> WheelFL, WheelFR, WheelRL, WheelRR, Body, Tuning;
    engine::Vec3 StockWheelFL, StockWheelFR, StockWheelRL, StockWheelRR, StockBody, StockTuning;
    static void reflect(engine::RecordBuilder<Cars>& r);
  };

  std::vector<Cars> car;
  engine::Ref<CarSelector> CarSelectorScript;
  int CarSelected = 0;
  int PreviousCarSelected = 0;
  engine::Ref<engine::AudioSource> AuSource;
  std::shared_ptr<const engine::AudioClip> ButtonSound;
  float FrontCamber = 0, BackCamber = 0;
  float FrontOffset = 0, BackOffset = 0;
  float FrontHeight = 0, BackHeight = 0;
  // The screen's six sliders in the order of the values above, optional: a loaded vehicle's values are shown
  // on them without calling the setters back.
  std::vector<engine::Ref<engine::Slider>> Sliders;

  void onStart() override;
  void onFrame() override;

  void SetFrontCamber(float Fcam);
  void SetBackCamber(float Bcam);
  void SetFrontOffSet(float Fset);
  void SetBackOffSet(float Bset);
  void SetFrontHeight(float Fhei);
  void SetBackHeight(float Bhei);
  void Back();
  void Load();

  static void reflect(engine::ClassBuilder<DetailsTuning1>& c);

 private:
  Cars* current();
  void applyFrontCamber();
  void applyBackCamber();
  void applyFrontOffset();
  void applyBackOffset();
  void applyHeight();
};

}  // namespace game
