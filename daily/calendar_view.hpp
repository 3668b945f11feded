#pragma once
// The month calendar of the daily puzzles, opened over a map's view: one month at a time as a
// grid of day cells laid right to left (Sunday on the right), each with its state: the
// calendar today (blue, beating while unsolved), a solved day (green, with its stars), an
// unsolved past day (grey; the newest one highlighted), days to come and days before the
// start bare. Two arrows flip months. The stars of the day last played (the setting
// lastStars) come in as newly earned, and the setting is cleared once they are drawn. A tap on
// the dim around it or the back key closes it.
//
// The calendar today is the network clock's time moved on by the span from dailyStartTime to
// midnight, so with "23:59:59" a new day begins one second before midnight.
#include <functional>
#include <optional>
#include <string>

#include "foundation/time/date.hpp"
#include "platform/display/display.hpp"

class CalendarView : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;
    std::optional<int> month{}, year{};  // the first month shown; the calendar today's by default
  };
  // The calendar, or nothing (and no change) while the network clock has not synced.
  static platform::Ref<CalendarView> create(const Options& options);
  // The open calendar, or nothing.
  static CalendarView* current();

  // A tap on the calendar today or on a past day from the start on: opens that day's puzzle
  // on the board, by the past-day rules (calendar_day_opening.cpp).
  void dayTapped(const platform::Ref<platform::Group>& cell, const date& day, int stars, bool today);
  // True while a day's record is being fetched (for every calendar: one fetch at a time).
  static bool isFetching();

  // The calendar today at this moment, from the network clock and dailyStartTime.
  static date calendarTodayNow();
  // The newest day from `from` back to the start date without stars, or nothing.
  static std::optional<date> newestUnsolved(const date& from);

  // The grand total of daily stars above the calendar (made once; submitted to the daily
  // leaderboard when above lastSubmittedScore), and the player's rank on it below.
  void showTotalStars();
  void showRank();
  // The stars of every month from the start month to today's.
  static int totalStars(const date& today);
  // The daily leaderboard of the game service.
  static std::string leaderboardId();
  // Runs the action through the game service's sign-in rule (calendar_stars.cpp).
  static void withGameService(std::function<void()> action);

  // Closes it; a catch-up still waiting is dropped with it.
  void hide();
  // One month forward or back, or with a target a jump to its month (one flip either way;
  // ignored at the limits and within 650 ms of a flip). The old page curls away forward; going
  // back the new page curls in over it.
  void showNextMonth(std::optional<date> target = std::nullopt);
  void showPrevMonth(std::optional<date> target = std::nullopt);
  // A horizontal swipe of dx units: below -60 forward, above 60 back.
  void swiped(double dx);

  // The two fast controls below the calendar: to the newest unsolved past day's month and to
  // the calendar today's.
  struct FastControl {
    platform::Ref<platform::Group> view;
    bool showing = false, shownBefore = false;
  };
  FastControl navToOld, navToNew;

  date calendarToday;
  int pageIndex = 0;
  int year = 0, month = 0;  // the month shown
  bool noNext = false, noPrev = false;
  bool isOpen = false;
  std::optional<date> lastSolvedDate;
  platform::Ref<platform::Group> monthView, grid;
  platform::Ref<platform::Image> nextArrow, prevArrow;
  platform::Ref<platform::Shape> overlay;
  platform::Ref<platform::Group> totalGroup, rankGroup;

  static constexpr double kCell = 82;
  static constexpr platform::Ms kFlipLock = 650;

 private:
  void buildMonth(int y, int m);
  void showFastNavigation();
  void showControl(FastControl& c, bool old);
  void hideControl(FastControl& c);
  std::optional<date> newestUnsolvedPastOnce();
  void buildCell(const date& day, int col, int row, bool inMonth);
  bool takeFlipLock();
  std::optional<date> newestUnsolvedOnce();
  platform::Ref<platform::Group> cellOf(const date& day) const;
  void catchUpOffer(const platform::Ref<platform::Group>& cell, const date& day);
  void fetchDay(const platform::Ref<platform::Group>& cell, const date& day, bool hasStars, bool pending,
                std::function<void()> then = {});
  void leaveForBoard(int price, const date& day);
  void goToBoard(const platform::Json& record, bool hasStars, const platform::Json& extra);
  static void videoClosed(bool rewarded);
  static void dropCatchUp();
  std::optional<std::optional<date>> newestUnsolved_, newestUnsolvedPast_;  // searched once per opening
  bool flipLocked_ = false;
};
