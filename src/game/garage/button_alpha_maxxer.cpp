/*
 * Raises the alpha of one referenced image to full on request, and logs an error when no image is
 * set.
 */
#include "game/garage/button_alpha_maxxer.h"

#include "engine/log.h"
#include "engine/reflection.h"

namespace game {

void ButtonAlphaMaxxer::reflect(engine::ClassBuilder<ButtonAlphaMaxxer>& c) {
  c.field("image", &ButtonAlphaMaxxer::image).method("ChangeAlpha", &ButtonAlphaMaxxer::ChangeAlpha);
}

void ButtonAlphaMaxxer::ChangeAlpha() {
  if (!image) {
    log().error("ButtonAlphaMaxxer on '" + object().path() + "' has no image set.");
    return;
  }
  // Only alpha changes; the red, green and blue tint of the scene stays.
  image->color.a = 1.0f;
}

}  // namespace game
