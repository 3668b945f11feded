#pragma once
// The stars bar at the bottom of every event map: the island's stars counted out of 90 in a
// bar 94 % of the content width wide, with three milestones that pay coins when the count
// reaches them (configuration monthlyReqStars: the stars required, monthlyWinCoins: the coins,
// milestones 1 to 3 from their first three entries).
//
// The map scene makes it with the stars earned so far, flies a solved level's stars to
// getNextFillPos() and adds them with grantStars; it asks willGrantAward before the flight and
// pays the milestone itself (getAwardInfo gives the coins and the next goal). A tap on a
// milestone not yet lit opens its reward information (RamadanPopup on the Ramadan map,
// MonthlyPopup on the others). The bar keeps no stored state.
#include <array>
#include <optional>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

struct StarsFillerOptions {
  platform::Ref<platform::Group> parent{};
  double x = 0, y = 0;
  int starsCount = 0;
  bool isRamadan = false;
};

class StarsFiller : public platform::Group {
 public:
  static constexpr double kFullCount = 90;  // the stars of a full bar

  struct Milestone {
    platform::Ref<platform::Group> group;  // named "milestone:<position>"
    int position = 0;                      // 1 to 3
    int required = 0, coins = 0;
    bool isGranted = false;
    platform::Ref<platform::Image> empty, filled;
  };
  struct AwardInfo {
    int required = 0, award = 0;
    bool operator==(const AwardInfo&) const = default;
  };

  // Builds the bar centred on (x, y) of the parent with its milestones unlit, then grants
  // starsCount stars without animation.
  static platform::Ref<StarsFiller> create(const StarsFillerOptions& options);

  // Adds n stars: the bar fills to the new count (capped at 90 for the drawing; over 600 ms
  // after `delay` when animated, with the sound of a star going in, else at once) and every
  // milestone whose requirement the count reached lights up, with the same animation.
  void grantStars(int n, bool animate = false, platform::Ms delay = 0);
  // The x, in this group, of the point starsCount / 90 along the fill (not capped).
  double getNextFillPos() const;
  // The position (from 1) of the highest requirement that starsCount + n reaches, when
  // starsCount is still below it; otherwise nothing.
  std::optional<int> willGrantAward(int n) const;
  // Requirement and coins of position i (from 1) while the coin list has one; nothing when i
  // is 4 and the third requirement is 90.
  std::optional<AwardInfo> getAwardInfo(int i) const;

  int starsCount = 0;
  bool isRamadan = false;
  platform::Ref<platform::Group> bar;
  std::array<Milestone, 3> stars{};
  double fillWidth = 0, fillStart = 0;
  int currentFill = 0;  // the count shown, 0 to 90
  platform::Ref<platform::Text> countText, countShadow, totalText, totalShadow;
  platform::Ref<platform::Image> fillLeft, fillMiddle, fillRight;

 private:
  void build(const StarsFillerOptions& options);
  void fillTo(int count, bool animate, platform::Ms delay);
  void light(Milestone& m, bool animate, platform::Ms delay);
  void tapped(const Milestone& m) const;
};
