/*
 * Opens bundle files on one worker thread and counts the handles given out for each. Requests wait
 * in a queue under queueMutex_; run() takes them in order, and open() works out the file's
 * identity, then either adds a handle to an entry already open or reads and checks the file and
 * makes a new entry. Entries, ids and hooks live in a shared state with a mutex of its own, which
 * a closing handle reaches through a weak pointer. Hooks are copied under that mutex and called
 * once it is released, so a hook can ask the registry for its open bundles without a deadlock.
 */
#include "services/bundles/bundle_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <compare>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <system_error>

#include "engine/files.h"
#include "engine/parallel.h"

namespace services {

namespace {

// A hook that throws is logged and goes no further: the opening still completes after a failed
// onOpened, and a failed onClosed does not reach whoever closed the handle.
void callHook(const BundleRegistry::Hook& hook, const std::shared_ptr<const Bundle>& bundle,
              engine::Log& log) {
  if (!hook) return;
  try {
    hook(bundle);
  } catch (const std::exception& e) {
    log.error("Bundle hook for " + bundle->sourceName() + " failed: " + e.what());
  } catch (...) {
    log.error("Bundle hook for " + bundle->sourceName() + " failed");
  }
}

struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// What the registry's thread, the handles and the app share. Handles hold it weakly, so closing a handle
// after the registry has gone does nothing.
class BundleRegistryState {
 public:
  // The same file is the same path, inode, size and modification time: a file replaced on disk opens anew.
  struct Identity {
    std::string canonicalPath;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    auto operator<=>(const Identity&) const = default;
  };
  struct Entry {
    size_t id = 0;
    std::shared_ptr<const Bundle> bundle;
    size_t handles = 0;
  };

  explicit BundleRegistryState(engine::Log& log) : log(log) {}

  // Looks for the id, not the file. After closeFile() the id is gone, so a late close does
  // nothing, and the same file opened again has a new id, so an old handle cannot lower its count.
  // With two handles the first close leaves a count of 1; the second brings it to 0 and removes
  // the entry.
  void closeHandle(size_t entryId) {
    std::shared_ptr<const Bundle> gone;
    BundleRegistry::Hook hook;
    {
      std::lock_guard lock(mutex);
      for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->second.id != entryId) continue;
        if (--it->second.handles == 0) {
          gone = std::move(it->second.bundle);
          open.erase(it);
          hook = onClosed;
        }
        break;
      }
    }
    if (gone) callHook(hook, gone, log);
  }

  engine::Log& log;
  std::mutex mutex;
  std::map<Identity, Entry> open;
  size_t nextId = 1;
  BundleRegistry::Hook onOpened;
  BundleRegistry::Hook onClosed;
};

// kind_ is declared before bundle_ and so is set first; the other way round it would read through
// a pointer already moved from.
BundleHandle::BundleHandle(std::weak_ptr<BundleRegistryState> registry, std::string path,
                           std::shared_ptr<const Bundle> bundle, size_t entryId)
    : registry_(std::move(registry)),
      path_(std::move(path)),
      kind_(bundle->kind()),
      entryId_(entryId),
      bundle_(std::move(bundle)) {}

// Gives out a shared copy, so a caller can go on using the bundle after another thread closes the
// handle.
std::shared_ptr<const Bundle> BundleHandle::bundle() const {
  std::lock_guard lock(mutex_);
  return bundle_;
}

std::vector<std::string> BundleHandle::scenePaths() const {
  auto b = bundle();
  return b ? b->scenePaths() : std::vector<std::string>{};
}

// Of several calls, even on different threads, one finds bundle_ set, so a handle lowers its
// entry's count at most once. The handle's lock is released before the registry is told, because
// onClosed may ask this handle for its bundle and the mutex is not recursive.
void BundleHandle::close([[maybe_unused]] bool unloadObjects) {
  {
    std::lock_guard lock(mutex_);
    if (!bundle_) return;
    bundle_.reset();
  }
  if (auto registry = registry_.lock()) registry->closeHandle(entryId_);
}

std::shared_ptr<BundleHandle> BundleOpenOperation::handle() const {
  if (!isDone()) return nullptr;
  std::lock_guard lock(mutex_);
  return handle_;
}

std::string BundleOpenOperation::error() const {
  if (!isDone()) return {};
  std::lock_guard lock(mutex_);
  return error_;
}

std::string BundleOpenOperation::writeError() const {
  if (!isDone()) return {};
  std::lock_guard lock(mutex_);
  return writeError_;
}

// Results are stored before markDone(), and the getters give null or empty text until isDone() is
// true, so whoever sees the operation done also finds its results.
void BundleOpenOperation::complete(std::shared_ptr<BundleHandle> handle, std::string error,
                                   std::string writeError) {
  {
    std::lock_guard lock(mutex_);
    handle_ = std::move(handle);
    error_ = std::move(error);
    writeError_ = std::move(writeError);
  }
  markDone();
}

StagedBundle::StagedBundle(std::string path, std::vector<uint8_t> bytes)
    : path_(std::move(path)), size_(bytes.size()) {
  // Both threads share this one constant copy, which lives until the last of them lets go of it.
  // size_ was taken before the bytes are moved from.
  auto held = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  written_ = engine::startOnThread([held, path = path_] { engine::Files::writeBeside(path, *held); });
  checked_ = engine::startOnThread([held, path = path_] { return Bundle::readBytes(path, held); });
}

StagedBundle::~StagedBundle() {
  // The registry's get() leaves written_ invalid, even when it raises, so a bundle whose turn has
  // come is passed over here. Otherwise get() below waits for the writer: removing the file any
  // sooner could let it appear afterwards.
  if (placed_ || !written_.valid()) return;
  try {
    written_.get();
  } catch (const std::exception&) {
    // Nothing was left of a write that failed.
    return;
  }
  std::error_code ec;
  std::filesystem::remove(engine::Files::besidePath(path_), ec);
}

BundleRegistry::BundleRegistry(engine::Log& log) : state_(std::make_shared<BundleRegistryState>(log)) {
  thread_ = std::thread([this] { run(); });
}

BundleRegistry::~BundleRegistry() {
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  // run() ends the opening it is busy with and returns without emptying the queue. After join() it
  // can no longer take from the queue, so what is left is completed here without the lock.
  queueChanged_.notify_all();
  thread_.join();
  for (auto& operation : queue_) operation->complete(nullptr, "Bundle registry shut down");
}

std::shared_ptr<BundleOpenOperation> BundleRegistry::openAsync(std::string path) {
  return enqueue(std::make_shared<BundleOpenOperation>(std::move(path)));
}

std::shared_ptr<BundleOpenOperation> BundleRegistry::storeAndOpenAsync(std::shared_ptr<StagedBundle> staged) {
  return enqueue(std::make_shared<BundleOpenOperation>(std::move(staged)));
}

std::shared_ptr<BundleOpenOperation> BundleRegistry::enqueue(std::shared_ptr<BundleOpenOperation> operation) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(operation);
  }
  queueChanged_.notify_one();
  return operation;
}

void BundleRegistry::setOnOpened(Hook hook) {
  std::lock_guard lock(state_->mutex);
  state_->onOpened = std::move(hook);
}

void BundleRegistry::setOnClosed(Hook hook) {
  std::lock_guard lock(state_->mutex);
  state_->onClosed = std::move(hook);
}

std::vector<std::shared_ptr<const Bundle>> BundleRegistry::openBundles() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::shared_ptr<const Bundle>> out;
  for (const auto& [identity, entry] : state_->open) out.push_back(entry.bundle);
  return out;
}

void BundleRegistry::closeFile(const std::string& path) {
  std::error_code ec;
  const std::string canonical = std::filesystem::weakly_canonical(path, ec).string();
  if (ec) return;
  std::vector<std::shared_ptr<const Bundle>> gone;
  Hook hook;
  {
    std::lock_guard lock(state_->mutex);
    for (auto it = state_->open.begin(); it != state_->open.end();) {
      // Only the path is compared. A file replaced on disk and opened again has one entry for each
      // version, and all of them go.
      if (it->first.canonicalPath != canonical) {
        ++it;
        continue;
      }
      gone.push_back(std::move(it->second.bundle));
      it = state_->open.erase(it);
    }
    hook = state_->onClosed;
  }
  for (const auto& bundle : gone) callHook(hook, bundle, state_->log);
}

void BundleRegistry::run() {
  for (;;) {
    std::shared_ptr<BundleOpenOperation> operation;
    {
      std::unique_lock lock(queueMutex_);
      queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      operation = std::move(queue_.front());
      queue_.pop_front();
    }
    // An exception that left this thread's function would end the process; caught here, it ends
    // just the one opening.
    try {
      open(*operation);
    } catch (const std::exception& e) {
      fail(*operation, "Cannot open bundle " + operation->path() + ": " + e.what());
    }
  }
}

void BundleRegistry::fail(BundleOpenOperation& operation, const std::string& line) {
  state_->log.error(line);
  operation.complete(nullptr, line);
}

void BundleRegistry::open(BundleOpenOperation& operation) {
  const std::string& path = operation.path();
  auto refuse = [&](const std::string& reason) {
    fail(operation, "Cannot open bundle " + path + ": " + reason);
  };

  // A downloaded bundle was checked as it was written: read back into fresh memory, it would cost about as
  // much again.
  std::optional<BundleRead> checked;
  uint64_t checkedSize = 0;
  if (const auto& staged = operation.staged_) {
    try {
      staged->written_.get();
      staged->placed_ = true;
      engine::Files::putInPlace(path);
    } catch (const std::exception& e) {
      operation.complete(nullptr, {}, e.what());
      return;
    }
    checked = staged->checked_.get();
    checkedSize = staged->size_;
  }

  std::error_code ec;
  std::filesystem::path canonical =
      path.empty() ? std::filesystem::path() : std::filesystem::canonical(path, ec);
  if (path.empty() || ec) {
    refuse(path.empty() || ec == std::errc::no_such_file_or_directory ? "file not found" : ec.message());
    return;
  }
  // Identity and bytes come from one open file, so a file replaced meanwhile cannot mix the two.
  FileDescriptor file{::open(canonical.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (file.fd < 0 || fstat(file.fd, &st) != 0) {
    refuse(std::generic_category().message(errno));
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    refuse("not a regular file");
    return;
  }
  // The time is joined into one count of nanoseconds: 2 s and 5 ns give 2,000,000,005.
  BundleRegistryState::Identity identity{canonical.string(), static_cast<uint64_t>(st.st_dev),
                                         static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
                                         int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
  {
    // Only this thread adds entries, so none with the same identity can appear between this search
    // and the emplace below, although the lock is given up in between.
    std::unique_lock lock(state_->mutex);
    auto it = state_->open.find(identity);
    if (it != state_->open.end()) {
      ++it->second.handles;
      std::shared_ptr<BundleHandle> handle(new BundleHandle(state_, path, it->second.bundle, it->second.id));
      lock.unlock();
      operation.complete(std::move(handle), {});
      return;
    }
  }

  // Refused before a buffer of that size is made: 67,108,864 bytes still pass, one more does not.
  if (identity.size > BundleManifest::kMaxContentBytes) {
    refuse("file is larger than a bundle may be");
    return;
  }
  // What was checked stands for the file unless the file has been changed since, as its size shows.
  if (!checked || checkedSize != identity.size) {
    std::vector<uint8_t> bytes(identity.size);
    size_t got = 0;
    // One read may give less than was asked for. If the file shrinks meanwhile, say from 1000
    // bytes to 600, read returns 0 after 600 and the buffer is cut to those, so the check sees no
    // padding zeros.
    while (got < bytes.size()) {
      ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        refuse(std::generic_category().message(errno));
        return;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    checked = Bundle::readBytes(path, std::move(bytes));
  }
  BundleRead read = std::move(*checked);
  if (!read.bundle) {
    fail(operation, read.error);
    return;
  }
  Hook hook;
  size_t id;
  {
    std::lock_guard lock(state_->mutex);
    id = state_->nextId++;
    // The count starts at 1 for the handle made just below.
    state_->open.emplace(identity, BundleRegistryState::Entry{id, read.bundle, 1});
    hook = state_->onOpened;
  }
  std::shared_ptr<BundleHandle> handle(new BundleHandle(state_, path, read.bundle, id));
  callHook(hook, read.bundle, state_->log);
  operation.complete(std::move(handle), {});
}

}  // namespace services
