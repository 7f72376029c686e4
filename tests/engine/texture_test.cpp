/*
 * Checks that textures survive encoding and decoding, that damaged documents are refused with a
 * reason, and that materials find their textures by name. The decoder is fed hand-built CBOR, and
 * the asset database reads from an in-memory source, so no files are needed.
 */
#include "engine/texture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/log.h"

namespace {

using nlohmann::json;

std::string cbor(const json& doc) {
  auto bytes = json::to_cbor(doc);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Texture, RoundTripsAndRefusesDamagedDocuments) {
  engine::Texture t;
  t.width = 2;
  t.height = 1;
  t.rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  std::string error;
  auto back = engine::decodeTexture(engine::encodeTexture(t), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 2);
  EXPECT_EQ(back->rgba, t.rgba);

  // Only the byte count matters to the cases, so every byte is the same.
  auto pixels = [](size_t n) { return json::binary(std::vector<uint8_t>(n, 9)); };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Several rows are wrong in one respect only. 5000 x 1 x 4 is exactly the 20000 bytes given, so
  // only a size limit can refuse it. -1 x -4 x 4 is 16, so the byte count alone would let the
  // negative sizes pass. 2 x 2 needs 16 bytes and gets 15.
  const Case cases[] = {
      {"not CBOR", "plain text"},
      {"newer format", cbor({{"format", 2}, {"width", 1}, {"height", 1}, {"pixels", pixels(4)}})},
      {"no width", cbor({{"format", 1}, {"height", 1}, {"pixels", pixels(4)}})},
      {"too large", cbor({{"format", 1}, {"width", 5000}, {"height", 1}, {"pixels", pixels(20000)}})},
      {"negative", cbor({{"format", 1}, {"width", -1}, {"height", -4}, {"pixels", pixels(16)}})},
      {"short pixels", cbor({{"format", 1}, {"width", 2}, {"height", 2}, {"pixels", pixels(15)}})},
      {"pixels as text", cbor({{"format", 1}, {"width", 1}, {"height", 1}, {"pixels", "abcd"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(engine::decodeTexture(c.bytes, why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(Texture, MaterialsNameTheirTexturesAndRefuseMissingOnes) {
  engine::Log log;
  engine::AssetDatabase assets(log);
  auto src = std::make_shared<engine::MemorySource>("test");
  engine::Texture t;
  t.width = t.height = 1;
  t.rgba = {255, 0, 0, 255};
  src->put("textures/Stripe.texture", engine::encodeTexture(t));
  src->put("materials/Livery.material", json{{"format", 1}, {"textures", {{"_MainTex", "Stripe"}}}}.dump());
  src->put("materials/Broken.material", json{{"format", 1}, {"textures", {{"_MainTex", "Nowhere"}}}}.dump());
  assets.addSource(src);

  auto livery = assets.material("Livery");
  ASSERT_TRUE(livery);
  ASSERT_TRUE(livery->texture("_MainTex"));
  // Pointer equality: the material holds the database's own texture, not a second decoded one.
  EXPECT_EQ(livery->texture("_MainTex"), assets.texture("Stripe"));
  EXPECT_EQ(livery->texture("_Other"), nullptr);
  // One unresolved texture name fails the whole material, and the log says which.
  EXPECT_EQ(assets.material("Broken"), nullptr);
  ASSERT_FALSE(log.texts(engine::LogLevel::Error).empty());
  EXPECT_NE(log.texts(engine::LogLevel::Error).back().find("no texture named 'Nowhere'"), std::string::npos);
  // The painters work on materials: every user of a name holds the same one.
  EXPECT_EQ(assets.material("Livery"), livery);
}

}  // namespace
