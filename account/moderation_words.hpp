#pragma once
// The word lists of the local name check (LocalModeration): letters only, lower case.
#include <string>
#include <vector>

namespace LocalModeration {
const std::vector<std::string>& strictWords();
const std::vector<std::string>& standAloneWords();
const std::vector<std::string>& inappropriateWords();
}  // namespace LocalModeration
