#pragma once
// The players' head pins on the world map's bands: for each level, one pin per player the
// map leaderboard stands there, the current player's own drawn last (in front). A tap on a
// level's pins fans them out; a pin can be dragged and glides back when let go; the current
// player's pin moves in from the previous level once after a first solve and then beats.
#include <functional>
#include <memory>
#include <vector>

#include "map/map_part.hpp"
#include "platform/display/display.hpp"

class HeadPointer;
class Leaderboard;
namespace social {
class Player;
}

namespace map_heads {

// What differs between the world map's pins and the event maps' pins.
struct Style {
  const Leaderboard* board = nullptr;  // nullptr: the world map's leaderboard
  int currentLevel = 0;                // 0: the world map's (maxSolvedLevelKey + 1)
  double step = 120, margin = 60;      // the spread
  bool flyIn = false;                  // friends' pins fly in from the right and the top
  // Whether the player's own pin first moves in from the previous spots (and is then done
  // with it); none: the world map's mapShowProg, cleared once used.
  std::function<bool()> movesIn;
  // A tap on a level's pins while a spread of them runs is ignored.
  bool oneSpreadAtATime = false;
  // The records of the players at a level, one pin each, in place of the board's players;
  // none: the player of each id the board stands there.
  std::function<std::vector<std::shared_ptr<social::Player>>(int level)> playersAt;
  // Whose pin is kept when a level's pins are made again (and raised to the front); none: the
  // player's own.
  std::function<bool(const social::Player&)> keeps;
  // The spread pops out the names alone, after the delay (no badge or card).
  bool namesOnly = false;
};

// Hands the map parts the head pins and the leaderboard's data flag.
void install();

// The pins of one level into the band's heads group (the map parts' level heads maker).
void showLevelHeads(map_part& part, const platform::Ref<platform::Group>& heads, const map_part::LevelHeads& where);
void showLevelHeads(const platform::Ref<platform::Group>& heads, const map_part::LevelHeads& where,
                    const Style& style);

// Fans the pins of one level out along the head spot's row and back after 2000 ms; with the
// configuration member mapShowNames on, their names and circles pop out as well.
void spreadHeads(const std::vector<platform::Ref<HeadPointer>>& pins, double partWidth, platform::Point headSpot,
                 platform::Ms delay = 0, const Style& style = {});
// Whether a spread that blocks taps (Style::oneSpreadAtATime) is running.
bool spreadRunning();

}  // namespace map_heads
