#pragma once
// The game's named colours as "#RRGGBB" texts, and their conversion into the red, green and
// blue fractions the display objects' colour setters take.
#include <optional>
#include <string_view>

namespace colors {

inline constexpr std::string_view oceanColor = "#319fb8";  // the sea and the backdrop of every scene
inline constexpr std::string_view darkOcean = "#296a7a";   // the sea where the map is dark
inline constexpr std::string_view darkBlue = "#427483";
inline constexpr std::string_view ultraDarkBlue = "#1e6974";
inline constexpr std::string_view veryDarkBlue = "#4f7783";
inline constexpr std::string_view midBlue = "#528595";
inline constexpr std::string_view lightBlue = "#afd4df";
inline constexpr std::string_view textBlue = "#587aa3";
inline constexpr std::string_view textDrakBlue = "#49749a";
inline constexpr std::string_view toggleBgText = "#385b84";
inline constexpr std::string_view levelComplted = "#2198c4";
inline constexpr std::string_view grayColor = "#a8c5d5";
inline constexpr std::string_view lightTextColor = "#a3b0bf";
inline constexpr std::string_view simiWhite = "#eff1f2";
inline constexpr std::string_view headerBg = "#001116";
inline constexpr std::string_view green = "#43b320";
inline constexpr std::string_view darkGreen = "#3baa1e";
inline constexpr std::string_view lightGreen = "#8eed3c";
inline constexpr std::string_view hintTextColor = lightGreen;
inline constexpr std::string_view yellow = "#ffde46";
inline constexpr std::string_view ultraDarkYellow = "#935600";
inline constexpr std::string_view bronze = "#b27200";
inline constexpr std::string_view red = "#e14b59";
inline constexpr std::string_view white = "#ffffff";
inline constexpr std::string_view black = "#000000";

struct RGBA {
  double r = 0, g = 0, b = 0, a = 1;
};

// "#RRGGBB" to fractions of 255, with the opacity. Anything else (another length, no "#",
// a character that is not a hexadecimal digit) is refused: nothing, and the console line
// "colors: The hex value must be passed in the form of #XXXXXX".
std::optional<RGBA> toRGB(std::string_view hex, double opacity = 1);

// White: (1, 1, 1, 1).
RGBA headerTextColor();

}  // namespace colors
