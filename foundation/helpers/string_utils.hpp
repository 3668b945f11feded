#pragma once
// Arabic letter splitting. A letter unit is one base character followed by the vowel marks
// and the shadda that follow it in the text (U+064B to U+0652), or a single space. Every
// module that cuts answers, clue words or tile letters into cells goes through here, so that
// a marked letter is always one cell and one tile.
//
// Texts are read by UTF-8 code point; a byte that starts no valid sequence is a unit of its
// own, so no input fails and joining the units always gives the text back unchanged.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stringUtils {

// True for the eight marks that join the character before them.
bool isJoiningMark(char32_t codePoint);

// The letter units of the text, in text order (the first is the rightmost letter on screen).
std::vector<std::string> strToArr(std::string_view text);

// The number of letter units, spaces included.
std::size_t strLen(std::string_view text);

// The i-th letter unit (from 1), or nothing outside the text.
std::optional<std::string> charAt(std::string_view text, long i);

}  // namespace stringUtils
