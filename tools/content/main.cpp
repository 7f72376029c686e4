// citydrive-content: checks the game's content and packs it into the four bundle files.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "content/catalogue_build.h"
#include "content/content_build.h"

namespace {

constexpr const char* kUsage = "usage: citydrive-content --content DIR --out DIR\n";

// Returns 2 so that a caller can tell a wrong command line from content that was refused or could
// not be written, for which `main` returns 1.
int usageError(const std::string& why) {
  std::cerr << "citydrive-content: " << why << "\n" << kUsage;
  return 2;
}

// Empty when `dir` holds at least one file, else why it cannot be the content.
std::string contentProblem(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "the content folder '" + dir + "' does not exist";
  // Stops at the first regular file, however deep; folders alone do not count. A failed step also
  // ends the loop, so `ec` is looked at afterwards to tell an unreadable folder from an empty one.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) return "";
  if (ec) return "the content folder '" + dir + "' cannot be read: " + ec.message();
  return "the content folder '" + dir + "' holds no files";
}

}  // namespace

int main(int argc, char** argv) {
  content::ContentBuild build;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    std::optional<std::string> value;
    // Splits at the first '=' only, so "--out=a=b" gives the option "--out" and the directory
    // "a=b".
    if (size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
      value = std::string(a.substr(eq + 1));
      a = a.substr(0, eq);
    }
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a != "--content" && a != "--out") return usageError("unknown option '" + std::string(argv[i]) + "'");
    if (!value) {
      if (i + 1 >= argc) return usageError(std::string(a) + " needs a directory");
      // Takes the next argument whatever it looks like and steps past it, so a directory may begin
      // with "--" here.
      value = argv[++i];
    }
    // Catches "--out=" as well as an empty argument. When an option is repeated, the last
    // directory counts.
    if (value->empty()) return usageError(std::string(a) + " needs a directory");
    (a == "--content" ? build.contentDir : build.outDir) = *value;
  }
  if (build.contentDir.empty()) return usageError("--content DIR is needed");
  if (build.outDir.empty()) return usageError("--out DIR is needed");
  // Checked ahead of the build so that a mistyped or empty folder gives one plain reason.
  if (std::string why = contentProblem(build.contentDir); !why.empty()) {
    std::cerr << "citydrive-content: " << why << "; no bundle was written\n";
    return 1;
  }
  std::vector<std::string> errors;
  if (!content::buildContent(build, errors)) {
    for (auto& e : errors) std::cerr << "citydrive-content: " << e << "\n";
    std::cerr << "citydrive-content: the content was refused; no bundle was written\n";
    return 1;
  }
  // The catalogue comes after the bundles, in the same folder. If it fails, the bundles are
  // already written, which is why this message speaks of the catalogue alone.
  if (!content::writeCatalogue(build.outDir, errors)) {
    for (auto& e : errors) std::cerr << "citydrive-content: " << e << "\n";
    std::cerr << "citydrive-content: the remote content catalogue could not be written\n";
    return 1;
  }
  std::cout << "citydrive-content: bundles and their catalogue written to " << build.outDir << "\n";
  return 0;
}
