#include "app/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "services/database/embedded_tree_database.h"

namespace apptest {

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
    std::promise<void> written;
    auto task = db.root().child(key).set(services::Value("file://" + builtBundle(file)));
    task.then([&](const services::Task<services::Unit>&) { written.set_value(); });
    written.get_future().wait();
    if (!task.succeeded()) return false;
  }
  return true;
}

ProcessResult runCitydrive(const std::vector<std::string>& args, int timeoutSeconds) {
  ProcessResult r;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    std::string exe = std::string(CITYDRIVE_BINARY_DIR) + "/citydrive";
    std::vector<char*> argv{exe.data()};
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  char buf[4096];
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    if (poll(fds, 2, 200) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  if (open > 0) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  return r;
}

}  // namespace apptest
