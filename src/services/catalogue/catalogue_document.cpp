/*
 * Turns catalogue JSON into a checked document and back, and answers which bundles a key needs.
 * Parsing reads the bundles first, then checks their references, then looks for cycles, and only
 * then reads the keys, because each stage relies on the one before. The helpers throw at the first
 * broken rule and parse turns that into its error text, so a caller gets a whole document or
 * nothing. The dependency lookup leans on these checks when it follows references without testing
 * them again.
 */
#include "services/catalogue/catalogue_document.h"

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "services/bundles/bundle_manifest.h"

namespace services {

namespace {

using nlohmann::json;

// Thrown by the helpers and by parse, and caught at the end of parse, so it never leaves this
// code. `text` becomes the caller's error as it stands.
struct Refusal {
  std::string text;
};

// `where` is put before the message unchanged, so it carries its own separator: empty at the top
// level, "bundles.a: " inside a bundle.
void onlyKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) throw Refusal{where + "unknown key '" + printableText(it.key()) + "'"};
  }
}

// The reference points into `object` and lives only as long as it does. `where` ends in a dot
// here, so "bundles.a." and "size" give "bundles.a.size: missing".
const json& required(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) throw Refusal{where + key + ": missing"};
  return *it;
}

std::string text(const json& value, const std::string& where) {
  if (!value.is_string()) throw Refusal{where + ": expected a text"};
  return value.get<std::string>();
}

// Capitals are refused, so a digest has a single spelling and can be compared as plain text.
bool isHexDigest(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

// Compares against ASCII ranges, so the locale has no say. ".." fails on its leading dot and "a/b"
// on the slash, while "a..b" passes.
bool isSafeCatalogueFileName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<CatalogueDocument> CatalogueDocument::parse(std::string_view input, std::string& error) {
  try {
    // Tested before parsing, so that an oversized input never reaches the JSON parser.
    if (input.size() > kMaxDocumentBytes) throw Refusal{"the document is larger than a catalogue may be"};
    json doc = json::parse(input);
    if (!doc.is_object()) throw Refusal{"the document is not a JSON object"};
    onlyKeys(doc, {"format", "name", "version", "bundles", "keys"}, "");
    const json& format = required(doc, "format", "");
    if (!format.is_number_integer()) throw Refusal{"format: expected a whole number"};
    if (format.get<int64_t>() > kFormat)
      throw Refusal{"format: version " + format.dump() + " is newer than this game reads (" +
                    std::to_string(kFormat) + ")"};
    // With kFormat at 1, a 2 is reported above as newer and a 0 ends here.
    if (format.get<int64_t>() < 1) throw Refusal{"format: unknown version " + format.dump()};

    CatalogueDocument out;
    out.name = text(required(doc, "name", ""), "name");
    if (out.name.empty()) throw Refusal{"name: empty"};
    out.version = text(required(doc, "version", ""), "version");

    const json& bundles = required(doc, "bundles", "");
    if (!bundles.is_object()) throw Refusal{"bundles: expected an object"};
    if (bundles.size() > kMaxBundles) throw Refusal{"bundles: more than " + std::to_string(kMaxBundles)};
    for (auto it = bundles.begin(); it != bundles.end(); ++it) {
      const std::string where = "bundles." + printableText(it.key());
      if (!isSafeCatalogueFileName(it.key())) throw Refusal{where + ": not a safe file name"};
      const json& b = it.value();
      if (!b.is_object()) throw Refusal{where + ": expected an object"};
      onlyKeys(b, {"size", "sha256", "dependencies"}, where + ": ");
      CatalogueBundle bundle;
      bundle.file = it.key();
      const json& size = required(b, "size", where + ".");
      // The parser keeps whole numbers without a sign as unsigned, so -1 and 1.5 both fail the
      // first test, before the value is read.
      if (!size.is_number_unsigned() || size.get<uint64_t>() > BundleManifest::kMaxContentBytes)
        throw Refusal{where + ".size: expected a size up to the bundle limit"};
      bundle.size = size.get<uint64_t>();
      bundle.sha256 = text(required(b, "sha256", where + "."), where + ".sha256");
      if (!isHexDigest(bundle.sha256)) throw Refusal{where + ".sha256: expected 64 lowercase hex digits"};
      if (auto deps = b.find("dependencies"); deps != b.end()) {
        if (!deps->is_array()) throw Refusal{where + ".dependencies: expected a list"};
        for (const json& d : *deps) bundle.dependencies.push_back(text(d, where + ".dependencies"));
      }
      out.bundles.emplace(bundle.file, std::move(bundle));
    }
    // Needs the full list, as a bundle may depend on one that comes later in the document. Must
    // run before the cycle search, whose `at` would throw on an unlisted name.
    for (const auto& [file, bundle] : out.bundles)
      for (const std::string& d : bundle.dependencies)
        if (!out.bundles.count(d))
          throw Refusal{"bundles." + file + ".dependencies: '" + printableText(d) + "' is not listed"};

    // Depth-first over the dependencies: a bundle met again while it is still open closes a cycle.
    std::map<std::string, int> state;  // 1 open, 2 done
    // `path` holds the open bundles from the starting one down. If a needs b and b needs a, the
    // second visit to a finds state 1 and reports "a -> b -> a". A bundle marked 2 is not walked
    // again, so one shared by many others costs a single walk.
    std::function<void(const std::string&, std::vector<std::string>&)> visit =
        [&](const std::string& file, std::vector<std::string>& path) {
          int& s = state[file];
          if (s == 2) return;
          path.push_back(file);
          if (s == 1) {
            std::string chain;
            for (const auto& p : path) chain += (chain.empty() ? "" : " -> ") + p;
            throw Refusal{"bundles: dependency cycle " + chain};
          }
          s = 1;
          for (const std::string& d : out.bundles.at(file).dependencies) visit(d, path);
          state[file] = 2;
          path.pop_back();
        };
    for (const auto& [file, bundle] : out.bundles) {
      std::vector<std::string> path;
      visit(file, path);
    }

    const json& keys = required(doc, "keys", "");
    if (!keys.is_object()) throw Refusal{"keys: expected an object"};
    if (keys.size() > kMaxKeys) throw Refusal{"keys: more than " + std::to_string(kMaxKeys)};
    for (auto it = keys.begin(); it != keys.end(); ++it) {
      const std::string where = "keys." + printableText(it.key());
      if (it.key().empty() || it.key().size() > kMaxKeyLength) throw Refusal{where + ": not a usable key"};
      const json& k = it.value();
      if (!k.is_object()) throw Refusal{where + ": expected an object"};
      onlyKeys(k, {"bundle", "scene", "dependencies"}, where + ": ");
      CatalogueKey key;
      key.bundle = text(required(k, "bundle", where + "."), where + ".bundle");
      if (!out.bundles.count(key.bundle))
        throw Refusal{where + ".bundle: '" + printableText(key.bundle) + "' is not listed"};
      if (auto scene = k.find("scene"); scene != k.end()) key.scene = text(*scene, where + ".scene");
      if (auto deps = k.find("dependencies"); deps != k.end()) {
        if (!deps->is_array()) throw Refusal{where + ".dependencies: expected a list"};
        // Not looked up in this document, unlike the bundle above, since a key may depend on a key
        // of another catalogue.
        for (const json& d : *deps) key.dependencies.push_back(text(d, where + ".dependencies"));
      }
      out.keys.emplace(it.key(), std::move(key));
    }
    return out;
  } catch (const Refusal& r) {
    error = r.text;
  } catch (const json::exception& e) {
    // Catches what the JSON library throws itself, such as a syntax error.
    error = std::string("not valid JSON: ") + e.what();
  }
  return std::nullopt;
}

// Checks nothing, so a document filled in by hand can produce text that parse refuses. The maps
// are sorted, which makes equal documents give equal text. A key's empty scene and dependencies
// are left out and read back as empty.
std::string CatalogueDocument::toJson() const {
  json b = json::object();
  for (const auto& [file, bundle] : bundles)
    b[file] = {{"size", bundle.size}, {"sha256", bundle.sha256}, {"dependencies", bundle.dependencies}};
  json k = json::object();
  for (const auto& [name, key] : keys) {
    k[name] = {{"bundle", key.bundle}};
    if (!key.scene.empty()) k[name]["scene"] = key.scene;
    if (!key.dependencies.empty()) k[name]["dependencies"] = key.dependencies;
  }
  return json{{"format", kFormat}, {"name", name}, {"version", version}, {"bundles", b}, {"keys", k}}.dump(
             1) +
         "\n";
}

// Adds a bundle after its dependencies. If a needs b and c, and both need d, the result is d, b,
// c, a; `seen` keeps d from coming twice. The pointers refer to this document's own `bundles` and
// must not outlive it or the removal of an entry.
std::vector<const CatalogueBundle*> CatalogueDocument::dependenciesOf(std::string_view key) const {
  std::vector<const CatalogueBundle*> out;
  auto k = keys.find(std::string(key));
  if (k == keys.end()) return out;
  std::set<std::string> seen;
  std::function<void(const std::string&)> add = [&](const std::string& file) {
    if (!seen.insert(file).second) return;
    const CatalogueBundle& b = bundles.at(file);
    for (const std::string& d : b.dependencies) add(d);
    out.push_back(&b);
  };
  add(k->second.bundle);
  return out;
}

}  // namespace services
