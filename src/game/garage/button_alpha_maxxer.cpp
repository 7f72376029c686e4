#include "game/garage/button_alpha_maxxer.h"

#include "engine/log.h"

namespace game {

void ButtonAlphaMaxxer::reflect(engine::ClassBuilder<ButtonAlphaMaxxer>& c) {
  c.field("image", &ButtonAlphaMaxxer::image).method("ChangeAlpha", &ButtonAlphaMaxxer::ChangeAlpha);
}

void ButtonAlphaMaxxer::ChangeAlpha() {
  if (!image) {
    log().error("ButtonAlphaMaxxer on '" + object().path() + "' has no image set.");
    return;
  }
  // Drawing clamps the channel to 1, so this reads as fully opaque whatever the scene's alpha was.
  image->color.a = 255.0f;
}

}  // namespace game
