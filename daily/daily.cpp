/*
 * Answers questions about daily puzzles by calendar date, holding no star data of its own. A
 * puzzle request turns the date into an id and a picture file name, then passes both to one shared
 * fetcher, which is set up on first use from the app configuration. Star queries and solved days
 * go straight to the dailyProgress store. Countdown and today's id depend on the network clock, so
 * they give nothing until it has synced, unless the countdown is forced.
 */
#include "daily/daily.hpp"

#include <cstdio>

#include "foundation/config/app_configuration.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"
#include "puzzle/online/content_fetcher.hpp"

namespace Daily {

namespace {

// A missing or non-string setting reads as empty text, so callers need only one check.
std::string configText(std::string_view member) {
  const Json v = app_configuration::get(member);
  return v.is_string() ? v.get<std::string>() : std::string();
}

contentFetcher::Fetcher& fetcher() {
  static contentFetcher::Fetcher f([] {
    contentFetcher::Setup s;
    s.name = "Daily";
    s.thing = "puzzle";
    s.store = "daily";
    s.category = "Daily";
    s.resultKey = "dailyPuzzleData";
    s.unavailable = kUnavailableMessage;
    s.pictureError = kConnectionMessage;
    // The links are lambdas, so the configuration is read when the fetcher asks for them, not when
    // it is built.
    s.link = [] { return configText(app_configuration::dailyLink); };
    s.link2 = [] { return configText(app_configuration::dailyLink2); };
    // Listed first base, second base, the record's own link; tried from the last.
    s.pictures = [](const Json& record) {
      std::vector<std::string> out;
      // The record must hold img as a string; only imgLink is checked before use.
      const std::string img = platform::http::urlEncode(record["img"].get<std::string>());
      for (auto member : {app_configuration::imgBaseLink, app_configuration::imgBaseLink2}) {
        const std::string base = configText(member);
        if (!base.empty() && base != "xxx") out.push_back(base + img);
      }
      if (record.contains("imgLink") && record["imgLink"].is_string()) out.push_back(record["imgLink"].get<std::string>());
      return out;
    };
    s.idValue = [](const std::string& id) { return Json(id); };
    s.recordCarriesId = true;
    return s;
  }());
  return f;
}
PV_TEST_RESET([] { fetcher().reset(); })

// Seconds since midnight of a time of day.
double secondsOf(const ::date& d) {
  return d.gethours() * 3600.0 + d.getminutes() * 60.0 + d.getseconds() + d.getticks() / double(::date::kTicksPerSecond);
}

// The reference time of day of the next opening, in seconds since midnight.
std::optional<double> referenceSeconds(bool isRamadan, bool isWorldcup) {
  // Ramadan wins when both flags are set. Only the time of day of the parsed event date counts.
  if (isRamadan || isWorldcup) {
    const Json v = app_configuration::get(isRamadan ? app_configuration::ramadanStart : app_configuration::worldcupStart);
    const auto d = v.is_string() ? ::date::parse(v.get<std::string>()) : std::nullopt;
    if (!d) return std::nullopt;
    return secondsOf(*d);
  }
  const std::string t = configText(app_configuration::dailyStartTime);
  int h = 0, m = 0;
  double s = 0;
  // All three fields must parse, or there is no reference time; "23:59:59" gives 86399.
  if (std::sscanf(t.c_str(), "%d:%d:%lf", &h, &m, &s) != 3) return std::nullopt;
  return h * 3600.0 + m * 60.0 + s;
}

}  // namespace

::date startDate() { return dailyProgress::startDate(); }

std::string PuzzleId(const ::date& day) { return day.fmt("%Y-%m-%d"); }

std::optional<std::string> todayPuzzleId() {
  if (!NetworkClock::isSynced()) return std::nullopt;
  return PuzzleId(NetworkClock::localTime());
}

std::string IMG_FILE_NAME(const ::date& day) { return "dp_im" + std::to_string(day.getweekday()); }

void getPuzzleData(std::optional<::date> day, bool newDay, Callback callback) {
  // Called for its side effect: it loads the star store, after which isReady is true.
  if (!dailyProgress::isReady()) dailyProgress::getMonthsStarsArray();
  if (!day) {
    callback(Json{{"isError", true}, {"message", kConnectionMessage}});
    return;
  }
  contentFetcher::Ask ask;
  ask.id = PuzzleId(*day);
  ask.pictureFile = IMG_FILE_NAME(*day);
  ask.fixed = configText(app_configuration::dailyFixPuzz) == ask.id;
  ask.extra = Json{{"newDay", newDay}};
  fetcher().get(std::move(ask), std::move(callback));
}

void puzzleFlush() { fetcher().flush(); }

std::optional<::date> tillNextPuzzle(bool isRamadan, bool isWorldcup, bool force) {
  if (!force && !NetworkClock::isSynced()) return std::nullopt;
  const auto ref = referenceSeconds(isRamadan, isWorldcup);
  if (!ref) return std::nullopt;
  const ::date now = NetworkClock::localTime();
  ::date next = now;
  next.sethours(0, 0, 0, 0).addseconds(*ref);
  ::date span = ::date::diff(next, now);
  // At 22:00:00 with a start of 23:59:59 the span is 7199 s. Half a second past the start it would
  // be -0.5 s, so the next day's opening is taken, 86399.5 s away. Exactly at the start it stays
  // 0.
  if (span.spanticks() < 0) span = ::date::diff(next.adddays(1), now);
  return span;
}

// Before the sync even an explicitly given day yields nothing, which callers must tell apart from
// false.
std::optional<bool> isSolved(std::optional<::date> day) {
  if (!NetworkClock::isSynced()) return std::nullopt;
  return dailyProgress::isSolved(day ? *day : NetworkClock::localTime());
}

void getStars(const std::function<void(const dailyProgressCompression::Words&)>& callback) {
  // The callback receives a reference to the store's own array, which later solves change and may
  // resize; copy it to keep a snapshot.
  if (callback) callback(dailyProgress::getMonthsStarsArray());
}

int getDateStars(const ::date& day) { return dailyProgress::getDateStars(day); }

int getMonthStars(const ::date& day) { return dailyProgress::getMonthStars(day); }

bool isStarsInfoReady() { return dailyProgress::isReady(); }

bool dailySolved(const ::date& day, int stars, std::optional<int> monthlyLevel) {
  return dailyProgress::dailySolved(day, stars, monthlyLevel);
}

// Read from the packed header rather than counted, so it is current only once the store has saved.
int getTotalStars() { return dailyProgress::getTotalStars(); }

namespace testing {
void reset() { fetcher().reset(); }
void setRequestTimeoutMs(int ms) { fetcher().setRequestTimeoutMs(ms); }
}  // namespace testing

}  // namespace Daily
