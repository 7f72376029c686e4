/*
 * Checks how scene and template texts become objects in a world, and how bad ones are refused.
 * Texts are put into an in-memory content source, loaded or instantiated, and the world is
 * stepped, since a load takes effect during a step. Results are read from the object tree, from
 * the error lines in the world's log and from the hook names the Recorder components leave, which
 * take() hands over. The later tests compare work done ahead or on several threads with the plain
 * load, which serves as the reference.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "engine/engine_fixture.h"
#include "engine/physics.h"
#include "engine/ui.h"

using namespace enginetest;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// References are written as paths from a root object. Panel is inactive, so the peer reference to
// Deep has to resolve to an object that is not running. The button carries two bindings on one
// event, and the slider's binding has no arg because the slider's own value is passed.
const char* kGarage = R"({
  "format": 1,
  "objects": [
    {"name": "Garage", "tag": "Menu", "position": [1, 2, 3], "components": [
      {"type": "Recorder", "label": "garage", "target": "Garage/Panel", "peer": "Garage/Panel/Deep"}],
     "children": [
      {"name": "Panel", "active": false, "children": [
        {"name": "Deep", "components": [{"type": "Recorder", "label": "deep"}]}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Next", "components": [{"type": "Button", "rect": [10, 10, 100, 40],
        "onClick": [{"target": "Garage", "component": "Recorder", "method": "Add", "arg": 5},
                    {"target": "Garage", "component": "Recorder", "method": "Bump"}]}]},
      {"name": "Volume", "components": [{"type": "Slider", "maxValue": 10,
        "onValueChanged": [{"target": "Garage", "component": "Recorder", "method": "SetValue"}]}]}]}
  ]
})";
}  // namespace

TEST(SceneFile, LoadsObjectsFieldsReferencesAndBindings) {
  TestWorld w;
  w.addScene("Garage", kGarage);
  ASSERT_TRUE(w->loadScene("Garage"));
  w->step(kFrame);
  EXPECT_EQ(w->activeSceneName(), "Garage");
  auto* garage = w->findActive("Garage");
  ASSERT_TRUE(garage);
  EXPECT_EQ(garage->tag(), "Menu");
  EXPECT_EQ(garage->position(), (engine::Vec3{1, 2, 3}));
  auto* rec = garage->component<Recorder>();
  EXPECT_EQ(rec->label, "garage");
  EXPECT_EQ(rec->target.get(), garage->childNamed("Panel"));
  ASSERT_TRUE(rec->peer);
  EXPECT_EQ(rec->peer->label, "deep");
  // Deep sits under the inactive Panel, so its recorder exists and can be referenced, but it has
  // not started after the first frame.
  EXPECT_FALSE(rec->peer->started());

  auto* next = w->findByPath("Canvas/Next")->component<engine::Button>();
  next->click();
  // One click runs both bindings: Add with 5, then Bump with 1, which makes 6.
  EXPECT_EQ(rec->counter, 6);
  next->interactable = false;
  next->click();
  EXPECT_EQ(rec->counter, 6);

  auto* slider = w->findByPath("Canvas/Volume")->component<engine::Slider>();
  // The slider's maxValue is 10, so 20 is clamped and the binding receives 10.
  slider->setValue(20);
  EXPECT_EQ(rec->value, 10);
  // Clearing the recorded value makes a repeated event visible: if the next call sent one, the
  // value would be 10 again.
  rec->value = 0;
  slider->setValue(10);  // unchanged value: no event
  EXPECT_EQ(rec->value, 0);
}

// Every case must give exactly one error line, even though a load is tried and a frame is run
// after it. The expected text is matched as a part of that line, so some cases leave out the file
// name in front.
TEST(SceneFile, BadFilesAreRefusedWithOneLineNamingFileAndField) {
  struct Case {
    const char* name;
    const char* json;
    const char* expected;  // part of the one error line
  };
  const Case cases[] = {
      {"not json", "{", "test:scenes/Bad.scene: not valid JSON"},
      {"no format", R"({"objects": []})", "test:scenes/Bad.scene: format: missing"},
      {"newer format", R"({"format": 2, "objects": []})",
       "test:scenes/Bad.scene: format: version 2 is newer than this game reads (1)"},
      {"unknown type", R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "A: unknown component type 'Nope'"},
      {"unknown field",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Recorder", "x": 1}]}]})",
       "A: Recorder: unknown field 'x'"},
      {"wrong value type",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Recorder", "counter": "3"}]}]})",
       "A: Recorder.counter: expected a whole number, found a text"},
      {"dangling reference",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Recorder", "target": "A/Missing"}]}]})",
       "A: Recorder.target: no object at path 'A/Missing'"},
      {"reference of the wrong component type",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "B"}]}, {"name": "B"}]})",
       "A: Recorder.peer: the object at 'B' has no component of the field's type"},
      {"binding to an unknown method",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button",
          "onClick": [{"target": "A", "component": "Recorder", "method": "Nope"}]}]}]})",
       "A: Button.onClick: [0]: Recorder has no method 'Nope'"},
      {"binding missing its argument",
       R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button",
          "onClick": [{"target": "A", "component": "Recorder", "method": "Add"}]}]}]})",
       "Recorder.Add needs a whole number as its argument"},
      {"unknown object key", R"({"format": 1, "objects": [{"name": "A", "colour": 1}]})",
       "A: colour: unknown key"},
      {"missing name", R"({"format": 1, "objects": [{"tag": "x"}]})", "objects: name: missing or not a text"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the error lines of one case out of the count of the next.
    TestWorld w;
    w.addScene("Bad", c.json);
    EXPECT_FALSE(w->loadScene("Bad"));
    w->step(kFrame);
    auto errors = w->log().texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    // A refused load leaves no scene active, also after the step in which a good one would have
    // opened.
    EXPECT_EQ(w->activeSceneName(), "");
  }
}

// A scene read ahead loads from what was read, unless its file changed since; a bad one read ahead is refused
// with the same one line as when it is read at the load.
TEST(SceneFile, AReadAheadSceneLoadsWhatItsFileHoldsAtTheLoad) {
  const char* kOther = R"({"format": 1, "objects": [{"name": "Other"}]})";
  struct Case {
    const char* name;
    const char* readAhead;  // the file when it is read ahead
    const char* atLoad;     // the file when it is loaded
    // A null root stands for a load that must be refused; the loadScene check below relies on
    // this.
    const char* expectedRoot;
    const char* expectedError;
  };
  const Case cases[] = {
      {"unchanged", kGarage, kGarage, "Garage", nullptr},
      {"changed after the read-ahead", kGarage, kOther, "Other", nullptr},
      {"bad file", "{", "{", nullptr, "test:scenes/Menu.scene: not valid JSON"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.addScene("Menu", c.readAhead);
    w->readSceneAhead("Menu");
    // Reading ahead a name that no source holds must stay silent: an error line here would break
    // the error counts checked below.
    w->readSceneAhead("Nowhere");
    // Putting the scene again under the same name replaces its text. In the unchanged case the
    // same text is written once more, which must not alter the outcome.
    w.addScene("Menu", c.atLoad);
    EXPECT_EQ(w->loadScene("Menu"), c.expectedRoot != nullptr);
    w->step(kFrame);
    auto errors = w->log().texts(engine::LogLevel::Error);
    if (c.expectedError) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.expectedError), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(w->activeSceneName(), "Menu");
      EXPECT_TRUE(w->findActive(c.expectedRoot));
    }
  }
}

// An unknown name gives a null operation, not one that fails later, so a caller has to test the
// pointer before waiting on it.
TEST(SceneFile, UnknownSceneNameGivesNoOperation) {
  TestWorld w;
  EXPECT_EQ(w->loadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(w->log().contains(
      "Scene 'Nowhere' couldn't be loaded because it is not in the game's content or in an open bundle."));
}

TEST(SceneFile, CopiesRemapReferencesInsideTheCopiedTree) {
  TestWorld w;
  w.content->put("templates/Car.template", R"({"format": 1, "root": {"name": "Car", "components": [
      {"type": "Recorder", "target": "Car/Body", "peer": "Car/Body"}], "children": [
      {"name": "Body", "components": [{"type": "Recorder", "label": "body"}]}]}})");
  auto* outside = w->createObject("Outside");
  auto t = w->assets().findTemplate("Car");
  // The template is checked before it is dereferenced, and two copies are made from it to show
  // that each gets references into its own tree and not into the other's.
  ASSERT_TRUE(t);
  auto* a = w->instantiate(*t, {5, 0, 0}, engine::Quat::identity());
  auto* b = w->instantiate(*t, {9, 0, 0}, engine::Quat::identity());
  ASSERT_TRUE(a && b);
  auto* ra = a->component<Recorder>();
  EXPECT_EQ(ra->target.get(), a->childNamed("Body"));
  EXPECT_EQ(b->component<Recorder>()->peer.get(), b->childNamed("Body")->component<Recorder>());
  EXPECT_EQ(a->position().x, 5);

  // A copy of a live object: references into the tree follow the copy, references outside stay.
  a->childNamed("Body")->component<Recorder>()->target = outside;
  // The template does not set the counter, so finding 7 in the copy shows that the live object's
  // present state is copied.
  ra->counter = 7;
  auto* c = w->instantiate(*a, {0, 0, 0}, engine::Quat::identity());
  auto* rc = c->component<Recorder>();
  EXPECT_EQ(rc->counter, 7);
  // The original's target was its own Body, so the copy's must be the copy's Body. A pointer
  // copied as it stands would still lead into the original tree.
  EXPECT_EQ(rc->target.get(), c->childNamed("Body"));
  EXPECT_EQ(rc->peer.get(), c->childNamed("Body")->component<Recorder>());
  EXPECT_EQ(c->childNamed("Body")->component<Recorder>()->target.get(), outside);
}

TEST(SceneFile, ReplacingLoadSwapsAtEndOfFrameAfterDoneIsSeen) {
  TestWorld w;
  w.addScene("First", R"({"format": 1, "objects": [{"name": "Old", "components": [{"type": "Recorder"}]}]})");
  w.addScene("Second",
             R"({"format": 1, "objects": [{"name": "New", "components": [{"type": "Recorder"}]}]})");
  w->loadScene("First");
  w->stepFrames(2, kFrame);
  // Empties the hook record of everything the first scene did while starting, so the next take()
  // holds the swap alone.
  w.take();
  auto op = w->loadSceneAsync("Second");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  w->step(kFrame);  // done during this frame; the old scene runs it whole, then the swap
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(w->activeSceneName(), "Second");
  // The old object still gets its frame and late hooks in the frame that finishes the load, and it
  // is destroyed before the new one is created. The new object's start hook waits for the
  // following frame.
  EXPECT_EQ(w.take(), (std::vector<std::string>{"Old:frame", "Old:late", "Old:deactivate", "Old:destroyed",
                                                "New:create", "New:activate"}));
  w->step(kFrame);
  EXPECT_EQ(w.take(), (std::vector<std::string>{"New:start", "New:frame", "New:late"}));
}

TEST(SceneFile, AddedSceneObjectsAreFoundWhenDoneAndKeptObjectsSurvive) {
  TestWorld w;
  w.addScene("Base", R"({"format": 1, "objects": [{"name": "Light"}, {"name": "Local"}]})");
  w.addScene("Extra", R"({"format": 1, "objects": [{"name": "Shared"}]})");
  w->loadScene("Base");
  w->step(kFrame);
  // Light is marked to be kept and Local is not; the replacing load at the end has to tell them
  // apart.
  w->keepAcrossLoads(w->findActive("Light"));
  auto op = w->loadSceneAsync("Extra", engine::LoadMode::Add);
  EXPECT_EQ(w->findActive("Shared"), nullptr);
  w->step(kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(w->findActive("Shared"), nullptr);
  // Adding a scene leaves the name of the active scene as it was.
  EXPECT_EQ(w->activeSceneName(), "Base");
  w->unloadSceneAsync("Extra");
  w->step(kFrame);
  EXPECT_EQ(w->findActive("Shared"), nullptr);
  // This load uses the default mode and replaces the open scene: Local goes with Base, while Light
  // stays.
  w->loadScene("Extra");
  w->step(kFrame);
  EXPECT_NE(w->findActive("Light"), nullptr);
  EXPECT_EQ(w->findActive("Local"), nullptr);
}

namespace {
// An object tree `levels` objects deep, as the "root" of a template or the one object of a scene.
std::string chainOfObjects(int levels) {
  // Two flat loops open and then close the levels, so building even the deepest text needs no
  // recursion. For 2 levels the result is {"name": "L", "children": [{"name": "L", "children":
  // []}]}.
  std::string out;
  for (int i = 0; i < levels; ++i) out += R"({"name": "L", "children": [)";
  for (int i = 0; i < levels; ++i) out += "]}";
  return out;
}
}  // namespace

TEST(SceneFile, NestingBeyondTheLimitIsRefusedWithoutFollowingTheFile) {
  struct Case {
    int levels;
    bool loads;
  };
  // 100,000 levels overflowed the stack of every reader that followed the tree.
  const Case cases[] = {{256, true}, {257, false}, {100'000, false}};
  // 256 and 257 lie on either side of the limit. Each text goes through three ways in: loading a
  // scene, parsing a template directly, and instantiating a template found by name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    TestWorld w;
    const std::string tree = chainOfObjects(c.levels);
    w.addScene("Deep", R"({"format": 1, "objects": [)" + tree + "]}");
    w.content->put("templates/Deep.template", R"({"format": 1, "root": )" + tree + "}");
    const std::string limitLine = "objects are nested deeper than 256 levels";

    EXPECT_EQ(w->loadScene("Deep"), c.loads);
    w->step(kFrame);
    auto parsed = w->parseTemplate(R"({"format": 1, "root": )" + tree + "}", "test:templates/Deep.template");
    EXPECT_EQ(parsed != nullptr, c.loads);
    auto found = w->assets().findTemplate("Deep");
    // Finding the template succeeds even when it is nested too deeply; the refusal shows as a null
    // copy from instantiate.
    ASSERT_TRUE(found);
    engine::SceneObject* copy = w->instantiate(*found, {}, engine::Quat::identity());
    EXPECT_EQ(copy != nullptr, c.loads);

    auto errors = w->log().texts(engine::LogLevel::Error);
    if (c.loads) {
      EXPECT_TRUE(errors.empty());
      engine::SceneObject* deepest = copy;
      while (deepest->childCount() > 0) deepest = deepest->child(0);
      // The path names each level once: for 256 levels it is one "L" followed by 255 times "/L".
      std::string expected = "L";
      for (int i = 1; i < c.levels; ++i) expected += "/L";
      EXPECT_EQ(deepest->path(), expected);
    } else {
      // One line for each of the three ways in. The failure message below is cut to 200 characters
      // so that a line holding much of the path or the text does not flood the output.
      ASSERT_EQ(errors.size(), 3u);
      for (const std::string& e : errors) EXPECT_NE(e.find(limitLine), std::string::npos) << e.substr(0, 200);
    }
  }
}

// Checking a bundle's templates builds each once, on a few threads and out of the world: a template that does
// not build makes the check fail, every fault line comes in the order of the entries, and nothing that was
// built stays behind in the world.
TEST(SceneFile, CheckedTemplatesGiveTheirFaultsInEntryOrderAndLeaveNothingInTheWorld) {
  // The map is taken by value because faulty[i] needs a map that is not const. The count test
  // before it keeps entries without a fault from being inserted.
  auto source = [](std::map<int, std::string> faulty) {
    auto s = std::make_shared<engine::MemorySource>("kit");
    for (int i = 0; i < 40; ++i) {
      char name[32];
      // Two digits make the order of the names the order of the numbers: without the padding Car5
      // would sort after Car36.
      std::snprintf(name, sizeof name, "Car%02d", i);
      std::string body = faulty.count(i) ? faulty[i] : R"({"type": "RigidBody"}, {"type": "BoxCollider"})";
      s->put(
          std::string("templates/") + name + ".template",
          std::string(R"({"format": 1, "root": {"name": ")") + name + R"(", "components": [)" + body + "]}}");
    }
    // Text that is not valid JSON, but under scenes/. The check has to pass over it, or the case
    // without faults would report an error.
    s->put("scenes/NotATemplate.scene", "{");
    return s;
  };
  struct Case {
    const char* name;
    std::map<int, std::string> faulty;
    bool builds;
    std::vector<std::string> lines;
  };
  // The faults sit at entries 5, 31 and 36 of 40, so threads may meet them in any order, yet the
  // lines must come out as 05, 31, 36.
  const Case cases[] = {
      {"all sound", {}, true, {}},
      {"faults far apart",
       {{31, R"({"type": "BoxCollider", "size": [1, -1, 1]})"},
        {5, R"({"type": "Recorder", "x": 1})"},
        {36, R"({"type": "MeshRenderer", "materials": ["Nowhere"]})"}},
       false,
       {"kit:templates/Car05.template: Car05: Recorder: unknown field 'x'",
        "kit:templates/Car31.template: Car31: BoxCollider: size must be positive and finite",
        "kit:templates/Car36.template: Car36: MeshRenderer.materials: [0]: no asset named 'Nowhere'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    EXPECT_EQ(w->checkTemplates(*source(c.faulty)), c.builds);
    auto errors = w->log().texts(engine::LogLevel::Error);
    EXPECT_EQ(errors, c.lines);
    // A frame is run before counting, so that a body left behind by the check would have had a
    // step in which to enter the physics.
    w->step(kFrame);
    EXPECT_EQ(w->physics().simulatedBodies(), 0u);
    EXPECT_EQ(w->physics().shapesMade(), 0u);
  }
}

// A source that tells when the build asks it for the car's material, which it does not hold.
class WatchedSource : public engine::MemorySource {
 public:
  WatchedSource() : MemorySource("watched") {}
  // The method is const in the base class, which is why the flag and the promise it touches are
  // mutable.
  std::optional<std::string> read(std::string_view entry) const override {
    if (entry == "materials/Paint.material") {
      // A promise can be set once and throws the second time, while this entry may be asked for
      // again or from several threads at a time. call_once lets the first request through alone.
      std::call_once(askedOnce_, [this] { asked_.set_value(); });
    }
    return MemorySource::read(entry);
  }
  // Returns at once if the request has already come, and blocks for good if it never does. Call it
  // once per source, because a second get_future() on the same promise throws.
  void waitUntilAsked() { asked_.get_future().wait(); }

 private:
  mutable std::once_flag askedOnce_;
  mutable std::promise<void> asked_;
};

// A scene built ahead, out of the world, opens as the same scene built at the load: the same objects, hooks
// in the same order, its bodies in the physics. A source opened after the build resolves names anew, so the
// load builds it again; a bad file is refused with its one line either way.
TEST(SceneFile, ASceneBuiltAheadOpensAsTheSameSceneBuiltAtTheLoad) {
  // Car is the one object with a RigidBody, so one simulated body is expected; Floor has just a
  // collider. Badge points up at its own parent, and two recorders in different trees make the
  // order of hooks worth comparing.
  const std::string kShowroom = R"({"format": 1, "objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Car", "position": [0, 3, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"},
      {"type": "MeshRenderer", "materials": ["Paint"]}],
     "children": [{"name": "Badge", "components": [{"type": "Recorder", "label": "badge", "target": "Car"}]}]},
    {"name": "Lamp", "components": [{"type": "Recorder", "label": "lamp"}]}]})";
  struct Case {
    const char* name;
    std::string scene;
    bool buildAhead;
    bool kitBeforeTheBuild;  // the source of the car's material is open before the build, or only after it
    bool opens;
  };
  // The order matters: the first case is built at the load, and its hooks become the reference for
  // the cases after it.
  const Case cases[] = {
      {"built at the load", kShowroom, false, true, true},
      {"built ahead", kShowroom, true, true, true},
      {"built ahead before a source it needs opened", kShowroom, true, false, true},
      {"bad file built ahead", R"({"format": 1, "objects": [{"name": "A", "colour": 1}]})", true, true,
       false},
  };
  std::vector<std::string> hooksAtTheLoad;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.addScene("Showroom", c.scene);
    auto kit = std::make_shared<engine::MemorySource>("kit");
    kit->put("materials/Paint.material", R"({"format": 1})");
    auto watched = std::make_shared<WatchedSource>();
    w->assets().addSource(watched);
    if (c.kitBeforeTheBuild) w->assets().addSource(kit);
    w->readSceneAhead("Showroom");
    if (c.buildAhead) w->buildSceneAhead();
    // Without the wait, the kit could be open before the build looks for Paint, and the case would
    // turn into the plain built-ahead one.
    if (!c.kitBeforeTheBuild) {
      // Added once the build has looked for the material and not found it.
      watched->waitUntilAsked();
      w->assets().addSource(kit);
    }
    EXPECT_EQ(w->loadScene("Showroom"), c.opens);
    // Half a second is 30 frames. A car whose body never reached the physics would still be at
    // height 3 and fail the check below.
    w->stepSeconds(0.5f, kFrame);
    auto errors = w->log().texts(engine::LogLevel::Error);
    if (!c.opens) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("test:scenes/Showroom.scene: A: colour: unknown key"), std::string::npos);
      // A refused scene has no car and no hooks to compare, so the rest of the loop is skipped.
      continue;
    }
    // The text after << is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine::SceneObject* car = w->findActive("Car");
    ASSERT_TRUE(car);
    EXPECT_EQ(w->physics().simulatedBodies(), 1u);
    EXPECT_LT(car->position().y, 3.0f) << "the car falls onto the floor";
    EXPECT_GT(car->position().y, 0.0f) << "and does not fall through it";
    EXPECT_EQ(w->findActive("Badge")->component<Recorder>()->target.get(), car);
    auto hooks = w.take();
    if (hooksAtTheLoad.empty())
      hooksAtTheLoad = hooks;
    else
      EXPECT_EQ(hooks, hooksAtTheLoad);
  }
  // Guards the comparison itself: if no hooks were recorded at all, the cases would never have
  // been compared with anything.
  EXPECT_FALSE(hooksAtTheLoad.empty());
}

namespace {

// A scene large enough to be built in parts: two big trees whose objects point at each other and a small
// root; `faults` puts wrong objects where the case says.
std::string hallScene(const std::map<std::string, std::string>& faults = {}) {
  nlohmann::json objects = nlohmann::json::array();
  for (const char* hall : {"East", "West"}) {
    nlohmann::json bays = nlohmann::json::array();
    // 150 bays of three objects each, plus the two halls and Lamp, give 903 objects.
    for (int b = 0; b < 150; ++b) {
      const std::string bay = "Bay" + std::to_string(b);
      // Each light points at its twin in the opposite hall: East/Bay3/Light at West/Bay3/Light and
      // back. Whichever tree is built first, its references lead into one that is not there yet.
      const std::string other = std::string(hall) == "East" ? "West" : "East";
      nlohmann::json light = {{"name", "Light"}, {"position", {b, 4, 0}}};
      light["components"] = {{{"type", "Recorder"},
                              {"label", std::string(hall) + bay},
                              {"target", other + "/" + bay + "/Light"},
                              {"peer", other + "/" + bay + "/Light"}}};
      // Every seventh bay, from 0 to 147, is switched off: 22 in each hall. References must hold
      // for lights inside them too.
      nlohmann::json o = {{"name", bay}, {"active", b % 7 != 0}, {"children", {light, {{"name", "Mark"}}}}};
      // A fault is keyed by hall and bay, such as "East/Bay40", and replaces the whole bay with
      // its Light. The twin in the other hall is then left with a path that leads nowhere.
      if (auto f = faults.find(std::string(hall) + "/" + bay); f != faults.end())
        o = nlohmann::json::parse(f->second);
      bays.push_back(std::move(o));
    }
    objects.push_back({{"name", hall}, {"children", std::move(bays)}});
  }
  objects.push_back({{"name", "Lamp"},
                     {"components", {{{"type", "Recorder"}, {"label", "lamp"}, {"target", "East/Bay3"}}}}});
  // Lamp was pushed last, so back() is Lamp here; adding another root after it would make this
  // replace the wrong object.
  if (auto f = faults.find("Lamp"); f != faults.end()) objects.back() = nlohmann::json::parse(f->second);
  return nlohmann::json({{"format", 1}, {"objects", std::move(objects)}}).dump();
}

// The open scene, object by object: names, positions, switches and what the recorders point at.
std::string describe(const engine::SceneObject& o) {
  std::string out = o.name() + (o.activeSelf() ? "" : "(off)") + "@" + std::to_string(o.localPosition().x);
  if (auto* r = o.component<Recorder>())
    out +=
        " " + r->label + ">" + (r->target ? r->target->path() : "-") + ">" + (r->peer ? r->peer->label : "-");
  out += "\n";
  for (size_t i = 0; i < o.childCount(); ++i) out += describe(*o.child(i));
  return out;
}

}  // namespace

// A large scene built ahead is built in parts on a few threads; it opens as the scene built in one go at the
// load, and a wrong line is refused with the line the build in one go gives, wherever else the file is wrong.
TEST(SceneFile, ALargeSceneBuiltInPartsIsTheSceneBuiltInOneGo) {
  struct Case {
    const char* name;
    std::string scene;
  };
  // The key is misspelt, so the object has no name.
  const std::string badName = R"({"nom": "x"})";
  const std::string badField = R"({"name": "Lamp", "components": [{"type": "Recorder", "x": 1}]})";
  const std::string badKey = R"({"name": "BayX", "colour": 1})";
  const Case cases[] = {
      {"a good file", hallScene()},
      {"an object without a name deep in the first tree", hallScene({{"East/Bay40", badName}})},
      {"an unknown field at the end", hallScene({{"Lamp", badField}})},
      {"wrong lines in both trees and at the end",
       hallScene({{"East/Bay90", badKey}, {"West/Bay3", badName}, {"Lamp", badField}})},
      {"a wrong key after a field that does not load", hallScene({{"East/Bay1", R"({"name": "Bay1",
        "components": [{"type": "Recorder", "target": "Nowhere"}]})"},
                                                                  {"West/Bay149", badKey}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> described;
    std::vector<std::vector<std::string>> errors;
    // The build in one go runs first, so index 0 is the reference and index 1 the scene built
    // ahead. Each has its own world and shares nothing with the other.
    for (bool ahead : {false, true}) {
      TestWorld w;
      w.addScene("Hall", c.scene);
      if (ahead) {
        w->readSceneAhead("Hall");
        w->buildSceneAhead();
      }
      w->loadScene("Hall");
      w->step(kFrame);
      errors.push_back(w->log().texts(engine::LogLevel::Error));
      std::string d;
      // A root that is not there adds nothing, so a refused scene is described by an empty text in
      // both runs.
      for (const char* root : {"East", "West", "Lamp"})
        if (auto* o = w->findByPath(root)) d += describe(*o);
      described.push_back(d);
    }
    // All the error lines are compared, not just the first, so the build in parts may neither add
    // a line nor report another fault than the build in one go.
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_EQ(described[1], described[0]);
    // Equal results could also mean that both runs went wrong alike. This ties the outcome to the
    // case: no errors for the good file, at least one for every other.
    EXPECT_EQ(errors[0].empty(), std::string(c.name) == "a good file");
  }
}
