// Feeds arbitrary text to the date parser: it never fails hard, what it reads lies in range,
// and a date of years 1 to 9999 written as "%F-%T" reads back to the same second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/time/date.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietConsole();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto d = date::parse(text);
  if (!d) return 0;
  fuzz::check(d->daynum() >= date::kMinDaynum && d->daynum() <= date::kMaxDaynum);
  fuzz::check(d->dayfrc() >= 0 && d->dayfrc() < date::kTicksPerDay);
  if (d->getyear() >= 1 && d->getyear() <= 9999) {
    const auto back = date::parse(d->fmt("%F-%T"));
    fuzz::check(back && back->daynum() == d->daynum() &&
                back->dayfrc() / date::kTicksPerSecond == d->dayfrc() / date::kTicksPerSecond);
  }
  return 0;
}
