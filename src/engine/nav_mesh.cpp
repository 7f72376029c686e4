/*
 * Builds a navigation mesh from triangles and finds paths across it. Geometry is gathered as loose
 * triangles and boxes; build checks it, has Recast turn it into cells, regions and polygons, and
 * packs the result for Detour. findPath then snaps both ends to the mesh, searches for a chain of
 * polygons and pulls it into corner points. The settings used to build are kept, since the
 * searches size their boxes from them.
 */
#include "engine/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;

// Recast's intermediate results, freed whatever step fails.
struct RecastParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // A build that stops early leaves later pointers null, which Recast's free functions accept.
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

}  // namespace

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // The query holds a pointer to the mesh, so it goes first.
  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // The polygon under or nearest to p within the half extents, and the nearest point on it.
  dtPolyRef locate(Vec3 p, Vec3 half, Vec3& nearest) const {
    float c[3] = {p.x, p.y, p.z}, e[3] = {half.x, half.y, half.z}, out[3];
    dtPolyRef ref = 0;
    // Detour reports success with a zero reference when the box touches no polygon, so both are
    // tested. On failure `nearest` is left unchanged.
    if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &ref, out)) || !ref) return 0;
    nearest = {out[0], out[1], out[2]};
    return ref;
  }
};

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
  // Vertices are stored as three floats each and not shared between triangles: after one triangle
  // there are 9 floats, so the next starts at vertex 3.
  int base = static_cast<int>(vertices.size() / 3);
  for (Vec3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(Vec3 center, Vec3 size, Quat rotation) {
  Vec3 h = size * 0.5f;
  Vec3 corner[8];
  // The bits of i pick the side on x, y and z: corner 5 (binary 101) is +x, -y, +z. The face table
  // below relies on this numbering.
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    corner[i] = center + rotation * local;
  }
  // Each face as four corners going round it; its outward normal decides the winding Recast reads as up.
  const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  const Vec3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  for (int f = 0; f < 6; ++f) {
    Vec3 out = rotation * normals[f];
    Vec3 q[4];
    for (int k = 0; k < 4; ++k) q[k] = corner[faces[f][k]];
    // Recast takes a triangle's front as the side of (b - a) x (c - a).
    if (Vec3::dot(Vec3::cross(q[1] - q[0], q[2] - q[0]), out) < 0) std::swap(q[1], q[3]);
    // Swapping corners 1 and 3 reverses the winding and keeps the 0-2 diagonal, so the split into
    // two triangles holds either way. The top face 2, 3, 7, 6 has its cross product pointing down,
    // so it becomes 2, 6, 7, 3; without that, box tops would not count as ground.
    addTriangle(q[0], q[1], q[2]);
    addTriangle(q[0], q[2], q[3]);
  }
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
  const dtNavMesh* m = impl_->mesh;
  int count = 0;
  // Tile slots not in use have no header and are passed over.
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) count += t->header->polyCount;
  return count;
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& s,
                                        std::string& error) {
  const int nverts = static_cast<int>(geometry.vertices.size() / 3);
  const int ntris = static_cast<int>(geometry.triangleCount());
  if (ntris == 0) {
    error = "there is no solid geometry";
    return nullptr;
  }
  // Checked before Recast sees the data: a NaN or infinity would spoil the bounds and the grid
  // size.
  for (float v : geometry.vertices)
    if (!std::isfinite(v)) {
      error = "the geometry has a coordinate that is not a finite number";
      return nullptr;
    }
  // Recast reads vertices through these indices unchecked, so a bad one would read outside the
  // array.
  for (int i : geometry.triangles)
    if (i < 0 || i >= nverts) {
      error = "a triangle names a vertex that does not exist";
      return nullptr;
    }

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes become whole cells, rounded against the agent: height and radius up, climb down. With
  // cells 0.3 wide and 0.2 high, a height of 1.5 is 8 cells, a climb of 0.5 is 2 and a radius of 1
  // is 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, not world units: with cells of 0.5, 64 cells cover 16 square units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's tiles take at most 6 vertices per polygon, so a larger value would make
  // dtCreateNavMeshData fail.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(geometry.vertices.data(), nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Bounds memory and time before the grid is allocated. A span of 2000 units fits with cells of
  // 0.25 (8000 cells) but not with 0.2 (10000).
  if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 8192 || cfg.height > 8192) {
    error = "the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
            " cells, outside 1 to 8192";
    return nullptr;
  }

  RecastParts r;
  // Starts as zero, meaning not walkable; the marking step below sets just the triangles that are
  // flat enough and leaves the steep ones alone.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  r.solid = rcAllocHeightfield();
  if (!r.solid ||
      !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return nullptr;
  }
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), nverts,
                          geometry.triangles.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), nverts, geometry.triangles.data(), areas.data(),
                            ntris, *r.solid, cfg.walkableClimb)) {
    error = "the triangles could not be rasterised";
    return nullptr;
  }
  // The first filter can make low steps walkable again, while the next two only take walkability
  // away. They run last so that a restored step is still dropped at a ledge or under a low
  // ceiling.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

  r.compact = rcAllocCompactHeightfield();
  r.contours = rcAllocContourSet();
  r.polys = rcAllocPolyMesh();
  r.detail = rcAllocPolyMeshDetail();
  // Each step reads what the one before it produced, and the chain stops at the first failure. The
  // walkable area is shrunk by the agent's radius before regions are formed, so the agent's centre
  // can follow the polygons without its sides touching walls.
  if (!r.compact || !r.contours || !r.polys || !r.detail ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact) || !rcBuildDistanceField(&ctx, *r.compact) ||
      !rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
      !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours) ||
      !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys) ||
      !rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *r.detail)) {
    error = "the walkable surface could not be turned into polygons";
    return nullptr;
  }
  if (r.polys->npolys == 0) {
    error = "the geometry has no surface a vehicle fits on";
    return nullptr;
  }
  // Recast leaves the flags at zero, and the query filter set up below accepts just polygons with
  // kWalkableFlag, so without this no search would find anything.
  for (int i = 0; i < r.polys->npolys; ++i)
    r.polys->flags[i] = r.polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = r.polys->verts;
  p.vertCount = r.polys->nverts;
  p.polys = r.polys->polys;
  p.polyAreas = r.polys->areas;
  p.polyFlags = r.polys->flags;
  p.polyCount = r.polys->npolys;
  p.nvp = r.polys->nvp;
  p.detailMeshes = r.detail->meshes;
  p.detailVerts = r.detail->verts;
  p.detailVertsCount = r.detail->nverts;
  p.detailTris = r.detail->tris;
  p.detailTriCount = r.detail->ntris;
  // Detour takes the agent's sizes in world units, unlike the cell counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, r.polys->bmin);
  rcVcopy(p.bmax, r.polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    error = "the navigation data could not be made (too many polygons or vertices)";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->mesh = dtAllocNavMesh();
  // Once init succeeds, DT_TILE_FREE_DATA makes the mesh own `data` and free it; until then it
  // must be freed here.
  if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "the navigation data could not be loaded";
    return nullptr;
  }
  impl->query = dtAllocNavMeshQuery();
  // 4096 is the number of search nodes; a search that runs out of them returns the best partial
  // path it has.
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, 4096))) {
    error = "out of memory for the path search";
    return nullptr;
  }
  impl->filter.setIncludeFlags(kWalkableFlag);
  impl->filter.setExcludeFlags(0);

  auto mesh = std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
  mesh->settings_ = s;
  return mesh;
}

// Gives an empty path with its default status when either end finds no polygon or a search fails.
// The query reuses its search nodes from call to call, so although this is const, calls on one
// mesh must not overlap on different threads.
NavPath NavMesh::findPath(Vec3 from, Vec3 to) const {
  NavPath path;
  const Impl& m = *impl_;
  // Close enough to count as on the mesh: the band that the agent's radius keeps clear along walls.
  const float reach = settings_.agentRadius + 2 * settings_.cellSize;
  // With a radius of 1 and cells of 0.3, the mesh stops 4 cells (1.2) from a wall and this box
  // reaches 1.6 to each side, so a point right at the wall still finds it.
  const Vec3 nearBox{reach, settings_.agentHeight, reach};
  // How far off the mesh a destination may lie and still give a partial path toward it.
  const Vec3 farBox{40, 2 * settings_.agentHeight, 40};

  Vec3 start, end;
  // The start gets the near box alone: an agent far from the mesh has no path, while a far
  // destination can still give a partial one.
  dtPolyRef startRef = m.locate(from, nearBox, start);
  if (!startRef) return path;
  bool destinationOnMesh = true;
  dtPolyRef endRef = m.locate(to, nearBox, end);
  if (!endRef) {
    destinationOnMesh = false;
    endRef = m.locate(to, farBox, end);
    if (!endRef) return path;
  }

  float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  dtStatus st = m.query->findPath(startRef, endRef, s, e, &m.filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return path;
  // Both tests matter: the chain may end elsewhere because the goal is cut off, or because it is
  // longer than kMaxPathPolys.
  bool reached = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  if (polys[npolys - 1] != endRef) {
    // Stop at the point of the last polygon nearest to the destination.
    float c[3];
    // Moves the end into the last polygon of the chain, so that the corners end on ground the path
    // actually reaches.
    if (dtStatusSucceed(m.query->closestPointOnPoly(polys[npolys - 1], e, c, nullptr))) dtVcopy(e, c);
  }

  float corners[kMaxCorners * 3];
  int ncorners = 0;
  if (dtStatusFailed(m.query->findStraightPath(s, e, polys, npolys, corners, nullptr, nullptr, &ncorners,
                                               kMaxCorners)) ||
      ncorners == 0)
    return path;
  path.corners.reserve(static_cast<size_t>(ncorners));
  for (size_t i = 0; i < static_cast<size_t>(ncorners); ++i)
    path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  // Reaching endRef is not enough for Complete: if the destination was found through the far box,
  // the path ends at the nearest point of the mesh and stays Partial.
  path.status = reached && destinationOnMesh ? NavPathStatus::Complete : NavPathStatus::Partial;
  return path;
}

}  // namespace engine
