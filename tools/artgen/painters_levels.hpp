// Picture sheets of the generated levels: each sheet of the level generator's sheet list
// (assets/levels/sheets.json) is drawn at its size, every frame filled with the colour emoji
// of its word, so the frames match the descriptors the generator wrote.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx.hpp"

namespace artgen {

// One job per sheet; drawEmoji(emoji, size) gives a square emoji picture.
std::vector<std::function<void()>> levelSheetJobs(const nlohmann::json& sheets, const std::filesystem::path& assets,
                                                  std::function<Image(const std::string&, int)> drawEmoji);

}  // namespace artgen
