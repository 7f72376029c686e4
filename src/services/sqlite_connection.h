#pragma once
// A thin owner of one SQLite connection and its prepared statements, shared by the embedded services. Every
// value goes in through bound parameters; failures throw StorageError, which the services catch at the edge
// of each job and turn into a failed task.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace services {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
  SqliteStatement& bindNull(int index);
  SqliteStatement& bind(int index, std::int64_t value);
  SqliteStatement& bind(int index, double value);
  SqliteStatement& bind(int index, std::string_view text);
  SqliteStatement& bindBlob(int index, const void* data, std::size_t size);

  // True while a row is available; false once the statement is done.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  void reset();

  bool isNull(int column) const;
  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  std::string columnText(int column) const;

 private:
  [[noreturn]] void fail(const char* what) const;
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection {
 public:
  // Opens (creating when missing) the database file, readable by the owner only, in WAL mode with full sync
  // and a busy timeout, so that several processes can share it and a killed writer never leaves half a write.
  explicit SqliteConnection(const std::filesystem::path& file);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // For fixed SQL without parameters only.
  void exec(std::string_view sql);
  std::unique_ptr<SqliteStatement> prepare(std::string_view sql);

  int userVersion();
  sqlite3* handle() const { return db_; }

 private:
  void switchToWal(const std::filesystem::path& file);
  sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE takes the write lock up front: a deferred transaction that upgrades later can fail at once
// with "database is locked" instead of waiting out the busy timeout.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteConnection& db);
  // Rolls back unless committed.
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void commit();

 private:
  SqliteConnection& db_;
  bool open_ = true;
};

}  // namespace services
