#pragma once
// The account service the game runs with by default: accounts live in an SQLite file in the cloud directory,
// so every data directory that shares that cloud directory is another device of the same service, also while
// their processes run at once. Passwords are kept only as Argon2id hashes. The device's signed-in session is
// a random token in an owner-only file of its data directory; the cloud keeps only a hash of the token, with
// the time the session lapses.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/account/account_service.h"
#include "services/service_thread.h"

namespace services {

class SqliteConnection;
class SqliteTransaction;

struct PasswordHashLimits {
  unsigned long long opsLimit;
  std::size_t memLimit;
  // The default: the cost recommended for interactive sign-in.
  static PasswordHashLimits interactive();
  // The cheapest the hash allows; for test suites that create many accounts, never for players.
  static PasswordHashLimits weakest();
};

class EmbeddedAccountService : public AccountService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  struct Options {
    std::filesystem::path cloudDir;
    std::filesystem::path dataDir;
    std::chrono::seconds sessionLifetime = std::chrono::hours(24 * 30);
    PasswordHashLimits hashLimits = PasswordHashLimits::interactive();
    // The system clock when empty.
    Clock clock;
  };

  // Picks up the session a former run of the same data directory left, if it is still valid.
  explicit EmbeddedAccountService(Options options);
  ~EmbeddedAccountService() override;

  Task<DependencyStatus> checkDependencies() override;
  std::optional<User> currentUser() override;
  Task<AuthResult> createUser(std::string email, std::string password) override;
  Task<AuthResult> signIn(std::string email, std::string password) override;
  void signOut() override;
  Task<Unit> deleteUser(User user) override;

  // Test hook: the session lapses now, as if its lifetime had run out.
  void expireSessionNow();

 private:
  struct Session {
    User user;
    std::string token;
    std::chrono::system_clock::time_point expiresAt;
  };

  std::chrono::system_clock::time_point now() const;
  // Worker thread only.
  DependencyStatus openStorage(std::string& error);
  SqliteConnection& storage();
  void restoreSession();
  Session startSession(SqliteConnection& db, const User& user);
  // Starts the session of a user who just signed in or was created, and commits `tx` with it.
  void commitSignIn(SqliteConnection& db, SqliteTransaction& tx, const User& user);
  void forgetSessionLocked();
  void dropSessionRecord(std::string token);

  const Options options_;
  std::unique_ptr<SqliteConnection> db_;
  std::mutex mutex_;
  std::optional<Session> session_;
  ServiceThread thread_;  // last: stops before the members its jobs use go away
};

}  // namespace services
