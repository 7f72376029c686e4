#pragma once
// What the benchmarks that drive the real maps share: the game's classes, the four bundles the build packs
// beside the bench folder, and the program's memory.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine_classes.h"
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/game_classes.h"
#include "services/bundles/bundle.h"

namespace benchmap {

inline engine::ClassRegistry& registry() {
  static engine::ClassRegistry r = [] {
    engine::ClassRegistry reg;
    engine::registerEngineClasses(reg);
    game::registerGameClasses(reg);
    return reg;
  }();
  return r;
}

// Adds the built bundles to the world's assets; false (and the reason on stderr) when one cannot be read.
inline bool addBuiltBundles(engine::World& world) {
  auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bundles";
  for (const char* name : {"builtInDataBundle", "sceneBundle", "shadersBundlePath", "vehiclesBundlePath"}) {
    auto read = services::Bundle::readFile((dir / name).string());
    if (!read.bundle) {
      std::fprintf(stderr, "%s\n", read.error.c_str());
      return false;
    }
    world.assets().addSource(read.bundle);
  }
  return true;
}

// Kibibytes from /proc/self/status: "VmRSS" now, "VmHWM" at its peak.
inline long memoryKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line, key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return 0;
}

}  // namespace benchmap
