#pragma once
// Runs the real citydrive executable for play tests and collects what it prints.
#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

struct ProcessResult {
  // -1 when the process did not exit by itself (a signal ended it, or the timeout did).
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The environment of a run: the test's own, with these variables removed and these set.
struct ProcessEnv {
  std::vector<std::string> unset;
  std::vector<std::pair<std::string, std::string>> set;
};

// One of the build's programs, running, with its output collected as it comes.
class RunningProcess {
 public:
  // `program` is relative to the build directory, e.g. "citydrive" or "tools/admin/citydrive-admin", unless
  // it is an absolute path.
  RunningProcess(const std::string& program, const std::vector<std::string>& args,
                 const ProcessEnv& env = {});
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  // Collects output until `text` appears on stdout or stderr; false when the process ended or the time ran
  // out first.
  bool waitForOutput(const std::string& text, int timeoutSeconds);
  void sendSignal(int sig);
  // Collects the rest of the output and waits for the exit; a process still running at the timeout is killed.
  ProcessResult finish(int timeoutSeconds = 120);

 private:
  // Reads what is there within `ms` milliseconds; false once both streams are closed.
  bool pump(int ms);

  int pid_ = -1;
  int fds_[2] = {-1, -1};
  ProcessResult result_;
  bool waited_ = false;
};

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProcessEnv& env = {}, int timeoutSeconds = 120);
ProcessResult runCitydrive(const std::vector<std::string>& args, int timeoutSeconds = 120);
std::string playScript(const std::string& name);

// The database root keys of the four bundles and the build's file of each.
inline const std::pair<const char*, const char*> kBuiltBundles[] = {
    {"builtInDataURL", "builtInDataBundle"},
    {"sceneBundleURL", "sceneBundle"},
    {"shadersBundleURL", "shadersBundlePath"},
    {"vehiclesBundleURL", "vehiclesBundlePath"}};
std::string builtBundle(const char* file);
// Names the build's own bundles in the cloud database, as the operator's tool does, so that a start of the
// real executable downloads them; false when a write failed.
bool nameBuiltBundles(const std::filesystem::path& cloudDir);
// A data folder for a play test: the built bundles named in its cloud, and a stored balance to start with.
bool prepareDataDir(const std::filesystem::path& dataDir, int money);

}  // namespace apptest
