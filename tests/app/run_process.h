#pragma once
// Runs the real citydrive executable for play tests and collects what it prints.
#include <string>
#include <vector>

namespace apptest {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ProcessResult runCitydrive(const std::vector<std::string>& args, int timeoutSeconds = 120);
std::string playScript(const std::string& name);

}  // namespace apptest
