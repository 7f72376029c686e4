/*
 * Feeds short scripts to app::ScriptRunner on a small headless world and checks three things: what
 * the commands print, what they do to the widgets, and how faults are worded. ScriptWorld builds
 * the canvas, a stored preference and a painted object that the scripts refer to by path. Each
 * script gets a new world and a new runner, so no case depends on the one before it. The runner
 * prints into a string stream, and hands a fault back through the error text together with a false
 * result.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/engine_classes.h"
#include "engine/prefs.h"
#include "engine/reflection.h"
#include "engine/render.h"

namespace {

// A headless world with a canvas of one widget of each kind the scripts drive, and a counter of clicks.
struct ScriptWorld {
  // Declared before the world because members are destroyed in reverse order: the world goes
  // first, while the registry it was built with still exists.
  engine::ClassRegistry registry;
  std::unique_ptr<engine::World> world;
  int clicks = 0;

  ScriptWorld() {
    engine::registerEngineClasses(registry);
    world = std::make_unique<engine::World>(registry, engine::WorldConfig{});
    auto* canvas = world->createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    // The handler holds this object's address, so a ScriptWorld must stay where it was built.
    world->createObject("Press", canvas)->addComponent<engine::Button>()->onClick.add([this] { ++clicks; });
    world->createObject("Name", canvas)->addComponent<engine::InputField>();
    world->createObject("Count", canvas)->addComponent<engine::Label>()->text = "zero";
    world->createObject("Volume", canvas)->addComponent<engine::Slider>();
    world->createObject("Sound", canvas)->addComponent<engine::Toggle>();
    world->prefs().setInt("Coins", 12);
    auto paint = std::make_shared<engine::Material>("Paint", nullptr);
    // The alpha of 1 is given as well, because the print command shows all four channels with two
    // decimals: 0.90 0.05 0.10 1.00.
    paint->setMainColor({0.9f, 0.05f, 0.1f, 1});
    world->createObject("Car")->addComponent<engine::MeshRenderer>()->materials = {paint};
  }
};

TEST(ScriptRunner, CommandsDriveTheWorldAndPrintWhatTheyRead) {
  struct Case {
    const char* script;
    const char* out;
  };
  // A key that was never stored prints as <absent> and is no fault. In the last case zero frames,
  // a comment and an empty line are all accepted, and quit ends the script successfully before its
  // print, which leaves the output empty.
  const Case cases[] = {
      {"print label Canvas/Count", "label Canvas/Count = zero\n"},
      {"click Canvas/Press\nclick Canvas/Press\nprint pref Coins int", "pref Coins = 12\n"},
      {"type Canvas/Name two words \nprint active Canvas/Name", "active Canvas/Name = true\n"},
      {"switch Canvas/Count off\nprint active Canvas/Count", "active Canvas/Count = false\n"},
      {"print pref Missing string", "pref Missing = <absent>\n"},
      {"print position Canvas", "position Canvas = 0.0 0.0 0.0\n"},
      {"print material Car", "material Car = Paint 0.90 0.05 0.10 1.00\n"},
      {"frames 0\n# a comment\n\nquit\nprint label Canvas/Count", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptWorld w;
    std::ostringstream out;
    app::ScriptRunner runner(*w.world, 1.0f / 60, out);
    std::string error;
    EXPECT_TRUE(runner.runText(c.script, "t.script", error)) << error;
    EXPECT_EQ(out.str(), c.out);
  }
}

// Checks the widgets' own state where the test above compares printed text.
TEST(ScriptRunner, WidgetsGetWhatThePlayerWouldDo) {
  ScriptWorld w;
  std::ostringstream out;
  app::ScriptRunner runner(*w.world, 1.0f / 60, out);
  std::string error;
  // Return is tapped right after the click, and the count must still be 1 afterwards. The typed
  // text keeps its inner space and loses the one at the end: "two words " arrives as "two words".
  ASSERT_TRUE(
      runner.runText("click Canvas/Press\ntap Return\ntype Canvas/Name two words \nslider Canvas/Volume "
                     "0.5\ntoggle Canvas/Sound on\n",
                     "t.script", error))
      << error;
  auto* canvas = w.world->findByPath("Canvas");
  EXPECT_EQ(w.clicks, 1);
  EXPECT_EQ(canvas->childNamed("Name")->component<engine::InputField>()->text, "two words");
  EXPECT_FLOAT_EQ(canvas->childNamed("Volume")->component<engine::Slider>()->value(), 0.5f);
  EXPECT_TRUE(canvas->childNamed("Sound")->component<engine::Toggle>()->isOn());
}

// Each message starts with the script's name and the line number counted from 1, so the fault in
// the second line of "frames 1\nframes -2" is reported as t.script:2.
TEST(ScriptRunner, FaultsNameTheLineAndTheReason) {
  struct Case {
    const char* script;
    const char* error;
  };
  // The cases also fix the order of the checks. For print, a missing path is reported first, then
  // a path with no object, and only then an unknown kind, so "print colour Canvas/Nope" complains
  // about the object. Likewise "stats 0" fails on its count and "stats 5" on the absent window.
  // The waits for things that never come carry a limit of 0.1 to end quickly.
  const Case cases[] = {
      {"jump 3", "t.script:1: unknown command 'jump'"},
      {"frames 1\nframes -2", "t.script:2: '-2' is not a frame count"},
      {"frames", "t.script:1: expected: frames N"},
      {"seconds soon", "t.script:1: 'soon' is not a number"},
      {"click", "t.script:1: expected: click PATH"},
      {"click Canvas/Nope", "t.script:1: no object at 'Canvas/Nope'"},
      {"click Canvas/Count", "t.script:1: 'Canvas/Count' is not a button"},
      {"type", "t.script:1: expected: type PATH TEXT"},
      {"type Canvas/Press hello", "t.script:1: 'Canvas/Press' is not an input field"},
      {"slider Canvas/Volume loud", "t.script:1: 'loud' is not a number"},
      {"toggle Canvas/Sound maybe", "t.script:1: expected on or off, not 'maybe'"},
      {"switch Canvas/Count maybe", "t.script:1: expected on or off, not 'maybe'"},
      {"stats 0", "t.script:1: '0' is not a frame count"},
      {"stats 5", "t.script:1: stats needs a window to measure frames in"},
      {"press Nokey", "t.script:1: unknown key 'Nokey'"},
      {"wait",
       "t.script:1: expected: wait scene NAME | wait active PATH | wait interactable PATH | wait line TEXT"},
      {"wait colour Canvas", "t.script:1: wait what: 'colour'"},
      {"wait scene Garage 0.1", "t.script:1: gave up waiting for scene Garage"},
      {"wait active Canvas/Nope 0.1", "t.script:1: gave up waiting for active Canvas/Nope"},
      {"print", "t.script:1: expected: print pref|label|active|scene|field ..."},
      {"print pref Coins long", "t.script:1: print pref needs int, float or string"},
      {"print pref Coins", "t.script:1: expected: print pref KEY int|float|string"},
      {"print colour", "t.script:1: expected: print label|active|position|material PATH"},
      {"print colour Canvas/Nope", "t.script:1: no object at 'Canvas/Nope'"},
      {"print colour Canvas", "t.script:1: print what: 'colour'"},
      {"print label Canvas/Press", "t.script:1: 'Canvas/Press' is not a label"},
      {"print material Canvas", "t.script:1: 'Canvas' has no renderer with a material"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptWorld w;
    std::ostringstream out;
    app::ScriptRunner runner(*w.world, 1.0f / 60, out);
    std::string error;
    EXPECT_FALSE(runner.runText(c.script, "t.script", error));
    // The full text is compared, so rewording a message in the runner means changing it here too.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
