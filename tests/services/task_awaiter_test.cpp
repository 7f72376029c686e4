#include "services/task_awaiter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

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

Routine noteTask(Task<int> task, std::vector<std::string>& lines) {
  const Task<int> ended = co_await task;
  lines.push_back("routine " + std::to_string(ended.value()));
}

// However fast the task ends, the routine goes on where a main-thread continuation posted at the end would
// run: first in the next frame, in post order, before the frame's hooks.
TEST(TaskAwaiter, GoesOnInTheMainThreadPhaseInPostOrder) {
  for (const bool endedBeforeTheWait : {true, false}) {
    SCOPED_TRACE(endedBeforeTheWait ? "ended before the wait" : "ended during the wait");
    TestWorld w;
    auto* r = w.addRecorder(w->createObject("A"));
    w->step(kFrame);
    w.take();
    std::vector<std::string>& lines = w.journal.lines;
    Promise<int> promise;
    auto post = [&](const char* text) { w->mainThread().post([&lines, text] { lines.emplace_back(text); }); };
    if (endedBeforeTheWait) {
      post("posted before");
      promise.resolve(7);
      r->startRoutine(noteTask(promise.task(), lines));
    } else {
      r->startRoutine(noteTask(promise.task(), lines));
      w->step(kFrame);
      w.take();
      post("posted before");
      promise.resolve(7);
    }
    post("posted after");
    EXPECT_TRUE(lines.empty()) << "went on before the frame";
    w->step(kFrame);
    EXPECT_EQ(w.take(),
              (std::vector<std::string>{"posted before", "routine 7", "posted after", "A:frame", "A:late"}));
  }
}

// Whatever order the tasks end in, and however each ends, the wait for all of them is over with the last.
TEST(TaskAwaiter, WhenAllEndsWithTheLastTask) {
  struct Case {
    const char* name;
    std::vector<int> order;  // which promise ends next
  };
  const Case cases[] = {
      {"none", {}},
      {"one", {0}},
      {"in order", {0, 1, 2}},
      {"last first", {2, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Promise<int>> promises(c.order.size());
    std::vector<Task<int>> tasks;
    tasks.reserve(promises.size());
    for (const auto& p : promises) tasks.push_back(p.task());
    const Task<services::Unit> all = services::whenAll(tasks);
    for (size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_FALSE(all.done()) << "before end " << i;
      Promise<int>& p = promises[static_cast<size_t>(c.order[i])];
      if (i % 2 == 0)
        p.resolve(1);
      else
        p.fail("offline");
    }
    EXPECT_TRUE(all.succeeded());
  }
}

TEST(TaskAwaiter, AnOwnerThatGoesMidWaitIsNeverResumed) {
  struct Case {
    const char* name;
    void (*leave)(engine::World&, engine::SceneObject&);
    // Ended before the owner leaves, with the frame that would go on still to come.
    bool endedFirst;
  };
  auto destroy = [](engine::World& w, engine::SceneObject& o) { w.destroy(&o); };
  auto switchOff = [](engine::World&, engine::SceneObject& o) { o.setActive(false); };
  const Case cases[] = {
      {"destroyed", destroy, false},
      {"switched off", switchOff, false},
      {"switched off after the end", switchOff, true},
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
    if (c.endedFirst) promise.resolve(1);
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
