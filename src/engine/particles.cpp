/*
 * Hashes seed and index into a fixed lane and starting depth, advances that depth with time, wraps
 * it into the box and transforms both streak ends to world space.
 */
#include "engine/particles.h"

#include <cmath>

#include "engine/reflection.h"
#include "engine/scene_object.h"

namespace engine {

namespace {

// A fixed scramble of (seed, index, channel) to 0..1, so that every particle keeps its own lane and phase.
float hash01(int seedValue, uint32_t i, uint32_t channel) {
  auto seed = static_cast<uint32_t>(seedValue);
  uint32_t h = seed * 0x9E3779B1u ^ (i * 0x85EBCA77u) ^ (channel * 0xC2B2AE3Du);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleSystem::streak(int i, double t, Vec3& head, Vec3& tail) const {
  auto u = static_cast<uint32_t>(i);
  // The floor keeps fmod from dividing by zero in a flat box.
  float depth = std::fmax(size.z, 0.01f);
  double travelled = static_cast<double>(hash01(seed, u, 2)) * depth + t * static_cast<double>(speed);
  // With depth 24, speed 16, t 2 and hash 0.5, 12 + 32 = 44 wraps to 20.
  auto z = static_cast<float>(std::fmod(travelled, static_cast<double>(depth)));
  // fmod keeps the sign, so a negative speed can land below zero.
  if (z < 0) z += depth;
  Vec3 local{(hash01(seed, u, 0) - 0.5f) * size.x, (hash01(seed, u, 1) - 0.5f) * size.y, z};
  head = object().transformPoint(local);
  tail = object().transformPoint({local.x, local.y, z - streakLength});
}

void ParticleSystem::reflect(ClassBuilder<ParticleSystem>& c) {
  c.field("count", &ParticleSystem::count)
      .field("size", &ParticleSystem::size)
      .field("speed", &ParticleSystem::speed)
      .field("streakLength", &ParticleSystem::streakLength)
      .field("color", &ParticleSystem::color)
      .field("seed", &ParticleSystem::seed);
}

}  // namespace engine
