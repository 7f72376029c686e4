#pragma once
// Who may read and write which node of the tree database. A user's own subtree users/<uid> belongs to that
// user alone while signed in; every other key of the root is the operator's: readable by every client (a
// remote switch may use any), written only whole and only by the operator's tool; the root itself and
// "users" are closed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

inline constexpr const char* kPermissionDenied = "Permission denied";

inline constexpr std::array<std::string_view, 6> kRootSettingsKeys = {
    "builtInDataURL",    "sceneBundleURL",     "shadersBundleURL",
    "vehiclesBundleURL", "updateNotification", "websiteURL",
};

// The six settings the game itself reads.
bool isRootSettingsKey(std::string_view key);
// Any key of the root but "users": the operator's to set.
bool isOperatorKey(std::string_view key);

enum class DatabaseAccess { Read, Write };

class AccessRules {
 public:
  explicit AccessRules(bool operatorMode) : operatorMode_(operatorMode) {}

  // None when allowed, else the error text. userId is the signed-in user, if any.
  std::optional<std::string> check(DatabaseAccess access, const std::vector<std::string>& path,
                                   const std::optional<std::string>& userId) const;

 private:
  bool operatorMode_;
};

}  // namespace services
