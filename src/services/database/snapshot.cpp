/*
 * Wraps a value as a node that can be walked; children() and child() build their results through
 * the constructor, so an empty map counts as no value at each level.
 */
#include "services/database/snapshot.h"

namespace services {

Snapshot::Snapshot(std::string key, Value value) : key_(std::move(key)), value_(std::move(value)) {
  if (value_.type() == ValueType::Map && value_.asMap().empty()) value_ = Value();
}

std::vector<Snapshot> Snapshot::children() const {
  std::vector<Snapshot> out;
  for (const auto& [key, value] : value_.asMap()) out.emplace_back(key, value);
  return out;
}

Snapshot Snapshot::child(std::string_view path) const {
  const Value* node = &value_;
  std::string_view rest = path;
  std::string last;
  // For "a/b" the first pass steps into a, and the second finds no slash and stops at b. If a is
  // missing, the result carries the key "a", not "b".
  while (true) {
    auto slash = rest.find('/');
    last = std::string(rest.substr(0, slash));
    const auto& map = node->asMap();
    auto it = map.find(last);
    if (it == map.end()) return Snapshot(last, Value());
    node = &it->second;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return Snapshot(last, *node);
}

}  // namespace services
