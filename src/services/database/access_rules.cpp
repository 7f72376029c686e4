/*
 * Decides whether a path may be read or written from its first segment, its depth and the user id,
 * and refuses whatever no rule allows.
 */
#include "services/database/access_rules.h"

#include <algorithm>

namespace services {

bool isRootSettingsKey(std::string_view key) {
  return std::find(kRootSettingsKeys.begin(), kRootSettingsKeys.end(), key) != kRootSettingsKeys.end();
}

bool isOperatorKey(std::string_view key) {
  return !key.empty() && key != "users";
}

std::optional<std::string> AccessRules::check(DatabaseAccess access, const std::vector<std::string>& path,
                                              const std::optional<std::string>& userId) const {
  // Covers everything below a user's node as well: users/u1/a passes for u1, while users alone
  // falls through to the refusal at the end.
  if (path.size() >= 2 && path[0] == "users") {
    if (userId && !userId->empty() && *userId == path[1]) return std::nullopt;
    return std::string(kPermissionDenied);
  }
  if (!path.empty() && isOperatorKey(path[0])) {
    if (access == DatabaseAccess::Read) return std::nullopt;
    // The operator sets whole settings, never parts below one.
    if (operatorMode_ && path.size() == 1) return std::nullopt;
  }
  return std::string(kPermissionDenied);
}

}  // namespace services
