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

  // Closes it; a catch-up still waiting is dropped with it.
  void hide();
  // One month forward or back (one flip; ignored at the limits and within 650 ms of a flip).
  void showNextMonth();
  void showPrevMonth();

  date calendarToday;
  int pageIndex = 0;
  int year = 0, month = 0;  // the month shown
  bool noNext = false, noPrev = false;
  bool isOpen = false;
  std::optional<date> lastSolvedDate;
  platform::Ref<platform::Group> monthView, grid;
  platform::Ref<platform::Image> nextArrow, prevArrow;
  platform::Ref<platform::Shape> overlay;

  static constexpr double kCell = 82;
  static constexpr platform::Ms kFlipLock = 650;

 private:
  void buildMonth(int y, int m);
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
  std::optional<std::optional<date>> newestUnsolved_;  // searched once per opening
  bool flipLocked_ = false;
};
