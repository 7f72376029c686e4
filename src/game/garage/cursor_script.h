#pragma once
// Changes the mouse pointer's image while it is over this object's collider (as the main camera sees it), and
// for interface elements whose pointer-enter and pointer-exit are bound to OnUIEnter and OnUIExit. The hot
// spot is the image's top-left corner.
#include <memory>

#include "engine/assets.h"
#include "engine/behaviour.h"
#include "engine/reflection_fwd.h"

namespace game {

class CursorScript : public engine::Behaviour {
 public:
  std::shared_ptr<const engine::Sprite> Default;
  std::shared_ptr<const engine::Sprite> Over;
  std::shared_ptr<const engine::Sprite> OverUI;

  void onStart() override;
  void onFrame() override;
  void OnUIEnter();
  void OnUIExit();

  static void reflect(engine::ClassBuilder<CursorScript>& c);

 private:
  bool pointerOver() const;
  void show(const std::shared_ptr<const engine::Sprite>& image);
  bool over_ = false;
};

}  // namespace game
