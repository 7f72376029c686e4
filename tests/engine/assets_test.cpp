#include "engine/assets.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/texture.h"

namespace {

std::string meshBytes(float size) {
  engine::Mesh m;
  m.vertices.resize(3);
  m.vertices[1].position = {size, 0, 0};
  m.vertices[2].position = {0, size, 0};
  m.indices = {0, 1, 2};
  return engine::encodeMesh(m);
}

// Meshes and pictures are decoded outside the database's lock. However many threads ask, in whatever order,
// each name is decoded once and every thread gets the same asset; a material waits for a picture another
// thread is decoding; a file that does not decode is reported once, and tried anew once the sources change.
TEST(AssetDatabase, MeshesAndPicturesDecodeOnceWhateverThreadsAskForThem) {
  engine::Log log;
  engine::AssetDatabase assets(log);
  auto source = std::make_shared<engine::MemorySource>("kit");
  constexpr int kMeshes = 40;
  for (int i = 0; i < kMeshes; ++i)
    source->put("meshes/M" + std::to_string(i) + ".mesh", meshBytes(static_cast<float>(i + 1)));
  source->put("meshes/Broken.mesh", "not a mesh");
  engine::Texture stripes;
  stripes.width = 1;
  stripes.height = 1;
  stripes.rgba = {1, 2, 3, 4};
  source->put("textures/Stripes.texture", engine::encodeTexture(stripes));
  source->put("materials/Paint.material", R"({"format": 1, "textures": {"_MainTex": "Stripes"}})");
  assets.addSource(source);

  constexpr int kThreads = 8;
  struct Seen {
    std::map<std::string, const engine::Mesh*> meshes;
    const engine::Texture* stripes = nullptr;
    const engine::Texture* paintTexture = nullptr;
    bool brokenRefused = false;
  };
  std::vector<Seen> seen(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Seen& mine = seen[static_cast<size_t>(t)];
      // Every thread in its own order, half of them through the material first.
      if (t % 2 == 0) mine.paintTexture = assets.material("Paint")->texture("_MainTex").get();
      for (int k = 0; k < kMeshes; ++k) {
        const int i = t % 2 == 0 ? (k + 7 * t) % kMeshes : (kMeshes - 1 - k + t) % kMeshes;
        const std::string name = "M" + std::to_string(i);
        mine.meshes[name] = assets.mesh(name).get();
      }
      mine.stripes = assets.texture("Stripes").get();
      if (t % 2 == 1) mine.paintTexture = assets.material("Paint")->texture("_MainTex").get();
      mine.brokenRefused = assets.mesh("Broken") == nullptr;
    });
  }
  for (auto& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    const Seen& mine = seen[static_cast<size_t>(t)];
    EXPECT_EQ(mine.meshes.size(), size_t{kMeshes});
    for (const auto& [name, mesh] : mine.meshes) {
      ASSERT_NE(mesh, nullptr) << name;
      EXPECT_EQ(mesh, seen[0].meshes.at(name)) << name;
      EXPECT_EQ(mesh->name, name);
    }
    ASSERT_NE(mine.stripes, nullptr);
    EXPECT_EQ(mine.stripes, seen[0].stripes);
    EXPECT_EQ(mine.paintTexture, mine.stripes);
    EXPECT_TRUE(mine.brokenRefused);
  }
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);

  EXPECT_EQ(assets.mesh("Broken"), nullptr);
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  assets.addSource(std::make_shared<engine::MemorySource>("more"));
  EXPECT_EQ(assets.mesh("Broken"), nullptr);
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 2u);
  EXPECT_EQ(assets.mesh("M3").get(), seen[0].meshes.at("M3"));
}

}  // namespace
