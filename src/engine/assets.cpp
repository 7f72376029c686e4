/*
 * Resolves asset names to shared objects, asking the sources in order and keeping what loads.
 * Small JSON assets are read and cached under the database's one recursive lock, while meshes and
 * textures go through decodeOnce, which decodes outside it and shares one result among threads
 * asking for the same name at once. A material pulls in its shader and textures and is stored only
 * when they all resolve. The folder and memory sources at the end supply the entry texts.
 */
#include "engine/assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/template.h"

namespace engine {

Material::Material(std::string name, std::shared_ptr<const Shader> shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::copyOf(const Material& other) {
  return std::make_shared<Material>(other);
}

// The shader names the property: with mainColorProperty "_Tint" this reads colors_["_Tint"], so a
// change of shader can change which stored colour is the main one.
Color Material::mainColor() const {
  return color(shader_ ? shader_->mainColorProperty : "_Color", Color{});
}

void Material::setMainColor(Color c) {
  setColor(shader_ ? shader_->mainColorProperty : "_Color", c);
}

Color Material::color(std::string_view property, Color fallback) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? fallback : it->second;
}

float Material::getFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

std::shared_ptr<const Texture> Material::texture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

AssetDatabase::AssetDatabase(Log& log) : log_(log) {
  for (auto [name, model] : {std::pair{"Standard", "lit"}, {"Unlit/Color", "unlit"}}) {
    auto s = std::make_shared<Shader>();
    s->name = name;
    s->model = model;
    shaders_[name] = s;
    shaderOrder_.push_back(s);
  }
}

// The new source goes last, so names already resolved keep their winner and no cache needs
// clearing; the new version lets refused meshes and textures be tried again.
void AssetDatabase::addSource(std::shared_ptr<const AssetSource> source) {
  std::lock_guard lock(mutex_);
  sources_.push_back(std::move(source));
  ++sourcesVersion_;
}

void AssetDatabase::removeSource(const AssetSource* source) {
  std::lock_guard lock(mutex_);
  std::erase_if(sources_, [source](auto& s) { return s.get() == source; });
  // Raised before the clears: a decode that checks the version after this stores nothing, and one
  // that stored its result earlier is wiped by clear().
  ++sourcesVersion_;
  // Names now resolve anew; whoever holds an asset already keeps it.
  templates_.clear();
  sprites_.clear();
  clips_.clear();
  meshes_.clear();
  textures_.clear();
  materials_.clear();
}

template <class T>
void AssetDatabase::DecodedCache<T>::clear() {
  std::lock_guard lock(mutex);
  decoded.clear();
  refusedAt.clear();
}

// Looks in the cache, copies the source list, then either joins a decode in progress or claims the
// name and decodes with no lock held. Whoever waits on the name gets the claimer's result or its
// exception.
template <class T, class Decode>
std::shared_ptr<T> AssetDatabase::decodeOnce(DecodedCache<T>& cache, std::string_view name,
                                             const std::string& path, Decode decode) {
  auto known = [&]() -> std::optional<std::shared_ptr<T>> {
    if (auto it = cache.decoded.find(name); it != cache.decoded.end()) return it->second;
    // A refusal counts only at the version it was recorded under: refused at 3, a name is tried
    // again at 4.
    if (auto it = cache.refusedAt.find(name); it != cache.refusedAt.end() && it->second == sourcesVersion_)
      return nullptr;
    return std::nullopt;
  };
  {
    std::lock_guard lock(cache.mutex);
    if (auto found = known()) return *found;
  }
  // The sources as they stand, taken before this thread may become the one others wait for: the one they
  // wait for must never need the database's lock, which a waiting thread may hold.
  std::vector<std::shared_ptr<const AssetSource>> sources;
  uint64_t version;
  {
    std::lock_guard lock(mutex_);
    sources = sources_;
    version = sourcesVersion_;
  }
  std::promise<std::shared_ptr<T>> promise;
  {
    std::unique_lock lock(cache.mutex);
    // Asked again, since another thread may have finished this name while the cache's lock was
    // free.
    if (auto found = known()) return *found;
    if (auto it = cache.decoding.find(name); it != cache.decoding.end()) {
      // A copy, as the decoding thread erases the map entry; the unlock comes before get() because
      // that thread needs this lock to finish.
      std::shared_future<std::shared_ptr<T>> other = it->second;
      lock.unlock();
      return other.get();
    }
    cache.decoding.emplace(std::string(name), promise.get_future().share());
  }
  // What the sources resolved to before a change is not kept for after it.
  auto doneDecoding = [&](const std::shared_ptr<T>* made) {
    std::lock_guard lock(cache.mutex);
    cache.decoding.erase(cache.decoding.find(name));
    // A null made means an exception, which leaves no record, so a later call tries again; a
    // pointer to a null result is a refusal. After a source change the result still reaches its
    // callers but is not cached.
    if (!made || version != sourcesVersion_) return;
    if (*made)
      cache.decoded.emplace(std::string(name), *made);
    else
      cache.refusedAt[std::string(name)] = version;
  };
  std::shared_ptr<T> made;
  try {
    for (const auto& source : sources) {
      auto text = source->read(path);
      if (!text) continue;
      std::string error;
      auto decoded = decode(*text, error);
      if (decoded) {
        decoded->name = std::string(name);
        made = std::make_shared<T>(std::move(*decoded));
      } else {
        log_.error(source->sourceName() + ":" + path + ": " + error);
      }
      // The first source holding the entry decides: if its text does not decode, later sources are
      // not asked.
      break;
    }
  } catch (...) {
    // Out of memory, most likely: whoever waits gets the same.
    doneDecoding(nullptr);
    promise.set_exception(std::current_exception());
    throw;
  }
  // Recorded before the promise is fulfilled: unless the sources changed, the name leaves decoding
  // and enters decoded or refusedAt under one lock, so no newcomer finds it in neither and decodes
  // it again.
  doneDecoding(&made);
  promise.set_value(made);
  return made;
}

std::vector<std::shared_ptr<const AssetSource>> AssetDatabase::sources() const {
  std::lock_guard lock(mutex_);
  return sources_;
}

uint64_t AssetDatabase::sourcesVersion() const {
  std::lock_guard lock(mutex_);
  return sourcesVersion_;
}

std::optional<AssetDatabase::Entry> AssetDatabase::findEntry(std::string_view path) const {
  std::lock_guard lock(mutex_);
  for (auto& s : sources_)
    if (auto text = s->read(path)) return Entry{std::move(*text), s, std::string(path)};
  return std::nullopt;
}

std::optional<AssetDatabase::Entry> AssetDatabase::findScene(std::string_view name) const {
  return findEntry("scenes/" + std::string(name) + ".scene");
}

// Gives nullopt when no source has the path, a null JSON when the text is malformed or its format
// is not 1, else the object. Callers turn both failures into nullptr and cache neither, so the
// next request reads the entry again.
std::optional<nlohmann::json> AssetDatabase::readJson(std::string_view path, std::string* file) {
  auto e = findEntry(path);
  if (!e) return std::nullopt;
  *file = e->source->sourceName() + ":" + e->path;
  try {
    auto j = nlohmann::json::parse(e->text);
    if (!j.is_object() || !j.contains("format") || !j["format"].is_number_integer())
      throw std::runtime_error("format: missing");
    if (j["format"].get<int>() != 1)
      throw std::runtime_error("format: version " + std::to_string(j["format"].get<int>()) + " is not known");
    return j;
  } catch (const std::exception& ex) {
    log_.error(*file + ": " + ex.what());
    return nlohmann::json();
  }
}

namespace {
// [1, 0.5, 0] gets alpha 1; two numbers, five, or a non-number among them give the fallback.
Color readColor(const nlohmann::json& j, Color fallback) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return fallback;
  for (auto& x : j)
    if (!x.is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}
}  // namespace

std::shared_ptr<const Shader> AssetDatabase::shader(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = shaders_.find(name); it != shaders_.end()) return it->second;
  std::string file;
  auto j = readJson("shaders/" + std::string(name) + ".shader", &file);
  if (!j || j->is_null()) return nullptr;
  auto s = std::make_shared<Shader>();
  s->name = std::string(name);
  s->model = j->value("model", "lit");
  s->mainColorProperty = j->value("mainColor", "_Color");
  s->smoothnessProperty = j->value("smoothness", "_Smoothness");
  shaders_[s->name] = s;
  shaderOrder_.push_back(s);
  return s;
}

std::shared_ptr<Material> AssetDatabase::material(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  std::string file;
  auto j = readJson("materials/" + std::string(name) + ".material", &file);
  if (!j || j->is_null()) return nullptr;
  std::string shaderName = j->value("shader", "Standard");
  // shader() locks mutex_ again on this thread, which works only because the mutex is recursive.
  auto sh = shader(shaderName);
  if (!sh) {
    log_.error(file + ": shader: no shader named '" + shaderName + "'");
    return nullptr;
  }
  auto m = std::make_shared<Material>(std::string(name), sh);
  // Needs the shader already set, as it names the property. An entry in "colors" for the same
  // property is applied later and wins.
  if (j->contains("color")) m->setMainColor(readColor((*j)["color"], Color{}));
  if (auto c = j->find("colors"); c != j->end() && c->is_object())
    for (auto it = c->begin(); it != c->end(); ++it) m->setColor(it.key(), readColor(it.value(), Color{}));
  if (auto f = j->find("floats"); f != j->end() && f->is_object())
    for (auto it = f->begin(); it != f->end(); ++it)
      if (it.value().is_number()) m->setFloat(it.key(), it.value().get<float>());
  if (auto t = j->find("textures"); t != j->end() && t->is_object())
    for (auto it = t->begin(); it != t->end(); ++it) {
      if (!it.value().is_string()) continue;
      // Takes the texture cache's lock with mutex_ held, the one order allowed, and may wait here
      // for another thread's decode.
      auto texture = this->texture(it.value().get<std::string>());
      if (!texture) {
        log_.error(file + ": textures." + it.key() + ": no texture named '" + it.value().get<std::string>() +
                   "'");
        return nullptr;
      }
      m->setTexture(it.key(), std::move(texture));
    }
  // Cached only now, so a half-filled material is never handed out. The cache owns it, while
  // materialOrder_ only watches it.
  materials_[m->name()] = m;
  materialOrder_.push_back(m);
  return m;
}

std::shared_ptr<const Template> AssetDatabase::findTemplate(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  std::string file;
  auto j = readJson("templates/" + std::string(name) + ".template", &file);
  if (!j || j->is_null()) return nullptr;
  if (!j->contains("root") || !(*j)["root"].is_object()) {
    log_.error(file + ": root: missing or not an object");
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  t->name = std::string(name);
  t->file = file;
  // Moved, not copied: a copy of a JSON tree recurses as deep as the file nests.
  t->root = std::move((*j)["root"]);
  templates_[t->name] = t;
  return t;
}

std::shared_ptr<const Sprite> AssetDatabase::sprite(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  std::string file;
  auto j = readJson("sprites/" + std::string(name) + ".sprite", &file);
  if (!j || j->is_null()) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = std::string(name);
  if (j->contains("color")) s->color = readColor((*j)["color"], Color{});
  s->label = j->value("label", "");
  sprites_[s->name] = s;
  return s;
}

std::shared_ptr<const Mesh> AssetDatabase::mesh(std::string_view name) {
  return decodeOnce(meshes_, name, "meshes/" + std::string(name) + ".mesh", decodeMesh);
}

std::shared_ptr<const Texture> AssetDatabase::texture(std::string_view name) {
  return decodeOnce(textures_, name, "textures/" + std::string(name) + ".texture", decodeTexture);
}

std::shared_ptr<const AudioClip> AssetDatabase::clip(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string file;
  auto j = readJson("clips/" + std::string(name) + ".clip", &file);
  if (!j || j->is_null()) return nullptr;
  auto c = std::make_shared<AudioClip>();
  c->name = std::string(name);
  c->duration = j->value("duration", 1.0f);
  c->pitchHz = j->value("pitch", 440.0f);
  clips_[c->name] = c;
  return c;
}

// Not entered in materials_, so material() does not find it and names may repeat; it stays listed
// only while someone else holds it.
std::shared_ptr<Material> AssetDatabase::createMaterial(std::shared_ptr<const Shader> shader,
                                                        std::string name) {
  std::lock_guard lock(mutex_);
  auto m = std::make_shared<Material>(std::move(name), std::move(shader));
  materialOrder_.push_back(m);
  return m;
}

std::vector<std::shared_ptr<const Shader>> AssetDatabase::loadedShaders() const {
  std::lock_guard lock(mutex_);
  return shaderOrder_;
}

// Dropped materials are skipped, their weak pointers staying in the list. After a source is
// removed, a material still in use can appear beside a newly loaded one of the same name.
std::vector<std::shared_ptr<Material>> AssetDatabase::loadedMaterials() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<Material>> out;
  for (auto& w : materialOrder_)
    if (auto m = w.lock()) out.push_back(m);
  return out;
}

DirectorySource::DirectorySource(std::string root) : root_(std::move(root)) {}

std::vector<std::string> DirectorySource::entryNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file()) out.push_back(std::filesystem::relative(it->path(), root_).generic_string());
  }
  // Directory iteration promises no order, so sorting is what makes the list stable. A folder that
  // cannot be opened gives an empty one.
  std::sort(out.begin(), out.end());
  return out;
}

// A refused name and a file that will not open look the same to findEntry, which goes on to the
// next source. The test for ".." is on plain text and refuses "a..b" too.
std::optional<std::string> DirectorySource::read(std::string_view entry) const {
  // Entry names come from scene files: never leave the folder.
  if (entry.empty() || entry.front() == '/' || entry.find("..") != std::string_view::npos)
    return std::nullopt;
  std::ifstream in(std::filesystem::path(root_) / std::string(entry), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file sets the fail bit of ss here but still returns an empty text, which counts as
  // found.
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> MemorySource::entryNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : entries_) out.push_back(k);
  return out;
}

std::optional<std::string> MemorySource::read(std::string_view entry) const {
  auto it = entries_.find(entry);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
