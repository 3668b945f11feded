#pragma once
// The scrambled Base64 text in which the content servers deliver online levels and daily
// puzzles: standard Base64 with one capital letter inserted after each of a few fixed
// positions of the Base64 text. The positions are shared with the servers, so they are a
// deployment value ("base64Positions": an ascending list of 1-based positions).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base64 {

// The deployment's position list; nothing (and one console line) when the deployment gives
// none or gives a list that is not ascending whole numbers from 1.
std::optional<std::vector<int>> defaultPositions();

// The decoded bytes of a scrambled text, with the given positions (ascending, 1-based).
// The k-th inserted letter stands at p_k + k; a text shorter than that stops the removal.
// Nothing when the rest is not Base64.
std::optional<std::string> decodeEncrypt(std::string_view text, const std::vector<int>& positions);
// The same with the deployment's list; nothing without one.
std::optional<std::string> decodeEncrypt(std::string_view text);

}  // namespace base64
