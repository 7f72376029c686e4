#include "services/task_awaiter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/engine_fixture.h"

using engine::Routine;
using enginetest::TestWorld;
using services::Promise;
using services::Task;

namespace {
constexpr float kFrame = 0.1f;

// What the routine saw after its wait, and on which thread it went on.
struct Seen {
  std::optional<services::TaskStatus> status;
  int value = 0;
  std::string error;
  std::thread::id thread;
};

Routine awaitTask(Task<int> task, Seen& seen) {
  const Task<int> ended = co_await task;
  seen.thread = std::this_thread::get_id();
  seen.status = ended.status();
  if (ended.succeeded()) seen.value = ended.value();
  seen.error = ended.errorText();
}
}  // namespace

TEST(TaskAwaiter, ResumesOnTheMainThreadWithHowTheTaskEnded) {
  struct Case {
    const char* name;
    void (*end)(Promise<int>&);
    services::TaskStatus status;
    int value;
    std::string error;
  };
  const Case cases[] = {
      {"succeeded", [](Promise<int>& p) { p.resolve(42); }, services::TaskStatus::Succeeded, 42, ""},
      {"failed", [](Promise<int>& p) { p.fail("the account service is offline"); },
       services::TaskStatus::Failed, 0, "the account service is offline"},
      {"cancelled", [](Promise<int>& p) { p.cancel(); }, services::TaskStatus::Cancelled, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    auto* r = w.addRecorder(w->createObject("A"));
    Promise<int> promise;
    Seen seen;
    r->startRoutine(awaitTask(promise.task(), seen));
    w->stepFrames(2, kFrame);
    EXPECT_FALSE(seen.status);
    // Ended on a service's own thread, as the real services do.
    std::thread service([&] { c.end(promise); });
    service.join();
    EXPECT_FALSE(seen.status) << "resumed outside the frame";
    w->step(kFrame);
    ASSERT_TRUE(seen.status);
    EXPECT_EQ(*seen.status, c.status);
    EXPECT_EQ(seen.value, c.value);
    EXPECT_EQ(seen.error, c.error);
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
  }
}

TEST(TaskAwaiter, AnEndedTaskGoesOnWithoutWaiting) {
  TestWorld w;
  auto* r = w.addRecorder(w->createObject("A"));
  Seen seen;
  r->startRoutine(awaitTask(Task<int>::succeededWith(7), seen));
  ASSERT_TRUE(seen.status);
  EXPECT_EQ(seen.value, 7);
}

TEST(TaskAwaiter, AnOwnerThatGoesMidWaitIsNeverResumed) {
  struct Case {
    const char* name;
    void (*leave)(engine::World&, engine::SceneObject&);
  };
  const Case cases[] = {
      {"destroyed", [](engine::World& w, engine::SceneObject& o) { w.destroy(&o); }},
      {"switched off", [](engine::World&, engine::SceneObject& o) { o.setActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    auto* o = w->createObject("A");
    auto* r = w.addRecorder(o);
    const engine::Ref<engine::SceneObject> object(o);
    Promise<int> promise;
    Seen seen;
    r->startRoutine(awaitTask(promise.task(), seen));
    w->step(kFrame);
    c.leave(*w, *o);
    w->step(kFrame);
    // The end arrives after the owner has gone; nothing may touch it.
    promise.resolve(1);
    if (object) object->setActive(true);
    w->stepFrames(2, kFrame);
    EXPECT_FALSE(seen.status);
    EXPECT_TRUE(w->log().texts(engine::LogLevel::Error).empty());
  }
}
