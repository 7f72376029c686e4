#pragma once
// Registers every game behaviour with a class registry, one subsystem at a time.
namespace engine {
class ClassRegistry;
}

namespace game {
void registerProgressClasses(engine::ClassRegistry& r);
void registerGarageClasses(engine::ClassRegistry& r);
void registerDrivingClasses(engine::ClassRegistry& r);
void registerContentClasses(engine::ClassRegistry& r);
void registerAdsClasses(engine::ClassRegistry& r);
void registerTuningClasses(engine::ClassRegistry& r);
void registerPaintClasses(engine::ClassRegistry& r);

inline void registerGameClasses(engine::ClassRegistry& r) {
  registerProgressClasses(r);
  registerGarageClasses(r);
  registerDrivingClasses(r);
  registerContentClasses(r);
  registerAdsClasses(r);
  registerTuningClasses(r);
  registerPaintClasses(r);
}
}  // namespace game
