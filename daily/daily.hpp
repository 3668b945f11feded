#pragma once
// The daily puzzle service: what the rest of the game asks of the player's daily stars. The
// stars themselves are kept by the daily stars store (daily/daily_progress.hpp).
#include <optional>

#include "foundation/time/date.hpp"

namespace Daily {

// Records the day's stars (1 to 3) and, for a day of an event island, its event level; the
// progress is uploaded shortly after when a player is signed in.
bool dailySolved(const ::date& day, int stars, std::optional<int> monthlyLevel = std::nullopt);
// The total number of daily stars over all months.
int getTotalStars();

}  // namespace Daily
