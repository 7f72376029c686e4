#pragma once
// One object tree in the scene-file format, copied by the world on request.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Template {
  std::string name;
  std::string file;
  nlohmann::json root;
};

}  // namespace engine
