#pragma once
// The daily puzzle service: what the rest of the game asks of the player's daily stars.
namespace Daily {

// The total number of daily stars the player holds: the total carried in the header word of
// the packed daily progress (the setting dailySolved_v2); 0 while nothing was packed.
int getTotalStars();

}  // namespace Daily
