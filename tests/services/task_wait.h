#pragma once
// Waiting for a service task from a test, with a time limit so that a lost completion fails the test instead
// of hanging it.
#include <chrono>
#include <future>
#include <memory>

#include "services/task.h"

namespace testing_support {

template <class T>
bool waitFor(const services::Task<T>& task, std::chrono::seconds limit = std::chrono::seconds(30)) {
  auto ended = std::make_shared<std::promise<void>>();
  auto done = ended->get_future();
  task.then([ended](const services::Task<T>&) { ended->set_value(); });
  return done.wait_for(limit) == std::future_status::ready;
}

}  // namespace testing_support
