#pragma once
// Work spread over a few threads for the length of one call: loading steps whose items do not depend on each
// other (checking a bundle's entries, parsing its templates).
#include <cstddef>
#include <functional>

namespace engine {

// The threads worth starting for `items` pieces of work, given that one is worth its start-up only from
// `perThread` of them on: at least one, at most one per core and never more than eight.
size_t threadsFor(size_t items, size_t perThread);

// Calls work(0) .. work(count - 1), each once, on up to `threads` threads, this one among them; the items
// are taken in index order, so the larger ones are best put first. Returns when all are done. When no
// thread can be started, the ones there are do it all.
void forEachOnThreads(size_t count, size_t threads, const std::function<void(size_t)>& work);

}  // namespace engine
