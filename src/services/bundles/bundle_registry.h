#pragma once
// The bundles open in one running game. Files open on the registry's own thread, one at a time; opening a
// file that is already open hands back the bundle already open, under a further handle. A bundle stays open
// until its last handle is closed: a handle that is merely dropped keeps it open, as the loading screens
// expect. The app's hooks learn when a bundle becomes visible and when it goes, so asset lookup can include
// it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/async_operation.h"
#include "engine/log.h"
#include "services/bundles/bundle.h"

namespace services {

class BundleRegistryState;

class BundleHandle {
 public:
  // Null once closed.
  std::shared_ptr<const Bundle> bundle() const;
  bool isOpen() const { return bundle() != nullptr; }
  // The path the file was opened by.
  const std::string& path() const { return path_; }
  BundleKind kind() const { return kind_; }
  // Empty once closed.
  std::vector<std::string> scenePaths() const;

  // Gives up this handle; the bundle leaves the registry with its last handle. Objects already made from it
  // are the engine's and are never touched here, whatever unloadObjects says. A second close does nothing.
  void close(bool unloadObjects);

  BundleHandle(const BundleHandle&) = delete;
  BundleHandle& operator=(const BundleHandle&) = delete;

 private:
  friend class BundleRegistry;
  BundleHandle(std::weak_ptr<BundleRegistryState> registry, std::string path,
               std::shared_ptr<const Bundle> bundle, size_t entryId);

  std::weak_ptr<BundleRegistryState> registry_;
  const std::string path_;
  const BundleKind kind_;
  const size_t entryId_;
  mutable std::mutex mutex_;
  std::shared_ptr<const Bundle> bundle_;
};

// A downloaded bundle made ready to open before its turn comes: from the moment it is made, its bytes are
// checked on one thread while another writes them beside the file they are to replace (as
// engine::Files::writeBeside does). Its opening then only waits for what is left of that work and puts the
// file in place, so a bundle that arrives while an earlier one opens is mostly done by its turn. Destroying
// it waits for both threads; one that never opened takes its written file with it.
class StagedBundle {
 public:
  StagedBundle(std::string path, std::vector<uint8_t> bytes);
  ~StagedBundle();
  StagedBundle(const StagedBundle&) = delete;
  StagedBundle& operator=(const StagedBundle&) = delete;
  const std::string& path() const { return path_; }

 private:
  friend class BundleRegistry;
  const std::string path_;
  uint64_t size_ = 0;
  bool placed_ = false;
  // Raises why the file could not be written.
  std::future<void> written_;
  std::future<BundleRead> checked_;
};

class BundleOpenOperation : public engine::AsyncOperation {
 public:
  explicit BundleOpenOperation(std::string path) : path_(std::move(path)) {}
  explicit BundleOpenOperation(std::shared_ptr<StagedBundle> staged)
      : path_(staged->path()), staged_(std::move(staged)) {}

  const std::string& path() const { return path_; }
  // Once done: the handle, or null when the file did not open.
  std::shared_ptr<BundleHandle> handle() const;
  // Once done without a handle: the same line the log got.
  std::string error() const;
  // Once done: why the bytes to store could not be written, or empty. The registry logs nothing of it: a
  // failed write is the caller's to report.
  std::string writeError() const;

 private:
  friend class BundleRegistry;
  void complete(std::shared_ptr<BundleHandle> handle, std::string error, std::string writeError = {});

  const std::string path_;
  // What is to be put in place of the file before it opens.
  const std::shared_ptr<StagedBundle> staged_;
  mutable std::mutex mutex_;
  std::shared_ptr<BundleHandle> handle_;
  std::string error_;
  std::string writeError_;
};

class BundleRegistry {
 public:
  using Hook = std::function<void(std::shared_ptr<const engine::AssetSource>)>;

  // The log must outlive the registry.
  explicit BundleRegistry(engine::Log& log);
  // Openings still waiting end without a handle. Handles that outlive the registry keep their bundles
  // readable.
  ~BundleRegistry();
  BundleRegistry(const BundleRegistry&) = delete;
  BundleRegistry& operator=(const BundleRegistry&) = delete;

  // A file that does not verify gives no handle and one error line naming the file and the reason.
  std::shared_ptr<BundleOpenOperation> openAsync(std::string path);
  // Puts the staged file in place of the one at its path and opens it, by the bytes already checked rather
  // than read back. A write that fails gives no handle, only writeError().
  std::shared_ptr<BundleOpenOperation> storeAndOpenAsync(std::shared_ptr<StagedBundle> staged);

  // onOpened runs on the registry's thread before the opening is marked done, so what it records is in place
  // once isDone() is true; onClosed runs on the thread that closes the last handle. Neither runs under a lock
  // of the registry, and both must be safe to call from those threads.
  void setOnOpened(Hook hook);
  void setOnClosed(Hook hook);

  std::vector<std::shared_ptr<const Bundle>> openBundles() const;

  // Closes whatever is open from the file at `path`, every handle at once (onClosed runs), so that a file
  // about to be replaced no longer shadows its successor. Handles already given keep what they read, as do
  // the objects made from it; opening the path again opens the new file.
  void closeFile(const std::string& path);

 private:
  std::shared_ptr<BundleOpenOperation> enqueue(std::shared_ptr<BundleOpenOperation> operation);
  void run();
  void open(BundleOpenOperation& operation);
  void fail(BundleOpenOperation& operation, const std::string& line);

  std::shared_ptr<BundleRegistryState> state_;

  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<std::shared_ptr<BundleOpenOperation>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace services
