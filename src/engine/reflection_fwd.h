#pragma once
// The reflection builders by name only. A component header declares its static reflect(ClassBuilder<C>&)
// (or a record's reflect(RecordBuilder<R>&)) with this alone; the source file that defines reflect() includes
// engine/reflection.h, so the JSON library stays out of every header that merely names the builders.
namespace engine {

template <class C>
class ClassBuilder;
template <class R>
class RecordBuilder;
class ClassRegistry;
struct ClassInfo;
struct MethodInfo;

}  // namespace engine
