#include "services/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

namespace services {

namespace {

constexpr int kBusyTimeoutMs = 10000;

// The handle is null when SQLite could not allocate one, so there is no message to ask it for.
std::string describe(sqlite3* db, const char* what) {
  return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  // Only the first statement in sql is compiled, as no tail pointer is passed. On failure stmt_ is
  // null, so throwing from the constructor leaks nothing.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    fail("cannot prepare a statement");
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

void SqliteStatement::fail(const char* what) const {
  throw StorageError(describe(db_, what));
}

// Parameter indexes start at 1, while the column indexes of the readers below start at 0.
SqliteStatement& SqliteStatement::bindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail("cannot bind a value");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail("cannot bind a value");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) fail("cannot bind a value");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not stay valid
  // until step().
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK) {
    fail("cannot bind a value");
  }
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const void* data, std::size_t size) {
  if (sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT) != SQLITE_OK)
    fail("cannot bind a value");
  return *this;
}

// True means a row is ready for the column readers; false means the statement has finished.
bool SqliteStatement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The SQL text holds placeholders only, never the values bound to them.
  fail(("cannot run \"" + std::string(sqlite3_sql(stmt_)) + "\"").c_str());
}

void SqliteStatement::run() {
  while (step()) {
  }
  reset();
}

// sqlite3_reset keeps the bound values, so they are cleared separately; otherwise a parameter not
// bound again would carry its value into the next run.
void SqliteStatement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

// Ask this before reading the column: the integer and double readers give 0 for NULL, and a
// converting read makes the reported type unreliable.
bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::columnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::columnDouble(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::columnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  // The size is asked after the text, because fetching the text may convert the value and change
  // its length. Using the size also keeps embedded zero bytes.
  int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string();
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
  // SQLite gives its -wal and -shm files the mode of the main file, so creating that one owner-only first
  // keeps every piece of the database private to the user.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    throw StorageError("cannot open " + file.string() + ": " + std::generic_category().message(errno));
  ::close(fd);

  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still return a handle. Its message is copied before the close that would
    // invalidate it.
    std::string message = describe(db_, ("cannot open " + file.string()).c_str());
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError(message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The destructor does not run when a constructor throws, so the handle is closed here before the
  // error goes on.
  try {
    switchToWal(file);
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=ON");
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

void SqliteConnection::switchToWal(const std::filesystem::path& file) {
  // Changing the journal mode does not wait on the busy handler: while another process is busy with a new
  // file, the switch fails at once, so it is retried here within the same time budget.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        // Reading the mode back also checks that the file really is a database.
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        mode = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
      }
    }
    // Copied before sqlite3_finalize, while the message still belongs to the failed step.
    std::string error = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) {
      if (mode != "wal") throw StorageError("cannot switch " + file.string() + " to write-ahead logging");
      return;
    }
    // Extended result codes are on, and the low byte holds the primary code: 517 & 0xff is 5,
    // SQLITE_BUSY.
    bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    if (!busy || std::chrono::steady_clock::now() >= deadline) {
      throw StorageError("cannot open " + file.string() + ": " + error);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SqliteConnection::~SqliteConnection() {
  // sqlite3_close refuses while statements are unfinalized, so each SqliteStatement must be
  // destroyed earlier.
  sqlite3_close(db_);
}

void SqliteConnection::exec(std::string_view sql) {
  // sqlite3_exec needs a terminated string, which a string_view does not promise.
  std::string text(sql);
  char* message = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw StorageError(error);
  }
}

std::unique_ptr<SqliteStatement> SqliteConnection::prepare(std::string_view sql) {
  return std::make_unique<SqliteStatement>(db_, sql);
}

int SqliteConnection::userVersion() {
  auto stmt = prepare("PRAGMA user_version");
  return stmt->step() ? static_cast<int>(stmt->columnInt(0)) : 0;
}

SqliteTransaction::SqliteTransaction(SqliteConnection& db) : db_(db) {
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not at the first write inside the transaction.
  db_.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  if (!open_) return;
  // A destructor must not throw, and ROLLBACK fails if SQLite has already rolled back by itself
  // after an error.
  try {
    db_.exec("ROLLBACK");
  } catch (...) {
  }
}

void SqliteTransaction::commit() {
  db_.exec("COMMIT");
  // Cleared only after COMMIT succeeds, so the destructor still rolls back when it throws.
  open_ = false;
}

}  // namespace services
