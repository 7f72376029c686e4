/*
 * Turns a vehicle's JSON description into meshes and scene objects, and writes the records that
 * name its kit parts by object path. makeVehicleModel reads and checks the measures, builds the
 * body with carModel or bikeModel, then a wheel mesh for each wheel set, then the other kit parts
 * through carPart or bikePart. Painted panels and trim go to separate MeshBuilders, because each
 * finished mesh is drawn with one material. The nose points along +Z and up is +Y. The order of
 * kitLists, KitCategory and the attach points must agree, and the object names made here must
 * match the paths that kitPartRecords writes.
 */
#include "content/vehicle_models.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

#include "content/mesh_builder.h"

namespace content {

using engine::Quat;
using engine::Vec3;
using nlohmann::json;

namespace {

// How a class shapes the body: drops of nose and tail below the waist line, the horizontal runs of the
// windscreen and the rear window, how much the cabin narrows towards the roof, and its extras.
struct ClassShape {
  // Matched against the vehicle's "class".
  const char* name;
  // The drops and runs are lengths in the vehicle's own units, while roofTaper is a share of the
  // body's half width: a half width of 0.87 with 0.74 gives a roof reaching 0.644 to each side.
  float noseDrop, tailDrop, screenRun, rearRun, roofTaper;
  // bigWing has an effect only together with wing; it makes the stock wing higher and deeper.
  // Without bPillar the side glass runs on unbroken.
  bool wing = false, bigWing = false, roofRails = false, bPillar = true;
};

// Filled by position, so the flags after roofTaper are wing, bigWing, roofRails and bPillar. A
// class that leaves them out keeps its B-pillar, which is why the coupe spells out four times
// false.
const ClassShape kShapes[] = {
    {"hatch", 0.16f, 0.06f, 0.75f, 0.18f, 0.76f},
    {"saloon", 0.17f, 0.05f, 0.8f, 0.62f, 0.74f},
    {"coupe", 0.2f, 0.06f, 0.9f, 0.85f, 0.72f, false, false, false, false},
    {"fastback", 0.2f, 0.08f, 0.9f, 1.25f, 0.72f},
    {"estate", 0.17f, 0.05f, 0.8f, 0.14f, 0.76f, false, false, true},
    {"suv", 0.14f, 0.06f, 0.7f, 0.22f, 0.8f, false, false, true},
    {"offroader", 0.06f, 0.03f, 0.22f, 0.05f, 0.9f, false, false, true},
    {"supercar", 0.24f, 0.04f, 1.05f, 1.1f, 0.66f, true, false, false, false},
    {"hypercar", 0.27f, 0.05f, 1.1f, 1.25f, 0.64f, true, true, false, false},
};

// The order counts: makeVehicleModel treats index 1 as the cruiser and builds index 0 with a
// fairing.
const char* kBikeClasses[] = {"sportbike", "cruiser"};

// Painted panels are white in the mesh; their colour comes from the paint material, which
// makeVehicleModel fills from "bodyColor".
const Rgba kWhite = rgba(1, 1, 1);
const Rgba kGlass = rgba(0.05f, 0.07f, 0.09f);
const Rgba kBlack = rgba(0.045f, 0.045f, 0.05f);
const Rgba kCarbon = rgba(0.08f, 0.08f, 0.09f);
const Rgba kChrome = rgba(0.8f, 0.81f, 0.83f);
const Rgba kHeadlight = rgba(1.0f, 0.97f, 0.86f);
const Rgba kTaillight = rgba(0.85f, 0.04f, 0.03f);
const Rgba kPlate = rgba(0.92f, 0.92f, 0.88f);
// The values are smoothness, metallic and emission, in that order; the pattern stays 0. Paint has
// full values here because its finish is set in the paint material.
const Surface kPaint{1, 1, 0};
const Surface kGlassSurface{0.95f, 0, 0};
const Surface kPlastic{0.3f, 0, 0};
const Surface kMetal{0.85f, 1, 0};
// The one surface here that emits light, used for headlights and taillights.
const Surface kLamp{0.9f, 0, 1};
const Surface kRubber{0.12f, 0, 0};

// Reads an array of exactly three numbers. `out` is written only when the whole array is good, so
// a false leaves it as it was.
bool readVec(const json& v, const char* key, Vec3& out) {
  // contains() must come first: indexing a const json object with a key it lacks is undefined.
  if (!v.contains(key) || !v[key].is_array() || v[key].size() != 3) return false;
  // Checked before the conversion below, since get<float>() throws on a value that is not a
  // number.
  for (auto& x : v[key])
    if (!x.is_number()) return false;
  out = {v[key][0].get<float>(), v[key][1].get<float>(), v[key][2].get<float>()};
  return true;
}

json vec(Vec3 p) {
  // Rounds to thousandths in double, so that a float such as 0.35f, which widens to 0.34999999...,
  // is written as 0.35 and not with a tail of digits.
  auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
  return json::array({r(p.x), r(p.y), r(p.z)});
}

// One mesh with one material; a part with both paint and trim therefore needs two objects.
json renderer(const std::string& mesh, const std::string& material) {
  return {{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", json::array({material})}};
}

// An object without components gets no "components" key at all, while the position is written even
// when it is zero.
json object(const std::string& name, Vec3 position, json components = json::array()) {
  json o = {{"name", name}, {"position", vec(position)}};
  if (!components.empty()) o["components"] = std::move(components);
  return o;
}

// A bar from a to b, `w` wide and `h` thick.
void rod(MeshBuilder& m, Vec3 a, Vec3 b, float w, float h, Rgba c, Surface s) {
  // a and b must differ, as a bar of no length has no direction to normalise.
  Vec3 d = b - a;
  // The box is modelled with its length along Z, and lookRotation turns that axis onto the line
  // from a to b.
  m.box((a + b) * 0.5f, {w, h, d.length()}, c, s, Quat::lookRotation(d.normalized()));
}

// A ring facing along X between two radii.
void ringX(MeshBuilder& m, Vec3 centre, float inner, float outer, int segments, Rgba c, Surface s) {
  // Angle 0 points along +Z and a quarter turn along +Y. The last segment ends at a full turn,
  // which closes the ring. The quads are two-sided, so the same winding serves both faces of a
  // wheel.
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2 * engine::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 d0{0, std::sin(a0), std::cos(a0)}, d1{0, std::sin(a1), std::cos(a1)};
    m.quad(centre + d0 * inner, centre + d1 * inner, centre + d1 * outer, centre + d0 * outer, c, s);
  }
}

// How a wheel set's rim looks: spoke count and width, rim size against the tyre, lip and spoke finish.
struct RimStyle {
  // Matched against the "style" of a part in the vehicle's "Wheels" list.
  const char* name;
  int carSpokes, bikeSpokes;
  // spokeWidth is half a spoke's width as a share of the rim radius, rimRatio the rim's share of
  // the tyre radius, and lipRatio where the lip begins on the rim, so a smaller lipRatio gives a
  // wider lip. For deepdish on a 0.35 tyre the rim is 0.252 and the lip runs from 0.176 out to it.
  float spokeWidth, rimRatio, lipRatio;
  Rgba lip, spokes;
};

// Must stay below kChrome in this file: both are filled at start-up in the order they are written,
// and the table copies the colour.
const RimStyle kRims[] = {
    {"stock", 5, 3, 0.11f, 0.66f, 0.86f, kChrome, kChrome},
    // Many thin gold spokes.
    {"mesh", 10, 8, 0.05f, 0.7f, 0.86f, rgba(0.72f, 0.56f, 0.22f), rgba(0.72f, 0.56f, 0.22f)},
    // A wide polished lip round six black spokes.
    {"deepdish", 6, 5, 0.09f, 0.72f, 0.7f, kChrome, rgba(0.03f, 0.03f, 0.035f)},
};

// A tyre with a spoked rim on both faces, its axle along X through the origin. Kept to a few hundred
// triangles: four wheels a car, in every shadow slice.
engine::Mesh wheelMesh(const std::string& name, float radius, float width, bool bike, const RimStyle& style) {
  MeshBuilder m;
  const int segments = 14;
  // An open tube without caps; the rings and discs below make the two faces.
  m.cylinderX({}, radius, width, segments, kBlack, kRubber, false);
  // A bike's rim is at least 0.72 of the tyre: stock goes from 0.66 to 0.72, while deepdish
  // already has 0.72 and stays.
  float rim = radius * (bike ? std::max(style.rimRatio, 0.72f) : style.rimRatio);
  float lip = style.lipRatio;
  for (float side : {-1.0f, 1.0f}) {
    // The flat layers of a face are kept a few thousandths apart so that they don't flicker
    // through one another. Counted outward from the tyre's side: the dark disc at 0.002, the tyre
    // ring and lip at 0.004, the spokes at 0.006 and the hub at 0.007. Multiplying by `side`
    // mirrors this for the other face.
    Vec3 face{side * (width * 0.5f + 0.004f), 0, 0};
    ringX(m, face, rim, radius, segments, kBlack, kRubber);
    // The dark backing seen between the spokes.
    m.discX(face - Vec3{side * 0.002f, 0, 0}, rim, segments, rgba(0.12f, 0.12f, 0.13f), kPlastic);
    ringX(m, face, rim * lip, rim, segments, style.lip, kMetal);
    m.discX(face + Vec3{side * 0.003f, 0, 0}, rim * 0.22f, 8, kChrome, kMetal);
    int spokes = bike ? style.bikeSpokes : style.carSpokes;
    for (int k = 0; k < spokes; ++k) {
      float a = 2 * engine::kPi * static_cast<float>(k) / static_cast<float>(spokes);
      // `across` is `dir` turned by a quarter within the wheel's plane, the direction of the
      // spoke's width.
      Vec3 dir{0, std::sin(a), std::cos(a)}, across{0, std::cos(a), -std::sin(a)};
      // Spokes start at 0.15 of the rim, inside the hub disc's 0.22, so the hub covers their inner
      // ends; they stop where the lip begins.
      Vec3 in = face + dir * (rim * 0.15f) + Vec3{side * 0.002f, 0, 0},
           out = face + dir * (rim * lip) + Vec3{side * 0.002f, 0, 0};
      // Half the width at the hub. The spoke narrows to 0.7 of it at the lip: a stock rim of 0.231
      // gives spokes about 0.051 wide inside and 0.036 outside.
      float w = rim * style.spokeWidth;
      m.quad(in - across * w, in + across * w, out + across * w * 0.7f, out - across * w * 0.7f, style.spokes,
             kMetal);
    }
  }
  return m.take(name);
}

// One cut through the body at `z`; bottom and top are heights in the vehicle's space, not sizes.
struct Station {
  float z, bottom, top, halfWidth;
};

// The body's cross-section at a station: a six-sided shape, widest a little below the waist.
std::array<Vec3, 6> section(const Station& s) {
  // The widest point lies 45% of the way up: from 0.2 to 0.9 that is 0.515.
  float shoulder = s.bottom + 0.45f * (s.top - s.bottom);
  // The corners go round the outline in order, starting at the bottom on the -X side. loft relies
  // on this to join neighbours, and the end caps need the outline to stay convex.
  return {Vec3{-s.halfWidth * 0.9f, s.bottom, s.z}, Vec3{s.halfWidth * 0.9f, s.bottom, s.z},
          Vec3{s.halfWidth, shoulder, s.z},         Vec3{s.halfWidth * 0.93f, s.top, s.z},
          Vec3{-s.halfWidth * 0.93f, s.top, s.z},   Vec3{-s.halfWidth, shoulder, s.z}};
}

// Skins the body between neighbouring stations and closes both ends. It needs at least two
// stations, sorted along Z, or the skin folds back on itself.
void loft(MeshBuilder& m, const std::vector<Station>& stations, Rgba c, Surface s) {
  for (size_t i = 0; i + 1 < stations.size(); ++i) {
    auto a = section(stations[i]), b = section(stations[i + 1]);
    for (size_t k = 0; k < 6; ++k) {
      // Wraps round, so corner 5 joins corner 0 and the tube closes.
      size_t n = (k + 1) % 6;
      m.quad(a[k], a[n], b[n], b[k], c, s);
    }
  }
  auto first = section(stations.front()), last = section(stations.back());
  m.polygon({first.begin(), first.end()}, c, s);
  m.polygon({last.begin(), last.end()}, c, s);
}

// Sizes and places taken from the JSON by makeVehicleModel, in the vehicle's space.
struct Measures {
  Vec3 size;
  float belt, roof, cabinFront, cabinRear, wheelRadius, wheelWidth;
  // A motorcycle stores its front wheel in both 0 and 1 and its rear wheel in both 2 and 3, so
  // indices 0 and 2 give the axles for either kind.
  std::array<Vec3, 4> wheels;  // FL, FR, RL, RR
};

// The lines of a car's body that the body and its kit parts both follow.
struct CarFrame {
  // Points into kShapes, which lives as long as the program.
  const ClassShape* shape;
  Measures d;
  // l and hw are half the length and half the width; the heights and Z positions that follow are
  // measured in the vehicle's space.
  float l, hw, bottom, belt, screenBase, rearBase, noseTop, tailTop;
  // The skirts' run between the wheel arches.
  float skirtFront, skirtRear;
};

// Keeps the address of `shape`, which must therefore outlive the frame.
CarFrame carFrame(const ClassShape& shape, const Measures& d) {
  CarFrame f{&shape, d};
  f.l = d.size.z * 0.5f;
  f.hw = d.size.x * 0.5f - 0.03f;
  // The attach points in makeVehicleModel repeat this 0.55 of the wheel radius; change both
  // together.
  f.bottom = d.wheelRadius * 0.55f;
  f.belt = d.belt;
  // The windscreen's foot stays at least 0.45 behind the nose, which keeps it behind carModel's
  // station at l - 0.2. With l 2.2, a cabin front at 0.6 and a run of 0.8 it lies at 1.4, below
  // the limit of 1.75.
  f.screenBase = std::min(d.cabinFront + shape.screenRun, f.l - 0.45f);
  // The rear window's foot stays at least 0.06 ahead of the tail, leaving room for the last
  // stations.
  f.rearBase = std::max(d.cabinRear - shape.rearRun, -f.l + 0.06f);
  f.noseTop = f.belt - shape.noseDrop;
  f.tailTop = f.belt - shape.tailDrop;
  // The skirts stop 1.2 wheel radii from each axle. On a very short wheelbase the front end could
  // fall behind the rear one, so users of these two clamp the length to 0.2.
  f.skirtFront = d.wheels[0].z - d.wheelRadius * 1.2f;
  f.skirtRear = d.wheels[2].z + d.wheelRadius * 1.2f;
  return f;
}

void carModel(const CarFrame& f, MeshBuilder& body, MeshBuilder& trim) {
  const ClassShape& shape = *f.shape;
  const Measures& d = f.d;
  const float l = f.l, hw = f.hw, bottom = f.bottom, belt = f.belt;
  const float screenBase = f.screenBase, rearBase = f.rearBase;
  // Where the tail begins to round off: at most 0.22 ahead of the tail and at least 0.05 behind
  // the rear window. Even with rearBase at its limit of -l + 0.06 this gives -l + 0.01, still
  // ahead of the last station.
  float deckRear = std::min(rearBase - 0.05f, -l + 0.22f);

  // Listed from nose to tail. The end stations are narrower, with a raised underside and a lowered
  // top, which rounds the body off.
  std::vector<Station> stations = {
      {l, bottom + 0.1f, belt - shape.noseDrop, hw * 0.82f},
      {l - 0.2f, bottom, belt - shape.noseDrop * 0.45f, hw * 0.97f},
      {screenBase, bottom, belt, hw},
  };
  // The window's foot gets its own station only when there is a deck behind it. With l 2.2, a foot
  // at -1.5 puts deckRear at -1.98 and the station is added.
  if (rearBase > deckRear + 0.05f) stations.push_back({rearBase, bottom, belt, hw});
  stations.push_back({deckRear, bottom, belt - shape.tailDrop * 0.4f, hw * 0.98f});
  stations.push_back({-l, bottom + 0.12f, belt - shape.tailDrop, hw * 0.88f});
  loft(body, stations, kWhite, kPaint);

  // The cabin: glass all round, the roof painted, pillars painted over the glass edges.
  const float baseHalf = hw * 0.93f, topHalf = hw * shape.roofTaper;
  // Cars with a long sloping rear window let the roof fall further to the back: the saloon's run
  // of 0.62 gives 0.04, the hatch's 0.18 gives 0.015.
  const float roofDrop = shape.rearRun > 0.5f ? 0.04f : 0.015f;
  struct Cab {
    float z, top;
  };
  // The cabin's profile from front to back: screen foot, front and rear edge of the roof, rear
  // window foot. The feet lie 0.005 above the belt, so the side panes keep a small height there.
  // The last minimum keeps the rear window's foot behind the roof's edge when the cabin reaches
  // almost to the tail.
  const Cab cab[4] = {{screenBase, belt + 0.005f},
                      {d.cabinFront, d.roof},
                      {d.cabinRear, d.roof - roofDrop},
                      {std::min(rearBase, d.cabinRear - 0.02f), belt + 0.005f}};
  // One corner of the cabin: `sx` picks the side, `up` the upper edge. Upper corners have the
  // roof's width even at the feet, so the glass leans inward along its whole length.
  auto corner = [&](const Cab& c, float sx, bool up) {
    return Vec3{sx * (up ? topHalf : baseHalf), up ? c.top : belt, c.z};
  };
  // Three spans: 0 is the windscreen, 1 the roof, 2 the rear window; each also gets its two side
  // panes.
  for (int i = 0; i < 3; ++i) {
    const Cab &a = cab[i], &b = cab[i + 1];
    for (float sx : {-1.0f, 1.0f})
      trim.quad(corner(a, sx, false), corner(b, sx, false), corner(b, sx, true), corner(a, sx, true), kGlass,
                kGlassSurface);
    Vec3 al = corner(a, -1, true), ar = corner(a, 1, true), bl = corner(b, -1, true), br = corner(b, 1, true);
    // The roof span is painted instead of glazed and lifted by 0.006; carPart adds the same lift
    // to find the roof's top.
    if (i == 1) {
      Vec3 up{0, 0.006f, 0};
      body.quad(al + up, ar + up, br + up, bl + up, kWhite, kPaint);
    } else {
      trim.quad(al, ar, br, bl, kGlass, kGlassSurface);
      // Pillars along the screen's edges.
      for (float sx : {-1.0f, 1.0f}) {
        // The strip reaches 0.08 inward from the edge and is moved slightly out and up, so that it
        // lies over the glass rather than in its plane.
        Vec3 in{-sx * 0.08f, 0, 0}, out{sx * 0.006f, 0.004f, 0};
        Vec3 p0 = corner(a, sx, true), p1 = corner(b, sx, true);
        body.quad(p0 + out, p1 + out, p1 + in + out, p0 + in + out, kWhite, kPaint);
      }
    }
  }
  if (shape.bPillar) {
    float z = (d.cabinFront + d.cabinRear) * 0.5f;
    for (float sx : {-1.0f, 1.0f}) {
      // Halfway along the cabin the roof has fallen by half its drop, so the pillar ends there;
      // 0.006 outward keeps it in front of the side glass.
      Vec3 lo{sx * (baseHalf + 0.006f), belt, z}, hi{sx * (topHalf + 0.006f), d.roof - roofDrop * 0.5f, z};
      body.quad(lo + Vec3{0, 0, -0.05f}, lo + Vec3{0, 0, 0.05f}, hi + Vec3{0, 0, 0.05f},
                hi + Vec3{0, 0, -0.05f}, kWhite, kPaint);
    }
  }

  // Mirrors at the foot of the windscreen.
  for (float sx : {-1.0f, 1.0f}) {
    // Set back from the screen's foot by a quarter of its run, beside the side glass.
    Vec3 m{sx * (baseHalf + 0.1f), belt + 0.08f, screenBase - shape.screenRun * 0.25f};
    body.box(m, {0.16f, 0.09f, 0.1f}, kWhite, kPaint);
    // The arm, reaching from the mirror back towards the body.
    trim.box(m + Vec3{-sx * 0.07f, -0.03f, 0}, {0.06f, 0.03f, 0.05f}, kBlack, kPlastic);
  }

  // Lamps, grille, bumpers, plates and the dark wheel arches.
  float noseTop = belt - shape.noseDrop;
  for (float sx : {-1.0f, 1.0f}) {
    trim.box({sx * hw * 0.58f, noseTop - 0.06f, l - 0.1f}, {hw * 0.5f, 0.09f, 0.2f}, kHeadlight, kLamp);
    trim.box({sx * hw * 0.6f, belt - shape.tailDrop - 0.07f, -l + 0.04f}, {hw * 0.55f, 0.08f, 0.1f},
             kTaillight, kLamp);
  }
  float grilleTop = noseTop - 0.12f;
  // Fills the space from 0.2 above the underside to 0.12 below the nose's top, but is at least
  // 0.06 high on a low nose. With the bottom at 0.19 and the nose at 0.65 it runs from 0.39 to
  // 0.53.
  trim.box({0, (bottom + 0.2f + grilleTop) * 0.5f, l - 0.03f},
           {hw * 0.9f, std::max(grilleTop - bottom - 0.2f, 0.06f), 0.08f}, kBlack, kPlastic);
  // The plate's front lies at l + 0.012, just ahead of the grille's l + 0.01, so the grille does
  // not cover it.
  trim.box({0, bottom + 0.24f, l + 0.002f}, {0.5f, 0.11f, 0.02f}, kPlate, kPlastic);
  trim.box({0, bottom + 0.3f, -l - 0.002f}, {0.5f, 0.11f, 0.02f}, kPlate, kPlastic);
  // Pairs wheels with sides by the sign of their x, so a wheel gets an arch on its own side only.
  // The half disc lies 0.004 outside the body's widest point.
  for (float sx : {-1.0f, 1.0f})
    for (const Vec3& w : d.wheels)
      if ((w.x > 0) == (sx > 0))
        trim.discX({sx * (hw + 0.004f), w.y, w.z}, d.wheelRadius * 1.14f, 12, rgba(0.02f, 0.02f, 0.02f),
                   kRubber, 0, 180);

  // The rails cover 85% of the cabin's length, centred on it.
  if (shape.roofRails)
    for (float sx : {-1.0f, 1.0f})
      trim.box({sx * topHalf * 0.8f, d.roof + 0.04f, (d.cabinFront + d.cabinRear) * 0.5f},
               {0.04f, 0.05f, (d.cabinFront - d.cabinRear) * 0.85f}, kBlack, kPlastic);
}

// Most heights are fixed numbers; the length follows the two axles, so a bike stretches with its
// wheelbase. `bar` and `barSize` come straight from the JSON.
void bikeModel(bool cruiser, const Measures& d, Vec3 bar, Vec3 barSize, MeshBuilder& body,
               MeshBuilder& trim) {
  const Vec3 front = d.wheels[0], rear = d.wheels[2];
  const float r = d.wheelRadius;
  // The steering head sits 0.22 behind the front axle. The frame runs from it to the pivot and on
  // to the rear axle, so neither axle may coincide with the rod's other end.
  Vec3 head{0, 1.0f, front.z - 0.22f}, pivot{0, 0.52f, -0.2f};
  // Tank, tail and (on sport bikes) the fairing carry the paint.
  body.box({0, 0.92f, 0.1f}, {0.32f, 0.2f, 0.5f}, kWhite, kPaint, Quat::euler({-6, 0, 0}));
  body.box({0, 0.93f, rear.z * 0.72f}, {0.2f, 0.1f, 0.5f}, kWhite, kPaint, Quat::euler({-12, 0, 0}));
  // A sport bike gets a fairing with a small screen, a cruiser a low painted panel instead.
  if (!cruiser) {
    body.box({0, 0.86f, head.z + 0.05f}, {0.36f, 0.36f, 0.36f}, kWhite, kPaint, Quat::euler({-28, 0, 0}));
    trim.box({0, 1.1f, head.z + 0.02f}, {0.28f, 0.16f, 0.02f}, kGlass, kGlassSurface,
             Quat::euler({-40, 0, 0}));
  } else {
    body.box({0, 0.62f, rear.z * 0.35f}, {0.28f, 0.14f, 0.4f}, kWhite, kPaint);
  }
  trim.box({0, 1.0f, -0.22f}, {0.28f, 0.07f, 0.46f}, kBlack, kPlastic);
  trim.box({0, 0.56f, 0.02f}, {0.3f, 0.32f, 0.46f}, rgba(0.22f, 0.22f, 0.24f), kMetal);
  rod(trim, head, pivot, 0.06f, 0.06f, rgba(0.2f, 0.2f, 0.22f), kMetal);
  rod(trim, pivot, rear, 0.08f, 0.06f, rgba(0.2f, 0.2f, 0.22f), kMetal);
  // Two fork legs, 0.09 to either side, from the head down to the front axle.
  for (float sx : {-1.0f, 1.0f})
    rod(trim, head + Vec3{sx * 0.09f, 0.05f, 0}, front + Vec3{sx * 0.09f, 0, 0}, 0.05f, 0.05f, kChrome,
        kMetal);
  trim.box(bar, barSize, kChrome, kMetal);
  // A single exhaust on the +X side, rising to a point behind the rear axle.
  rod(trim, {0.14f, 0.45f, -0.1f}, {0.16f, 0.62f, rear.z - 0.1f}, 0.09f, 0.09f, kChrome, kMetal);
  trim.box({0, head.y - 0.1f, head.z + 0.24f}, {0.16f, 0.1f, 0.06f}, kHeadlight, kLamp);
  trim.box({0, 0.98f, rear.z * 0.72f - 0.26f}, {0.14f, 0.05f, 0.04f}, kTaillight, kLamp);
  trim.box({0, r + 0.34f, front.z}, {0.16f, 0.04f, r * 1.1f}, kBlack, kPlastic);
}

// Kit parts are built in the vehicle's own space, painted panels apart from the trim. Each builder gives
// false for a style its category does not know.
enum KitCategory { kFrontBumper, kRearBumper, kSideSkirt, kHood, kRoof, kSpoiler, kWheelSets };

// Adds one kit part in the vehicle's space. The style is checked before any geometry is added, so
// a false leaves both builders as they were.
bool carPart(int category, const std::string& style, const CarFrame& f, MeshBuilder& paint,
             MeshBuilder& trim) {
  const float l = f.l, hw = f.hw, bottom = f.bottom, belt = f.belt;
  // Every category accepts "stock". For hood and roof, and for a spoiler on a class without a
  // wing, it adds nothing and the part ends up as an object without a mesh.
  if (style == "stock") {
    // What the car leaves the factory with: black bumpers and skirts, the class's own wing.
    switch (category) {
      case kFrontBumper:
        trim.box({0, bottom + 0.07f, l - 0.1f}, {hw * 1.86f, 0.13f, 0.22f}, kCarbon, kPlastic);
        break;
      case kRearBumper:
        trim.box({0, bottom + 0.08f, -l + 0.1f}, {hw * 1.86f, 0.15f, 0.22f}, kCarbon, kPlastic);
        break;
      case kSideSkirt:
        for (float sx : {-1.0f, 1.0f})
          trim.box({sx * hw * 0.93f, bottom + 0.03f, (f.skirtFront + f.skirtRear) * 0.5f},
                   {0.06f, 0.07f, std::max(f.skirtFront - f.skirtRear, 0.2f)}, kCarbon, kPlastic);
        break;
      case kSpoiler:
        if (f.shape->wing) {
          float h = f.shape->bigWing ? 0.32f : 0.2f, z = -l + 0.28f;
          trim.box({0, belt + h, z}, {hw * 1.75f, 0.035f, f.shape->bigWing ? 0.36f : 0.26f}, kCarbon,
                   kPlastic);
          for (float sx : {-1.0f, 1.0f}) {
            // Uprights of height h centred at h / 2 reach exactly from the belt to the wing.
            trim.box({sx * hw * 0.55f, belt + h * 0.5f, z}, {0.04f, h, 0.12f}, kCarbon, kPlastic);
            trim.box({sx * hw * 0.88f, belt + h, z}, {0.02f, 0.14f, 0.4f}, kCarbon, kPlastic);
          }
        }
        break;
      default:
        break;  // hood and roof as the body has them
    }
    return true;
  }
  float skirtMid = (f.skirtFront + f.skirtRear) * 0.5f, skirtRun = std::max(f.skirtFront - f.skirtRear, 0.2f);
  // The bonnet's height halfway between the nose and the windscreen.
  float hoodZ = (l - 0.2f + f.screenBase) * 0.5f, hoodTop = belt - f.shape->noseDrop * 0.22f;
  // The 0.006 is the lift carModel gives the painted roof, so roof parts stand on the paint.
  float roofZ = (f.d.cabinFront + f.d.cabinRear) * 0.5f, roofTop = f.d.roof + 0.006f;
  switch (category) {
    case kFrontBumper:
      if (style != "splitter" && style != "canards") return false;
      // Larger than the stock bumper in every direction; its front reaches l + 0.05.
      paint.box({0, bottom + 0.09f, l - 0.08f}, {hw * 1.9f, 0.17f, 0.26f}, kWhite, kPaint);
      // The dark intake stands out to l + 0.062, in front of the painted panel.
      trim.box({0, bottom + 0.12f, l + 0.052f}, {hw * 1.2f, 0.07f, 0.02f}, kBlack, kPlastic);
      trim.box({0, bottom - 0.01f, l + 0.02f}, {hw * 1.96f, 0.025f, 0.24f}, kCarbon, kPlastic);
      // "canards" is the splitter with two fins added at each end, tilted in opposite senses on
      // the two sides.
      if (style == "canards")
        for (float sx : {-1.0f, 1.0f}) {
          trim.box({sx * hw * 0.9f, bottom + 0.14f, l + 0.01f}, {0.16f, 0.02f, 0.12f}, kCarbon, kPlastic,
                   Quat::euler({0, 0, sx * 14}));
          trim.box({sx * hw * 0.9f, bottom + 0.07f, l + 0.01f}, {0.14f, 0.02f, 0.1f}, kCarbon, kPlastic,
                   Quat::euler({0, 0, sx * 14}));
        }
      return true;
    case kRearBumper:
      if (style != "diffuser") return false;
      paint.box({0, bottom + 0.1f, -l + 0.09f}, {hw * 1.9f, 0.18f, 0.24f}, kWhite, kPaint);
      trim.box({0, bottom - 0.01f, -l + 0.12f}, {hw * 1.4f, 0.03f, 0.3f}, kCarbon, kPlastic);
      // Five upright fins from -0.6 to 0.6 of the half width, within the plate's 0.7.
      for (int k = -2; k <= 2; ++k)
        trim.box({hw * 0.3f * static_cast<float>(k), bottom + 0.04f, -l + 0.06f}, {0.02f, 0.1f, 0.2f},
                 kCarbon, kPlastic);
      for (float sx : {-1.0f, 1.0f})
        trim.box({sx * hw * 0.72f, bottom + 0.06f, -l - 0.01f}, {0.1f, 0.09f, 0.1f}, kChrome, kMetal);
      return true;
    case kSideSkirt:
      if (style != "extended") return false;
      for (float sx : {-1.0f, 1.0f}) {
        paint.box({sx * (hw * 0.93f + 0.02f), bottom + 0.02f, skirtMid}, {0.1f, 0.11f, skirtRun}, kWhite,
                  kPaint);
        trim.box({sx * (hw * 0.93f + 0.05f), bottom - 0.04f, skirtMid}, {0.07f, 0.02f, skirtRun}, kCarbon,
                 kPlastic);
      }
      return true;
    case kHood:
      if (style == "vented") {
        // Four slats on each dark panel, from -0.12 to 0.12 about its middle, inside its length of
        // 0.34.
        for (float sx : {-1.0f, 1.0f}) {
          trim.box({sx * hw * 0.36f, hoodTop + 0.012f, hoodZ}, {hw * 0.34f, 0.02f, 0.34f}, kBlack, kPlastic);
          for (int k = 0; k < 4; ++k)
            trim.box({sx * hw * 0.36f, hoodTop + 0.024f, hoodZ - 0.12f + 0.08f * static_cast<float>(k)},
                     {hw * 0.34f, 0.012f, 0.015f}, kCarbon, kPlastic);
        }
        return true;
      }
      if (style == "scoop") {
        paint.box({0, hoodTop + 0.04f, hoodZ}, {hw * 0.5f, 0.08f, 0.5f}, kWhite, kPaint);
        // The scoop's front is at hoodZ + 0.25, so the mouth shows 0.007 ahead of it; the roof
        // scoop is built the same way.
        trim.box({0, hoodTop + 0.05f, hoodZ + 0.252f}, {hw * 0.4f, 0.05f, 0.01f}, kBlack, kPlastic);
        return true;
      }
      return false;
    case kRoof:
      if (style == "scoop") {
        paint.box({0, roofTop + 0.05f, roofZ + 0.05f}, {0.34f, 0.09f, 0.5f}, kWhite, kPaint);
        trim.box({0, roofTop + 0.06f, roofZ + 0.302f}, {0.26f, 0.05f, 0.01f}, kBlack, kPlastic);
        return true;
      }
      if (style == "rack") {
        // The rails stand at least 0.3 from the middle even on a narrow roof. The crossbars at 0.3
        // of the run lie within the rails, which reach 0.425 to either end.
        float half = std::max(0.3f, hw * f.shape->roofTaper * 0.8f), run = f.d.cabinFront - f.d.cabinRear;
        for (float sx : {-1.0f, 1.0f})
          trim.box({sx * half, roofTop + 0.05f, roofZ}, {0.04f, 0.05f, run * 0.85f}, kBlack, kPlastic);
        for (float k : {-0.3f, 0.0f, 0.3f})
          trim.box({0, roofTop + 0.08f, roofZ + k * run}, {half * 2 + 0.04f, 0.025f, 0.04f}, kChrome, kMetal);
        return true;
      }
      return false;
    case kSpoiler:
      if (style == "lip") {
        paint.box({0, f.tailTop + 0.035f, -l + 0.1f}, {hw * 1.7f, 0.05f, 0.2f}, kWhite, kPaint,
                  Quat::euler({-12, 0, 0}));
        return true;
      }
      if (style == "wing") {
        // Taller and wider than any class's own wing, so that it reads as a change on every car.
        float h = f.shape->wing ? 0.42f : 0.3f, z = -l + 0.26f;
        trim.box({0, belt + h, z}, {hw * 1.9f, 0.035f, 0.34f}, kCarbon, kPlastic, Quat::euler({-6, 0, 0}));
        for (float sx : {-1.0f, 1.0f}) {
          // The posts are painted and end at the wing's height, like the stock uprights.
          paint.box({sx * hw * 0.5f, belt + h * 0.5f, z}, {0.04f, h, 0.14f}, kWhite, kPaint);
          trim.box({sx * hw * 0.95f, belt + h, z}, {0.02f, 0.16f, 0.42f}, kCarbon, kPlastic);
        }
        return true;
      }
      return false;
    // Wheel sets are not built here; makeVehicleModel makes them with wheelMesh.
    default:
      return false;
  }
}

// The motorcycle's counterpart of carPart. It uses the same categories for other parts: the side
// skirt is a belly pan, the hood a tank pad, the roof a screen.
bool bikePart(int category, const std::string& style, const Measures& d, MeshBuilder& paint,
              MeshBuilder& trim) {
  // bikeModel already has the stock look, so a stock part adds no geometry in any category.
  if (style == "stock") return true;
  const Vec3 front = d.wheels[0], rear = d.wheels[2];
  const float r = d.wheelRadius;
  switch (category) {
    case kFrontBumper:
      if (style != "fender") return false;
      // Placed from the axle's height plus the radius, 0.07 above the top of the tyre.
      paint.box({0, front.y + r + 0.07f, front.z}, {0.18f, 0.03f, r * 1.3f}, kWhite, kPaint);
      return true;
    case kRearBumper:
      if (style != "hugger") return false;
      paint.box({0, rear.y + r + 0.05f, rear.z + 0.06f}, {0.16f, 0.03f, r * 1.1f}, kWhite, kPaint,
                Quat::euler({8, 0, 0}));
      return true;
    case kSideSkirt:
      if (style != "bellypan") return false;
      paint.box({0, 0.36f, 0.04f}, {0.32f, 0.14f, 0.52f}, kWhite, kPaint);
      return true;
    case kHood:
      if (style != "tankpad") return false;
      // Tilted by the same -6 degrees as the tank and set just above its top: the tank's centre at
      // 0.92 plus half of 0.2 gives 1.02, and the pad starts at 1.025.
      trim.box({0, 1.035f, 0.04f}, {0.2f, 0.02f, 0.3f}, kCarbon, kPlastic, Quat::euler({-6, 0, 0}));
      return true;
    case kRoof:
      if (style != "screen") return false;
      trim.box({0, 1.24f, front.z - 0.16f}, {0.3f, 0.24f, 0.015f}, kGlass, kGlassSurface,
               Quat::euler({-35, 0, 0}));
      return true;
    case kSpoiler:
      if (style != "cowl") return false;
      paint.box({0, 1.02f, rear.z * 0.55f}, {0.22f, 0.12f, 0.26f}, kWhite, kPaint, Quat::euler({-12, 0, 0}));
      return true;
    default:
      return false;
  }
}

// A finished part mesh placed relative to the attach point it hangs from.
engine::Mesh partMesh(MeshBuilder& m, const std::string& name, Vec3 attach) {
  // Leaves the builder empty.
  engine::Mesh mesh = m.take(name);
  // The part's object stands at the attach point, so taking that offset out of the vertices puts
  // the part back where it was modelled. The object's position is rounded to thousandths by vec,
  // which may shift it by up to 0.0005 along an axis.
  for (auto& v : mesh.vertices) v.position = v.position - attach;
  // The bounds from take() still belong to the old position.
  mesh.computeBounds();
  return mesh;
}

}  // namespace

// In the order of KitCategory, since an index here is used as a category and the other way round.
// `list` is the key under "tuning", spelled exactly as in the JSON, and `part` names the attach
// object and its parts.
const std::array<KitList, 7>& kitLists() {
  static constexpr std::array<KitList, 7> lists = {{{"FrontBumpers", "FrontBumper"},
                                                    {"RearBumpers", "RearBumper"},
                                                    {"SideSkirts", "SideSkirt"},
                                                    {"Hoods", "Hood"},
                                                    {"Roofs", "Roof"},
                                                    {"spoilers", "Spoiler"},
                                                    {"Wheels", "Wheels"}}};
  return lists;
}

// Makes one record per part of a list, holding the paths below `root` of the objects
// makeVehicleModel creates. An unknown or absent list gives false with `error` set and leaves
// `records` alone; an empty list gives an empty array.
bool kitPartRecords(const json& vehicle, const std::string& list, const std::string& root, bool prices,
                    json& records, std::string& error) {
  std::string name = vehicle.value("name", "");
  int category = -1;
  for (size_t c = 0; c < kitLists().size(); ++c)
    if (list == kitLists()[c].list) category = static_cast<int>(c);
  if (category < 0) {
    error = "'" + list + "' is not a list of the body kit";
    return false;
  }
  // Stays null when any step of the way is missing, so that no absent key is indexed.
  const json* parts =
      vehicle.contains("tuning") && vehicle["tuning"].is_object() && vehicle["tuning"].contains(list)
          ? &vehicle["tuning"][list]
          : nullptr;
  if (!parts || !parts->is_array()) {
    error = "'" + name + "' has no tuning." + list;
    return false;
  }
  const bool bike = vehicle.value("kind", "") == "motorcycle";
  records = json::array();
  for (size_t p = 0; p < parts->size(); ++p) {
    // The place in the list is the number in the object's name, so reordering a list changes which
    // part a path means.
    const std::string n = std::to_string(p);
    json record;
    if (category == kWheelSets) {
      // A motorcycle's set is its two wheels; each stands for both wheels of its axle.
      record["WheelFR"] = root + (bike ? "/WheelF/Wheels" : "/WheelFR/Wheels") + n;
      record["WheelRR"] = root + (bike ? "/WheelR/Wheels" : "/WheelRR/Wheels") + n;
      record["WheelFL"] = root + (bike ? "/WheelF/Wheels" : "/WheelFL/Wheels") + n;
      record["WheelRL"] = root + (bike ? "/WheelR/Wheels" : "/WheelRL/Wheels") + n;
    } else {
      const std::string part = kitLists()[static_cast<size_t>(category)].part;
      // The second hood, for example, becomes root + "/Tuning/Hood/Hood1".
      record[part] = root + "/Tuning/" + part + "/" + part + n;
    }
    // A part without a price counts as 0. The part must be an object, because value() throws on
    // other types.
    if (prices) record["Price"] = (*parts)[p].value("price", 0);
    records.push_back(record);
  }
  return true;
}

// Built once, on the first call: the car classes in table order, then the motorcycles.
const std::vector<std::string>& vehicleClasses() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& s : kShapes) n.push_back(s.name);
    for (auto* b : kBikeClasses) n.push_back(b);
    return n;
  }();
  return names;
}

// Appends to `model`, which should come in empty. After a false it may be partly filled, and
// `error` says why.
bool makeVehicleModel(const json& v, VehicleModel& model, std::string& error) {
  std::string name = v.value("name", "");
  std::string cls = v.value("class", "");
  model.paintMaterial = v.value("paint", "");
  if (name.empty() || model.paintMaterial.empty()) {
    error = "'" + name + "' needs a name and a paint material";
    return false;
  }
  const bool bike = v.value("kind", "") == "motorcycle";
  Measures d{};
  Vec3 bodySize, bodyPosition, cabinSize, cabinPosition, wheelSize, color;
  // Stops at the first measure that is missing or malformed. The whole vectors are required,
  // though some, such as bodySize, give only one of their numbers to the model.
  bool ok = readVec(v, "size", d.size) && readVec(v, "bodySize", bodySize) &&
            readVec(v, "bodyPosition", bodyPosition) && readVec(v, "cabinSize", cabinSize) &&
            readVec(v, "cabinPosition", cabinPosition) && readVec(v, "wheelSize", wheelSize) &&
            readVec(v, "bodyColor", color);
  const char* wheelKeys[4] = {"wheelFrontLeft", "wheelFrontRight", "wheelRearLeft", "wheelRearRight"};
  if (bike) {
    // The copies below let the rest of the code find the axles at 0 and 2 for cars and bikes
    // alike.
    ok = ok && readVec(v, "wheelFront", d.wheels[0]) && readVec(v, "wheelRear", d.wheels[2]);
    d.wheels[1] = d.wheels[0];
    d.wheels[3] = d.wheels[2];
  } else {
    for (int i = 0; i < 4; ++i) ok = ok && readVec(v, wheelKeys[i], d.wheels[static_cast<size_t>(i)]);
  }
  if (!ok) {
    error = "'" + name + "' lacks one of the measures of its model (size, body, cabin, wheels, colour)";
    return false;
  }
  // The belt is the top of the body's box and the roof the top of the cabin's: a body centred at
  // 0.6 and 0.6 high has its belt at 0.9.
  d.belt = bodyPosition.y + bodySize.y * 0.5f;
  d.roof = cabinPosition.y + cabinSize.y * 0.5f;
  d.cabinFront = cabinPosition.z + cabinSize.z * 0.5f;
  d.cabinRear = cabinPosition.z - cabinSize.z * 0.5f;
  // wheelSize holds the diameter in y and the width in x.
  d.wheelRadius = wheelSize.y * 0.5f;
  d.wheelWidth = wheelSize.x;

  const json* kit = v.contains("tuning") ? &v["tuning"] : nullptr;
  if (!kit || !kit->is_object()) {
    error = "'" + name + "' lacks its body kit (\"tuning\")";
    return false;
  }
  // The kit is checked whole before anything is built, so the loops below may read "style" as a
  // string and count on a part 0 in each list.
  for (auto& list : kitLists()) {
    const json* parts = kit->contains(list.list) ? &(*kit)[list.list] : nullptr;
    bool ok = parts && parts->is_array() && !parts->empty();
    for (size_t p = 0; ok && p < parts->size(); ++p) {
      const json& part = (*parts)[p];
      // Each test guards the next: presence before indexing, integer type before get. The price
      // must also fit 32 bits, so 2147483647 passes and 2147483648 does not.
      ok = part.is_object() && part.contains("style") && part["style"].is_string() &&
           part.contains("price") && part["price"].is_number_integer() && part["price"].get<int64_t>() >= 0 &&
           part["price"].get<int64_t>() <= INT32_MAX;
    }
    if (!ok) {
      error = "'" + name + "': tuning." + list.list +
              " must list at least one part, each with a \"style\" and a price from 0 up";
      return false;
    }
  }

  MeshBuilder body, trim;
  // Set for cars only; the kit loop uses it to choose between carPart and bikePart.
  std::optional<CarFrame> frame;
  if (bike) {
    if (cls != kBikeClasses[0] && cls != kBikeClasses[1]) {
      error = "'" + name + "': the motorcycle class '" + cls + "' is not known";
      return false;
    }
    Vec3 bar, barSize;
    if (!readVec(v, "barPosition", bar) || !readVec(v, "barSize", barSize)) {
      error = "'" + name + "' lacks its handlebar";
      return false;
    }
    bikeModel(cls == kBikeClasses[1], d, bar, barSize, body, trim);
  } else {
    const ClassShape* shape = nullptr;
    for (auto& s : kShapes)
      if (cls == s.name) shape = &s;
    if (!shape) {
      error = "'" + name + "': the class '" + cls + "' is not known";
      return false;
    }
    // Kept for the kit, so that its parts follow the same lines as the body.
    frame = carFrame(*shape, d);
    carModel(*frame, body, trim);
  }
  // The mesh names here and the ones given to renderer below must match.
  model.meshes.push_back(body.take(name + "Body"));
  model.meshes.push_back(trim.take(name + "Trim"));

  // Both objects sit at the origin because their meshes are modelled in the vehicle's space. Trim
  // is a child so that it can have its own material.
  json bodyObject = object("Body", {}, json::array({renderer(name + "Body", model.paintMaterial)}));
  bodyObject["children"] =
      json::array({object("Trim", {}, json::array({renderer(name + "Trim", "VehicleTrim")}))});
  model.objects.push_back(bodyObject);

  // Every wheel holds one child per wheel set of the kit; the first is on.
  const json& wheelSets = (*kit)[kitLists()[kWheelSets].list];
  // Built once and copied into each wheel below, so the wheels share their meshes.
  json sets = json::array();
  for (size_t p = 0; p < wheelSets.size(); ++p) {
    std::string style = wheelSets[p]["style"];
    const RimStyle* rim = nullptr;
    for (auto& r : kRims)
      if (style == r.name) rim = &r;
    if (!rim) {
      error = "'" + name + "': the wheel set '" + style + "' is not known";
      return false;
    }
    std::string mesh = name + "Wheels" + std::to_string(p);
    model.meshes.push_back(wheelMesh(mesh, d.wheelRadius, d.wheelWidth, bike, *rim));
    json set = object("Wheels" + std::to_string(p), {}, json::array({renderer(mesh, "VehicleTrim")}));
    // Written only for the sets that start switched off.
    if (p > 0) set["active"] = false;
    sets.push_back(set);
  }
  // A motorcycle has one object per axle; kitPartRecords builds its paths from these same names.
  const std::vector<std::pair<const char*, Vec3>> wheels =
      bike ? std::vector<std::pair<const char*, Vec3>>{{"WheelF", d.wheels[0]}, {"WheelR", d.wheels[2]}}
           : std::vector<std::pair<const char*, Vec3>>{{"WheelFL", d.wheels[0]},
                                                       {"WheelFR", d.wheels[1]},
                                                       {"WheelRL", d.wheels[2]},
                                                       {"WheelRR", d.wheels[3]}};
  for (auto& [wheelName, at] : wheels) {
    json wheel = object(wheelName, at);
    wheel["children"] = sets;
    model.objects.push_back(wheel);
  }

  // The attach points, each holding its category's parts; part 0 is on.
  const float l = d.size.z * 0.5f;
  // In KitCategory order. kWheelSets comes last in that enum, so its value is also the number of
  // the other categories. The first three heights start from the body's underside, 0.55 of the
  // wheel radius: a radius of 0.34 puts the bumpers at 0.267.
  const Vec3 attach[kWheelSets] = {{0, d.wheelRadius * 0.55f + 0.08f, l - 0.1f},
                                   {0, d.wheelRadius * 0.55f + 0.08f, -l + 0.1f},
                                   {0, d.wheelRadius * 0.55f + 0.03f, 0},
                                   {0, d.belt, (l + d.cabinFront) * 0.5f},
                                   {0, d.roof, (d.cabinFront + d.cabinRear) * 0.5f},
                                   {0, d.belt, -l + 0.28f}};
  json tuning = object("Tuning", {});
  tuning["children"] = json::array();
  for (int c = 0; c < kWheelSets; ++c) {
    const std::string point = kitLists()[static_cast<size_t>(c)].part;
    const json& parts = (*kit)[kitLists()[static_cast<size_t>(c)].list];
    json pointObject = object(point, attach[c]);
    pointObject["children"] = json::array();
    for (size_t p = 0; p < parts.size(); ++p) {
      std::string style = parts[p]["style"];
      // Fresh builders for each part, so nothing carries over from the one before.
      MeshBuilder paint, partTrim;
      bool known =
          frame ? carPart(c, style, *frame, paint, partTrim) : bikePart(c, style, d, paint, partTrim);
      if (!known) {
        error = "'" + name + "': the " + point + " '" + style + "' is not known for a " +
                (bike ? "motorcycle" : "car");
        return false;
      }
      std::string partName = point + std::to_string(p), mesh = name + "Kit" + partName;
      json part = object(partName, {});
      if (p > 0) part["active"] = false;
      // Kit parts sit close to the body, where their shadows are lost in the car's own; leaving them out of
      // the shadow passes spares every shadow cascade a few draws for each kitted car in the street.
      auto partRenderer = [](const std::string& m, const std::string& material) {
        json r = renderer(m, material);
        r["castShadows"] = false;
        return r;
      };
      // A part without geometry still gets its object, so the path in its record leads somewhere.
      if (!paint.empty()) {
        model.meshes.push_back(partMesh(paint, mesh, attach[c]));
        part["components"] = json::array({partRenderer(mesh, model.paintMaterial)});
      }
      // Trim hangs below the part, and so is switched on and off with it.
      if (!partTrim.empty()) {
        model.meshes.push_back(partMesh(partTrim, mesh + "Trim", attach[c]));
        part["children"] =
            json::array({object("Trim", {}, json::array({partRenderer(mesh + "Trim", "VehicleTrim")}))});
      }
      pointObject["children"].push_back(part);
    }
    tuning["children"].push_back(pointObject);
  }
  model.objects.push_back(tuning);

  // The one place where the vehicle's own colour enters; the finish is the same for all paints
  // made here.
  model.paintMaterialFile = {{"format", 1},
                             {"shader", "Car"},
                             {"color", vec(color)},
                             {"floats", {{"_Smoothness", 0.9}, {"_Metallic", 0.45}}}};
  return true;
}

// The key must stay the "VehicleTrim" that the trim and wheel renderers name.
std::map<std::string, json> sharedVehicleMaterials() {
  // Trim and wheel colours and finishes live in the mesh; the material lets them through unchanged.
  return {{"VehicleTrim",
           {{"format", 1},
            {"shader", "Car"},
            {"color", {1, 1, 1}},
            {"floats", {{"_Smoothness", 1}, {"_Metallic", 1}}}}}};
}

}  // namespace content
