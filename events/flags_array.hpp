#pragma once
// The flags of the 32 World Cup teams on the World Cup island: two slanted rows of 16 small
// flags on plain poles, drawn into the island part's row each time the row is drawn.
//
// Remote configuration (wcCountryState, one entry per team in team order) says which teams
// are still in: an entry reads as a number, a number or a text holding one; 1 is in, 0 is out.
// While no entry is 0 every flag rises when the array is made; every flag whose entry is not 1
// is lowered. A value that is not a list counts as a list without entries, so then every flag
// is lowered.
//
// Layout in the row (x in content units, y in design units, as the level spots are drawn;
// s = content width / 800): row 1 (teams 1 to 16) from (710 s, 374), each next flag 19.7 s to
// the left and 28 lower, at scale 0.54; row 2 (teams 17 to 32) from (415 s, 296), each next
// 21.5 s to the left and 26 lower, mirrored. Each row is animated from its lower left end up,
// one flag every 100 ms: team i after 4000 - 100 i ms (row 1) or 6000 - 100 i ms (row 2).
#include <array>
#include <string>
#include <vector>

#include "map/flag.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

class FlagsArray : public platform::Group {
 public:
  static constexpr int kTeams = 32;
  static constexpr int kRow = 16;

  // The team keys in team order; each is also its flag picture "res/ui2/flags/<key>.png".
  static const std::array<const char*, kTeams> kTeamKeys;

  struct Team {
    std::string key;
    platform::Ref<Flag> flag;  // nullptr when the team's flag could not be made
    bool isUp = false;         // its entry is 1
  };

  // Makes the array in parent, reading wcCountryState now, and starts its animations.
  static platform::Ref<FlagsArray> create(const platform::Ref<platform::Group>& parent);

  // The delay of team i (from 1) in ms.
  static platform::Ms delayOf(int team);

  std::vector<Team> flags;  // the 32 teams in team order
};
