#pragma once
// The pictures the vehicles bundle carries, drawn by the content build: liveries that multiply a car's
// paint (read along the body's length and up its side) and the soft spot a neon projector throws on the
// ground. Same code, same bytes.
#include <vector>

#include "engine/texture.h"

namespace content {

// Every livery, "Livery<Design>"; the first is plain.
std::vector<engine::Texture> liveryTextures();
// "NeonGlow": white at the centre, fading to nothing at the rim.
engine::Texture neonGlowTexture();

}  // namespace content
