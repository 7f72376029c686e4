/*
 * Start prepares the agent and the line; each frame then either clears the line near the goal or
 * replans and redraws it. All four references must be set before a frame does anything.
 */
#include "game/driving/map_path_renderer.h"

#include "engine/reflection.h"
#include "engine/world.h"

namespace game {

void MapPathRenderer::onStart() {
  if (navMeshAgent) {
    navMeshAgent->setUpdatePosition(false);
    navMeshAgent->setUpdateRotation(false);
  }
  // A material already set on the line is kept; the plain colour one only fills a gap.
  if (lineRenderer && !lineRenderer->material)
    if (auto shader = world().assets().shader("Unlit/Color"))
      lineRenderer->material = world().assets().createMaterial(shader);
}

void MapPathRenderer::onFrame() {
  if (!truck || !destination || !navMeshAgent || !lineRenderer) return;
  engine::Vec3 goal = destination->position();
  // The distance is the straight line between the two objects, not the length of the path; at
  // exactly distanceThreshold the line is already cleared.
  if ((goal - truck->position()).length() <= distanceThreshold) {
    lineRenderer->setPointCount(0);
    return;
  }
  navMeshAgent->setDestination(goal);
  const engine::NavPath& path = navMeshAgent->path();
  if (path.status != engine::NavPathStatus::Complete) {
    log().warning("No valid path found.");
    // The line keeps the points it had, as RenderPath is not reached.
    return;
  }
  RenderPath(path);
}

void MapPathRenderer::RenderPath(const engine::NavPath& path) {
  // Setting the count first also drops leftover points when the new path has fewer corners than
  // the last.
  lineRenderer->setPointCount(static_cast<int>(path.corners.size()));
  for (size_t i = 0; i < path.corners.size(); ++i)
    lineRenderer->setPoint(static_cast<int>(i), path.corners[i]);
}

void MapPathRenderer::SetLineColor(engine::Color startColor, engine::Color endColor) {
  if (!lineRenderer) return;
  lineRenderer->startColor = startColor;
  lineRenderer->endColor = endColor;
}

void MapPathRenderer::reflect(engine::ClassBuilder<MapPathRenderer>& c) {
  c.field("truck", &MapPathRenderer::truck)
      .field("destination", &MapPathRenderer::destination)
      .field("navMeshAgent", &MapPathRenderer::navMeshAgent)
      .field("lineRenderer", &MapPathRenderer::lineRenderer)
      .field("distanceThreshold", &MapPathRenderer::distanceThreshold);
}

}  // namespace game
