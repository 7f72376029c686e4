/*
 * Runs numbered jobs on short-lived threads, the caller among them, all drawing indices from one
 * atomic counter until it passes the count.
 */
#include "engine/parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

size_t threadsFor(size_t items, size_t perThread) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<size_t>(items / std::max<size_t>(perThread, 1) + 1, 1, std::min<size_t>(cores, 8));
}

// The work must catch its own exceptions, since one leaving a helper thread ends the program.
void forEachOnThreads(size_t count, size_t threads, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> helpers;
  const size_t wanted = std::min(threads, count);
  helpers.reserve(wanted > 1 ? wanted - 1 : 0);
  for (size_t t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(run);
    } catch (const std::system_error&) {
      // The threads already running, at least the caller, still take every index.
      break;
    }
  }
  run();
  for (auto& helper : helpers) helper.join();
}

}  // namespace engine
