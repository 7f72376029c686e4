#pragma once
// The shape of what callers may name and store in the tree database: path segments are non-empty, are not "."
// or "..", hold no control characters, and paths and maps nest only so deep. Every path and every map key
// from outside passes through here before it reaches storage.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/database/value.h"

namespace services {

inline constexpr std::size_t kMaxDatabaseDepth = 32;
inline constexpr std::size_t kMaxDatabaseKeyBytes = 768;

// The error text for a key that cannot name a node, or none.
std::optional<std::string> checkDatabaseKey(std::string_view key);
// Appends the segments of "a/b/c" to segments; on a malformed path nothing is appended and the error is
// given.
std::optional<std::string> appendDatabasePath(std::vector<std::string>& segments, std::string_view path);
std::string joinDatabasePath(const std::vector<std::string>& segments);
// The error text for a value that cannot be stored below a node at the given depth, or none.
std::optional<std::string> checkStorableValue(const Value& value, std::size_t depth);

}  // namespace services
