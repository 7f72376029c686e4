/*
 * Walks a folder, reads each regular file whole into memory and hands the lot to writeBundle().
 * The walk ends at the first entry it cannot take, and then nothing is written. The check that the
 * output lies outside the folder comes before the walk, on the resolved forms of both paths.
 */
#include "services/bundles/bundle_packer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace services {

namespace fs = std::filesystem;

CollectedEntries collectBundleEntries(const std::string& folder) {
  auto fail = [&](const std::string& reason) {
    return CollectedEntries{{}, "Cannot pack " + folder + ": " + reason};
  };
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return fail("not a folder");

  CollectedEntries out;
  fs::recursive_directory_iterator it(folder, ec), end;
  if (ec) return fail(ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) return fail(ec.message());
    const fs::path& p = it->path();
    std::string relative = p.lexically_relative(folder).generic_string();
    // Asked before is_directory(), which follows links: a linked folder would count as a directory
    // and be skipped without an error.
    if (it->is_symlink(ec)) return fail(relative + " is a symbolic link");
    if (it->is_directory(ec)) continue;
    if (!it->is_regular_file(ec)) return fail(relative + " is not a regular file");
    if (!isSafeEntryPath(relative))
      return fail(std::string(1, '"').append(printableText(relative)).append("\" is not a safe entry path"));
    std::ifstream in(p, std::ios::binary);
    if (!in.is_open()) return fail("cannot read " + relative);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fail("cannot read " + relative);
    out.entries.emplace(std::move(relative), std::move(bytes));
  }
  // A failed increment() turns the iterator into the end, so the loop just stops and the error is
  // seen only here.
  if (ec) return fail(ec.message());
  return out;
}

std::optional<std::string> packDirectory(const std::string& folder, BundleKind kind,
                                         const std::string& outPath) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(folder, ec);
  fs::path out = fs::weakly_canonical(outPath, ec);
  if (!ec) {
    // Compares whole path parts, not characters: with /a/b as root, /a/b/c.zip uses up the root
    // and is refused, while /a/bc.zip differs at "bc" and passes.
    auto [r, o] = std::mismatch(root.begin(), root.end(), out.begin(), out.end());
    if (r == root.end()) return "Cannot pack " + folder + ": the output " + outPath + " lies inside it";
  }
  CollectedEntries collected = collectBundleEntries(folder);
  if (!collected.error.empty()) return collected.error;
  return writeBundle(outPath, kind, collected.entries);
}

}  // namespace services
