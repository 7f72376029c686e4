/*
 * Checks the random paint of spawned traffic cars: a body that draws its own colour, gloss, metal,
 * glow and livery, a trim part that copies the body, and a neon projector with a colour of its
 * own. A fixture writes the textures, material and car template, opens an empty scene and seeds
 * the world's random generator. Each spawn then instantiates the template and runs one frame,
 * after which the components and their materials are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/texture.h"
#include "game/game_fixture.h"
#include "game/paint/random_color.h"
#include "game/paint/random_neon_color.h"

namespace {

using nlohmann::json;

// One opaque grey pixel is enough, since the tests tell textures apart by name.
std::string texture(uint8_t shade) {
  engine::Texture t;
  t.width = t.height = 1;
  t.rgba = {shade, shade, shade, 255};
  return engine::encodeTexture(t);
}

// A traffic car template: the body's controller with three liveries, a trim follower with `followerLiveries`
// of its own (before the body when `followerFirst`), and a neon projector.
struct Traffic {
  gametest::GameWorld w;
  // The number of liveries applies to the trim only; the body always has three. Files are written
  // before the scene opens, and the generator is seeded last, so nothing drawn while opening can
  // shift the sequence.
  explicit Traffic(uint32_t seed, int followerLiveries = 3, bool followerFirst = false) {
    for (int i = 0; i < 3; ++i)
      w.content->put("textures/Livery" + std::to_string(i) + ".texture", texture(uint8_t(i)));
    w.content->put("textures/Kept.texture", texture(200));
    w.content->put("textures/Neon.texture", texture(255));
    w.content->put("materials/Trim.material",
                   json{{"format", 1}, {"textures", {{"_MainTex", "Kept"}}}}.dump());
    // With followerLiveries at 1 this is just "Livery0", while the body can still draw index 2.
    json own = json::array();
    for (int i = 0; i < followerLiveries; ++i) own.push_back("Livery" + std::to_string(i));
    // The body paints slot 1 of its two "Trim" materials, which leaves slot 0 to show that the
    // shared material is untouched. The trim part is marked as no controller and finds the body
    // through the path "Car/Body".
    json root = {{"name", "Car"},
                 {"children",
                  {{{"name", "Body"},
                    {"components",
                     {{{"type", "MeshRenderer"}, {"materials", {"Trim", "Trim"}}},
                      {{"type", "RandomColor"},
                       {"MatIndex", 1},
                       {"shader", "Standard"},
                       {"LiveryTexture", {"Livery0", "Livery1", "Livery2"}}}}}},
                   {{"name", "Trim"},
                    {"components",
                     {{{"type", "MeshRenderer"}, {"materials", {"Trim"}}},
                      {{"type", "RandomColor"},
                       {"Controller", false},
                       {"script", "Car/Body"},
                       {"shader", "Standard"},
                       {"LiveryTexture", own}}}}},
                   {{"name", "Neon"},
                    {"components",
                     {{{"type", "Projector"}},
                      {{"type", "RandomNeonColor"}, {"shader", "Standard"}, {"texture", "Neon"}}}}}}}};
    // Swapping the children puts the trim ahead of the body in the template.
    if (followerFirst) std::swap(root["children"][0], root["children"][1]);
    w.content->put("templates/Car.template", json{{"format", 1}, {"root", root}}.dump());
    w.open("Demo", json{{"format", 1}, {"objects", json::array()}}.dump());
    w->random().seed(seed);
  }
  // The frame gives the new car's components their start, so their looks can be read on return.
  // Any logged error fails the test but does not stop it.
  engine::SceneObject* spawn() {
    auto* car = w->instantiate(*w->assets().findTemplate("Car"), engine::Vec3{}, engine::Quat{});
    w->step(1.0f / 60);
    for (auto& l : w->log().texts(engine::LogLevel::Error)) ADD_FAILURE() << l;
    return car;
  }
};

// The part must be "Body" or "Trim": the neon child has no RandomColor, and the result is
// dereferenced unchecked.
game::RandomColor& paint(engine::SceneObject* car, const char* part) {
  return *car->childNamed(part)->component<game::RandomColor>();
}

TEST(RandomColor, SeededLooksStayWithinTheirRangesAndFollowersCopyThem) {
  struct Case {
    uint32_t seed;
    // The follower starts first: it must still find the controller's drawn values.
    bool followerFirst;
  };
  for (const Case& c : {Case{1u, false}, Case{7u, false}, Case{12345u, false}, Case{7u, true}}) {
    SCOPED_TRACE(std::to_string(c.seed) + (c.followerFirst ? ", follower first" : ""));
    Traffic t(c.seed, 3, c.followerFirst);
    // Earlier cars are not removed, so several objects named "Car" come to share the world. Each
    // trim must still copy the body of its own car, which the comparisons below would catch.
    for (int n = 0; n < 20; ++n) {
      engine::SceneObject* car = t.spawn();
      auto& body = paint(car, "Body");
      auto& trim = paint(car, "Trim");
      for (float v : {body.color.r, body.color.g, body.color.b, body.metal}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
      }
      EXPECT_EQ(body.color.a, 1);
      EXPECT_GE(body.gloss, 0.4f);
      EXPECT_LE(body.gloss, 1);
      // The glow goes up to 1.5 per channel with alpha fixed at 1.5, as when an opaque colour
      // between 0 and 1 is multiplied by 1.5.
      EXPECT_EQ(body.EmitColor.a, 1.5f);
      for (float v : {body.EmitColor.r, body.EmitColor.g, body.EmitColor.b}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1.5f);
      }
      // The index picks from three liveries, so 0 to 2 are valid and 3 is already past the end.
      ASSERT_GE(body.LiveryIndex, 0);
      ASSERT_LT(body.LiveryIndex, 3);

      // The body's slot 1 holds a fresh material; slot 0 keeps the shared one.
      auto* r = car->childNamed("Body")->component<engine::MeshRenderer>();
      EXPECT_EQ(r->material(0), t.w->assets().material("Trim"));
      ASSERT_EQ(r->material(1), body.CarMaterial);
      // The drawn values must also reach the material under the shader's property names, not just
      // sit in the component's fields.
      EXPECT_EQ(body.CarMaterial->color("_Color"), body.color);
      EXPECT_EQ(body.CarMaterial->color("_EmissionColor"), body.EmitColor);
      EXPECT_FLOAT_EQ(body.CarMaterial->getFloat("_Glossiness"), body.gloss);
      EXPECT_FLOAT_EQ(body.CarMaterial->getFloat("_Metallic"), body.metal);
      EXPECT_EQ(body.CarMaterial->texture("_MainTex")->name, "Livery" + std::to_string(body.LiveryIndex));

      // Exact equality, because the trim copies the drawn values instead of drawing again.
      EXPECT_EQ(trim.color, body.color);
      EXPECT_EQ(trim.gloss, body.gloss);
      EXPECT_EQ(trim.metal, body.metal);
      EXPECT_EQ(trim.EmitColor, body.EmitColor);
      EXPECT_EQ(trim.LiveryIndex, body.LiveryIndex);
      // Equal looks, but separate material objects, so the trim does not simply borrow the body's.
      EXPECT_NE(trim.CarMaterial, body.CarMaterial);
      EXPECT_EQ(trim.CarMaterial->color("_Color"), body.color);
      EXPECT_EQ(trim.CarMaterial->texture("_MainTex")->name, "Livery" + std::to_string(body.LiveryIndex));

      auto& neon = *car->childNamed("Neon")->component<game::RandomNeonColor>();
      auto* projector = car->childNamed("Neon")->component<engine::Projector>();
      ASSERT_EQ(projector->material, neon.NeonMat);
      EXPECT_EQ(neon.NeonMat->color("_Color"), neon.color);
      EXPECT_EQ(neon.color.a, 1);
      EXPECT_EQ(neon.NeonMat->texture("_ShadowTex")->name, "Neon");
      // One texture serves both of the projector's slots.
      EXPECT_EQ(neon.NeonMat->texture("_FalloffTex"), neon.NeonMat->texture("_ShadowTex"));
    }
  }
}

// Two worlds with the same seed must agree on their first car. The second car of one world differs
// from its first because the generator has moved on.
TEST(RandomColor, TheSameSeedGivesTheSameLooksAndCopiesDiffer) {
  Traffic a(42), b(42);
  engine::SceneObject* first = a.spawn();
  engine::SceneObject* second = a.spawn();
  engine::SceneObject* again = b.spawn();
  EXPECT_EQ(paint(first, "Body").color, paint(again, "Body").color);
  EXPECT_EQ(paint(first, "Body").LiveryIndex, paint(again, "Body").LiveryIndex);
  EXPECT_NE(paint(first, "Body").color, paint(second, "Body").color);
}

TEST(RandomColor, AFollowerWithAShorterLiveryListKeepsItsTexture) {
  // The 3 is the seed; the 1 gives the trim a single livery against the body's three.
  Traffic t(3, 1);
  int shorter = 0;
  for (int n = 0; n < 30; ++n) {
    engine::SceneObject* car = t.spawn();
    auto& trim = paint(car, "Trim");
    // The fresh material has no texture of its own: beyond its one livery it stays without one.
    if (trim.LiveryIndex >= 1) {
      ++shorter;
      // The copied index 1 or 2 is out of the trim's range. The slot stays empty: neither another
      // livery nor the shared material's "Kept" texture may turn up there.
      EXPECT_EQ(trim.CarMaterial->texture("_MainTex"), nullptr);
    } else {
      EXPECT_EQ(trim.CarMaterial->texture("_MainTex")->name, "Livery0");
    }
  }
  // Without this the test would also pass if each car happened to draw index 0 and the short list
  // never mattered.
  EXPECT_GT(shorter, 0) << "the seed never drew past the follower's list";
}

}  // namespace
