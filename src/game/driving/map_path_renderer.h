#pragma once
// Draws the way from the truck to its destination: every frame a navigation agent plans the path and the
// line follows its corners; near the destination the line is cleared. The agent only plans, it never moves
// its object.
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/nav_agent.h"
#include "engine/reflection_fwd.h"
#include "engine/render.h"

namespace game {

class MapPathRenderer : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> truck;
  engine::Ref<engine::SceneObject> destination;
  engine::Ref<engine::NavAgent> navMeshAgent;
  engine::Ref<engine::LineRenderer> lineRenderer;
  // Scene units.
  float distanceThreshold = 5;

  void onStart() override;
  void onFrame() override;
  void RenderPath(const engine::NavPath& path);
  void SetLineColor(engine::Color startColor, engine::Color endColor);
  static void reflect(engine::ClassBuilder<MapPathRenderer>& c);
};

}  // namespace game
