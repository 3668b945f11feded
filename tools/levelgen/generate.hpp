// The level generator: from the reviewed word pools, the plan and the override file, the
// level catalogue, the two event lists, the proverb and World Cup descriptors, the module list
// and the sheet list that the art generator draws. The same inputs always give the same files.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace levels {

struct GenPaths {
  std::filesystem::path words;   // assets/words: pictures.json, common.json, proverbs.json
  std::filesystem::path plan;    // assets/levels: plan.json, overrides.json
};

// Every generated file: path relative to the repository's assets/ folder -> content.
using Files = std::map<std::string, std::string>;

// Throws std::runtime_error when a level cannot be made or checked.
Files generateAll(const GenPaths& paths);

}  // namespace levels
