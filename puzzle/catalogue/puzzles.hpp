#pragma once
// The level catalogue: the ordered puzzle records of the world map (record n is map level n,
// the length is the number of map levels). Built once per run, on first use, from the
// built-in list shipped as the data file x/levels.json among the game's resources, then:
//   1. removals: each entry of the configuration member skippedLevels, in order, removes the
//      record at that position of the current list (out-of-range positions remove nothing);
//   2. regional variants: by the saved country code, records replaced by id (same id, so the
//      stored progress stays with the level);
//   3. overrides: the configuration member overwriteLevels, whole records replacing the
//      record of the same id (the later of two entries with one id counts; an override wins
//      over a variant; ids compare exactly, so a numeric id matches nothing).
// Steps 2 and 3 never add, remove or move a record. The configuration and the country code
// are read only then: changes later in the run take effect at the next start.
//
// Overrides come from outside the game, so one is used only when it makes a puzzle object;
// a refused override leaves the built-in record in place (one console line).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace puzzles {

using platform::Json;

// The catalogue's data file among the resources.
inline constexpr const char* kDataFile = "x/levels.json";

// The final list. Records are shared with every reader; nothing copies them.
const std::vector<Json>& list();
// The number of map levels.
std::size_t count();
// The record of map level n (from 1), or nullptr beyond the length.
const Json* at(std::size_t level);

// The kind a level's icon or colour is chosen by: the record's type, where a scattered-words
// record with mthl counts as letter mix (5). 0 for a record without a valid type.
int iconType(const Json& record);

// True when the record makes a puzzle object (checked on a copy that loads and stores no
// progress); a refused record gets the model's console line.
bool isPlayable(const Json& record);

// The regional variant set a saved country code selects ("sa", "gulf", "levant", "iq"), or
// "" for a code of no row or none.
std::string variantSetFor(std::string_view countryCode);

namespace testing {
// Forgets the built list, so the next use builds it again (as at the next start).
void reset();
}  // namespace testing

}  // namespace puzzles
