#pragma once
// An event calendar the test sets: day number d, level n's stars kept under a date of the
// past (so they count whatever the day), 31 levels.
#include "events/event_calendar.hpp"

namespace events_tests {

class TestCalendar : public EventCalendar {
 public:
  double d = 6.4;
  std::optional<std::string> islandName() const override { return "ramadan"; }
  std::optional<double> day() const override { return d; }
  std::optional<::date> dayToDate(int n) const override { return ::date().adddays(n - 60); }
  int levels() const override { return 31; }
  std::optional<int> monthIndex() const override { return 11; }
};

}  // namespace events_tests
