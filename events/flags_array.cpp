/*
 * Makes one flag object per team from a remotely configured list and sets the flags moving. A
 * first pass over the entries settles whether the flags rise; only then does a second pass make,
 * place and animate them. A team's index ties together its key, its entry, its place in a row and
 * its delay, so the key table must keep the order of the configured list.
 */
#include "events/flags_array.hpp"

#include <optional>

#include "foundation/config/app_configuration.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/json.hpp"

using platform::Json;
using platform::Ref;

const std::array<const char*, FlagsArray::kTeams> FlagsArray::kTeamKeys = {
    "qatar",  "ecuador",    "senegal", "netherlands", "england", "iran",     "usa",      "wales",
    "argentina", "sa",      "mexico",  "poland",      "france",  "australia", "denmark", "tunisia",
    "spain",  "costa_rica", "germany", "japan",       "belgium", "canada",   "morocco",  "croatia",
    "brazil", "serbia",     "switzerland", "cameroon", "portugal", "ghana",   "uruguay",  "south_korea",
};

namespace {

constexpr double kScale = 0.54;
constexpr platform::Ms kRiseTime = 600, kDownTime = 1300;

struct RowLayout {
  double x, y, dx, dy, xScale;
};
constexpr RowLayout kRows[2] = {{710, 374, -19.7, 28, kScale}, {415, 296, -21.5, 26, -kScale}};

// A team's entry as a number: a number, or a text that holds one; nothing otherwise.
std::optional<double> entryNumber(const Json& state, int index) {
  if (!state.is_array() || index >= static_cast<int>(state.size())) return std::nullopt;
  const Json& e = state[index];
  if (e.is_number()) return e.get<double>();
  if (e.is_string()) {
    // The text is parsed as JSON, so "1" gives 1, while "abc" does not parse and counts as no
    // entry.
    if (auto v = platform::json::parse(e.get<std::string>()); v && v->is_number()) return v->get<double>();
  }
  return std::nullopt;
}

}  // namespace

platform::Ms FlagsArray::delayOf(int team) {
  // Team 16 starts at 2400 ms and team 1 at 3900; team 32 starts at 2800 and team 17 at 4300, so
  // the two rows overlap in time.
  return team <= kRow ? 4000 - 100 * team : 6000 - 100 * team;
}

Ref<FlagsArray> FlagsArray::create(const Ref<platform::Group>& parent) {
  auto a = std::make_shared<FlagsArray>();
  a->name = "teamFlags";
  platform::display::place(a, parent);

  const Json state = app_configuration::get(app_configuration::wcCountryState);
  // A single 0 cancels the rise for all flags, so this must be known before the first one is
  // animated.
  bool allIn = true;
  for (int i = 0; i < kTeams; ++i)
    if (auto n = entryNumber(state, i); n && *n == 0) allIn = false;

  const double s = platform::Runtime::current().stage().content().width / 800;
  a->flags.reserve(kTeams);
  for (int i = 0; i < kTeams; ++i) {
    Team t;
    t.key = kTeamKeys[i];
    const auto n = entryNumber(state, i);
    t.isUp = n && *n == 1;
    t.flag = Flag::create({.parent = a, .country = t.key});
    if (t.flag) {
      // Index 17 gives row 17 / 16 = 1 and place 1: x = (415 - 21.5) s = 393.5 s and y = 296 + 26
      // = 322.
      const RowLayout& r = kRows[i / kRow];
      const int place = i % kRow;
      t.flag->name = "teamFlag:" + t.key;
      t.flag->x = (r.x + r.dx * place) * s;
      t.flag->y = r.y + r.dy * place;
      t.flag->xScale = r.xScale;
      t.flag->yScale = kScale;
      const platform::Ms delay = delayOf(i + 1);
      if (allIn) t.flag->rise(delay, kRiseTime);
      if (!t.isUp) t.flag->down(delay, kDownTime);
    }
    // Pushed even when the flag is null, so flags[i] stays team i + 1.
    a->flags.push_back(std::move(t));
  }
  return a;
}
