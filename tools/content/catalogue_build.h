#pragma once
// Lays the four packed bundles out as the content host serves them to the remote content catalogue: under
// "content/<entry>" beside the bundles, one folder per catalogue entry (scene assets, shaders) holding its
// catalogue document and the bundle files it lists, with the sizes and digests of the files written. A
// catalogue's version is taken from the digests, so a rebuilt bundle is an update for the players.
//
// Keys: "MainMap" (the map scene; its scene bundle needs the built-in data), the demo scene's key,
// "BuiltInData", "Vehicles", and in the shaders entry "ShaderBundle".
#include <string>
#include <vector>

namespace content {

// `bundleDir` holds the four bundle files; the layout goes to bundleDir + "/content". False with the reasons
// in `errors` when a bundle cannot be read or a file cannot be written.
bool writeCatalogue(const std::string& bundleDir, std::vector<std::string>& errors);

}  // namespace content
