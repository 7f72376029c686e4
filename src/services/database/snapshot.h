#pragma once
// What a one-time read of the tree database saw at one node: its key, its value, and its children in key
// order. A node without a value (or with no children) does not exist.
#include <string>
#include <string_view>
#include <vector>

#include "services/database/value.h"

namespace services {

class Snapshot {
 public:
  Snapshot() = default;
  Snapshot(std::string key, Value value);

  // The last segment of the node's path; "" for the root.
  const std::string& key() const { return key_; }
  bool exists() const { return !value_.isNone(); }
  const Value& value() const { return value_; }
  // In key order; empty unless the value is a map.
  std::vector<Snapshot> children() const;
  // A child by key, or by a path "a/b" below this node; a missing child does not exist and has no value.
  Snapshot child(std::string_view path) const;

 private:
  std::string key_;
  Value value_;
};

}  // namespace services
