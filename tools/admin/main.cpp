// citydrive-admin: the operator's tool for the root settings of the embedded cloud database (bundle
// addresses, the update notice switch, the website link). It is the only program that opens the database in
// operator mode, and it touches nothing but those keys.
#include <cstdio>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/database/access_rules.h"
#include "services/database/embedded_tree_database.h"

namespace {

// Exit codes for scripts: 2 means the command line was refused before the database was opened, 1
// that a well-formed command could not be carried out or that the key to read is not set.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void printUsage(std::FILE* out) {
  std::fputs(
      "usage: citydrive-admin --cloud-dir DIR get KEY\n"
      "       citydrive-admin --cloud-dir DIR set KEY TEXT\n"
      "       citydrive-admin --cloud-dir DIR set-bool KEY true|false\n"
      "       citydrive-admin --cloud-dir DIR unset KEY\n"
      "--cloud-dir=DIR works too. KEY is one of the root settings:",
      out);
  for (auto key : services::kRootSettingsKeys)
    std::fprintf(out, " %.*s", static_cast<int>(key.size()), key.data());
  std::fputs(
      "\nupdateNotification holds a boolean, websiteURL a web address, the *URL keys bundle addresses.\n",
      out);
}

// Blocks the calling thread until the task has ended. The callback holds a reference to `ended` on
// this stack frame, so the wait must stay before the return. The outcome is not looked at here:
// callers pass the task to reportFailure next.
template <class T>
void waitFor(const services::Task<T>& task) {
  std::promise<void> ended;
  auto done = ended.get_future();
  task.then([&ended](const services::Task<T>&) { ended.set_value(); });
  done.wait();
}

// True means the task did not succeed and the reason has gone to stderr, so a caller can return
// kFailed on it. Call it after waitFor and before reading the task's value.
template <class T>
bool reportFailure(const services::Task<T>& task) {
  if (task.succeeded()) return false;
  std::fprintf(stderr, "citydrive-admin: %s\n",
               task.cancelled() ? "the request was cancelled" : task.errorText().c_str());
  return true;
}

// Lowers ASCII letters by hand, whatever the locale, and then compares the whole text: "TRUE"
// gives true, while "1", "yes" or " true" give nullopt, which callers must keep apart from false.
std::optional<bool> parseBool(std::string_view text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

// What a root settings key holds, where the game reads it as one type only.
enum class KeyType { Text, Boolean, WebAddress, BundleAddress };

KeyType typeOf(std::string_view key) {
  if (key == "updateNotification") return KeyType::Boolean;
  if (key == "websiteURL") return KeyType::WebAddress;
  // A suffix test, so a further key ending in "BundleURL" gets the address check without a change
  // here; "builtInDataURL" lacks that suffix and is named on its own.
  if (key.ends_with("BundleURL") || key == "builtInDataURL") return KeyType::BundleAddress;
  return KeyType::Text;
}

// An address with one of the schemes and something after it; the rest is for the browser or the downloader.
bool isAddress(std::string_view text, std::initializer_list<std::string_view> schemes) {
  for (std::string_view scheme : schemes) {
    if (!text.starts_with(scheme)) continue;
    std::string_view rest = text.substr(scheme.size());
    return !rest.empty() && rest.find_first_of(" \t\r\n") != 0;
  }
  return false;
}

// Empty when `value` may be stored under `key`, else why not.
std::string typeProblem(const std::string& key, const services::Value& value) {
  KeyType type = typeOf(key);
  bool isBool = value.type() == services::ValueType::Bool;
  if (type == KeyType::Boolean)
    return isBool ? "" : key + " is a boolean: use set-bool " + key + " true|false";
  // Booleans are settled by this point, so the address checks below see text only: "set-bool
  // websiteURL true" stops here with the advice to use set.
  if (isBool) return key + " holds text, not a boolean: use set " + key + " TEXT";
  std::string text = value.toText();
  if (type == KeyType::WebAddress && !isAddress(text, {"https://", "http://"}))
    return key + " needs a web address (http:// or https://), not '" + text + "'";
  if (type == KeyType::BundleAddress && !isAddress(text, {"file://", "https://", "http://"}))
    return key + " needs a bundle address (file://, http:// or https://), not '" + text + "'";
  return "";
}

int usageError(const std::string& why) {
  std::fprintf(stderr, "citydrive-admin: %s\n", why.c_str());
  printUsage(stderr);
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args;
  std::optional<std::string> cloudOption;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      printUsage(stdout);
      return kOk;
    }
    if (a.starts_with("--cloud-dir=")) {
      // Cuts at the first '=', which is the option's own, so a directory name containing '=' stays
      // whole. When the option is repeated, the last one counts.
      cloudOption = std::string(a.substr(a.find('=') + 1));
    } else if (a == "--cloud-dir") {
      if (i + 1 >= argc) return usageError("--cloud-dir needs a directory");
      cloudOption = std::string(argv[++i]);
    } else if (a.starts_with("-")) {
      return usageError("unknown option '" + std::string(a) + "'");
    } else {
      args.push_back(a);
    }
  }
  if (!cloudOption || cloudOption->empty()) return usageError("--cloud-dir DIR is needed");
  if (args.empty()) return usageError("no command given");
  std::filesystem::path cloudDir(*cloudOption);
  std::string_view command = args[0];
  // The number of operands after the command; 0 marks a command that is not known, which is
  // refused before the counts are compared.
  std::size_t wanted = (command == "get" || command == "unset")      ? 1
                       : (command == "set" || command == "set-bool") ? 2
                                                                     : 0;
  if (wanted == 0) return usageError("unknown command '" + std::string(command) + "'");
  if (args.size() - 1 != wanted) {
    return usageError(std::string(command) + (wanted == 1 ? " takes one KEY" : " takes a KEY and a value") +
                      ", not " + std::to_string(args.size() - 1) + " operands");
  }
  std::string key(args[1]);
  if (!services::isRootSettingsKey(key))
    return usageError("'" + key + "' is not a root settings key; this tool only handles those");
  // Stays default-constructed for get and unset; unset writes it in that state through the same
  // call as set and set-bool.
  services::Value value;
  if (command == "set") {
    // The game reads a boolean key's text as a boolean too, so such text is stored as the boolean it means.
    auto flag = typeOf(key) == KeyType::Boolean ? parseBool(args[2]) : std::nullopt;
    value = flag ? services::Value(*flag) : services::Value(std::string(args[2]));
  } else if (command == "set-bool") {
    auto flag = parseBool(args[2]);
    if (!flag) return usageError("set-bool takes true or false, not '" + std::string(args[2]) + "'");
    value = services::Value(*flag);
  }
  // Checked before the database is opened, so a refused value leaves the stored settings as they
  // were.
  if (command == "set" || command == "set-bool") {
    if (std::string why = typeProblem(key, value); !why.empty()) return usageError(why);
  }

  // A mistyped directory must not quietly become a new, empty cloud.
  std::error_code ec;
  // The error_code form does not throw: a path that is missing or cannot be examined gives false
  // and is reported in the same way.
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
    // An unset key prints nothing to stdout and exits with 1, so a script can tell it from a key
    // holding empty text, which prints an empty line and exits with 0.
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
