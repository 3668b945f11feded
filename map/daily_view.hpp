#pragma once
// The daily button of the maps: a round map button through which the player reaches the daily
// puzzles and the running event island. Its status tells today's puzzle: waiting for the
// network clock (grey; a tap asks for a sync), open (green, turning rays, a pulse), solved
// (green, a countdown to the next puzzle), coming soon or locked below the opening level (grey
// with a lock and a popup that tells why). During Ramadan or the World Cup it takes the event's
// look and icon and opens the event's map; before them it counts down to their start, and it
// warns of the monthly island's end. The caption under it pops in after 2000 ms.
//
// Its status follows the calendar's day: today is solved when the calendar today (which begins
// at dailyStartTime) has stars, and the solved countdown ends exactly when that day changes.
#include <functional>
#include <memory>
#include <optional>

#include "foundation/time/count_down.hpp"
#include "map/map_button.hpp"

class DailyView : public platform::Group {
 public:
  enum class Status { Init = 1, Available = 2, Solved = 3, Soon = 4, Early = 5 };

  static constexpr const char* kEarlyTitle = "التحديات اليومية";
  static constexpr platform::Ms kTapGap = 1000;  // one tap a second over all daily buttons

  struct Options {
    platform::Ref<platform::Group> parent{};
    bool afterRamadan = false;
    bool afterWorldcup = false;
    bool skipRamadan = false;   // never a Ramadan button (the Ramadan map's own)
    bool skipWorldcup = false;  // never a World Cup button
    bool noExtra = false;       // no caption
    // What an ordinary tap does (the showCalendar of the map that shows the button).
    std::function<void()> onCalendar{};
    // Opens a scene deeper than the map (the event maps); refused scene changes are the
    // caller's concern.
    std::function<void(const std::string& scene, const platform::Json& params)> openScene{};
  };
  static platform::Ref<DailyView> create(Options options);

  Status status = Status::Available;
  bool afterRamadan = false, afterWorldcup = false, skipRamadan = false, skipWorldcup = false, noExtra = false;
  // Set by every refresh.
  bool isRamadan = false, preRamadan = false, isWorldcup = false, preWorldcup = false, monthToEnd = false,
       newMonth = false;
  platform::Ref<MapButton> button;
  platform::Ref<platform::Group> lock, shine;  // hold the lock and rays pictures
  platform::Ref<platform::Group> extraGroup;
  std::shared_ptr<::countDown> countDown;
  bool requestingSync = false;

  bool ramadanButton() const { return isRamadan || afterRamadan; }
  bool worldcupButton() const { return isWorldcup || afterWorldcup; }

  // Recomputes the status and the event flags and rebuilds rays, button, caption and lock.
  void refresh();
  void setButton();
  void setLock();
  void setShine();
  void showExtraText();
  // Asks the network clock for a sync and refreshes once it has synced (once per request).
  void requestClockSync();
  void destory();
  bool destroyed() const { return destroyed_; }

  // "%d أيام" from three days up, else "%02d:%02d:%02d" (hours not wrapped at 24).
  static std::string countdownText(long long seconds);

 private:
  void tapped();
  bool gone() const { return destroyed_ || isRemoved(); }
  Options options_;
  bool destroyed_ = false, pulsing_ = false;
  std::unique_ptr<platform::Lifetime> syncWait_;
  std::optional<double> ramadanDay_;
};
