/*
 * Runs the build's programs as child processes and gathers their output through two pipes, one for
 * stdout and one for stderr. The RunningProcess constructor forks and starts the program. From
 * then on pump is the one place that reads the pipes, appending to result_, and both waitForOutput
 * and finish call it in a loop until their deadline. finish also reaps the child and fills in the
 * exit code. The other functions build paths and prepare a data folder with bundle addresses and a
 * balance before a run.
 */
#include "app/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "engine/log.h"
#include "engine/prefs.h"
#include "services/database/embedded_tree_database.h"

extern char** environ;

namespace apptest {

namespace {

// The child's environment as "NAME=value" texts: this process's, less the removed names, with the set ones.
// Made before the fork, since the child of a process with threads may only call what is safe in a signal
// handler until it runs the program.
std::vector<std::string> childEnvironment(const ProcessEnv& env) {
  std::vector<std::string> out;
  // The '=' must follow the name directly: "PATH" matches "PATH=/bin" but not "PATHS=/bin". The
  // size check comes first so that the index stays inside the entry.
  auto named = [](const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  };
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Names about to be set are dropped as well, so that no variable stands in the list twice with
    // an old and a new value.
    bool dropped = std::any_of(env.unset.begin(), env.unset.end(),
                               [&](const std::string& name) { return named(entry, name); }) ||
                   std::any_of(env.set.begin(), env.set.end(),
                               [&](const auto& nameValue) { return named(entry, nameValue.first); });
    if (!dropped) out.push_back(std::move(entry));
  }
  for (const auto& [name, value] : env.set) out.push_back(name + "=" + value);
  return out;
}

}  // namespace

std::string playScript(const std::string& name) {
  return std::string(CITYDRIVE_SOURCE_DIR) + "/tests/play/" + name;
}

std::string builtBundle(const char* file) {
  return std::string(CITYDRIVE_BINARY_DIR) + "/bundles/" + file;
}

bool nameBuiltBundles(const std::filesystem::path& cloudDir) {
  std::filesystem::create_directories(cloudDir);
  services::EmbeddedTreeDatabase db({.cloudDir = cloudDir, .currentUserId = {}, .operatorMode = true});
  for (auto& [key, file] : kBuiltBundles) {
    // Turns the asynchronous write into a blocking one. The callback refers to this promise, so
    // the wait must come before the loop body ends and destroys it.
    std::promise<void> written;
    auto task = db.root().child(key).set(services::Value("file://" + builtBundle(file)));
    task.then([&](const services::Task<services::Unit>&) { written.set_value(); });
    written.get_future().wait();
    if (!task.succeeded()) return false;
  }
  return true;
}

bool prepareDataDir(const std::filesystem::path& dataDir, int money) {
  if (!nameBuiltBundles(dataDir / "cloud")) return false;
  engine::Log log;
  engine::Prefs prepared(log, dataDir / "prefs");
  prepared.setInt("Money", money);
  return prepared.flush();
}

RunningProcess::RunningProcess(const std::string& program, const std::vector<std::string>& args,
                               const ProcessEnv& env) {
  int outPipe[2], errPipe[2];
  // When a pipe cannot be made, pid_ stays -1, and finish then returns at once with the exit code
  // still at -1.
  if (pipe(outPipe) != 0) return;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return;
  }
  std::string exe = program.starts_with("/") ? program : std::string(CITYDRIVE_BINARY_DIR) + "/" + program;
  // execve takes pointers to writable text, hence the copy. argv points into exe and copy, and
  // envp into environment, so none of these may change or go away before the fork.
  std::vector<std::string> copy = args;
  std::vector<char*> argv{exe.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = childEnvironment(env);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    execve(exe.c_str(), argv.data(), envp.data());
    // Reached only when execve fails. _exit leaves out the exit handlers and stdio buffers
    // inherited from the test process, and 127 is the shell's code for a command not found.
    _exit(127);
  }
  // The parent has to give up its write ends, or reading would never meet the end of the stream
  // after the child has exited.
  close(outPipe[1]);
  close(errPipe[1]);
  fds_[0] = outPipe[0];
  fds_[1] = errPipe[0];
}

RunningProcess::~RunningProcess() {
  // With a timeout of 0 the loop in finish does not run: a child whose streams are still open is
  // killed, then reaped so that no zombie remains.
  if (pid_ > 0 && !waited_) finish(0);
  for (int fd : fds_)
    if (fd >= 0) close(fd);
}

// Returns true on a quiet interval or a failed poll too, so callers must keep a deadline of their
// own.
bool RunningProcess::pump(int ms) {
  // poll skips entries with a negative descriptor, so a stream already closed needs no special
  // handling here.
  pollfd fds[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
  if (fds_[0] < 0 && fds_[1] < 0) return false;
  if (poll(fds, 2, ms) <= 0) return true;
  char buf[4096];
  for (int i = 0; i < 2; ++i) {
    // A hang-up without data is let through as well, since the read that then returns 0 is what
    // closes the stream and sets it to -1.
    if (fds_[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
    ssize_t n = read(fds_[i], buf, sizeof buf);
    if (n <= 0) {
      close(fds_[i]);
      fds_[i] = -1;
    } else {
      (i == 0 ? result_.out : result_.err).append(buf, static_cast<size_t>(n));
    }
  }
  return fds_[0] >= 0 || fds_[1] >= 0;
}

// Searches all output collected so far, so text that arrived before the call counts immediately.
// Waiting in slices of 100 ms keeps the deadline checked while the child is silent.
bool RunningProcess::waitForOutput(const std::string& text, int timeoutSeconds) {
  auto seen = [&] {
    return result_.out.find(text) != std::string::npos || result_.err.find(text) != std::string::npos;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (!seen() && std::chrono::steady_clock::now() < deadline)
    if (!pump(100)) break;
  return seen();
}

void RunningProcess::sendSignal(int sig) {
  // Once the child is reaped, its number may belong to another process, so nothing is sent any
  // more.
  if (pid_ > 0 && !waited_) kill(pid_, sig);
}

ProcessResult RunningProcess::finish(int timeoutSeconds) {
  if (pid_ <= 0) return result_;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline && pump(200)) {
  }
  // A stream still open after the loop means that time ran out before the child closed its output.
  if (fds_[0] >= 0 || fds_[1] >= 0) kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  waited_ = true;
  // A child ended by a signal has no exit status, so the kill above shows up as -1.
  result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result_;
}

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProcessEnv& env, int timeoutSeconds) {
  RunningProcess process(program, args, env);
  return process.finish(timeoutSeconds);
}

ProcessResult runCitydrive(const std::vector<std::string>& args, int timeoutSeconds) {
  return runProgram("citydrive", args, {}, timeoutSeconds);
}

}  // namespace apptest
