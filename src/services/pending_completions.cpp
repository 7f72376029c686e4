/*
 * Queues unfinished calls and ends each through one of its three functions. An entry leaves the
 * front of the queue under the mutex but runs outside it, so a continuation can add calls without
 * deadlock. With a worker the chosen function is posted there; otherwise it runs inline.
 */
#include "services/pending_completions.h"

#include <future>

namespace services {

PendingCompletions::PendingCompletions(bool deliverOnWorker) {
  if (deliverOnWorker) worker_ = std::make_unique<ServiceThread>();
}

PendingCompletions::~PendingCompletions() {
  // The worker stops first, because its running job may still push an entry; the swap below then
  // collects that one too.
  worker_.reset();
  std::deque<Entry> left;
  {
    std::lock_guard lock(mutex_);
    left.swap(entries_);
  }
  for (auto& entry : left) entry.cancel();
}

void PendingCompletions::push(Entry entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
}

bool PendingCompletions::takeNext(Entry& out) {
  std::lock_guard lock(mutex_);
  if (entries_.empty()) return false;
  out = std::move(entries_.front());
  entries_.pop_front();
  return true;
}

// cancel matters only with a worker, which calls it if it stops before running fn.
void PendingCompletions::deliver(std::function<void()> fn, std::function<void()> cancel) {
  if (worker_) {
    worker_->post(std::move(fn), std::move(cancel));
  } else {
    fn();
  }
}

std::size_t PendingCompletions::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::vector<std::string> PendingCompletions::descriptions() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& entry : entries_) out.push_back(entry.description);
  return out;
}

bool PendingCompletions::releaseNext() {
  Entry entry;
  if (!takeNext(entry)) return false;
  deliver(std::move(entry.complete), std::move(entry.cancel));
  return true;
}

bool PendingCompletions::failNext(std::string error) {
  Entry entry;
  if (!takeNext(entry)) return false;
  deliver([fail = std::move(entry.fail), error = std::move(error)] { fail(error); }, std::move(entry.cancel));
  return true;
}

bool PendingCompletions::cancelNext() {
  Entry entry;
  if (!takeNext(entry)) return false;
  // Copied because deliver needs it twice: as the function to run and as the fallback if the
  // worker stops first.
  auto cancel = entry.cancel;
  deliver(std::move(cancel), std::move(entry.cancel));
  return true;
}

std::size_t PendingCompletions::releaseAll() {
  std::size_t count = 0;
  while (releaseNext()) ++count;
  return count;
}

void PendingCompletions::waitDelivered() {
  if (!worker_) return;
  std::promise<void> reached;
  auto done = reached.get_future();
  // Jobs run in posting order, so this marker runs after those posted before it. Its cancel
  // function also sets the promise, so a stopping worker cannot leave the wait hanging.
  worker_->post([&reached] { reached.set_value(); }, [&reached] { reached.set_value(); });
  done.wait();
}

}  // namespace services
