// The calendar's grand total of daily stars above it (submitted to the daily leaderboard when
// it beats the last submitted score) and the player's rank on that leaderboard below it, and
// the one way the calendar reaches the game service: on Android a sign-in started by the
// player for each action, the actions run once a sign-in succeeds; on iOS, once the clock has synced, one sign-in and the action
// 2000 ms later whatever came of it, any further action meanwhile dropped.
#include <memory>
#include <vector>

#include "daily/calendar_view.hpp"
#include "daily/daily_progress.hpp"
#include "economy/game_center.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;
using platform::files::Dir;

namespace {

// One for every calendar: its sign-in wait lasts across calendars.
std::unique_ptr<GameServiceScreens>& access() {
  static std::unique_ptr<GameServiceScreens> a;
  if (!a) a = std::make_unique<GameServiceScreens>();
  return a;
}
// Android: the actions waiting for a sign-in; any sign-in that succeeds runs them all, so the
// two actions of an opening both run whichever of their sign-ins answers.
std::vector<std::function<void()>>& waiting() {
  static std::vector<std::function<void()>> w;
  return w;
}
PV_TEST_RESET([] {
  access().reset();
  waiting().clear();
})

// A badge: the bold label and a number on a bar of two end pieces and a stretched middle.
struct Badge {
  Ref<platform::Group> group;
  Ref<platform::Text> number;
};
Badge makeBadge(const Ref<platform::Group>& parent, const std::string& label, const std::string& name, double y,
                bool withStar) {
  Badge b;
  b.group = platform::display::newGroup(parent);
  b.group->name = name;
  b.group->y = y;
  const double w = 330, side = 22;
  auto bar = platform::display::newGroup(b.group);
  bar->alpha = 0.6;
  if (auto c = platform::display::newImage(bar, "res/daily/calendar_stars_total_bg_center.png", Dir::Resource)) {
    if (c->width() > 0) c->xScale = (w - 2 * side) / c->width();
  }
  for (int end : {-1, 1}) {
    if (auto s = platform::display::newImage(bar, "res/daily/calendar_stars_total_bg_side.png", Dir::Resource)) {
      const double sw = s->width() > 0 ? s->width() : side;
      s->x = end * (w / 2 - sw / 2);
      if (end > 0) s->rotation = 180;
    }
  }
  platform::display::TextOptions t;
  t.parent = b.group;
  t.text = label;
  t.font = app_consts::bold;
  t.fontSize = 30;
  t.align = platform::TextAlign::Center;
  auto text = platform::display::newText(t);
  text->x = 60;  // the right part (the words read first)
  text->setFillColor(1, 1, 1);
  t.text = "0";
  t.font = app_consts::numFont;
  t.fontSize = 34;
  b.number = platform::display::newText(t);
  b.number->name = name + "Number";
  b.number->x = withStar ? -70 : -80;
  b.number->setFillColor(1, 1, 1);
  if (withStar)
    if (auto star = platform::display::newImage(b.group, "res/daily/calendar_stars_total.png", Dir::Resource))
      star->x = -130;
  return b;
}

}  // namespace

std::string CalendarView::leaderboardId() {
  std::string id = app_configuration::text(app_configuration::dailyLBId);
  if (id.empty() && comm_device::isiOS()) id = "pelorvansk_daily";
  return id;
}

void CalendarView::withGameService(std::function<void()> action) {
  if (comm_device::isiOS()) return access()->open(std::move(action));
  auto& gc = comm_GGGameCenter::getInstance();
  if (gc.isConnected()) return action();
  waiting().push_back(std::move(action));
  gc.login(true, [](comm_GGGameCenter&) {
    auto actions = std::move(waiting());
    waiting().clear();
    for (auto& a : actions) a();
  });
}

int CalendarView::totalStars(const date& today) {
  date month = dailyProgress::startDate();
  month.setday(1);
  int total = 0;
  while (date::diffMonths(today, month) >= 0) {
    total += dailyProgress::getMonthStars(month);
    month.addmonths(1);
  }
  return total;
}

void CalendarView::showTotalStars() {
  if (totalGroup) return;
  const int total = totalStars(calendarToday);
  auto self = std::static_pointer_cast<CalendarView>(shared_from_this());
  Badge b = makeBadge(self, "المجموع الكلي", "totalStars", -490, true);
  totalGroup = b.group;
  totalGroup->xScale = totalGroup->yScale = 0.1;
  totalGroup->alpha = 0;
  platform::tweenTo(totalGroup, {prop::xScale(1), prop::yScale(1), prop::alpha(1)}, 400)
      .delay(500)
      .ease(comm::utils::inOutCubicOvershoot2);
  comm::utils::showScore(b.number, 0, total, easing::inQuad, 500, 1000);

  const Json last = app_settings::get(app_settings::lastSubmittedScore);
  if (total > (last.is_number() ? last.get<double>() : 0)) {
    const std::string id = leaderboardId();
    withGameService([id, total] { comm_GGGameCenter::getInstance().setHighScore(id, total); });
  }
}

void CalendarView::showRank() {
  platform::WeakRef<CalendarView> weak = std::static_pointer_cast<CalendarView>(shared_from_this());
  withGameService([weak] {
    auto c = weak.lock();
    auto& gc = comm_GGGameCenter::getInstance();
    if (!c || !c->isOpen || !gc.isConnected()) return;
    Badge b = makeBadge(c, "في المرتبة", "rank", 490, false);
    c->rankGroup = b.group;
    b.group->isVisible = false;
    platform::WeakRef<platform::Group> weakBadge = b.group;
    platform::WeakRef<platform::Text> weakNumber = b.number;
    gc.loadLocalPlayerScore(leaderboardId(), [weak, weakBadge, weakNumber](const Json& answer) {
      auto cal = weak.lock();
      auto badge = weakBadge.lock();
      auto number = weakNumber.lock();
      if (!cal || !cal->isOpen || !badge || !number) return;
      const Json rank = answer.is_object() ? answer.value("rank", Json()) : Json();
      if (!rank.is_number() || rank.get<double>() <= 0) {
        badge->removeSelf();
        cal->rankGroup = nullptr;
        return;
      }
      const double r = rank.get<double>();
      badge->isVisible = true;
      // It drops in from 100 units higher, the number counting down to the rank and popping.
      const double y = badge->y;
      badge->y = y - 100;
      badge->xScale = badge->yScale = 0.1;
      platform::tweenTo(badge, {prop::y(y), prop::xScale(1), prop::yScale(1)}, 500).ease(easing::inOutSine);
      comm::utils::showScore(number, r * (r < 10 ? 10 : r < 100 ? 3 : 2), r, easing::inQuad, 1500);
      const double ny = number->y;
      number->xScale = number->yScale = 1.5;
      number->y = ny + 5;
      platform::tweenTo(number, {prop::xScale(1), prop::yScale(1), prop::y(ny)}, 500).delay(500).ease(easing::outBack);
      comm::utils::smoothBeating(badge, 1000, 1.18, 1000);
      const std::string id = leaderboardId();
      badge->addTapListener([id](const platform::TapEvent&) {
        comm_GGGameCenter::getInstance().showLeaderboards(id);
        return true;
      });
    });
  });
}
