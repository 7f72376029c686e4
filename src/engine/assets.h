#pragma once
// Named assets that scenes refer to: shaders, materials, textures, object templates, sprites and audio clips.
// They are read from the asset sources (the built-in content and every open bundle), first source first, and
// shared: every user of a material sees a change made to it.
#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/asset_source.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

class Log;
struct Mesh;
struct Template;

// A named shading model the front end knows how to draw.
struct Shader {
  std::string name;
  // "lit" or "unlit".
  std::string model = "lit";
  // The property that holds the material's main colour.
  std::string mainColorProperty = "_Color";
  // The float property the model reads as the surface's gloss.
  std::string smoothnessProperty = "_Smoothness";
};

class Material {
 public:
  Material(std::string name, std::shared_ptr<const Shader> shader);
  // An independent copy with the same shader and properties.
  static std::shared_ptr<Material> copyOf(const Material& other);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // "<name> (Material)": a text that stays the same across runs for the same material.
  std::string text() const { return name_ + " (Material)"; }

  const std::shared_ptr<const Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<const Shader> s) { shader_ = std::move(s); }

  Color mainColor() const;
  void setMainColor(Color c);
  Color color(std::string_view property, Color fallback = {}) const;
  void setColor(std::string_view property, Color c) { colors_[std::string(property)] = c; }
  float getFloat(std::string_view property, float fallback = 0) const;
  void setFloat(std::string_view property, float v) { floats_[std::string(property)] = v; }
  // nullptr when the property holds no texture.
  std::shared_ptr<const Texture> texture(std::string_view property) const;
  void setTexture(std::string_view property, std::shared_ptr<const Texture> t) {
    textures_[std::string(property)] = std::move(t);
  }
  bool hasColor(std::string_view property) const { return colors_.count(std::string(property)) > 0; }
  bool hasFloat(std::string_view property) const { return floats_.count(std::string(property)) > 0; }

 private:
  std::string name_;
  std::shared_ptr<const Shader> shader_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

struct Sprite {
  std::string name;
  Color color;
  // A short text drawn on the sprite, for icons without art.
  std::string label;
};

struct AudioClip {
  std::string name;
  float duration = 1.0f;
  float pitchHz = 440.0f;
};

class AssetDatabase {
 public:
  explicit AssetDatabase(Log& log);

  // Sources are searched in the order they were added.
  void addSource(std::shared_ptr<const AssetSource> source);
  void removeSource(const AssetSource* source);
  std::vector<std::shared_ptr<const AssetSource>> sources() const;
  // Changes whenever a source is added or removed, so that what was made from names as they resolved can
  // tell whether they still resolve the same.
  uint64_t sourcesVersion() const;

  struct Entry {
    std::string text;
    std::shared_ptr<const AssetSource> source;
    std::string path;
  };
  std::optional<Entry> findEntry(std::string_view path) const;
  // Scene entries of every source ("scenes/<Name>.scene").
  std::optional<Entry> findScene(std::string_view name) const;

  // nullptr (and one error line) when absent or malformed.
  std::shared_ptr<const Shader> shader(std::string_view name);
  std::shared_ptr<Material> material(std::string_view name);
  std::shared_ptr<const Template> findTemplate(std::string_view name);
  std::shared_ptr<const Sprite> sprite(std::string_view name);
  std::shared_ptr<const AudioClip> clip(std::string_view name);
  // A generated picture ("textures/<name>.texture").
  std::shared_ptr<const Texture> texture(std::string_view name);
  // A generated mesh ("meshes/<name>.mesh").
  std::shared_ptr<const Mesh> mesh(std::string_view name);

  // A fresh material of a shader, made at run time; it counts as loaded.
  std::shared_ptr<Material> createMaterial(std::shared_ptr<const Shader> shader,
                                           std::string name = "New Material");
  // Everything loaded at this moment, in load order; the built-in shaders come first.
  std::vector<std::shared_ptr<const Shader>> loadedShaders() const;
  std::vector<std::shared_ptr<Material>> loadedMaterials() const;

 private:
  template <class T>
  using Cache = std::map<std::string, std::shared_ptr<T>, std::less<>>;
  // Meshes and pictures are the large assets: they are decoded outside the database's lock, so that several
  // threads can decode different ones at once. One thread decodes a name while any other that asks waits for
  // it; a name that does not decode is reported once and stays refused until the sources change. The lock of
  // such a cache is taken only after the database's, never before it.
  template <class T>
  struct DecodedCache {
    std::mutex mutex;
    Cache<T> decoded;
    std::map<std::string, std::shared_future<std::shared_ptr<T>>, std::less<>> decoding;
    std::map<std::string, uint64_t, std::less<>> refusedAt;

    void clear();
  };
  template <class T, class Decode>
  std::shared_ptr<T> decodeOnce(DecodedCache<T>& cache, std::string_view name, const std::string& path,
                                Decode decode);
  std::optional<nlohmann::json> readJson(std::string_view path, std::string* file);

  Log& log_;
  mutable std::recursive_mutex mutex_;
  std::vector<std::shared_ptr<const AssetSource>> sources_;
  std::atomic<uint64_t> sourcesVersion_ = 0;
  Cache<const Shader> shaders_;
  std::vector<std::shared_ptr<const Shader>> shaderOrder_;
  Cache<Material> materials_;
  std::vector<std::weak_ptr<Material>> materialOrder_;
  Cache<const Template> templates_;
  Cache<const Sprite> sprites_;
  Cache<const AudioClip> clips_;
  DecodedCache<const Mesh> meshes_;
  DecodedCache<const Texture> textures_;
};

// A source backed by a folder on disk (the game's built-in content).
class DirectorySource : public AssetSource {
 public:
  explicit DirectorySource(std::string root);
  const std::string& sourceName() const override { return root_; }
  std::vector<std::string> entryNames() const override;
  std::optional<std::string> read(std::string_view entry) const override;

 private:
  std::string root_;
};

// A source held in memory; tests and built-in scenes use it.
class MemorySource : public AssetSource {
 public:
  explicit MemorySource(std::string name) : name_(std::move(name)) {}
  void put(std::string path, std::string text) { entries_[std::move(path)] = std::move(text); }
  const std::string& sourceName() const override { return name_; }
  std::vector<std::string> entryNames() const override;
  std::optional<std::string> read(std::string_view entry) const override;

 private:
  std::string name_;
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace engine
