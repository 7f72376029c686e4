// citydrive-pack: packs a folder of content into one bundle file.
#include <cstdio>
#include <string>
#include <string_view>

#include "services/bundles/bundle_packer.h"

namespace {

constexpr const char* kUsage =
    "usage: citydrive-pack --kind builtin|scene|shaders|vehicles --out FILE DIR\n"
    "Packs every file under DIR, named by its path relative to DIR, into the bundle FILE.\n";

// Gives 2, which main returns as the exit status, so a script can tell a wrong command line from a
// failed pack, which gives 1.
int usage(const std::string& problem) {
  std::fprintf(stderr, "citydrive-pack: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kindName, out, folder;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The value is the next argument whatever it looks like, and ++i steps past it so the loop
    // doesn't take it for DIR. A repeated option keeps its last value.
    if (arg == "--kind" || arg == "--out") {
      if (i + 1 >= argc) return usage(std::string(arg) + " needs a value");
      (arg == "--kind" ? kindName : out) = argv[++i];
    } else if (arg.starts_with("--")) {
      return usage("unknown option " + std::string(arg));
    } else if (folder.empty()) {
      folder = arg;
    } else {
      return usage("only one DIR may be given");
    }
  }
  // Checked after the loop because options and DIR may come in any order; an empty value, as in
  // --out "", counts as missing.
  if (kindName.empty() || out.empty() || folder.empty()) return usage("--kind, --out and DIR are all needed");
  auto kind = services::parseBundleKind(kindName);
  if (!kind) return usage("unknown kind \"" + kindName + "\"");

  // The result tests true only on failure, when it holds the message.
  if (auto error = services::packDirectory(folder, *kind, out)) {
    std::fprintf(stderr, "citydrive-pack: %s\n", error->c_str());
    return 1;
  }
  std::printf("Packed %s into %s\n", folder.c_str(), out.c_str());
  return 0;
}
