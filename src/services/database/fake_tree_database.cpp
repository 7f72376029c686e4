/*
 * Keeps a value tree in memory and answers get and set when the queued call is released, not when
 * it is made. The user id is taken at the call, while refusals, value checks and tree access
 * happen at release, so a get sees the sets released before it. A write builds new maps along its
 * path and replaces the root; put and peek use the same helpers but skip the queue. mutex_ guards
 * root_ and failures_ and is free again before a promise ends, so a continuation may call back in.
 */
#include "services/database/fake_tree_database.h"

#include "services/database/database_path.h"

namespace services {

namespace {

// Maps without any value below them do not exist, as in the real database.
Value pruned(const Value& value) {
  // Children are pruned before their parent is judged, so a map holding only empty maps goes too:
  // {a: {b: {}}, c: 1} becomes {c: 1}.
  if (value.type() != ValueType::Map) return value;
  Value::Map out;
  for (const auto& [key, child] : value.asMap()) {
    Value kept = pruned(child);
    if (!kept.isNone()) out.emplace(key, std::move(kept));
  }
  return out.empty() ? Value() : Value(std::move(out));
}

// Returns a new tree and leaves node as it was. Maps emptied by a removal disappear on the way
// back up: writing none at a/b in {a: {b: 1}} empties a, then the root, and gives none.
Value replaced(const Value& node, const std::vector<std::string>& path, std::size_t depth,
               const Value& value) {
  if (depth == path.size()) return pruned(value);
  // A leaf on the way down gives way to the map the write needs.
  Value::Map map = node.asMap();
  auto it = map.find(path[depth]);
  Value child = replaced(it == map.end() ? Value() : it->second, path, depth + 1, value);
  if (child.isNone()) {
    map.erase(path[depth]);
  } else {
    map[path[depth]] = std::move(child);
  }
  return map.empty() ? Value() : Value(std::move(map));
}

Value lookup(const Value& root, const std::vector<std::string>& path) {
  // Walks by pointer, so only the node found is copied. A leaf in mid-path offers an empty map,
  // which ends the walk as a missing node.
  const Value* node = &root;
  for (const auto& key : path) {
    const auto& map = node->asMap();
    auto it = map.find(key);
    if (it == map.end()) return Value();
    node = &it->second;
  }
  return *node;
}

// nullopt means a malformed path; an empty list is the root.
std::optional<std::vector<std::string>> parse(std::string_view path) {
  std::vector<std::string> segments;
  if (path.empty()) return segments;
  if (appendDatabasePath(segments, path)) return std::nullopt;
  return segments;
}

}  // namespace

FakeTreeDatabase::FakeTreeDatabase(Options options)
    : options_(std::move(options)), rules_(options_.operatorMode), pending_(options_.deliverOnWorker) {}

std::optional<std::string> FakeTreeDatabase::signedInUser() const {
  return options_.currentUserId ? options_.currentUserId() : std::nullopt;
}

// The order decides which text the caller sees: a malformed path first, then a scripted failure,
// then the rules.
std::optional<std::string> FakeTreeDatabase::refusal(DatabaseAccess access, const DatabaseRef& ref,
                                                     const std::optional<std::string>& userId) const {
  if (!ref.error().empty()) return ref.error();
  {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(ref.path());
    if (it != failures_.end()) return it->second;
  }
  if (options_.enforceRules) return rules_.check(access, ref.segments(), userId);
  return std::nullopt;
}

Task<Snapshot> FakeTreeDatabase::get(const DatabaseRef& ref) {
  auto userId = signedInUser();
  // ref is captured by copy, since the caller's reference may be gone by the time the call is
  // released.
  return pending_.add<Snapshot>("get " + ref.path(), [this, ref, userId](Promise<Snapshot>& promise) {
    if (auto refused = refusal(DatabaseAccess::Read, ref, userId)) return promise.fail(*refused);
    Value value;
    {
      std::lock_guard lock(mutex_);
      value = lookup(root_, ref.segments());
    }
    promise.resolve(Snapshot(ref.key(), std::move(value)));
  });
}

Task<Unit> FakeTreeDatabase::set(const DatabaseRef& ref, Value value) {
  auto userId = signedInUser();
  return pending_.add<Unit>("set " + ref.path(), [this, ref, userId, value](Promise<Unit>& promise) {
    if (auto refused = refusal(DatabaseAccess::Write, ref, userId)) return promise.fail(*refused);
    if (auto invalid = checkStorableValue(value, ref.segments().size())) return promise.fail(*invalid);
    {
      std::lock_guard lock(mutex_);
      root_ = replaced(root_, ref.segments(), 0, value);
    }
    promise.resolve(Unit{});
  });
}

bool FakeTreeDatabase::put(std::string_view path, const Value& value) {
  auto segments = parse(path);
  // The segments test comes first because the value check dereferences them.
  if (!segments || checkStorableValue(value, segments->size())) return false;
  std::lock_guard lock(mutex_);
  root_ = replaced(root_, *segments, 0, value);
  return true;
}

Snapshot FakeTreeDatabase::peek(std::string_view path) const {
  auto segments = parse(path);
  // A malformed path reads as a missing node whose key is the whole path text.
  if (!segments) return Snapshot(std::string(path), Value());
  std::lock_guard lock(mutex_);
  return Snapshot(segments->empty() ? std::string() : segments->back(), lookup(root_, *segments));
}

void FakeTreeDatabase::failPath(std::string_view path, std::string error) {
  std::lock_guard lock(mutex_);
  failures_[std::string(path)] = std::move(error);
}

void FakeTreeDatabase::clearFailures() {
  std::lock_guard lock(mutex_);
  failures_.clear();
}

}  // namespace services
