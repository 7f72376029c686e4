#pragma once
// A large scene file parsed in pieces on a few threads. A scene is one object whose list of root objects,
// and each object's list of children, hold nearly all of its text; the text is cut along those lists, each
// piece is parsed on its own, and the pieces are put back together into the document a whole parse gives.
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The document of `text`, as nlohmann::json::parse(text) gives it: an object's list under `listKey` at the
// top and under `childKey` below is cut into its elements where the text is large enough to be worth it.
// Text that is no JSON raises the same parse error as a whole parse, which then reads it to say where.
nlohmann::json parseInPieces(std::string_view text, std::string_view listKey, std::string_view childKey);

}  // namespace engine
