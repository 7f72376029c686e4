/*
 * Passes a swatch's colour to the shared picker by writing it into the picker's own image and then
 * calling ChooseColor, which reads it back from there.
 */
#include "game/paint/paint_swatch.h"

#include "engine/log.h"
#include "engine/reflection.h"

namespace game {

void PaintSwatch::reflect(engine::ClassBuilder<PaintSwatch>& c) {
  c.field("picker", &PaintSwatch::picker).method("Offer", &PaintSwatch::Offer);
}

void PaintSwatch::Offer() {
  const engine::Image* own = component<engine::Image>();
  ColorSelectorScript* to = picker.get();
  // The picker fills ColorImage in its onStart, so an offer made before that ends here.
  if (!own || !to || !to->ColorImage) {
    log().error("PaintSwatch on '" + object().path() +
                "' needs an image and a started picker with an image.");
    return;
  }
  to->ColorImage->color = own->color;
  to->ChooseColor();
}

}  // namespace game
