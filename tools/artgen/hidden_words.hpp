// The hidden-word maps of the syllable levels (see hidden_words.cpp).
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

// The letters of a word as a player counts them: each base letter with the vowel marks and
// shadda that follow it (a blank counts as a letter).
std::vector<std::string> splitLetters(const std::string& word);

// One job per map of the content file (assets/levels/hidden_words.json): the picture with the
// words' letters hidden in it, the sheet of the letters' marks and the map's data module.
std::vector<std::function<void()>> hiddenWordJobs(const nlohmann::json& maps, const std::filesystem::path& assets);

}  // namespace artgen
