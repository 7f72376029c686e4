/*
 * Generates a whole city from a seed and a few parameters: tiled meshes, a scene object with
 * renderers and box colliders, and a layout of roads and buildings. readCityParams checks a JSON
 * request, and generateCity runs one Builder, whose run() picks the street lines, lays the roads,
 * fills the blocks between them, then adds open ground and the wall and packs up the result. The
 * steps share the mesh builders, the collider list and a single random generator, so adding,
 * removing or moving one draw changes what is generated after it.
 */
#include "content/city_generator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/mesh_builder.h"

namespace content {

using engine::Quat;
using engine::Vec3;
using nlohmann::json;

namespace {

constexpr float kExtent = 165;  // the ring road runs round the city at this distance from its middle
constexpr float kRoad = 11;     // carriageway width: two lanes and a parking strip each side
constexpr float kPavement = 3.2f;
constexpr float kKerb = 0.15f;    // pavements and parks stand this high above the road
constexpr float kStraight = 460;  // the straight runs east from the ring into open ground
constexpr float kMargin = 34;     // open ground between the ring road and the wall
constexpr float kTile = 60;       // one mesh of flat ground per tile of this size
constexpr float kSolidTile = 30;  // standing things in finer tiles, so that culling and shadows skip more
// Markings lie 2.5 cm above the asphalt; at the same height the two surfaces would flicker through
// each other.
constexpr float kRoadY = 0.0f, kMarkY = 0.025f;
// What lies flat is seen from above only.
constexpr Vec3 kUp{0, 1, 0};

// A small generator of our own: the standard distributions differ between libraries, and the content must
// come out the same everywhere.
class Rng {
 public:
  // SplitMix64: next() advances the state by a fixed step and mixes a copy of it with shifts and
  // multiplications. The arithmetic is unsigned, so overflow wraps by definition.
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24 for a fraction from 0
  // to just under 1. For uniform(42, 60), a raw 8388608 is one half and gives 51.
  float uniform(float a, float b) { return a + (b - a) * static_cast<float>(next() >> 40) / 16777216.0f; }
  // A count of 0 or less is treated as 1, which avoids a division by zero and returns 0, still
  // using up one draw. below(8) gives 0 to 7 and must match the length of the colour tables it
  // indexes.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(std::max(n, 1))); }
  bool chance(float p) { return uniform(0, 1) < p; }

 private:
  uint64_t s_;
};

const Rgba kAsphalt = rgba(0.15f, 0.155f, 0.165f);
const Rgba kLine = rgba(0.92f, 0.92f, 0.88f);
const Rgba kYellow = rgba(0.95f, 0.75f, 0.15f);
const Rgba kPavementColor = rgba(0.56f, 0.56f, 0.54f);
const Rgba kKerbColor = rgba(0.74f, 0.74f, 0.72f);
const Rgba kGrass = rgba(0.26f, 0.42f, 0.19f);
const Rgba kField = rgba(0.36f, 0.45f, 0.24f);
const Rgba kPath = rgba(0.66f, 0.6f, 0.48f);
const Rgba kTrunk = rgba(0.32f, 0.22f, 0.14f);
const Rgba kPole = rgba(0.22f, 0.23f, 0.25f);
const Rgba kConcrete = rgba(0.62f, 0.62f, 0.6f);
const Surface kMatte{0.2f, 0, 0};
const Surface kRoadSurface{0.3f, 0, 0};
const Surface kMetalSurface{0.6f, 0.8f, 0};
const Surface kGlow{0.5f, 0, 1};
const Surface kGlassy{0.95f, 0, 0};

const Rgba kFacades[] = {rgba(0.78f, 0.72f, 0.62f), rgba(0.62f, 0.34f, 0.26f), rgba(0.7f, 0.7f, 0.7f),
                         rgba(0.88f, 0.86f, 0.8f),  rgba(0.46f, 0.52f, 0.58f), rgba(0.55f, 0.45f, 0.38f),
                         rgba(0.82f, 0.78f, 0.6f),  rgba(0.36f, 0.38f, 0.42f)};
const Rgba kCarColors[] = {rgba(0.75f, 0.05f, 0.05f), rgba(0.9f, 0.9f, 0.92f),   rgba(0.08f, 0.08f, 0.09f),
                           rgba(0.1f, 0.22f, 0.5f),   rgba(0.55f, 0.56f, 0.58f), rgba(0.85f, 0.6f, 0.1f),
                           rgba(0.2f, 0.35f, 0.25f),  rgba(0.35f, 0.12f, 0.1f)};

// Rounds in double to three decimals, so the scene file holds 0.15 rather than the longer
// expansion of the float 0.15f.
json vec(float x, float y, float z) {
  auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
  return json::array({r(x), r(y), r(z)});
}

// Builds the city: geometry into tile meshes, solid pieces into collider objects.
class Builder {
 public:
  // Only a reference to the parameters is kept, so they must outlive the Builder.
  Builder(const CityParams& p) : p_(p), rng_(p.seed) {}
  City run();

 private:
  // Standing things go to the tile's solid mesh; what lies flat (roads, lines, lawns, pavements) to its flat
  // mesh, which casts no shadow and so costs nothing in the shadow pass.
  MeshBuilder& tile(float x, float z) { return tiles_[key(x, z, kSolidTile)]; }
  // A tile's builder is created on first use. References into a std::map stay valid while other
  // tiles are added, so callers may hold one across further calls.
  MeshBuilder& flatTile(float x, float z) { return flats_[key(x, z, kTile)]; }
  // Floor rather than truncation: with 30 m tiles x = -5 falls in tile -1 and x = 5 in tile 0.
  // Truncation would put both in tile 0 and make it twice as wide.
  static std::pair<int, int> key(float x, float z, float size) {
    return {static_cast<int>(std::floor(x / size)), static_cast<int>(std::floor(z / size))};
  }
  // Names count up from 1 within each kind, as in "Tree1", "Tree2". `yaw` is in degrees and is
  // written only when it is not 0; it must match the turn given to the visible mesh.
  void collider(const std::string& kind, Vec3 centre, Vec3 size, float yaw = 0) {
    json o = {
        {"name", kind + std::to_string(++count_[kind])},
        {"position", vec(centre.x, centre.y, centre.z)},
        {"components",
         json::array(
             {{{"type", "BoxCollider"}, {"center", vec(0, 0, 0)}, {"size", vec(size.x, size.y, size.z)}}})}};
    if (yaw != 0) o["rotation"] = vec(0, yaw, 0);
    colliders_.push_back(std::move(o));
  }
  // True inside any rectangle the request wants kept free, each grown by `pad` on all sides. Only
  // the placing of parked cars asks this; trees, lights and buildings do not.
  bool cleared(float x, float z, float pad = 0) const {
    for (auto& c : p_.clear)
      if (x >= c.x0 - pad && x <= c.x1 + pad && z >= c.z0 - pad && z <= c.z1 + pad) return true;
    return false;
  }
  std::vector<float> lines(const std::vector<float>& required);
  void flat(MeshBuilder& m, float x0, float z0, float x1, float z1, float y, Rgba c, Surface s = kMatte) {
    m.face({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, kUp, c, s);
  }
  void roads();
  void segment(bool alongZ, float at, float from, float to);
  void block(const CityRect& r, bool edge);
  void buildings(const CityRect& lot);
  void building(const CityRect& foot, bool shops);
  void park(const CityRect& lot);
  void parkingLot(const CityRect& lot);
  void tree(float x, float y, float z, float scale);
  void streetLight(float x, float z, float dirX, float dirZ);
  void trafficLight(float x, float z, float yaw);
  void parkedCar(float x, float z, float yaw, bool solid = true);
  void openGround();
  void boundary();

  const CityParams& p_;
  Rng rng_;
  std::vector<float> xs_, zs_;
  float straightZ_ = 0;
  std::map<std::pair<int, int>, MeshBuilder> tiles_, flats_;
  MeshBuilder ground_, glow_;
  json colliders_ = json::array();
  std::map<std::string, int> count_;
  CityLayout layout_;
};

// Returns the sorted centre lines of the streets across one axis, with the ring at both ends. A
// required line closer than 20 m to the ring is dropped, and 0 stands in when none is left. New
// streets are added only outwards from the outermost inner ones; gaps between required lines stay
// as given.
std::vector<float> Builder::lines(const std::vector<float>& required) {
  std::vector<float> out = {-kExtent, kExtent};
  for (float r : required)
    if (r > -kExtent + 20 && r < kExtent - 20) out.push_back(r);
  if (out.size() == 2) out.push_back(0);
  std::sort(out.begin(), out.end());
  // After sorting, the first and last entries are the ring, so these are the outermost inner
  // streets. From hi = 30 with steps of 50 the loop adds 80 and 130; any further step passes 133,
  // the limit that leaves 32 m to the ring.
  float hi = out[out.size() - 2], lo = out[1];
  for (;;) {
    float step = rng_.uniform(42, 60);
    if (hi + step > kExtent - 32) break;
    out.push_back(hi += step);
  }
  for (;;) {
    float step = rng_.uniform(42, 60);
    if (lo - step < -kExtent + 32) break;
    out.push_back(lo -= step);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void Builder::segment(bool alongZ, float at, float from, float to) {
  // A piece of street between two junctions: asphalt, a dashed middle line, edge lines, a crossing and stop
  // line at each end, kerb-side parked cars and street lights.
  auto P = [&](float across, float along, float y) {
    // Maps "across the street" and "along it" to world axes, so that everything below is written
    // once and serves streets in both directions.
    return alongZ ? Vec3{at + across, y, along} : Vec3{along, y, at + across};
  };
  auto rect = [&](float a0, float a1, float l0, float l1, float y, Rgba c, Surface s = kMatte) {
    // The middle of the rectangle picks the tile, so a long strip goes whole into one mesh even
    // where it crosses a tile border.
    float mid = (l0 + l1) * 0.5f;
    Vec3 centre = P((a0 + a1) * 0.5f, mid, y);
    flatTile(centre.x, centre.z).face(P(a0, l0, y), P(a1, l0, y), P(a1, l1, y), P(a0, l1, y), kUp, c, s);
  };
  float h = kRoad * 0.5f;
  rect(-h, h, from, to, kRoadY, kAsphalt, kRoadSurface);
  CityRect r = alongZ ? CityRect{at - h, from, at + h, to} : CityRect{from, at - h, to, at + h};
  layout_.roads.push_back(r);
  float len = to - from;
  // A piece this short has no room for markings, cars or lights; its asphalt and layout entry are
  // already in place.
  if (len < 8) return;
  // Dashes are 3 m long and start every 8 m, clear of the crossings. On a 40 m piece they start at
  // 7, 15 and 23; one at 31 would end at 34, where the limit is reached.
  for (float d = from + 7; d + 3 < to - 6; d += 8) rect(-0.08f, 0.08f, d, d + 3, kMarkY, kLine);
  for (float side : {-1.0f, 1.0f})
    rect(side * (h - 1.9f) - 0.06f, side * (h - 1.9f) + 0.06f, from + 5.5f, to - 5.5f, kMarkY, kLine);
  for (int end = 0; end < 2; ++end) {
    // The crossing covers 0.8 to 4.2 m from either end. The stop line follows at 4.8 to 5.2 m and
    // spans four fifths of one half of the carriageway, on opposite halves at the two ends; min
    // and max keep its corners in rising order when the sign flips.
    float l0 = end == 0 ? from + 0.8f : to - 4.2f;
    for (float a = -h + 0.9f; a < h - 0.6f; a += 1.1f) rect(a, a + 0.55f, l0, l0 + 3.4f, kMarkY, kLine);
    float stop = end == 0 ? from + 4.8f : to - 5.2f;
    float sign = end == 0 ? -1.0f : 1.0f;
    rect(std::min(0.f, sign * h * 0.8f), std::max(0.f, sign * h * 0.8f), stop, stop + 0.4f, kMarkY, kLine);
  }
  // Kerb side: parked cars on the parking strip, lights and trees on the pavement.
  for (float side : {-1.0f, 1.0f}) {
    for (float d = from + 10; d + 5 < to - 8; d += 6.2f) {
      Vec3 c = P(side * (h - 1.0f), d + 2.5f, 0);
      // Each slot is 6.2 m long with the car's middle 2.5 m in. A slot in a cleared area is
      // skipped before the draw, so editing the cleared rectangles also shifts the random numbers
      // used for everything built later.
      if (cleared(c.x, c.z, 4) || !rng_.chance(0.32f)) continue;
      parkedCar(c.x, c.z, alongZ ? (rng_.chance(0.5f) ? 0.f : 180.f) : (rng_.chance(0.5f) ? 90.f : 270.f));
    }
    int k = 0;
    for (float d = from + 9; d < to - 7; d += 13.0f, ++k) {
      Vec3 c = P(side * (h + 0.7f), d, 0);
      // Skips the outer pavement of the ring: on the street at x = 165 the posts would stand at
      // 171.2 and 158.8, and only the inner one is kept.
      if (alongZ ? std::fabs(c.x) > kExtent : std::fabs(c.z) > kExtent) continue;
      // Lights and trees take turns every 13 m, with the turn swapped between the two sides, so a
      // light stands opposite a place for a tree.
      if (k % 2 == (side > 0 ? 0 : 1)) {
        // Subtracting the mapped origin removes the street's own offset and leaves a unit vector
        // pointing from the pavement to the carriageway, which sets the way the lamp's arm
        // reaches.
        Vec3 toRoad = P(-side, 0, 0) - P(0, 0, 0);
        streetLight(c.x, c.z, toRoad.x, toRoad.z);
      } else if (rng_.chance(0.7f)) {
        Vec3 t = P(side * (h + 1.9f), d, 0);
        tree(t.x, kKerb, t.z, rng_.uniform(0.8f, 1.1f));
      }
    }
  }
}

void Builder::roads() {
  float h = kRoad * 0.5f;
  // Street pieces stop half a road width short of each crossing line, and the squares laid further
  // down fill the junctions, so no asphalt overlaps at the same height.
  for (size_t i = 0; i < xs_.size(); ++i)
    for (size_t j = 0; j + 1 < zs_.size(); ++j) segment(true, xs_[i], zs_[j] + h, zs_[j + 1] - h);
  for (size_t j = 0; j < zs_.size(); ++j)
    for (size_t i = 0; i + 1 < xs_.size(); ++i) segment(false, zs_[j], xs_[i] + h, xs_[i + 1] - h);
  for (size_t i = 0; i < xs_.size(); ++i)
    for (size_t j = 0; j < zs_.size(); ++j) {
      float x = xs_[i], z = zs_[j];
      flat(flatTile(x, z), x - h, z - h, x + h, z + h, kRoadY, kAsphalt, kRoadSurface);
      layout_.roads.push_back({x - h, z - h, x + h, z + h});
      // Junctions on the ring get no signals. The others get two, at opposite corners and turned
      // half a circle from each other.
      bool ring = i == 0 || j == 0 || i + 1 == xs_.size() || j + 1 == zs_.size();
      if (!ring) {
        trafficLight(x - h - 0.8f, z - h - 0.8f, 45);
        trafficLight(x + h + 0.8f, z + h + 0.8f, 225);
      }
    }
  // The straight: east from the ring through open ground, with distance boards every hundred metres.
  float x0 = kExtent + h, x1 = kExtent + kStraight;
  // Laid in pieces of at most 60 m so that they can be culled separately: from 170.5 to 625 that
  // is seven full pieces and one of 34.5 m. Each goes to the tile just past its near end.
  for (float x = x0; x < x1; x += kTile) {
    float xe = std::min(x + kTile, x1);
    MeshBuilder& road = flatTile(x + 1, straightZ_);
    flat(road, x, straightZ_ - h, xe, straightZ_ + h, kRoadY, kAsphalt, kRoadSurface);
    for (float d = x + 2; d + 3 < xe; d += 8)
      flat(road, d, straightZ_ - 0.08f, d + 3, straightZ_ + 0.08f, kMarkY, kLine);
    for (float side : {-1.0f, 1.0f})
      flat(road, x, straightZ_ + side * (h - 0.5f) - 0.07f, xe, straightZ_ + side * (h - 0.5f) + 0.07f,
           kMarkY, kYellow);
  }
  layout_.roads.push_back({x0, straightZ_ - h, x1, straightZ_ + h});
  for (float x = x0 + 100; x < x1 - 10; x += 100) {
    for (float side : {-1.0f, 1.0f}) {
      float z = straightZ_ + side * (h + 2.5f);
      MeshBuilder& m = tile(x, z);
      m.box({x, 1.0f, z}, {0.12f, 2.0f, 0.12f}, kPole, kMetalSurface);
      m.box({x, 2.3f, z}, {0.08f, 0.9f, 1.4f}, rgba(0.95f, 0.95f, 0.95f), kMatte);
      // The coloured panel is set towards the city, its back touching the white board's face, so
      // it shows to a driver heading out along the straight.
      m.box({x - 0.05f, 2.3f, z}, {0.02f, 0.5f, 0.9f}, rgba(0.1f, 0.3f, 0.7f), kMatte);
      collider("Board", {x, 1.4f, z}, {0.3f, 2.8f, 1.4f});
    }
  }
  for (float x = x0 + 30; x < x1 - 10; x += 22)
    for (float side : {-1.0f, 1.0f})
      if (rng_.chance(0.75f))
        tree(x + rng_.uniform(-4, 4), 0, straightZ_ + side * rng_.uniform(h + 7, h + 20),
             rng_.uniform(0.9f, 1.4f));
}

void Builder::block(const CityRect& r, bool edge) {
  CityRect lot{r.x0 + kPavement, r.z0 + kPavement, r.x1 - kPavement, r.z1 - kPavement};
  float roll = rng_.uniform(0, 1);
  bool small = lot.width() < 10 || lot.depth() < 10;
  if (!small && roll < 0.12f && !edge) {
    // Gets the whole block rather than `lot`: with no raised slab or kerb collider in the way,
    // cars can drive in from the streets.
    parkingLot(r);
    return;
  }
  // The pavement slab under the whole block, its kerb stones at the edge.
  float cx = (r.x0 + r.x1) * 0.5f, cz = (r.z0 + r.z1) * 0.5f;
  MeshBuilder& m = flatTile(cx, cz);
  m.box({cx, kKerb * 0.5f, cz}, {r.width(), kKerb, r.depth()}, kPavementColor, kMatte, Quat::identity(),
        true);
  // Kerb stones lie 4 mm above the slab to avoid flicker. The two strips along z start one strip
  // width in, so the corners are not covered twice.
  float k = 0.3f, y = kKerb + 0.004f;
  flat(m, r.x0, r.z0, r.x1, r.z0 + k, y, kKerbColor);
  flat(m, r.x0, r.z1 - k, r.x1, r.z1, y, kKerbColor);
  flat(m, r.x0, r.z0 + k, r.x0 + k, r.z1 - k, y, kKerbColor);
  flat(m, r.x1 - k, r.z0 + k, r.x1, r.z1 - k, y, kKerbColor);
  collider("Kerb", {cx, kKerb * 0.5f, cz}, {r.width(), kKerb, r.depth()});
  if (small) return;
  if (roll < 0.26f)
    park(lot);
  else
    buildings(lot);
}

void Builder::buildings(const CityRect& lot) {
  // Split the lot into parcels until each is a building's size; those on the lot's edge get shop fronts.
  std::vector<CityRect> todo = {lot}, parcels;
  // Cuts the longer side at 35 to 65 percent of its length until it is under 24 m. A 40 by 30 lot
  // cut in the middle gives two of 20 by 30, and each is then cut across its depth. The pieces of
  // a cut are never shorter than 8.4 m, so the loop ends with usable plots.
  while (!todo.empty()) {
    CityRect r = todo.back();
    todo.pop_back();
    bool wide = r.width() >= r.depth();
    float span = wide ? r.width() : r.depth();
    if (span < 24) {
      parcels.push_back(r);
      continue;
    }
    float cut = rng_.uniform(0.35f, 0.65f) * span;
    if (wide) {
      todo.push_back({r.x0, r.z0, r.x0 + cut, r.z1});
      todo.push_back({r.x0 + cut, r.z0, r.x1, r.z1});
    } else {
      todo.push_back({r.x0, r.z0, r.x1, r.z0 + cut});
      todo.push_back({r.x0, r.z0 + cut, r.x1, r.z1});
    }
  }
  for (auto& pr : parcels) {
    // Drawing each footprint in by 0.6 m leaves a gap of 1.2 m between neighbours.
    CityRect foot{pr.x0 + 0.6f, pr.z0 + 0.6f, pr.x1 - 0.6f, pr.z1 - 0.6f};
    if (foot.width() < 4 || foot.depth() < 4) continue;
    bool onEdge = pr.x0 <= lot.x0 + 0.01f || pr.z0 <= lot.z0 + 0.01f || pr.x1 >= lot.x1 - 0.01f ||
                  pr.z1 >= lot.z1 - 0.01f;
    // Parcels inside the lot never reach the draw; only those on its edge use a random number for
    // the shop front.
    building(foot, onEdge && rng_.chance(0.7f));
  }
}

void Builder::building(const CityRect& f, bool shops) {
  float cx = (f.x0 + f.x1) * 0.5f, cz = (f.z0 + f.z1) * 0.5f;
  float centre = std::sqrt(cx * cx + cz * cz);
  // The base height is 9 to 20 m, with an extra that shrinks to nothing 130 m from the middle of
  // the city. At 65 m the extra is up to 17 m, scaled by 0.2 to 1, so heights there run from 12.4
  // to 37 m.
  float height = rng_.uniform(9, 20) + 34 * std::max(0.0f, 1 - centre / 130) * rng_.uniform(0.2f, 1);
  Rgba facade = kFacades[rng_.below(8)];
  int pattern = height > 22 || rng_.chance(0.4f) ? 1 : 2;
  MeshBuilder& m = tile(cx, cz);
  // With shops the first 4 m are a separate box and the facade starts on top of it. For a height
  // of 20 the shop box spans 0.15 to 4.15 and the facade 4.15 to 20.15. Without shops `ground` is
  // 0 and the facade starts at the pavement.
  float base = kKerb, ground = shops ? 4.0f : 0.0f;
  if (shops)
    m.box({cx, base + ground * 0.5f, cz}, {f.width(), ground, f.depth()}, rgba(0.25f, 0.24f, 0.23f),
          Surface{0.3f, 0, 0, 3}, Quat::identity(), true);
  m.box({cx, base + ground + (height - ground) * 0.5f, cz}, {f.width(), height - ground, f.depth()}, facade,
        Surface{0.25f, 0, 0, pattern}, Quat::identity(), true);
  float top = base + height;
  // A cornice, and plant rooms on the roof.
  m.box({cx, top + 0.25f, cz}, {f.width() + 0.3f, 0.5f, f.depth() + 0.3f}, rgba(0.4f, 0.4f, 0.42f), kMatte);
  // The plant room's underside is 0.25 m above the roof, inside the cornice slab that reaches 0.5
  // m, so no gap shows beneath it. Narrow buildings get none.
  if (f.width() > 8 && f.depth() > 8) {
    m.box({cx + f.width() * 0.15f, top + 1.5f, cz - f.depth() * 0.1f},
          {f.width() * 0.3f, 2.5f, f.depth() * 0.3f}, rgba(0.5f, 0.5f, 0.52f), kMatte, Quat::identity(),
          true);
    if (rng_.chance(0.5f))
      m.cylinderY({cx - f.width() * 0.25f, top + 0.5f, cz + f.depth() * 0.2f}, 1.0f, 2.2f, 8,
                  rgba(0.6f, 0.58f, 0.55f), kMetalSurface);
  }
  // One box covers both storeys up to the roof; the cornice and what stands on it have no
  // collider.
  collider("Building", {cx, base + height * 0.5f, cz}, {f.width(), height, f.depth()});
  layout_.buildings.push_back(f);
}

// Lays a lawn with two crossing paths, the paths 1 cm higher so that they show. The fountain
// covers the spot where they meet, and its collider is a square around the round basin.
void Builder::park(const CityRect& lot) {
  float cx = (lot.x0 + lot.x1) * 0.5f, cz = (lot.z0 + lot.z1) * 0.5f;
  MeshBuilder& m = tile(cx, cz);
  MeshBuilder& lawn = flatTile(cx, cz);
  float y = kKerb + 0.01f;
  flat(lawn, lot.x0, lot.z0, lot.x1, lot.z1, y, kGrass);
  flat(lawn, cx - 1.2f, lot.z0, cx + 1.2f, lot.z1, y + 0.01f, kPath);
  flat(lawn, lot.x0, cz - 1.2f, lot.x1, cz + 1.2f, y + 0.01f, kPath);
  m.cylinderY({cx, y, cz}, 2.6f, 0.6f, 14, kConcrete, kMatte);
  m.cylinderY({cx, y + 0.6f, cz}, 2.2f, 0.02f, 14, rgba(0.2f, 0.4f, 0.55f), kGlassy);
  collider("Fountain", {cx, y + 0.3f, cz}, {5.2f, 0.6f, 5.2f});
  for (float x = lot.x0 + 4; x < lot.x1 - 3; x += 7)
    for (float z = lot.z0 + 4; z < lot.z1 - 3; z += 7) {
      float tx = x + rng_.uniform(-1.5f, 1.5f), tz = z + rng_.uniform(-1.5f, 1.5f);
      // Trees stand on a 7 m grid, each moved by up to 1.5 m both ways. Testing either axis alone
      // keeps a cross-shaped band free along both paths, which also clears the 2.6 m fountain.
      if (std::fabs(tx - cx) < 3.5f || std::fabs(tz - cz) < 3.5f) continue;
      if (rng_.chance(0.8f)) tree(tx, y, tz, rng_.uniform(0.8f, 1.3f));
    }
  for (float side : {-1.0f, 1.0f}) {
    // One bench on each side of the path that runs along z, its backrest on the far side so that
    // the seat faces the path.
    Vec3 b{cx + side * 2.2f, y, cz + lot.depth() * 0.25f};
    m.box(b + Vec3{0, 0.45f, 0}, {0.5f, 0.08f, 1.8f}, rgba(0.45f, 0.3f, 0.18f), kMatte);
    m.box(b + Vec3{side * 0.22f, 0.75f, 0}, {0.06f, 0.5f, 1.8f}, rgba(0.45f, 0.3f, 0.18f), kMatte);
    collider("Bench", b + Vec3{0, 0.45f, 0}, {0.6f, 0.9f, 1.8f});
  }
}

void Builder::parkingLot(const CityRect& r) {
  // A lot at road level, open to the streets round it: bays painted in rows, some taken.
  float cx = (r.x0 + r.x1) * 0.5f, cz = (r.z0 + r.z1) * 0.5f;
  MeshBuilder& m = flatTile(cx, cz);
  flat(m, r.x0, r.z0, r.x1, r.z1, kRoadY, rgba(0.19f, 0.19f, 0.2f), kRoadSurface);
  // The lot counts as road in the layout, so onRoad() is true anywhere in it.
  layout_.roads.push_back(r);
  // Rows repeat every 13 m: bays 5.5 m deep, then 7.5 m of lane. Bays are 2.8 m wide, and a car
  // stands in the middle of its bay, 1.4 m from the line.
  for (float z = r.z0 + 3; z + 6 < r.z1 - 3; z += 13) {
    for (float x = r.x0 + 3; x + 2.8f < r.x1 - 3; x += 2.8f) {
      flat(m, x - 0.06f, z, x + 0.06f, z + 5.5f, kMarkY, kLine);
      if (!cleared(x + 1.4f, z + 2.75f, 3) && rng_.chance(0.4f))
        parkedCar(x + 1.4f, z + 2.75f, rng_.chance(0.5f) ? 0.f : 180.f);
    }
  }
  streetLight(cx, cz, 1, 0);
}

// At scale 1 the trunk is 2.2 m tall, the lower crown spans 1.6 to 3.2 m and the upper one narrows
// to a point at 4.8 m. The crown starts below the trunk's top, so no gap shows. The collider
// covers the trunk only, so a car may brush the leaves.
void Builder::tree(float x, float y, float z, float s) {
  MeshBuilder& m = tile(x, z);
  m.cylinderY({x, y, z}, 0.18f * s, 2.2f * s, 4, kTrunk, kMatte);
  Rgba leaf = rgba(0.16f + rng_.uniform(0, 0.08f), 0.36f + rng_.uniform(0, 0.12f), 0.14f);
  m.cylinderY({x, y + 1.6f * s, z}, 1.7f * s, 1.6f * s, 7, leaf, kMatte, 1.3f * s);
  m.cylinderY({x, y + 3.2f * s, z}, 1.3f * s, 1.6f * s, 7, leaf, kMatte, 0);
  collider("Tree", {x, y + 1.1f * s, z}, {0.4f * s, 2.2f * s, 0.4f * s});
}

void Builder::streetLight(float x, float z, float dx, float dz) {
  MeshBuilder& m = tile(x, z);
  m.cylinderY({x, kKerb, z}, 0.09f, 6.4f, 5, kPole, kMetalSurface, 0.07f);
  Vec3 top{x, kKerb + 6.3f, z}, head{x + dx * 1.4f, kKerb + 6.2f, z + dz * 1.4f};
  // The arm reaches 1.4 m out and 0.1 m down. Its box is long in z and is turned to run along `d`,
  // so the direction passed in must not be zero.
  Vec3 d = head - top;
  m.box((top + head) * 0.5f, {0.08f, 0.08f, d.length()}, kPole, kMetalSurface,
        Quat::lookRotation(d.normalized()));
  m.box(head - Vec3{0, 0.05f, 0}, {0.5f, 0.14f, 0.5f}, kPole, kMetalSurface);
  // The glowing plate's top meets the bottom of the housing, 0.12 m below the head, so it hangs
  // just under it and can be seen from the road.
  m.box(head - Vec3{0, 0.14f, 0}, {0.4f, 0.04f, 0.4f}, rgba(1.0f, 0.86f, 0.6f), kGlow);
  collider("Lamp", {x, kKerb + 3.2f, z}, {0.25f, 6.4f, 0.25f});
  if (p_.mood == "night") {
    // A pool of lamp light on the road below, brightest in the middle.
    Vec3 c{head.x, kMarkY + 0.01f, head.z};
    // A fan of 12 triangles around the point under the lamp, 5.5 m in radius and 1 cm above the
    // markings; the modulo joins the last point to the first. All pools share `glow_`, which stays
    // empty by day and then yields no mesh.
    std::vector<Vec3> ring;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
      float a = 2 * engine::kPi * static_cast<float>(i) / n;
      ring.push_back(c + Vec3{std::cos(a) * 5.5f, 0, std::sin(a) * 5.5f});
    }
    for (int i = 0; i < n; ++i) {
      glow_.triangle(c, ring[static_cast<size_t>(i)], ring[static_cast<size_t>((i + 1) % n)],
                     rgba(1.0f, 0.8f, 0.5f, 0.34f), kGlow);
    }
  }
}

void Builder::trafficLight(float x, float z, float yaw) {
  MeshBuilder& m = tile(x, z);
  m.cylinderY({x, kKerb, z}, 0.08f, 3.2f, 5, kPole, kMetalSurface);
  Quat q = Quat::euler({0, yaw, 0});
  Vec3 head{x, kKerb + 3.5f, z};
  m.box(head, {0.34f, 1.0f, 0.3f}, rgba(0.1f, 0.1f, 0.1f), kMatte, q);
  const Rgba lamps[3] = {rgba(0.95f, 0.1f, 0.05f), rgba(0.95f, 0.65f, 0.05f), rgba(0.15f, 0.9f, 0.3f)};
  // One lamp is lit for good, chosen by chance; the others are nearly black.
  int on = rng_.below(3);
  for (int i = 0; i < 3; ++i) {
    Surface s = i == on ? kGlow : Surface{0.6f, 0, 0.05f};
    Rgba c = i == on ? lamps[i] : rgba(0.2f, 0.2f, 0.2f);
    // The lamps sit at 0.3, 0 and -0.3 m from the head's middle. The housing is 0.15 m deep from
    // its middle to its front, so 0.152 puts them 2 mm before it, free of flicker.
    Vec3 at = head + q * Vec3{0, 0.3f - 0.3f * static_cast<float>(i), 0.152f};
    Vec3 right = q * Vec3{0.1f, 0, 0}, up{0, 0.1f, 0};
    m.face(at - right - up, at + right - up, at + right + up, at - right + up, q * Vec3{0, 0, 1}, c, s);
  }
  collider("Signal", {x, kKerb + 1.9f, z}, {0.35f, 3.8f, 0.35f});
}

void Builder::parkedCar(float x, float z, float yaw, bool solid) {
  MeshBuilder& m = tile(x, z);
  Quat q = Quat::euler({0, yaw, 0});
  Rgba paint = kCarColors[rng_.below(8)];
  Surface shiny{0.85f, 0.4f, 0};
  // The length varies from car to car, and the cabin, wheels, lights and collider are all derived
  // from it. The lamps are centred on the body's end faces, so half of their 4 cm depth sticks
  // out.
  float len = rng_.uniform(4.0f, 4.7f), wid = 1.8f;
  Vec3 c{x, 0, z};
  m.box(c + q * Vec3{0, 0.58f, 0}, {wid, 0.6f, len}, paint, shiny, q, true);
  m.box(c + q * Vec3{0, 1.08f, -0.2f}, {wid * 0.84f, 0.45f, len * 0.48f}, rgba(0.06f, 0.08f, 0.1f), kGlassy,
        q);
  m.box(c + q * Vec3{0, 1.31f, -0.2f}, {wid * 0.8f, 0.02f, len * 0.44f}, paint, shiny, q);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      Vec3 w = c + q * Vec3{sx * (wid * 0.5f - 0.12f), 0.33f, sz * (len * 0.5f - 0.8f)};
      m.box(w, {0.26f, 0.64f, 0.64f}, rgba(0.04f, 0.04f, 0.04f), kMatte, q);
    }
  for (float sx : {-1.0f, 1.0f}) {
    m.box(c + q * Vec3{sx * 0.55f, 0.68f, len * 0.5f}, {0.4f, 0.1f, 0.04f}, rgba(1, 0.95f, 0.85f),
          Surface{0.8f, 0, 0.3f}, q);
    m.box(c + q * Vec3{sx * 0.6f, 0.72f, -len * 0.5f}, {0.35f, 0.08f, 0.04f}, rgba(0.8f, 0.05f, 0.03f),
          Surface{0.8f, 0, 0.3f}, q);
  }
  // One box round the whole car, turned by the same yaw as the mesh; without `solid` the car can
  // be seen but not hit.
  if (solid) collider("ParkedCar", c + Vec3{0, 0.7f, 0}, {wid, 1.4f, len}, yaw);
}

void Builder::openGround() {
  // Grass round the city out to the horizon, leaving the city's own ground and the straight to them.
  float in = kExtent + kRoad * 0.5f, far = 1600, h = kRoad * 0.5f;
  Rgba g = p_.mood == "cloudy" ? rgba(0.3f, 0.4f, 0.23f) : kField;
  // Rectangles leave out the city's square and, to the east, the strip of the straight. They lie 2
  // mm below road level, so the asphalt wins where the edges meet.
  flat(ground_, -far, -far, far, -in, -0.002f, g);
  flat(ground_, -far, in, far, far, -0.002f, g);
  flat(ground_, -far, -in, -in, in, -0.002f, g);
  flat(ground_, in, -in, far, straightZ_ - h, -0.002f, g);
  flat(ground_, in, straightZ_ + h, far, in, -0.002f, g);
  // Far-off hills, so the horizon is not a ruler line.
  for (int i = 0; i < 28; ++i) {
    // The hills are spread evenly over the circle with a small random turn, 700 to 900 m out, well
    // beyond the wall. Their feet are sunk 2 m so that no edge floats over the grass.
    float a = 2 * engine::kPi * static_cast<float>(i) / 28 + rng_.uniform(0, 0.1f);
    float d = rng_.uniform(700, 900);
    Vec3 base{std::cos(a) * d, -2, std::sin(a) * d};
    ground_.cylinderY(base, rng_.uniform(90, 180), rng_.uniform(25, 70), 9, rgba(0.3f, 0.42f, 0.26f), kMatte,
                      rng_.uniform(10, 40));
  }
  const CityRect& b = layout_.boundary;
  // The slab is 1 m thick with its top at height 0, level with the roads, and reaches 10 m past
  // the boundary on each side so that it also carries the wall.
  collider("Ground", {(b.x0 + b.x1) * 0.5f, -0.5f, (b.z0 + b.z1) * 0.5f},
           {b.width() + 20, 1, b.depth() + 20});
}

void Builder::boundary() {
  // A concrete wall the car cannot cross, striped along its top.
  const CityRect& b = layout_.boundary;
  const float t = 0.6f, hgt = 1.3f;
  struct Side {
    Vec3 centre, size;
  };
  // The walls stand just outside the boundary, their inner faces on its line. The two along x are
  // longer by a wall thickness at each end, which closes the corners.
  const Side sides[4] = {{{(b.x0 + b.x1) * 0.5f, hgt * 0.5f, b.z0 - t * 0.5f}, {b.width() + 2 * t, hgt, t}},
                         {{(b.x0 + b.x1) * 0.5f, hgt * 0.5f, b.z1 + t * 0.5f}, {b.width() + 2 * t, hgt, t}},
                         {{b.x0 - t * 0.5f, hgt * 0.5f, (b.z0 + b.z1) * 0.5f}, {t, hgt, b.depth()}},
                         {{b.x1 + t * 0.5f, hgt * 0.5f, (b.z0 + b.z1) * 0.5f}, {t, hgt, b.depth()}}};
  for (auto& s : sides) {
    bool alongX = s.size.x > s.size.z;
    float length = alongX ? s.size.x : s.size.z;
    // Each side is built in pieces of at most 60 m. The longest is 845.2 m: fourteen full pieces
    // and one of 5.2 m. The 0.01 keeps rounding from adding a sliver at the end.
    for (float d = -length * 0.5f; d < length * 0.5f - 0.01f; d += kTile) {
      float piece = std::min(kTile, length * 0.5f - d);
      Vec3 c = s.centre + (alongX ? Vec3{d + piece * 0.5f, 0, 0} : Vec3{0, 0, d + piece * 0.5f});
      Vec3 size = alongX ? Vec3{piece, hgt, t} : Vec3{t, hgt, piece};
      MeshBuilder& m = tile(c.x, c.z);
      m.box(c, size, kConcrete, kMatte, Quat::identity(), true);
      for (float e = 0; e + 2 < piece; e += 4) {
        // Stripes are 2 m long with 2 m between them. Each is 2 cm thicker than the wall, so it
        // stands out by 1 cm on both faces instead of sharing a plane with them.
        Vec3 sc = c + (alongX ? Vec3{-piece * 0.5f + e + 1, hgt * 0.5f - 0.1f, 0}
                              : Vec3{0, hgt * 0.5f - 0.1f, -piece * 0.5f + e + 1});
        m.box(sc, alongX ? Vec3{2, 0.2f, t + 0.02f} : Vec3{t + 0.02f, 0.2f, 2}, rgba(0.8f, 0.1f, 0.08f),
              kMatte);
      }
    }
    // One collider spans the whole side, so a car sliding along the wall meets no joints between
    // pieces.
    collider("Wall", s.centre, s.size);
  }
}

City Builder::run() {
  xs_ = lines(p_.roadsX);
  zs_ = lines(p_.roadsZ);
  // The straight leaves the ring along the east-west street nearest the middle that no mission needs.
  straightZ_ = zs_[zs_.size() / 2];
  for (float z : zs_)
    if (std::find(p_.roadsZ.begin(), p_.roadsZ.end(), z) == p_.roadsZ.end() &&
        std::fabs(z) < std::fabs(straightZ_) + 1e-3f && z != -kExtent && z != kExtent)
      straightZ_ = z;
  // Must be set before openGround() and boundary(), which size the ground collider and the wall
  // from it. To the east it takes in the straight and 20 m beyond its end.
  layout_.boundary = {-kExtent - kMargin, -kExtent - kMargin, kExtent + kStraight + 20, kExtent + kMargin};
  roads();
  float h = kRoad * 0.5f;
  for (size_t i = 0; i + 1 < xs_.size(); ++i)
    for (size_t j = 0; j + 1 < zs_.size(); ++j) {
      CityRect r{xs_[i] + h, zs_[j] + h, xs_[i + 1] - h, zs_[j + 1] - h};
      // There is one block fewer than there are street lines, so the last index is size - 2;
      // `edge` is true for a block that touches the ring.
      bool edge = i == 0 || j == 0 || i + 2 == xs_.size() || j + 2 == zs_.size();
      if (r.width() > 4 && r.depth() > 4) block(r, edge);
    }
  openGround();
  boundary();

  City city;
  json tileObjects = json::array();
  auto add = [&](const std::string& objectName, const std::string& meshName, MeshBuilder& m,
                 const char* material, bool shadows) {
    // Skips a builder that got no geometry, so the scene never names an empty mesh; LampLight is
    // missing in this way unless the mood is night.
    if (m.empty()) return;
    city.meshes.push_back(m.take(meshName));
    json r = {{"type", "MeshRenderer"}, {"mesh", meshName}, {"materials", json::array({material})}};
    if (!shadows) r["castShadows"] = false;
    tileObjects.push_back({{"name", objectName}, {"components", json::array({r})}});
  };
  add("Ground", p_.scene + "_Ground", ground_, "CityMesh", false);
  for (auto& [at, m] : tiles_) {
    // Names come from the tile's grid position, as in "Tile_-1_2", and mesh names also carry the
    // scene, so two cities with different scenes do not share mesh names.
    std::string id = std::to_string(at.first) + "_" + std::to_string(at.second);
    add("Tile_" + id, p_.scene + "_City_" + id, m, "CityMesh", true);
  }
  for (auto& [at, m] : flats_) {
    std::string id = std::to_string(at.first) + "_" + std::to_string(at.second);
    add("Flat_" + id, p_.scene + "_Flat_" + id, m, "CityMesh", false);
  }
  // Kept apart from the tiles because it draws with its own material.
  add("LampLight", p_.scene + "_LampLight", glow_, "CityGlow", false);
  city.object = {{"name", p_.name},
                 {"children", json::array({{{"name", "Meshes"}, {"children", tileObjects}},
                                           {{"name", "Colliders"}, {"children", colliders_}}})}};
  city.layout = layout_;
  return city;
}

}  // namespace

// Scans every road rectangle; junctions, parking lots and the straight are among them. The list is
// filled while the city is generated.
bool CityLayout::onRoad(float x, float z) const {
  for (auto& r : roads)
    if (r.contains(x, z)) return true;
  return false;
}

// Fills `p` as it goes, so after a false result it may be half filled and should not be used. List
// entries are appended, so pass in a fresh CityParams.
bool readCityParams(const json& request, CityParams& p, std::string& error) {
  auto numbers = [&](const char* key, std::vector<float>& out) {
    // A missing list is fine and stays empty; false means the key is there but is not an array of
    // numbers.
    if (!request.contains(key)) return true;
    if (!request[key].is_array()) return false;
    for (auto& v : request[key]) {
      if (!v.is_number()) return false;
      out.push_back(v.get<float>());
    }
    return true;
  };
  p.scene = request.value("scene", "");
  p.name = request.value("name", "City");
  p.mood = request.value("mood", "day");
  if (p.scene.empty()) {
    error = "a city needs the \"scene\" it is for";
    return false;
  }
  // Only a non-negative integer is accepted: -1, 7.5 and "7" are all refused, so the conversion to
  // 64 bits below cannot lose a sign or a fraction.
  if (!request.contains("seed") || !request["seed"].is_number_unsigned()) {
    error = "a city needs a \"seed\" (a whole number of 0 or more)";
    return false;
  }
  p.seed = request["seed"].get<uint64_t>();
  if (p.mood != "day" && p.mood != "cloudy" && p.mood != "night") {
    error = "the mood '" + p.mood + "' is not day, cloudy or night";
    return false;
  }
  if (!numbers("roadsX", p.roadsX) || !numbers("roadsZ", p.roadsZ)) {
    error = "\"roadsX\" and \"roadsZ\" are lists of numbers";
    return false;
  }
  if (request.contains("clear")) {
    for (auto& c : request["clear"]) {
      if (!c.is_array() || c.size() != 4) {
        error = "every \"clear\" entry is [x0, z0, x1, z1]";
        return false;
      }
      // cleared() takes the first pair as the lower corner and the second as the upper one; the
      // order is not checked here.
      p.clear.push_back({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
    }
  }
  return true;
}

// Each call gets a fresh Builder with its own generator and counters, so one city does not affect
// the next.
City generateCity(const CityParams& params) {
  return Builder(params).run();
}

}  // namespace content
