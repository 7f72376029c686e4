#include "services/account/fake_account_service.h"

#include "services/account/credential_rules.h"

namespace services {

FakeAccountService::FakeAccountService(Options options) : pending_(options.deliverOnWorker) {}

Task<DependencyStatus> FakeAccountService::checkDependencies() {
  return pending_.add<DependencyStatus>("checkDependencies", [this](Promise<DependencyStatus>& promise) {
    DependencyStatus status;
    {
      std::lock_guard lock(mutex_);
      status = status_;
    }
    promise.resolve(status);
  });
}

std::optional<User> FakeAccountService::currentUser() {
  std::lock_guard lock(mutex_);
  return current_;
}

Task<AuthResult> FakeAccountService::createUser(std::string email, std::string password) {
  return pending_.add<AuthResult>("createUser " + email,
                                  [this, email, password](Promise<AuthResult>& promise) {
                                    auto invalid = checkEmail(email);
                                    if (!invalid) invalid = checkNewPassword(password);
                                    if (invalid) return promise.fail(*invalid);
                                    User user;
                                    {
                                      std::lock_guard lock(mutex_);
                                      std::string key = emailKey(email);
                                      if (accounts_.count(key))
                                        return promise.fail(account_errors::kDuplicateEmail);
                                      user = User{"fake-user-" + std::to_string(nextId_++), email};
                                      accounts_[key] = Account{user, password};
                                      current_ = user;
                                    }
                                    promise.resolve(AuthResult{user});
                                  });
}

Task<AuthResult> FakeAccountService::signIn(std::string email, std::string password) {
  return pending_.add<AuthResult>("signIn " + email, [this, email, password](Promise<AuthResult>& promise) {
    if (auto invalid = checkEmail(email)) return promise.fail(*invalid);
    User user;
    {
      std::lock_guard lock(mutex_);
      auto it = accounts_.find(emailKey(email));
      if (it == accounts_.end()) return promise.fail(account_errors::kUnknownUser);
      if (it->second.password != password) return promise.fail(account_errors::kWrongPassword);
      user = it->second.user;
      current_ = user;
    }
    promise.resolve(AuthResult{user});
  });
}

void FakeAccountService::signOut() {
  std::lock_guard lock(mutex_);
  current_.reset();
}

Task<Unit> FakeAccountService::deleteUser(User user) {
  return pending_.add<Unit>("deleteUser " + user.id, [this, user](Promise<Unit>& promise) {
    {
      std::lock_guard lock(mutex_);
      if (!current_ || current_->id != user.id) return promise.fail(account_errors::kNotSignedIn);
      accounts_.erase(emailKey(current_->email));
      current_.reset();
    }
    promise.resolve(Unit{});
  });
}

void FakeAccountService::setDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

User FakeAccountService::addUser(const std::string& email, const std::string& password) {
  std::lock_guard lock(mutex_);
  User user{"fake-user-" + std::to_string(nextId_++), email};
  accounts_[emailKey(email)] = Account{user, password};
  return user;
}

bool FakeAccountService::signInNow(const std::string& email) {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(emailKey(email));
  if (it == accounts_.end()) return false;
  current_ = it->second.user;
  return true;
}

void FakeAccountService::lapseSession() {
  std::lock_guard lock(mutex_);
  current_.reset();
}

}  // namespace services
