#include "services/account/embedded_account_service.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <future>
#include <nlohmann/json.hpp>
#include <system_error>

#include "services/account/credential_rules.h"
#include "services/sqlite_connection.h"

namespace services {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kSessionFileFormat = 1;
constexpr const char* kStorageFile = "accounts.sqlite";
constexpr const char* kSessionFile = "account_session";
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kUserIdBytes = 16;
constexpr std::size_t kMaxSessionFileBytes = 4096;

std::string randomHex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
  hex.pop_back();
  return hex;
}

// A session token is long and random, so a fast hash is enough to keep it useless to whoever reads the cloud.
std::string tokenHash(const std::string& token) {
  std::string hash(crypto_generichash_BYTES, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                     reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
  return hash;
}

std::int64_t unixSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point fromUnixSeconds(std::int64_t s) {
  return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}

[[noreturn]] void throwErrno(const std::string& what) {
  throw StorageError(what + ": " + std::generic_category().message(errno));
}

void writeAll(int fd, const std::string& bytes, const std::string& what) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throwErrno(what);
    done += static_cast<std::size_t>(n);
  }
}

// Written to a temporary file and renamed over the old one, so a crash leaves either session, never half of
// one.
void writeSessionFile(const std::filesystem::path& dir, const std::string& token) {
  std::filesystem::create_directories(dir);
  auto target = dir / kSessionFile;
  auto temp = dir / (std::string(kSessionFile) + ".tmp");
  std::string what = "cannot write " + target.string();
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throwErrno(what);
  std::string bytes = nlohmann::json{{"format", kSessionFileFormat}, {"token", token}}.dump();
  try {
    // A temporary file left by an older run may carry wider rights than open() would give a new one.
    if (::fchmod(fd, 0600) != 0) throwErrno(what);
    writeAll(fd, bytes, what);
    if (::fsync(fd) != 0) throwErrno(what);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  ::close(fd);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    throwErrno(what);
  }
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

std::optional<std::string> readSessionFile(const std::filesystem::path& dir) {
  int fd = ::open((dir / kSessionFile).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[512];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxSessionFileBytes) break;
  }
  ::close(fd);
  if (bytes.size() > kMaxSessionFileBytes) return std::nullopt;
  auto json = nlohmann::json::parse(bytes, nullptr, false);
  if (!json.is_object() || json.value("format", 0) != kSessionFileFormat) return std::nullopt;
  auto token = json.find("token");
  if (token == json.end() || !token->is_string()) return std::nullopt;
  std::string text = token->get<std::string>();
  bool wellFormed = text.size() == kTokenBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
                      return std::isxdigit(static_cast<unsigned char>(c));
                    });
  if (!wellFormed) return std::nullopt;
  return text;
}

void removeSessionFile(const std::filesystem::path& dir) {
  ::unlink((dir / kSessionFile).c_str());
}

// Every job of the service: a storage failure becomes a failed task with a readable text.
template <class T>
Task<T> runJob(ServiceThread& thread, std::function<void(Promise<T>&)> work) {
  return thread.submit<T>([work = std::move(work)](Promise<T>& promise) {
    try {
      work(promise);
    } catch (const StorageError& e) {
      promise.fail(std::string(account_errors::kStoragePrefix) + e.what());
    } catch (const std::filesystem::filesystem_error& e) {
      promise.fail(std::string(account_errors::kStoragePrefix) + e.what());
    }
  });
}

void forgetPassword(std::string& password) {
  sodium_memzero(password.data(), password.size());
  password.clear();
}

}  // namespace

PasswordHashLimits PasswordHashLimits::interactive() {
  return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PasswordHashLimits PasswordHashLimits::weakest() {
  return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

EmbeddedAccountService::EmbeddedAccountService(Options options) : options_(std::move(options)) {
  std::promise<void> restored;
  auto done = restored.get_future();
  thread_.post(
      [this, &restored] {
        try {
          restoreSession();
        } catch (...) {
          // An unreadable session only means nobody is signed in.
        }
        restored.set_value();
      },
      [&restored] { restored.set_value(); });
  done.wait();
}

EmbeddedAccountService::~EmbeddedAccountService() = default;

std::chrono::system_clock::time_point EmbeddedAccountService::now() const {
  return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

DependencyStatus EmbeddedAccountService::openStorage(std::string& error) {
  if (db_) return DependencyStatus::Available;
  if (sodium_init() < 0) {
    error = "the password hashing library cannot start";
    return DependencyStatus::CryptoUnavailable;
  }
  std::error_code ec;
  std::filesystem::create_directories(options_.cloudDir, ec);
  if (ec || !std::filesystem::is_directory(options_.cloudDir)) {
    error = "cannot use the cloud directory " + options_.cloudDir.string();
    return DependencyStatus::CloudDirectoryUnavailable;
  }
  try {
    auto db = std::make_unique<SqliteConnection>(options_.cloudDir / kStorageFile);
    if (db->userVersion() < kSchemaVersion) {
      SqliteTransaction tx(*db);
      // Another device may have created the tables while this one waited for the lock.
      if (db->userVersion() < kSchemaVersion) {
        db->exec(
            "CREATE TABLE users ("
            "  id TEXT PRIMARY KEY,"
            "  email TEXT NOT NULL,"
            "  email_key TEXT NOT NULL UNIQUE,"
            "  password_hash TEXT NOT NULL,"
            "  created_at INTEGER NOT NULL);"
            "CREATE TABLE sessions ("
            "  token_hash BLOB PRIMARY KEY,"
            "  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
            "  expires_at INTEGER NOT NULL);"
            "CREATE INDEX sessions_by_user ON sessions(user_id);"
            "PRAGMA user_version = 1;");
      }
      tx.commit();
    }
    int version = db->userVersion();
    if (version > kSchemaVersion) {
      error = "the account store has format " + std::to_string(version) + ", newer than this game knows";
      return DependencyStatus::StorageFormatTooNew;
    }
    db_ = std::move(db);
  } catch (const StorageError& e) {
    error = e.what();
    return DependencyStatus::StorageUnavailable;
  }
  return DependencyStatus::Available;
}

SqliteConnection& EmbeddedAccountService::storage() {
  std::string error;
  if (openStorage(error) != DependencyStatus::Available) throw StorageError(error);
  return *db_;
}

void EmbeddedAccountService::restoreSession() {
  auto token = readSessionFile(options_.dataDir);
  if (!token) return;
  std::string error;
  // The file stays when the cloud cannot be reached: the session may be fine once it can.
  if (openStorage(error) != DependencyStatus::Available) return;
  std::string hash = tokenHash(*token);
  auto find = db_->prepare(
      "SELECT u.id, u.email, s.expires_at FROM sessions s JOIN users u ON u.id = s.user_id "
      "WHERE s.token_hash = ?1");
  find->bindBlob(1, hash.data(), hash.size());
  if (!find->step()) {
    removeSessionFile(options_.dataDir);
    return;
  }
  Session session{{find->columnText(0), find->columnText(1)}, *token, fromUnixSeconds(find->columnInt(2))};
  find->reset();
  if (now() >= session.expiresAt) {
    removeSessionFile(options_.dataDir);
    db_->prepare("DELETE FROM sessions WHERE token_hash = ?1")->bindBlob(1, hash.data(), hash.size()).run();
    return;
  }
  std::lock_guard lock(mutex_);
  session_ = std::move(session);
}

EmbeddedAccountService::Session EmbeddedAccountService::startSession(SqliteConnection& db, const User& user) {
  auto issued = now();
  Session session{user, randomHex(kTokenBytes), issued + options_.sessionLifetime};
  std::string hash = tokenHash(session.token);
  db.prepare("DELETE FROM sessions WHERE expires_at <= ?1")->bind(1, unixSeconds(issued)).run();
  db.prepare("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?1, ?2, ?3)")
      ->bindBlob(1, hash.data(), hash.size())
      .bind(2, user.id)
      .bind(3, unixSeconds(session.expiresAt))
      .run();
  return session;
}

void EmbeddedAccountService::forgetSessionLocked() {
  if (!session_) return;
  std::string token = std::move(session_->token);
  session_.reset();
  removeSessionFile(options_.dataDir);
  dropSessionRecord(std::move(token));
}

void EmbeddedAccountService::dropSessionRecord(std::string token) {
  thread_.post([this, token = std::move(token)] {
    try {
      std::string hash = tokenHash(token);
      storage()
          .prepare("DELETE FROM sessions WHERE token_hash = ?1")
          ->bindBlob(1, hash.data(), hash.size())
          .run();
    } catch (...) {
      // The record lapses on its own; a later sign-in clears it.
    }
  });
}

Task<DependencyStatus> EmbeddedAccountService::checkDependencies() {
  return runJob<DependencyStatus>(thread_, [this](Promise<DependencyStatus>& promise) {
    std::string error;
    DependencyStatus status = openStorage(error);
    if (status == DependencyStatus::Available) {
      std::error_code ec;
      std::filesystem::create_directories(options_.dataDir, ec);
      if (ec || ::access(options_.dataDir.c_str(), W_OK) != 0)
        status = DependencyStatus::DataDirectoryUnavailable;
    }
    promise.resolve(status);
  });
}

std::optional<User> EmbeddedAccountService::currentUser() {
  std::lock_guard lock(mutex_);
  if (session_ && now() >= session_->expiresAt) forgetSessionLocked();
  if (!session_) return std::nullopt;
  return session_->user;
}

void EmbeddedAccountService::commitSignIn(SqliteConnection& db, SqliteTransaction& tx, const User& user) {
  Session session = startSession(db, user);
  // The file and the record change together under the lock, so a sign-out cannot slip in between.
  std::lock_guard lock(mutex_);
  writeSessionFile(options_.dataDir, session.token);
  try {
    tx.commit();
  } catch (...) {
    removeSessionFile(options_.dataDir);
    session_.reset();
    throw;
  }
  if (session_) dropSessionRecord(std::move(session_->token));
  session_ = session;
}

Task<AuthResult> EmbeddedAccountService::createUser(std::string email, std::string password) {
  return runJob<AuthResult>(thread_, [this, email = std::move(email),
                                      password = std::move(password)](Promise<AuthResult>& promise) mutable {
    auto invalid = checkEmail(email);
    if (!invalid) invalid = checkNewPassword(password);
    if (invalid) {
      forgetPassword(password);
      promise.fail(*invalid);
      return;
    }
    SqliteConnection& db = storage();
    // Hashed before the write lock is taken, so the slow part never holds up another device.
    char hash[crypto_pwhash_STRBYTES];
    int hashed = crypto_pwhash_str_alg(hash, password.data(), password.size(), options_.hashLimits.opsLimit,
                                       options_.hashLimits.memLimit, crypto_pwhash_ALG_ARGON2ID13);
    forgetPassword(password);
    if (hashed != 0) {
      promise.fail(std::string(account_errors::kStoragePrefix) + "not enough memory to hash the password");
      return;
    }

    SqliteTransaction tx(db);
    std::string key = emailKey(email);
    auto existing = db.prepare("SELECT 1 FROM users WHERE email_key = ?1");
    if (existing->bind(1, key).step()) {
      promise.fail(account_errors::kDuplicateEmail);
      return;
    }
    existing->reset();
    User user{randomHex(kUserIdBytes), email};
    db.prepare(
          "INSERT INTO users (id, email, email_key, password_hash, created_at) VALUES (?1, ?2, ?3, ?4, ?5)")
        ->bind(1, user.id)
        .bind(2, user.email)
        .bind(3, key)
        .bind(4, std::string_view(hash))
        .bind(5, unixSeconds(now()))
        .run();
    sodium_memzero(hash, sizeof hash);
    commitSignIn(db, tx, user);
    promise.resolve(AuthResult{user});
  });
}

Task<AuthResult> EmbeddedAccountService::signIn(std::string email, std::string password) {
  return runJob<AuthResult>(thread_, [this, email = std::move(email),
                                      password = std::move(password)](Promise<AuthResult>& promise) mutable {
    if (auto invalid = checkEmail(email)) {
      forgetPassword(password);
      promise.fail(*invalid);
      return;
    }
    SqliteConnection& db = storage();
    auto find = db.prepare("SELECT id, email, password_hash FROM users WHERE email_key = ?1");
    if (!find->bind(1, emailKey(email)).step()) {
      forgetPassword(password);
      promise.fail(account_errors::kUnknownUser);
      return;
    }
    User user{find->columnText(0), find->columnText(1)};
    std::string stored = find->columnText(2);
    find->reset();
    bool matches = crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
    forgetPassword(password);
    if (!matches) {
      promise.fail(account_errors::kWrongPassword);
      return;
    }

    SqliteTransaction tx(db);
    commitSignIn(db, tx, user);
    promise.resolve(AuthResult{user});
  });
}

void EmbeddedAccountService::signOut() {
  std::lock_guard lock(mutex_);
  forgetSessionLocked();
}

Task<Unit> EmbeddedAccountService::deleteUser(User user) {
  return runJob<Unit>(thread_, [this, user = std::move(user)](Promise<Unit>& promise) {
    auto signedIn = currentUser();
    if (!signedIn || signedIn->id != user.id) {
      promise.fail(account_errors::kNotSignedIn);
      return;
    }
    SqliteConnection& db = storage();
    SqliteTransaction tx(db);
    // The sessions of every device go with the account (ON DELETE CASCADE).
    db.prepare("DELETE FROM users WHERE id = ?1")->bind(1, user.id).run();
    {
      std::lock_guard lock(mutex_);
      tx.commit();
      if (session_ && session_->user.id == user.id) {
        session_.reset();
        removeSessionFile(options_.dataDir);
      }
    }
    promise.resolve(Unit{});
  });
}

void EmbeddedAccountService::expireSessionNow() {
  std::lock_guard lock(mutex_);
  forgetSessionLocked();
}

}  // namespace services
