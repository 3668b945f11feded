#pragma once
// The few fixed values many modules share and that never come from remote configuration: the
// font of each kind of text, the app's displayed name, the highest daily-puzzle format
// version this build shows, and two parameters of the backend client.
//
// The font values are the game's font names; the font registry maps each to a font delivered
// with the game (fonts/families.json). shadCount and handshake belong to the deployment: start-up
// reads them from the deployment file (loadDeploymentValues) and they read as nothing until then.
// shadCount is a small whole number (0 to 255), handshake a six-digit whole number.
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace app_consts {

using platform::Json;

inline constexpr const char* bold = "bold";                  // titles, buttons, most captions
inline constexpr const char* font = "font";                  // ordinary running text
inline constexpr const char* tileFont = "tileFont";          // letters on puzzle tiles
inline constexpr const char* numFont = "numFont";            // badges, counters, coin amounts
inline constexpr const char* questionText = "questionText";  // clue and question texts
inline constexpr const char* daily = "daily";                // captions of the daily puzzles
inline constexpr const char* rounded2 = "rounded2";          // rounded captions
inline constexpr const char* googleFont = "googleFont";      // the Google sign-in button
inline constexpr const char* appName = "appName";
inline constexpr const char* dailyVersion = "dailyVersion";
inline constexpr const char* shadCount = "shadCount";
inline constexpr const char* handshake = "handshake";

// The value of the key; any other key gives nothing (null). A text drawn with nothing as its
// font uses the platform's default font.
Json get(std::string_view key);

// Sets a deployment value (shadCount or handshake). Other keys, and values not of the key's
// form, are refused with a console line that never shows the value.
bool setDeploymentValue(std::string_view key, Json value);

// Reads shadCount and handshake from the deployment file (config_deployment); a missing value
// leaves the key unset.
void loadDeploymentValues();

}  // namespace app_consts
