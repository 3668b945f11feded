#pragma once
// The daily button of the maps: a round map button with the calendar icon through which the
// player reaches the daily puzzles. Grey with a popup that names the opening level while the
// player is below it; with the event's look on the button made for the days after an event,
// whose tap opens that event's map. Any other tap calls the showing map's calendar routing.
#include <functional>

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
    // What an ordinary tap does (the map's showCalendar).
    std::function<void()> onCalendar{};
    // Opens a scene deeper than the map (the event maps); refused scene changes are the
    // caller's concern.
    std::function<void(const std::string& scene, const platform::Json& params)> openScene{};
  };
  static platform::Ref<DailyView> create(Options options);

  Status status = Status::Available;
  bool afterRamadan = false, afterWorldcup = false;
  platform::Ref<MapButton> button;

  // Recomputes the status and rebuilds the button.
  void refresh();
  void destory();
  bool destroyed() const { return destroyed_; }

 private:
  void tapped();
  Options options_;
  bool destroyed_ = false;
};
