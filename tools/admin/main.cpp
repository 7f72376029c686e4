// citydrive-admin: the operator's tool for the root settings of the embedded cloud database (bundle
// addresses, the update notice switch, the website link). It is the only program that opens the database in
// operator mode, and it touches nothing but those keys.
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/database/access_rules.h"
#include "services/database/embedded_tree_database.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void printUsage(std::FILE* out) {
  std::fputs(
      "usage: citydrive-admin --cloud-dir DIR get KEY\n"
      "       citydrive-admin --cloud-dir DIR set KEY TEXT\n"
      "       citydrive-admin --cloud-dir DIR set-bool KEY true|false\n"
      "       citydrive-admin --cloud-dir DIR unset KEY\n"
      "KEY is one of the root settings:",
      out);
  for (auto key : services::kRootSettingsKeys)
    std::fprintf(out, " %.*s", static_cast<int>(key.size()), key.data());
  std::fputc('\n', out);
}

template <class T>
void waitFor(const services::Task<T>& task) {
  std::promise<void> ended;
  auto done = ended.get_future();
  task.then([&ended](const services::Task<T>&) { ended.set_value(); });
  done.wait();
}

template <class T>
bool reportFailure(const services::Task<T>& task) {
  if (task.succeeded()) return false;
  std::fprintf(stderr, "citydrive-admin: %s\n",
               task.cancelled() ? "the request was cancelled" : task.errorText().c_str());
  return true;
}

std::optional<bool> parseBool(std::string_view text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    printUsage(stdout);
    return kOk;
  }
  if (args.size() < 4 || args[0] != "--cloud-dir") {
    printUsage(stderr);
    return kUsage;
  }
  std::filesystem::path cloudDir(args[1]);
  std::string_view command = args[2];
  std::string key(args[3]);
  std::size_t operands = args.size() - 4;

  bool known = (command == "get" || command == "unset")      ? operands == 0
               : (command == "set" || command == "set-bool") ? operands == 1
                                                             : false;
  if (!known) {
    printUsage(stderr);
    return kUsage;
  }
  if (!services::isRootSettingsKey(key)) {
    std::fprintf(stderr, "citydrive-admin: '%s' is not a root settings key; this tool only handles those\n",
                 key.c_str());
    printUsage(stderr);
    return kUsage;
  }
  services::Value value;
  if (command == "set") {
    value = services::Value(std::string(args[4]));
  } else if (command == "set-bool") {
    auto flag = parseBool(args[4]);
    if (!flag) {
      std::fprintf(stderr, "citydrive-admin: set-bool takes true or false, not '%s'\n",
                   std::string(args[4]).c_str());
      return kUsage;
    }
    value = services::Value(*flag);
  }

  // A mistyped directory must not quietly become a new, empty cloud.
  std::error_code ec;
  if (!std::filesystem::is_directory(cloudDir, ec)) {
    std::fprintf(stderr, "citydrive-admin: %s is not a directory\n", cloudDir.c_str());
    return kFailed;
  }

  services::EmbeddedTreeDatabase db({.cloudDir = cloudDir, .currentUserId = {}, .operatorMode = true});
  auto node = db.root().child(key);
  if (command == "get") {
    auto read = node.get();
    waitFor(read);
    if (reportFailure(read)) return kFailed;
    if (!read.value().exists()) {
      std::fprintf(stderr, "citydrive-admin: %s is not set\n", key.c_str());
      return kFailed;
    }
    std::printf("%s\n", read.value().value().toText().c_str());
    return kOk;
  }
  auto write = node.set(value);
  waitFor(write);
  if (reportFailure(write)) return kFailed;
  return kOk;
}
