#pragma once
// The four content bundles the game downloads and keeps: for each, the word its messages use, the database
// key its address comes from, its file name in the data directory, the preference key that remembers the
// address the file came from, and the lines the download-and-load path logs for it. Always handled in this
// order.
#include <array>
#include <cstddef>

namespace game {

struct BundleSetEntry {
  const char* kindWord;
  const char* databaseKey;
  const char* fileName;
  const char* storedAddressKey;
  const char* existsLine;
  const char* missingLine;
};

inline constexpr std::array<BundleSetEntry, 4> kBundleSet = {{
    {"built-in data", "builtInDataURL", "builtInDataBundle", "builtinURL",
     "Built-in data bundle already exists locally. Loading from disk.",
     "Built-in data bundle does not exist locally. Downloading."},
    {"scene", "sceneBundleURL", "sceneBundle", "scenesURL",
     "Scene bundle already exists locally. Loading from disk.",
     "Scene bundle does not exist locally. Downloading."},
    {"shaders", "shadersBundleURL", "shadersBundlePath", "shadersURL",
     "Shaders bundle already exists locally. Loading from disk.",
     "Shaders bundle does not exist locally. Downloading."},
    {"vehicles", "vehiclesBundleURL", "vehiclesBundlePath", "vehiclesURL",
     "Vehicles bundle already exists locally. Loading from disk.",
     "Vehicles bundle does not exist locally. Downloading."},
}};

inline constexpr size_t kBuiltInDataBundle = 0;
inline constexpr size_t kSceneBundle = 1;
inline constexpr size_t kShadersBundle = 2;
inline constexpr size_t kVehiclesBundle = 3;

}  // namespace game
