// citydrive-content: checks the game's content and packs it into the four bundle files.
#include <iostream>
#include <string>
#include <string_view>

#include "app/catalogue_build.h"
#include "app/content_build.h"

int main(int argc, char** argv) {
  app::ContentBuild build;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if ((a == "--content" || a == "--out") && i + 1 < argc) {
      (a == "--content" ? build.contentDir : build.outDir) = argv[++i];
    } else {
      std::cerr << "usage: citydrive-content --content DIR --out DIR\n";
      return 2;
    }
  }
  if (build.contentDir.empty() || build.outDir.empty()) {
    std::cerr << "usage: citydrive-content --content DIR --out DIR\n";
    return 2;
  }
  std::vector<std::string> errors;
  if (!app::buildContent(build, errors)) {
    for (auto& e : errors) std::cerr << "citydrive-content: " << e << "\n";
    std::cerr << "citydrive-content: the content was refused; no bundle was written\n";
    return 1;
  }
  if (!app::writeCatalogue(build.outDir, errors)) {
    for (auto& e : errors) std::cerr << "citydrive-content: " << e << "\n";
    std::cerr << "citydrive-content: the remote content catalogue could not be written\n";
    return 1;
  }
  std::cout << "citydrive-content: bundles and their catalogue written to " << build.outDir << "\n";
  return 0;
}
