#include "daily/daily_progress.hpp"

#include <algorithm>
#include <cmath>

#include "account/current_user.hpp"
#include "account/parse_mod_wrapper.hpp"
#include "account/sync_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/stored_value.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

using platform::Json;

namespace dailyProgressCompression {
namespace {

constexpr std::uint32_t kHeader = 0xF2000000u;
// Month numbers of the runs are 15-bit fields; no real history reaches past them.
constexpr std::uint32_t kMaxMonths = 1u << 15;

std::uint32_t wordOf(const Json& v) {
  if (!v.is_number()) return 0;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return 0;
  // Modulo 2^32, whatever the sign.
  const auto n = static_cast<std::int64_t>(std::fmod(d, 4294967296.0));
  return static_cast<std::uint32_t>(n);
}

Json signedWord(std::uint32_t w) { return static_cast<std::int32_t>(w); }

std::uint32_t secondWordMask(int days) {
  const int fields = std::max(0, days - 16);
  return fields >= 16 ? 0xFFFFFFFFu : (1u << (2 * fields)) - 1;
}

int starsOf(std::uint32_t w) {
  int n = 0;
  for (int i = 0; i < 16; ++i) n += (w >> (2 * i)) & 3u;
  return n;
}

}  // namespace

int monthLength(const ::date& start, int m) {
  int y = start.getyear(), mo = start.getmonth() + m;
  y += (mo - 1) / 12 - (mo < 1 && (mo - 1) % 12 != 0 ? 1 : 0);
  mo = ((mo - 1) % 12 + 12) % 12 + 1;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return mo == 2 && leap ? 29 : kDays[mo - 1];
}

namespace {

// The mark of the form alone: a non-empty list whose first word has the top byte 0xF2.
bool hasHeader(const Json& value) {
  return value.is_array() && !value.empty() && value[0].is_number() && (wordOf(value[0]) >> 24) == 0xF2;
}

// The stars of a month-stars word array, each second word cut to its month.
std::uint32_t totalOf(const Words& months, const ::date& start) {
  std::uint32_t total = 0;
  for (std::size_t i = 0; i < months.size(); ++i) {
    std::uint32_t word = static_cast<std::uint32_t>(months[i]);
    if (i % 2 == 1) word &= secondWordMask(monthLength(start, int(i / 2)));
    total += starsOf(word);
  }
  return total;
}

}  // namespace

bool isCompressedFormat(const Json& value, const ::date& start) {
  if (!hasHeader(value)) return false;
  // A plain array whose first word happens to begin with 0xF2 (days 13 to 16 of the first
  // month with 2, 0, 3 and 3 stars) is not packed: its "header" does not hold its total.
  return (wordOf(value[0]) & 0xFFFFFFu) == (totalOf(decode(value, start), start) & 0xFFFFFFu);
}

bool isCompressedFormat(const Json& value) { return isCompressedFormat(value, *::date::parse("16 April 2018")); }

std::optional<int> getTotalStarsQuick(const Json& packed) {
  if (!packed.is_array() || packed.empty()) return 0;
  if (!hasHeader(packed)) return std::nullopt;
  return static_cast<int>(wordOf(packed[0]) & 0xFFFFFFu);
}

Json encode(const Words& months, const ::date& start) {
  if (months.empty()) return Json::array({signedWord(kHeader)});
  // Two words for every month up to the last of the input, the second cut to the month.
  std::vector<std::uint32_t> w;
  std::uint32_t total = 0;
  const int count = int((months.size() + 1) / 2);
  for (int m = 0; m < count; ++m) {
    const std::uint32_t a = static_cast<std::uint32_t>(months[2 * m]);
    const std::uint32_t b = 2 * m + 1 < int(months.size()) ? static_cast<std::uint32_t>(months[2 * m + 1]) : 0;
    const std::uint32_t bm = b & secondWordMask(monthLength(start, m));
    w.push_back(a);
    w.push_back(bm);
    total += starsOf(a) + starsOf(bm);
  }
  auto full = [&](int m) { return w[2 * m] == 0xFFFFFFFFu && w[2 * m + 1] == secondWordMask(monthLength(start, m)); };
  auto empty = [&](int m) { return w[2 * m] == 0 && w[2 * m + 1] == 0; };
  std::vector<std::uint32_t> blocks;
  for (int m = 0; m < count;) {
    if (empty(m)) {
      ++m;
    } else if (full(m)) {
      int last = m;
      while (last + 1 < count && full(last + 1)) ++last;
      blocks.push_back(0x40000000u | std::uint32_t(m) << 15 | std::uint32_t(last));
      m = last + 1;
    } else {
      int n = 1;
      while (m + n < count && !empty(m + n) && !full(m + n)) ++n;
      if (n >= 2) {
        blocks.push_back(0xC0000000u | std::uint32_t(m) << 15 | std::uint32_t(n));
      } else {
        blocks.push_back(std::uint32_t(m));
      }
      for (int i = 0; i < n; ++i) {
        blocks.push_back(w[2 * (m + i)]);
        blocks.push_back(w[2 * (m + i) + 1]);
      }
      m += n;
    }
  }
  std::size_t L = w.size();
  while (L > 0 && w[L - 1] == 0) --L;
  Json out = Json::array({signedWord(kHeader | (total & 0xFFFFFFu))});
  if (1 + blocks.size() >= 2 + L) {
    out.push_back(signedWord(0x80000000u | std::uint32_t(L)));
    for (std::size_t i = 0; i < L; ++i) out.push_back(signedWord(w[i]));
  } else {
    for (auto b : blocks) out.push_back(signedWord(b));
  }
  return out;
}

Words decode(const Json& packed, const ::date& start) {
  Words r;
  if (!packed.is_array() || packed.empty()) return r;
  std::size_t i = hasHeader(packed) ? 1 : 0;
  auto at = [&](std::size_t k) { return k < packed.size() ? wordOf(packed[k]) : 0u; };
  bool dropped = false;
  auto setMonth = [&](std::uint32_t m, std::uint32_t a, std::uint32_t b) {
    if (m >= kMaxMonths) {  // a month thousands of years away: a damaged value, not stars
      dropped = true;
      return;
    }
    if (r.size() < 2 * std::size_t(m) + 2) r.resize(2 * std::size_t(m) + 2, 0);
    r[2 * m] = static_cast<std::int32_t>(a);
    r[2 * m + 1] = static_cast<std::int32_t>(b);
  };
  while (i < packed.size()) {
    const std::uint32_t tag = at(i);
    switch (tag >> 30) {
      case 1: {  // run of full months
        const std::uint32_t first = (tag >> 15) & 0x7FFF, last = tag & 0x7FFF;
        for (std::uint32_t m = first; m <= last; ++m) setMonth(m, 0xFFFFFFFFu, secondWordMask(monthLength(start, int(m))));
        i += 1;
        break;
      }
      case 0:  // one month
        setMonth(tag & 0x3FFFFFFF, at(i + 1), at(i + 2));
        i += 3;
        break;
      case 3: {  // run of mixed months
        const std::uint32_t first = (tag >> 15) & 0x7FFF, n = tag & 0x7FFF;
        for (std::uint32_t k = 0; k < n; ++k) setMonth(first + k, at(i + 1 + 2 * k), at(i + 2 + 2 * k));
        i += 1 + 2 * std::size_t(n);
        break;
      }
      default: {  // raw: the whole array
        std::uint32_t L = tag & 0x3FFFFFFF;
        if (L > 2 * kMaxMonths) {
          dropped = true;
          L = 2 * kMaxMonths;
        }
        r.assign(L, 0);
        for (std::uint32_t k = 0; k < L; ++k) r[k] = static_cast<std::int32_t>(at(i + 1 + k));
        i = packed.size();
        break;
      }
    }
  }
  if (dropped) platform::console::print("dailyProgressCompression: months past the 15-bit range were left out");
  return r;
}

}  // namespace dailyProgressCompression

namespace dailyProgress {
namespace {

namespace dpc = dailyProgressCompression;
constexpr const char* kDefaultStart = "16 April 2018";

struct Store {
  bool loaded = false;
  ::date start;
  dpc::Words months;
  Json packed;
  bool needsSync = false;
  std::optional<std::int64_t> ramadan;
};

Store& store() {
  static Store s;
  return s;
}
// Counts the store's resets, never set back: a recovery that answers after one is dropped.
std::uint64_t& generation() {
  static std::uint64_t g = 0;
  return g;
}
PV_TEST_RESET([] {
  store() = Store();
  ++generation();
})

std::function<std::optional<std::int64_t>()>& scoreMaker() {
  static std::function<std::optional<std::int64_t>()> f;
  return f;
}
PV_TEST_RESET([] { scoreMaker() = nullptr; })

void remakeEventScore(Store& s) {
  if (scoreMaker()) s.ramadan = scoreMaker()();
}

void askUpload(platform::Ms delay) {
  platform::Runtime::current().after(delay, [] {
    if (CurrentUserData::isValid()) UserDataSyncManager::getInstance().syncProgress();
  });
}

// A plain month-stars word array read from outside (every word modulo 2^32).
dpc::Words plainWords(const Json& list) {
  dpc::Words words;
  for (const auto& w : list) words.push_back(static_cast<std::int32_t>(dpc::wordOf(w)));
  return words;
}

// Merges other words into the stars, day by day the larger count; a word only one side has is
// kept. True when a word changed.
bool mergeWords(Store& s, const dpc::Words& theirs) {
  if (s.months.size() < theirs.size()) s.months.resize(theirs.size(), 0);
  bool changed = false;
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    const auto mine = static_cast<std::uint32_t>(s.months[i]), other = static_cast<std::uint32_t>(theirs[i]);
    if (mine == other || other == 0) continue;
    std::uint32_t merged = 0;
    for (int shift = 0; shift < 32; shift += 2) merged |= std::max((mine >> shift) & 3u, (other >> shift) & 3u) << shift;
    if (merged != mine) {
      s.months[i] = static_cast<std::int32_t>(merged);
      changed = true;
    }
  }
  return changed;
}

// The user id the older backend kept the stars under: the linked account's user.id.
std::optional<std::string> oldUserId() {
  const Json linked = app_settings::get(app_settings::associatedWith);
  if (!linked.is_object() || !linked.contains("user") || !linked["user"].is_object()) return std::nullopt;
  const Json id = linked["user"].value("id", Json());
  if (id.is_string() && !id.get<std::string>().empty()) return id.get<std::string>();
  if (id.is_number_integer()) return id.dump();
  return std::nullopt;
}

bool recoveryAttempted() { return app_settings::get(app_settings::oldServerRecoveryAttempted) == Json(true); }

// The upload mark is kept with the stars: an upload still owed when the game ends is owed at
// the next start.
void setNeedsSync(Store& s, bool v) {
  s.needsSync = v;
  app_settings::set(app_settings::dailyNeedsSync, v ? Json(true) : Json());
}

void save() {
  Store& s = store();
  s.packed = dpc::encode(s.months, s.start);
  app_settings::set(app_settings::dailySolved_v2, s.packed);
  app_settings::set(app_settings::ramadanData, s.ramadan ? Json(*s.ramadan) : Json());
}

Store& loaded() {
  Store& s = store();
  if (s.loaded) return s;
  s.loaded = true;
  const Json startText = app_configuration::get(app_configuration::dailyStartDate);
  std::optional<::date> start;
  if (startText.is_string() && !startText.get<std::string>().empty()) start = ::date::parse(startText.get<std::string>());
  s.start = start.value_or(*::date::parse(kDefaultStart));
  const Json ram = app_settings::get(app_settings::ramadanData);
  if (ram.is_number())
    s.ramadan = storedValue::integer(&ram, app_settings::ramadanData, 0, 0, std::int64_t(1) << 52,
                                     {"dailyProgress", app_settings::fileName});
  s.needsSync = app_settings::get(app_settings::dailyNeedsSync) == Json(true);
  const Json v2 = app_settings::get(app_settings::dailySolved_v2);
  if (dpc::isCompressedFormat(v2, s.start)) {
    s.months = dpc::decode(v2, s.start);
    s.packed = v2;
    return s;
  }
  const Json old = app_settings::get(app_settings::dailySolved);
  if (old.is_array() && !old.empty()) {
    // An older installation's stars: taken over once, the older key left as it was.
    s.months = plainWords(old);
    save();
    if (CurrentUserData::isValid()) {
      setNeedsSync(s, true);
      askUpload(10);
    }
    return s;
  }
  s.packed = dpc::encode({}, s.start);
  // Nothing here yet: a player who linked an account with an earlier version may have stars
  // on the older backend.
  if (oldUserId() && !recoveryAttempted()) {
    if (auto* rt = platform::Runtime::currentOrNull()) rt->after(50, [] { tryRecoverFromOldServer(); });
  }
  return s;
}

// Month index and day of a date; nothing before the start month.
std::optional<std::pair<int, int>> placeOf(const ::date& day) {
  const Store& s = loaded();
  const int m = (day.getyear() - s.start.getyear()) * 12 + (day.getmonth() - s.start.getmonth());
  if (m < 0) return std::nullopt;
  return std::pair{m, day.getday()};
}

std::pair<std::size_t, int> slotOf(int m, int d) {
  return d <= 16 ? std::pair{std::size_t(2 * m), 2 * (d - 1)} : std::pair{std::size_t(2 * m + 1), 2 * (d - 17)};
}

}  // namespace

::date startDate() { return loaded().start; }

int getDateStars(const ::date& day) {
  const auto place = placeOf(day);
  if (!place) return 0;
  const auto [word, shift] = slotOf(place->first, place->second);
  const auto& months = loaded().months;
  if (word >= months.size()) return 0;
  return int((static_cast<std::uint32_t>(months[word]) >> shift) & 3u);
}

int getMonthStars(const ::date& day) {
  ::date d = day;
  int sum = 0;
  const int days = dpc::monthLength(::date(day.getyear(), day.getmonth(), 1), 0);
  for (int i = 1; i <= days; ++i) sum += getDateStars(d.setday(i));
  return sum;
}

int getTotalStars() { return dpc::getTotalStarsQuick(loaded().packed).value_or(0); }

bool dailySolved(const ::date& day, int stars, std::optional<int> eventLevel) {
  Store& s = loaded();
  const auto place = placeOf(day);
  if (!place) {
    // No word holds it: nothing changed, so nothing is saved or uploaded.
    platform::console::print("dailyProgress: " + day.fmt("%Y-%m-%d") + " lies before the first daily month");
    return false;
  }
  const auto [word, shift] = slotOf(place->first, place->second);
  if (s.months.size() < std::size_t(2 * place->first + 2)) s.months.resize(std::size_t(2 * place->first + 2), 0);
  std::uint32_t w = static_cast<std::uint32_t>(s.months[word]);
  w = (w & ~(3u << shift)) | (std::uint32_t(stars) & 3u) << shift;
  s.months[word] = static_cast<std::int32_t>(w);
  setNeedsSync(s, true);
  if (eventLevel) remakeEventScore(s);
  save();
  askUpload(1);
  return true;
}

void updateFromServer(const Json& server) {
  if (!server.is_array() || server.empty()) return;
  Store& s = loaded();
  const dpc::Words theirs = dpc::isCompressedFormat(server, s.start) ? dpc::decode(server, s.start) : plainWords(server);
  if (mergeWords(s, theirs)) {
    remakeEventScore(s);
    save();
  }
}

void setEventScoreMaker(std::function<std::optional<std::int64_t>()> maker) { scoreMaker() = std::move(maker); }

bool isSolved(const ::date& day) { return getDateStars(day) > 0; }

Json getDataForSync() { return loaded().packed; }

std::optional<std::int64_t> getRamadanData() { return loaded().ramadan; }

bool needsSync() { return loaded().needsSync; }

void markSynced() { setNeedsSync(loaded(), false); }

bool isReady() { return store().loaded; }

const dpc::Words& getMonthsStarsArray() { return loaded().months; }

void reset() {
  Store& s = loaded();
  s.months.clear();
  s.ramadan.reset();
  // Nothing of the next player's is here yet: their first upload waits for the merge with
  // their server copy, so an empty array never goes over it.
  setNeedsSync(s, false);
  save();
  app_settings::set(app_settings::oldServerRecoveryAttempted, false);
  ++generation();
}

void tryRecoverFromOldServer(std::function<void(bool, const std::string&)> cb) {
  if (!cb) cb = [](bool, const std::string&) {};
  auto answer = [&cb](bool ok, std::string reason) {
    platform::Runtime::current().post([cb, ok, reason = std::move(reason)] { cb(ok, reason); });
  };
  Store& s = loaded();
  if (s.months.size() > 4) return answer(false, "Already have local data");
  const auto userId = oldUserId();
  if (!userId) return answer(false, "No user ID");
  if (recoveryAttempted()) return answer(false, "Already attempted");
  // The id goes into the condition as a JSON value, never pasted into its text.
  const Json where{{"userId", *userId}};
  parse_mod_wrapper::queryKeys("Progress", where, {"daily"}, [cb, asked = generation()](bool ok, const Json& body, const Json&) {
    if (asked != generation()) {
      platform::console::print("dailyProgress: the older backend answered after a reset; its stars are not taken");
      return cb(false, "Reset since the query");
    }
    const Json results = ok && body.is_object() ? body.value("results", Json()) : Json();
    if (!results.is_array() || results.empty()) {
      const Json error = body.is_object() ? body.value("error", Json()) : Json();
      platform::console::print("dailyProgress: no stars from the older backend (" +
                               (error.is_string() ? error.get<std::string>() : std::string("no record")) + ")");
      return cb(false, error.is_string() ? error.get<std::string>() : "Failed to query old server");
    }
    const Json daily = results[0].is_object() ? results[0].value("daily", Json()) : Json();
    app_settings::set(app_settings::oldServerRecoveryAttempted, true);
    if (!daily.is_array() || daily.empty()) return cb(false, "No daily data on old server");
    Store& s = loaded();
    if (mergeWords(s, plainWords(daily))) remakeEventScore(s);
    save();
    setNeedsSync(s, true);
    askUpload(100);
    cb(true, "Recovered " + std::to_string((daily.size() + 1) / 2) + " months");
  });
}

}  // namespace dailyProgress
