#pragma once
// Where the game's content host keeps the two entries of its remote content catalogue: the scene assets and
// the shaders. Each entry's address holds the stage, the bucket, the entry and the entry's version. The
// content build lays its catalogue out under the same paths, so a local copy of the host can stand in for
// it.
namespace game {

inline constexpr const char* kContentHost = "https://content.citydrive.invalid/";
inline constexpr const char* kSceneAssetsEntry = "live/city-content/scene-assets/1/";
inline constexpr const char* kShadersEntry = "live/city-content/shaders/1/";
// The catalogue key of the building pack's demo scene, by the scene file's path in the pack.
inline constexpr const char* kDemoSceneKey = "CityBuildings/Scenes/demo_city_night.scene";

}  // namespace game
