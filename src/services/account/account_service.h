#pragma once
// The e-mail and password account the game signs the player in with. Calls that reach the account store
// return tasks that complete on the service's own thread; the game hands their continuations to the main
// thread.
#include <optional>
#include <string>

#include "services/task.h"

namespace services {

// The answer of a dependency check. Only Available lets the game go on; the others name what is missing.
enum class DependencyStatus {
  Available,
  CloudDirectoryUnavailable,
  DataDirectoryUnavailable,
  StorageUnavailable,
  StorageFormatTooNew,
  CryptoUnavailable,
};

// A printable name, for log lines.
const char* dependencyStatusName(DependencyStatus status);

struct User {
  // Stable for the life of the account, on every device.
  std::string id;
  std::string email;
  bool operator==(const User&) const = default;
};

struct AuthResult {
  User user;
};

class AccountService {
 public:
  virtual ~AccountService() = default;

  virtual Task<DependencyStatus> checkDependencies() = 0;
  // The signed-in user of this device, if any. A session may lapse on its own between two calls.
  virtual std::optional<User> currentUser() = 0;
  // On success the new user is signed in.
  virtual Task<AuthResult> createUser(std::string email, std::string password) = 0;
  virtual Task<AuthResult> signIn(std::string email, std::string password) = 0;
  virtual void signOut() = 0;
  // Only the signed-in user can be deleted; the user's database records stay where they are.
  virtual Task<Unit> deleteUser(User user) = 0;
};

}  // namespace services
