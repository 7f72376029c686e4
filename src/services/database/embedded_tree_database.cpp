/*
 * Stores a tree of values in one SQLite table with a row per leaf, keyed by its full path; inner
 * nodes exist only as prefixes of those paths. get and set run as jobs on thread_, and each checks
 * the reference, then the access rules, before storage opens the database on first use. get
 * rebuilds the tree from the rows, while set deletes the old subtree and inserts the new leaves in
 * one transaction. Storage errors are caught in the job and fail its promise.
 */
#include "services/database/embedded_tree_database.h"

#include <map>

#include "services/database/database_path.h"
#include "services/sqlite_connection.h"

namespace services {

namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kStorageFile = "tree.sqlite";
constexpr const char* kStoragePrefix = "Database storage error: ";

// These numbers are stored in the kind column, so changing one would make existing rows read as
// another type.
enum LeafKind : std::int64_t { kBool = 1, kInteger = 2, kFloat = 3, kText = 4 };

// Rows below "a/b" are exactly those in ["a/b/", "a/b0"): '0' is the byte after '/'.
std::string firstBelow(const std::string& path) {
  return path + '/';
}
std::string pastBelow(const std::string& path) {
  return path + '0';
}

// Scratch tree that get builds from rows. Children win over the leaf, and a child without a value
// is left out of the map.
struct Node {
  Value leaf;
  std::map<std::string, std::unique_ptr<Node>> children;

  Value toValue() const {
    if (children.empty()) return leaf;
    Value::Map map;
    for (const auto& [key, child] : children) {
      Value v = child->toValue();
      if (!v.isNone()) map.emplace(key, std::move(v));
    }
    return Value(std::move(map));
  }
};

// Expects the column order path, kind, value of the selects in get.
Value readLeaf(const SqliteStatement& row) {
  switch (row.columnInt(1)) {
    case kBool:
      return Value(row.columnInt(2) != 0);
    case kInteger:
      return Value(row.columnInt(2));
    case kFloat:
      return Value(row.columnDouble(2));
    case kText:
      return Value(row.columnText(2));
    default:
      throw StorageError("unknown value kind in the database");
  }
}

// Writes one row per leaf: the path "a" with the map {b: 1, c: {d: "x"}} gives the rows a/b and
// a/c/d. None and an empty map write no row, so setting either just removes what was there.
void insertLeaves(SqliteStatement& insert, const std::string& path, const Value& value) {
  switch (value.type()) {
    case ValueType::None:
      return;
    case ValueType::Map:
      for (const auto& [key, child] : value.asMap())
        insertLeaves(insert, path.empty() ? key : path + '/' + key, child);
      return;
    case ValueType::Bool:
      insert.bind(1, path).bind(2, std::int64_t{kBool}).bind(3, std::int64_t{*value.asBool() ? 1 : 0});
      break;
    case ValueType::Integer:
      insert.bind(1, path).bind(2, std::int64_t{kInteger}).bind(3, *value.asInteger());
      break;
    case ValueType::Float:
      insert.bind(1, path).bind(2, std::int64_t{kFloat}).bind(3, *value.asNumber());
      break;
    case ValueType::Text:
      insert.bind(1, path).bind(2, std::int64_t{kText}).bind(3, *value.asText());
      break;
  }
  insert.run();
}

}  // namespace

EmbeddedTreeDatabase::EmbeddedTreeDatabase(Options options)
    : options_(std::move(options)), rules_(options_.operatorMode) {}

EmbeddedTreeDatabase::~EmbeddedTreeDatabase() = default;

std::optional<std::string> EmbeddedTreeDatabase::signedInUser() const {
  return options_.currentUserId ? options_.currentUserId() : std::nullopt;
}

// Opens the database once and keeps it in db_. db_ is set only after every step went well, so
// after a failure the next call tries again from the start.
SqliteConnection& EmbeddedTreeDatabase::storage() {
  if (db_) return *db_;
  std::error_code ec;
  std::filesystem::create_directories(options_.cloudDir, ec);
  if (ec || !std::filesystem::is_directory(options_.cloudDir)) {
    throw StorageError("cannot use the cloud directory " + options_.cloudDir.string());
  }
  auto db = std::make_unique<SqliteConnection>(options_.cloudDir / kStorageFile);
  if (db->userVersion() < kSchemaVersion) {
    SqliteTransaction tx(*db);
    // The version is read again inside the transaction, since another connection may have created
    // the table after the first look; creating it twice would fail.
    if (db->userVersion() < kSchemaVersion) {
      db->exec(
          "CREATE TABLE nodes (path TEXT PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
          "PRAGMA user_version = 1;");
    }
    tx.commit();
  }
  if (int version = db->userVersion(); version > kSchemaVersion) {
    throw StorageError("the database has format " + std::to_string(version) + ", newer than this game knows");
  }
  db_ = std::move(db);
  return *db_;
}

Task<Snapshot> EmbeddedTreeDatabase::get(const DatabaseRef& ref) {
  // The user is read when get is called, not when the job runs, so signing out in between does not
  // change whose rights apply.
  auto userId = signedInUser();
  return thread_.submit<Snapshot>([this, ref, userId](Promise<Snapshot>& promise) {
    if (!ref.error().empty()) return promise.fail(ref.error());
    if (auto denied = rules_.check(DatabaseAccess::Read, ref.segments(), userId))
      return promise.fail(*denied);
    try {
      SqliteConnection& db = storage();
      std::string path = ref.path();
      auto select = path.empty() ? db.prepare("SELECT path, kind, value FROM nodes")
                                 : db.prepare(
                                       "SELECT path, kind, value FROM nodes "
                                       "WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
      if (!path.empty()) select->bind(1, path).bind(2, firstBelow(path)).bind(3, pastBelow(path));
      Node top;
      while (select->step()) {
        std::string rowPath = select->columnText(0);
        Node* node = &top;
        // A row whose path equals the requested one is the node's own leaf and stays at top. For
        // the request "a", the row a/b/c leaves "b/c", which walks or creates the nodes b and c.
        if (rowPath.size() > path.size()) {
          std::string_view rest(rowPath);
          // Below the root there is no prefix or slash to cut off.
          rest.remove_prefix(path.empty() ? 0 : path.size() + 1);
          while (!rest.empty()) {
            auto slash = rest.find('/');
            auto& slot = node->children[std::string(rest.substr(0, slash))];
            if (!slot) slot = std::make_unique<Node>();
            node = slot.get();
            rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
          }
        }
        node->leaf = readLeaf(*select);
      }
      promise.resolve(Snapshot(ref.key(), top.toValue()));
    } catch (const StorageError& e) {
      promise.fail(std::string(kStoragePrefix) + e.what());
    }
  });
}

// Replaces the whole subtree at the reference and does not merge with what was there.
Task<Unit> EmbeddedTreeDatabase::set(const DatabaseRef& ref, Value value) {
  auto userId = signedInUser();
  return thread_.submit<Unit>([this, ref, userId, value = std::move(value)](Promise<Unit>& promise) {
    if (!ref.error().empty()) return promise.fail(ref.error());
    if (auto denied = rules_.check(DatabaseAccess::Write, ref.segments(), userId))
      return promise.fail(*denied);
    // Checked at the depth of the reference, so path and value together keep to the depth limit,
    // and before storage is touched.
    if (auto invalid = checkStorableValue(value, ref.segments().size())) return promise.fail(*invalid);
    try {
      SqliteConnection& db = storage();
      std::string path = ref.path();
      SqliteTransaction tx(db);
      if (path.empty()) {
        db.exec("DELETE FROM nodes");
      } else {
        // The old rows must go before the insert, because path is the primary key and a leaf
        // written again would clash with its old row.
        db.prepare("DELETE FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3)")
            ->bind(1, path)
            .bind(2, firstBelow(path))
            .bind(3, pastBelow(path))
            .run();
        // A node cannot hold a value and children at once: writing below a leaf replaces that leaf.
        auto dropLeaf = db.prepare("DELETE FROM nodes WHERE path = ?1");
        std::string ancestor;
        // Stops before the last segment, whose row is already deleted: for a/b/c it drops leaves
        // at a and a/b.
        for (std::size_t i = 0; i + 1 < ref.segments().size(); ++i) {
          ancestor += (i ? "/" : "") + ref.segments()[i];
          dropLeaf->bind(1, ancestor).run();
        }
      }
      auto insert = db.prepare("INSERT INTO nodes (path, kind, value) VALUES (?1, ?2, ?3)");
      insertLeaves(*insert, path, value);
      // Nothing is committed unless all deletes and inserts went through; a StorageError before
      // this line skips it.
      tx.commit();
      promise.resolve(Unit{});
    } catch (const StorageError& e) {
      promise.fail(std::string(kStoragePrefix) + e.what());
    }
  });
}

}  // namespace services
