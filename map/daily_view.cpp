#include "map/daily_view.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;

namespace {
platform::Ms& lastTap() {
  static platform::Ms t = -1000000;
  return t;
}
}  // namespace

platform::Ref<DailyView> DailyView::create(Options options) {
  auto v = std::make_shared<DailyView>();
  if (options.parent) options.parent->insert(v);
  v->name = "daily";
  v->afterRamadan = options.afterRamadan;
  v->afterWorldcup = options.afterWorldcup;
  v->options_ = std::move(options);
  v->refresh();
  return v;
}

void DailyView::refresh() {
  if (destroyed_ || isRemoved()) {
    platform::console::print("DailyView: refresh of a removed daily button");
    return;
  }
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  const int maxSolved = solved.is_number() ? solved.get<int>() : 0;
  if (app_configuration::get(app_configuration::dailyIsLive) == Json("soon")) {
    status = Status::Soon;
  } else if (maxSolved < app_configuration::number(app_configuration::dailyOpen) - 1) {
    status = Status::Early;
  } else {
    status = Status::Available;
  }
  if (button) button->removeSelf();
  MapButton::Options o;
  o.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  const bool open = status == Status::Available || status == Status::Solved;
  o.shape = !open ? "gray" : afterRamadan ? "ramadan" : afterWorldcup ? "worldcup" : "green";
  o.icon = afterWorldcup ? "res/ui2/worldcup/icon_worldcup.png" : "res/daily/icon_calendar.png";
  platform::WeakRef<DailyView> weak = std::static_pointer_cast<DailyView>(shared_from_this());
  o.onTap = [weak](const platform::TapEvent&) {
    if (auto v = weak.lock()) v->tapped();
    return true;
  };
  button = MapButton::create(o);
  button->name = "dailyButton";
}

void DailyView::tapped() {
  if (destroyed_) return;
  const platform::Ms now = platform::Runtime::current().clock().now();
  if (now - lastTap() < kTapGap) return;
  lastTap() = now;
  if (status == Status::Soon) {
    PopupOptions o;
    o.width = 550;
    o.height = 400;
    o.title = "إنتظرونا ";
    const Json text = app_configuration::get(app_configuration::dailySoonLong);
    o.text = text.is_string() ? text.get<std::string>() : std::string();
    o.positiveText = "رائــع";
    popup::show(o);
    return;
  }
  if (status == Status::Early) {
    PopupOptions o;
    o.width = 650;
    o.height = 400;
    o.title = kEarlyTitle;
    o.text = "عليك الوصول للمرحلة " +
             std::to_string(int(app_configuration::number(app_configuration::dailyOpen))) + " لتدخل التحدي اليومي";
    o.positiveText = "حسنـــاً";
    popup::show(o);
    return;
  }
  if (afterRamadan && options_.openScene) {
    options_.openScene("scene_ramadan_map", Json{{"isRamadan", true}});
  } else if (afterWorldcup && options_.openScene) {
    options_.openScene("scene_worldcup_map", Json{{"isWorldcup", true}});
  } else if (options_.onCalendar) {
    options_.onCalendar();
  }
}

void DailyView::destory() {
  destroyed_ = true;
  removeSelf();
}
