/*
 * A press of the on-screen button runs DemoCounter::Press, which raises a count kept in the
 * preferences and shows it on the label. The scene text reaches the class purely by name, so
 * "DemoCounter", "label" and "Press" must match what reflect declares and the name the class is
 * registered under.
 */
#include "app/demo_scene.h"

#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/world.h"

namespace app {

void DemoCounter::Press() {
  // The count comes from the store, not from a member, so it carries on from the stored value; the
  // label still reads "Not pressed yet" until the first press.
  int presses = prefs().getInt("DemoPresses") + 1;
  prefs().setInt("DemoPresses", presses);
  label->setText("Pressed " + std::to_string(presses) + " times");
}

void DemoCounter::reflect(engine::ClassBuilder<DemoCounter>& c) {
  c.field("label", &DemoCounter::label).method("Press", &DemoCounter::Press);
}

std::shared_ptr<engine::MemorySource> demoContent() {
  auto src = std::make_shared<engine::MemorySource>("demo");
  src->put("scenes/Demo.scene", R"({
  "format": 1,
  "objects": [
    {"name": "Main Camera", "position": [0, 2, -6], "rotation": [18, 0, 0], "components": [{"type": "Camera", "main": true}]},
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
    {"name": "Cube", "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["DemoRed"]}]},
    {"name": "Counter", "components": [{"type": "DemoCounter", "label": "Canvas/Count"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Count", "components": [{"type": "Label", "rect": [440, 40, 400, 60], "text": "Not pressed yet"}]},
      {"name": "Press", "components": [{"type": "Button", "rect": [540, 560, 200, 70],
        "onClick": [{"target": "Counter", "component": "DemoCounter", "method": "Press"}]}],
       "children": [{"name": "Text", "components": [
         {"type": "Label", "rect": [540, 560, 200, 70], "text": "Press"}]}]}]}
  ]
})");
  src->put("materials/DemoRed.material", R"({"format": 1, "shader": "Standard", "color": [0.8, 0.1, 0.1]})");
  return src;
}

}  // namespace app
