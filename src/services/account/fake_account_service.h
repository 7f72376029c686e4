#pragma once
// The account service for tests: accounts in memory, and every call waits as a pending completion until the
// test releases it (as the real service would answer, with a failure text, or as cancelled), oldest first.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/account/account_service.h"
#include "services/pending_completions.h"

namespace services {

class FakeAccountService : public AccountService {
 public:
  struct Options {
    // Completions come from a worker thread of the fake instead of the thread that releases them.
    bool deliverOnWorker = false;
  };

  FakeAccountService() : FakeAccountService(Options{}) {}
  explicit FakeAccountService(Options options);

  Task<DependencyStatus> checkDependencies() override;
  std::optional<User> currentUser() override;
  Task<AuthResult> createUser(std::string email, std::string password) override;
  Task<AuthResult> signIn(std::string email, std::string password) override;
  void signOut() override;
  Task<Unit> deleteUser(User user) override;

  // What dependency checks released from now on answer.
  void setDependencyStatus(DependencyStatus status);
  // An account that exists already, without a pending call; nobody is signed in by it.
  User addUser(const std::string& email, const std::string& password);
  // Signs the user of an existing account in at once, as a session left by an earlier run would.
  bool signInNow(const std::string& email);
  // The service's own session lapses: there is no current user any more.
  void lapseSession();

  std::size_t pendingCount() const { return pending_.size(); }
  // Oldest first, e.g. "signIn a@b.co"; passwords never appear.
  std::vector<std::string> pendingCalls() const { return pending_.descriptions(); }
  bool releaseNext() { return pending_.releaseNext(); }
  bool failNext(std::string error) { return pending_.failNext(std::move(error)); }
  bool cancelNext() { return pending_.cancelNext(); }
  std::size_t releaseAll() { return pending_.releaseAll(); }
  void waitDelivered() { pending_.waitDelivered(); }

 private:
  struct Account {
    User user;
    std::string password;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_;  // by e-mail key
  std::optional<User> current_;
  DependencyStatus status_ = DependencyStatus::Available;
  int nextId_ = 1;
  PendingCompletions pending_;  // last: cancels what is left while the state above still exists
};

}  // namespace services
