#include "daily/daily.hpp"

#include "daily/daily_progress.hpp"

namespace Daily {

bool dailySolved(const ::date& day, int stars, std::optional<int> monthlyLevel) {
  return dailyProgress::dailySolved(day, stars, monthlyLevel);
}

int getTotalStars() { return dailyProgress::getTotalStars(); }

}  // namespace Daily
