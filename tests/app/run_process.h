#pragma once
// Runs the real citydrive executable for play tests and collects what it prints.
#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ProcessResult runCitydrive(const std::vector<std::string>& args, int timeoutSeconds = 120);
std::string playScript(const std::string& name);

// The database root keys of the four bundles and the build's file of each.
inline const std::pair<const char*, const char*> kBuiltBundles[] = {
    {"builtInDataURL", "builtInDataBundle"},
    {"sceneBundleURL", "sceneBundle"},
    {"shadersBundleURL", "shadersBundlePath"},
    {"vehiclesBundleURL", "vehiclesBundlePath"}};
std::string builtBundle(const char* file);
// Names the build's own bundles in the cloud database, as the operator's tool does, so that a start of the
// real executable downloads them; false when a write failed.
bool nameBuiltBundles(const std::filesystem::path& cloudDir);

}  // namespace apptest
