#pragma once
// One object tree in the scene-file format, copied by the world on request.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The check takes the implicit move of the JSON member for one that may throw; it does not.
struct Template {  // NOLINT(bugprone-exception-escape)
  std::string name;
  std::string file;
  nlohmann::json root;
};

}  // namespace engine
