#pragma once
// Work spread over a few threads for the length of one call: loading steps whose items do not depend on each
// other (checking a bundle's entries, parsing its templates).
#include <cstddef>
#include <functional>
#include <future>
#include <system_error>
#include <type_traits>

namespace engine {

// The threads worth starting for `items` pieces of work, given that one is worth its start-up only from
// `perThread` of them on: at least one, at most one per core and never more than eight.
size_t threadsFor(size_t items, size_t perThread);

// Calls work(0) .. work(count - 1), each once, on up to `threads` threads, this one among them; the items
// are taken in index order, so the larger ones are best put first. Returns when all are done. When no
// thread can be started, the ones there are do it all.
void forEachOnThreads(size_t count, size_t threads, const std::function<void(size_t)>& work);

// work() begun on a thread of its own; when no thread can be started, it runs on the thread that first waits
// for its result.
template <class Work>
std::future<std::invoke_result_t<Work>> startOnThread(Work work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(work));
  }
}

}  // namespace engine
