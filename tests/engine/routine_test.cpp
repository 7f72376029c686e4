/*
 * Checks how coroutine routines and delayed calls advance as the game world is stepped by hand.
 * Routines write lines into a log vector owned by the test, and a Recorder component starts them
 * and counts called methods, so order and timing are read from those two. No real time passes: the
 * clock moves through the step calls, in frames of kFrame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine_fixture.h"
#include "engine/routine_scheduler.h"

using namespace enginetest;
using engine::Routine;

namespace {
constexpr float kFrame = 0.1f;

struct Op : engine::AsyncOperation {
  void finish() { markDone(); }
};

// The log is held by reference across the waits, so it must outlive the routine. With frames at 0
// both lines are written without a wait.
Routine waitFrames(std::vector<std::string>& log, int frames) {
  log.push_back("child begins");
  for (int i = 0; i < frames; ++i) co_await engine::nextFrame();
  log.push_back("child ends");
}

Routine parent(std::vector<std::string>& log, engine::World& world) {
  log.push_back("parent begins at frame " + std::to_string(world.time().frameCount()));
  // Begun in frame 1, the child waits through frames 2 and 3, and the parent goes on in frame 3
  // with no extra frame for the handover.
  co_await waitFrames(log, 2);
  log.push_back("parent resumes at frame " + std::to_string(world.time().frameCount()));
}

Routine failing(std::vector<std::string>& log) {
  co_await engine::nextFrame();
  throw std::runtime_error("routine fault");
  log.push_back("never");
}

Routine waitsOnFailing(std::vector<std::string>& log) {
  co_await failing(log);
  log.push_back("parent after failed child");
}

Routine waitSecondsThenMark(std::vector<std::string>& log, engine::World& world, float s) {
  co_await engine::waitSeconds(s);
  log.push_back("after " + std::to_string(s) + "s at game time " +
                std::to_string(std::lround(world.time().time() * 10)));
}
}  // namespace

TEST(Routines, RunToFirstWaitThenResumeInLaterFrames) {
  TestWorld w;
  auto* r = w.addRecorder(w->createObject("A"));
  std::vector<std::string> log;
  w->step(kFrame);  // frame 1
  r->startRoutine(parent(log, *w));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins at frame 1", "child begins"}));
  w->step(kFrame);
  w->step(kFrame);
  EXPECT_EQ(log.back(), "parent resumes at frame 3");
  EXPECT_EQ(log[2], "child ends");
}

TEST(Routines, FaultEndsRoutineAndItsParentWithOneErrorLine) {
  TestWorld w;
  auto* r = w.addRecorder(w->createObject("A"));
  std::vector<std::string> log;
  // The fault comes after a nextFrame wait, so it is thrown inside a step and not inside
  // startRoutine.
  r->startRoutine(waitsOnFailing(log));
  w->stepFrames(3, kFrame);
  EXPECT_TRUE(log.empty());
  auto errors = w->log().texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("routine fault"), std::string::npos);
  EXPECT_EQ(w->routines().runningCount(r), 0u);
}

TEST(Routines, WaitForOperationAndEndWithOwner) {
  TestWorld w;
  auto* o = w->createObject("A");
  auto* r = w.addRecorder(o);
  auto op = std::make_shared<Op>();
  std::vector<std::string> log;
  // Log and operation are passed as parameters because a coroutine keeps its parameters, while
  // captures would die with the temporary lambda.
  r->startRoutine([](std::vector<std::string>& log, std::shared_ptr<Op> op) -> Routine {
    co_await engine::until(op);
    log.push_back("done");
  }(log, op));
  w->stepFrames(2, kFrame);
  EXPECT_TRUE(log.empty());
  op->finish();
  w->step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));

  auto op2 = std::make_shared<Op>();
  r->startRoutine([](std::vector<std::string>& log, std::shared_ptr<Op> op) -> Routine {
    co_await engine::until(op);
    log.push_back("must not run");
  }(log, op2));
  // The object is active again before the next step, so a routine that was merely paused would
  // still log its line and fail the size check.
  o->setActive(false);
  op2->finish();
  o->setActive(true);
  w->step(kFrame);
  EXPECT_EQ(log.size(), 1u);
}

TEST(Routines, WaitsAndDelayedCallsRunInScaledGameTime) {
  struct Case {
    float scale;
    int framesFor1s;  // frames of 0.1 s real time until a 1 s wait ends
  };
  // At scale 0.1 a frame adds 0.01 s of game time, so a 1 s wait takes 100 frames.
  for (auto c : {Case{1.0f, 10}, Case{0.1f, 100}}) {
    SCOPED_TRACE(c.scale);
    TestWorld w;
    w->time().setTimeScale(c.scale);
    auto* r = w.addRecorder(w->createObject("A"));
    std::vector<std::string> log;
    r->startRoutine(waitSecondsThenMark(log, *w, 1.0f));
    r->invoke("Bump", 1.0f);
    r->invoke("Bump", 1.0f);  // two pending calls of one name both run
    int frames = 0;
    // The cap turns a wait that never ends into a failed count instead of a hang.
    while (log.empty() && frames < 1000) {
      w->step(kFrame);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesFor1s);
    EXPECT_EQ(r->counter, 2);
  }
}

TEST(Routines, RepeatedCallsAndCancellation) {
  TestWorld w;
  auto* o = w->createObject("A");
  auto* r = w.addRecorder(o);
  r->invokeRepeating("Bump", 1.0f, 0.5f);
  // Ending at 2.05 stays clear of the call due at 2.0 and well before the one at 2.5.
  w->stepSeconds(2.05f, kFrame);  // due at 1.0, 1.5, 2.0
  EXPECT_EQ(r->counter, 3);
  r->cancelInvoke("Bump");
  w->stepSeconds(2.0f, kFrame);
  EXPECT_EQ(r->counter, 3);

  r->invoke("Bump", 0.5f);
  r->invoke("NoSuchMethod", 0.5f);
  EXPECT_TRUE(w->log().contains("Recorder has no method 'NoSuchMethod' without arguments to call"));
  w->destroy(o);
  w->stepSeconds(1.0f, kFrame);
  // The one error is the unknown method's, logged at the invoke itself; the call still pending for
  // the destroyed object adds none.
  EXPECT_EQ(w->log().texts(engine::LogLevel::Error).size(), 1u);
}

TEST(Routines, TimeScaleOutlivesSceneLoads) {
  TestWorld w;
  w.addScene("Next", R"({"format": 1, "objects": [{"name": "X"}]})");
  w->time().setTimeScale(0.1f);
  ASSERT_TRUE(w->loadScene("Next"));
  w->step(kFrame);
  EXPECT_EQ(w->activeSceneName(), "Next");
  EXPECT_FLOAT_EQ(w->time().timeScale(), 0.1f);
  EXPECT_NEAR(w->time().deltaTime(), 0.01f, 1e-6);
}
