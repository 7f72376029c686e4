// Feeds arbitrary bytes to the scene-file and template loaders: a bad file must give one error line, never a
// crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine_classes.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace {

class Probe : public engine::Behaviour {
 public:
  int count = 0;
  engine::Ref<engine::SceneObject> target;
  std::vector<engine::Vec3> points;
  void Bump() {}
  static void reflect(engine::ClassBuilder<Probe>& c) {
    c.field("count", &Probe::count)
        .field("target", &Probe::target)
        .field("points", &Probe::points)
        .method("Bump", &Probe::Bump);
  }
};

const engine::ClassRegistry& registry() {
  static const engine::ClassRegistry r = [] {
    engine::ClassRegistry reg;
    engine::registerEngineClasses(reg);
    reg.add<Probe>("Probe");
    return reg;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::World world(registry());
  auto source = std::make_shared<engine::MemorySource>("fuzz");
  source->put("scenes/Fuzz.scene", text);
  world.assets().addSource(source);
  if (world.loadScene("Fuzz")) world.stepFrames(2, 1.0f / 60);
  if (auto t = world.parseTemplate(text, "fuzz.template"))
    world.instantiate(*t, {}, engine::Quat::identity());
  return 0;
}
