/*
 * Pins down when a world calls component hooks, when destruction takes effect, what lookups find
 * and how children follow their parents. The hook order tests act on a TestWorld, step whole
 * frames and compare the journal with an exact list. The others read the state of objects, the log
 * or a counter directly.
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

using namespace enginetest;
using engine::SceneObject;

namespace {
using Lines = std::vector<std::string>;
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

TEST(Lifecycle, HookOrderAcrossFramesAndActivation) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&)> act;
    // What the journal holds at the end of act, that is, everything since its last take().
    Lines expected;
  };
  std::vector<Case> cases = {
      {"created, activated, started before the first frame, then frame and late",
       [](TestWorld& w) {
         // The object is active, so create and activate run while the recorder is being added;
         // start waits for the step.
         w.addRecorder(w->createObject("A"));
         w->step(kFrame);
       },
       {"A:create", "A:activate", "A:start", "A:frame", "A:late"}},
      {"a component under an inactive object waits for the first switch-on",
       [](TestWorld& w) {
         auto* parent = w->createObject("Parent");
         parent->setActive(false);
         w.addRecorder(w->createObject("Child", parent));
         w->step(kFrame);
         // A marker among the hook lines. It comes first in the expected list, which proves that
         // the step before it called nothing on the child.
         w.journal.lines.push_back("-- on");
         parent->setActive(true);
         w->step(kFrame);
       },
       {"-- on", "Child:create", "Child:activate", "Child:start", "Child:frame", "Child:late"}},
      {"switching off and on again re-runs deactivate and activate, never start",
       [](TestWorld& w) {
         auto* o = w->createObject("A");
         w.addRecorder(o);
         w->step(kFrame);
         // Drops the lines of the first activation, so a second create or start would stand out in
         // what follows.
         w.take();
         o->setActive(false);
         o->setActive(true);
         w->step(kFrame);
       },
       {"A:deactivate", "A:activate", "A:frame", "A:late"}},
      {"start order: lower order first, then the order components were made",
       [](TestWorld& w) {
         auto* o = w->createObject("A");
         w.addRecorder(o)->label = "late1";
         // Added second, but its start order of -100 puts it first in each of the three phases.
         // The two plain recorders share an order and keep the sequence in which they were added.
         o->addComponent<EarlyRecorder>()->label = "early";
         w.addRecorder(o)->label = "late2";
         w.take();
         w->step(kFrame);
       },
       {"early:start", "late1:start", "late2:start", "early:frame", "late1:frame", "late2:frame",
        "early:late", "late1:late", "late2:late"}},
      {"destruction waits for the end of the frame; the object still gets its calls",
       [](TestWorld& w) {
         auto* o = w->createObject("A");
         w.addRecorder(o);
         w->step(kFrame);
         w.take();
         w->destroy(o);
         // Asking twice must still give a single deactivate and a single destroyed line.
         w->destroy(o);
         w->step(kFrame);
         // By now the object is gone; this step shows that no further call reaches it.
         w->step(kFrame);
       },
       {"A:frame", "A:late", "A:deactivate", "A:destroyed"}},
      {"an object that destroys itself at creation never starts",
       [](TestWorld& w) {
         w->createObject("Keeper");
         auto* o = w->createObject("Doomed");
         // Switched off before the recorder is added, because on an active object create would run
         // at once, before the flag below is set. The object is never activated, so no deactivate
         // line is expected either.
         o->setActive(false);
         auto* r = w.addRecorder(o);
         r->destroySelfOnCreate = true;
         o->setActive(true);
         w->step(kFrame);
         w->step(kFrame);
       },
       {"Doomed:create", "Doomed:destroyed"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    c.act(w);
    // Compared while the world is still alive, so hooks called by its teardown do not count.
    EXPECT_EQ(w.journal.lines, c.expected);
  }
}

TEST(Lifecycle, ObjectSwitchedOnDuringStartPassStartsInThatPass) {
  TestWorld w;
  auto* level = w->createObject("Level");
  level->setActive(false);
  w.addRecorder(w->createObject("Spawned", level));
  w.addRecorder(w->createObject("Camera"));
  // Made last but started first, because of its lower order. Its start switches Level on, which
  // creates and activates Spawned in the middle of the pass. Spawned then starts before Camera,
  // since its recorder was added earlier.
  auto* manager = w->createObject("Manager")->addComponent<EarlyRecorder>();
  manager->target = level;
  manager->activateTargetOnStart = true;
  w.take();
  w->step(kFrame);
  EXPECT_EQ(w.journal.lines, (Lines{"Manager:start", "Spawned:create", "Spawned:activate", "Spawned:start",
                                    "Camera:start", "Manager:frame", "Spawned:frame", "Camera:frame",
                                    "Manager:late", "Spawned:late", "Camera:late"}));
}

TEST(Lifecycle, FaultInOneHookEndsOnlyThatCall) {
  TestWorld w;
  auto* o = w->createObject("A");
  auto* r = w.addRecorder(o);
  w->step(kFrame);
  engine::Ref<SceneObject> dangling = w->createObject("Gone");
  w->destroy(dangling.get());
  w->step(kFrame);
  // The object went at the end of the step above, and the reference reads as false from then on.
  EXPECT_FALSE(dangling);
  // Using a reference to a destroyed object raises; the world logs one line and goes on.
  w->postUiEvent([&] { dangling->setActive(true); });
  // Queued behind the event that throws: the counter reaches 1 only if the queue goes on after a
  // fault.
  w->postUiEvent([&] { r->Bump(); });
  w->step(kFrame);
  EXPECT_EQ(r->counter, 1);
  auto errors = w->log().texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("destroyed"), std::string::npos);
}

TEST(Lifecycle, LookupsSeeActiveObjectsOnlyButChildByNameFindsInactive) {
  TestWorld w;
  auto* root = w->createObject("Root");
  auto* lvl = w->createObject("3", root);
  lvl->setTag("Level");
  lvl->setActive(false);
  auto* car = w->createObject("Car", root);
  car->setTag("Player");
  // childNamed looks among one parent's children and finds them switched off too, unlike the
  // world's lookups below.
  EXPECT_EQ(root->childNamed("3"), lvl);
  EXPECT_EQ(w->findActive("3"), nullptr);
  EXPECT_EQ(w->findWithTag("Level"), nullptr);
  EXPECT_EQ(w->findWithTag("Player"), car);
  lvl->setActive(true);
  EXPECT_EQ(w->findActive("3"), lvl);
  EXPECT_EQ(w->findAllWithTag("Level").size(), 1u);
  EXPECT_FALSE(lvl->activeInHierarchy() && !root->activeInHierarchy());
  // Switching off a parent leaves the child's own flag alone; only its state in the hierarchy
  // changes.
  root->setActive(false);
  EXPECT_TRUE(lvl->activeSelf());
  EXPECT_FALSE(lvl->activeInHierarchy());
}

TEST(Lifecycle, PlacementFollowsParents) {
  TestWorld w;
  auto* parent = w->createObject("P");
  parent->setPosition({10, 0, 0});
  parent->setEulerAngles({0, 90, 0});
  auto* child = w->createObject("C", parent);
  child->setLocalPosition({0, 0, 1});
  // The parent's quarter turn about y carries the local offset (0, 0, 1) to (1, 0, 0); added to
  // the parent's (10, 0, 0) that gives (11, 0, 0).
  engine::Vec3 p = child->position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(child->eulerAngles().y, 90, 1e-3);
  // Setting a world position under a moved and turned parent needs the inverse: here the local
  // position becomes (0, 0, -10).
  child->setPosition({0, 0, 0});
  EXPECT_NEAR(child->position().x, 0, 1e-4);
}

TEST(Lifecycle, DestroyingManyRootsAndChildrenInOneFrameKeepsTheRestInOrder) {
  TestWorld w;
  std::vector<SceneObject*> roots;
  roots.reserve(1000);
  for (int i = 0; i < 1000; ++i) roots.push_back(w->createObject("R" + std::to_string(i)));
  // An odd index, so this root and its children outlive the loop that destroys the even ones.
  auto* holder = roots[1];
  std::vector<SceneObject*> kids;
  kids.reserve(10);
  for (int i = 0; i < 10; ++i) kids.push_back(w->createObject("K" + std::to_string(i), holder));
  w->step(kFrame);
  for (int i = 0; i < 1000; i += 2) w->destroy(roots[static_cast<size_t>(i)]);
  // Takes K0, K3, K6 and K9, so the gaps fall at both ends and in the middle of the list.
  for (int i = 0; i < 10; i += 3) w->destroy(kids[static_cast<size_t>(i)]);
  // A child of a destroyed root goes with it, queued or not.
  w->destroy(w->createObject("Inner", roots[2]));
  w->step(kFrame);

  Lines left;
  for (int i = 0; i < 1000; ++i)
    if (auto* o = w->findActive("R" + std::to_string(i))) left.push_back(o->name());
  ASSERT_EQ(left.size(), 500u);
  // The survivors are the odd numbers: entry 0 is R1, entry 499 is R999.
  for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], "R" + std::to_string(2 * i + 1));
  Lines children;
  // Read by index and not by name, so this checks the order of the remaining children as well as
  // which ones remain.
  for (size_t i = 0; i < holder->childCount(); ++i) children.push_back(holder->child(i)->name());
  EXPECT_EQ(children, (Lines{"K1", "K2", "K4", "K5", "K7", "K8"}));
}
