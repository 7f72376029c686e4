/*
 * Registers the paint behaviours with the engine's class registry, each under a text name equal to
 * its C++ class name.
 */
#include "engine/reflection.h"
#include "game/game_classes.h"
#include "game/paint/body_color_assigner.h"
#include "game/paint/change_color.h"
#include "game/paint/color_assigner_menu.h"
#include "game/paint/color_selector_script.h"
#include "game/paint/paint_swatch.h"
#include "game/paint/random_color.h"
#include "game/paint/random_neon_color.h"
#include "game/paint/set_color.h"

namespace game {

// A new paint behaviour needs its header included above and its own add line here.
void registerPaintClasses(engine::ClassRegistry& r) {
  r.add<ColorSelectorScript>("ColorSelectorScript");
  r.add<ColorAssignerMenu>("ColorAssignerMenu");
  r.add<BodyColorAssigner>("BodyColorAssigner");
  r.add<SetColor>("SetColor");
  r.add<ChangeColor>("ChangeColor");
  r.add<RandomColor>("RandomColor");
  r.add<RandomNeonColor>("RandomNeonColor");
  r.add<PaintSwatch>("PaintSwatch");
}

}  // namespace game
