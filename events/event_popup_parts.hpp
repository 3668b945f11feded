#pragma once
// What the event islands' popups (RamadanPopup, MonthlyPopup) are made of: the wordings of the
// unlock hour and of the days left, the milestones' names and pictures, the prize box, the
// medal with its rays, the decoration row along a popup's top edge, and the four popups
// themselves, built for one island and handed to the popup presenter.
//
// Every popup is one content group laid out at full size (a 626 x 619 frame, centred on the
// group's origin) and scaled as a whole by the content scale.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "events/ramadan_decor.hpp"
#include "platform/display/display.hpp"

class EventCalendar;

namespace eventPopups {

inline constexpr double kWidth = 626, kHeight = 619;
inline constexpr double kMonthlyIntroHeight = 540;
inline constexpr double kButtonWidth = 230;

inline constexpr const char* kFolder = "res/ui2/ramadan/popups/";
inline constexpr const char* kFrame = "res/ui2/ramadan/popups/popup_ramadan_big.png";
inline constexpr const char* kClose = "res/ui2/popup/common/popup_close.png";
inline constexpr const char* kHeader = "res/ui2/ramadan/map_ui/yellow_header.png";
inline constexpr const char* kRamadanTitle = "res/ui2/ramadan/map_ui/ramadan_title.png";
inline constexpr const char* kRays = "res/daily/bttn_rays.png";
inline constexpr const char* kCalendarIcon = "res/daily/calendar_icon.png";

// The content scale of a content width: width / 800 when that is below 0.9, else 1.
double contentScale(double contentWidth);
// The same for the running content area.
double contentScale();

// The hour levels open at, worded: 0 and 12 by name, 1 to 3 "at night", 4 to 11 in the
// morning, 13 to 16 in the afternoon, 17 to 23 in the evening; no hour: 18.
std::string unlockHourWording(std::optional<int> hour);
// The hour of the day an island's levels open at: the time of day of its start (the hour of
// its first level's date). Nothing while the island has no start.
std::optional<int> unlockHour(const EventCalendar& calendar);
// The days an island stays after its event, worded; no count: the empty text.
std::string remainingDaysWording(std::optional<int> remain);

// Milestones 1 to 3 (a higher one looks like the third).
std::string milestoneName(int milestone);
struct Picture {
  std::string file;
  double scale = 1;
};
Picture milestoneCoins(int milestone);
std::string milestoneMedal(int milestone);  // the big medal of the popups
std::string milestoneIcon(int milestone);   // the lit milestone of the stars bar

// The closing count of a paid milestone: the stars from its threshold to the next one (to 90
// when the next needs 100, which the bar never reaches); nothing when there is no next one
// (the all-prizes lines).
std::optional<int> closingCount(int required, std::optional<int> nextRequired);

// The prize box, centred on its origin: a nine-piece frame (corners of 56) at opacity 0.5
// that swallows touches and taps, and at full opacity coins + " ذهبة" in yellow with the
// milestone's coin picture at the box's right end. Named "prizeBox".
platform::Ref<platform::Group> prizeBox(const platform::Ref<platform::Group>& parent, double width, double height,
                                        int coins, int milestone);

// The medal of a milestone at scale m: its picture with the rays behind it (240 m square),
// the rays turning once every 5000 ms, the rays and the whole medal beating for ever. Named
// "medal".
platform::Ref<platform::Group> medal(const platform::Ref<platform::Group>& parent, int milestone, double m);

// The seven decorations of the popups, in the order they are made; x is a fraction of the
// popup's width.
inline constexpr std::array<RamadanDecor::Item, 7> kPopupRow{{{"thisthing", 5, 150, 0.17, 0.5},
                                                              {"star", 4, 40, 0.25, 0.5},
                                                              {"moon", 6, 40, 0.36, 0.9},
                                                              {"star", 5, 40, 0.52, 0.9},
                                                              {"thisthing", 5, 100, 0.7, 0.9},
                                                              {"star", 4, 170, 0.81, 0.5},
                                                              {"thisthing", 5, 50, 0.86, 0.45}}};
// The row along the top edge of a popup `height` high centred on the parent's origin: the
// ropes hang from 6 units below that edge, x counted from its left edge, all dropping in after
// 500 ms; the shapes tinted `oceanColor` when `tinted`. They take no touch. Named
// "ramadanDecor".
platform::Ref<platform::Group> decorationRow(const platform::Ref<platform::Group>& parent, double height, bool tinted);

// The yellow header on the top edge of a popup `height` high centred on the parent's origin:
// the picture (the maps' header band, drawn for their larger titles) at kHeaderWidth units
// wide, its top kHeaderRise above the edge. Named "yellowHeader"; nothing when the picture is
// missing.
inline constexpr double kHeaderWidth = 460, kHeaderRise = 42;
platform::Ref<platform::Image> header(const platform::Ref<platform::Group>& parent, double height);
// The top of a header that header() placed, in its parent.
double headerTop(const platform::DisplayObject& header);

// --- The popups ------------------------------------------------------------------------------

// Which island a popup speaks for; it picks the texts and the look.
enum class Island { Ramadan, Monthly, Worldcup };

void showRewardInfo(Island island, int required, int milestone, int coins);
void showRewardGranted(Island island, int required, int milestone, int coins, std::optional<int> nextRequired,
                       std::function<void()> onClose);
// afterEvent: the farewell (with `remain` days left) instead of the introduction.
void showIntro(Island island, bool afterEvent, std::optional<int> remain);
void showGeneric(Island island, const std::string& title, const std::string& text, bool decorations);

// The calendar of an island: its stars and its unlock hour come from it.
const EventCalendar& calendarOf(Island island);

}  // namespace eventPopups
