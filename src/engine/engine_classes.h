#pragma once
// Registers the engine's own component classes (UI, rendering, audio, physics) with a class registry.
namespace engine {
class ClassRegistry;
void registerEngineClasses(ClassRegistry& registry);
}  // namespace engine
