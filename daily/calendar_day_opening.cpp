// What a tap on a day of the calendar does: the calendar today and every solved past day open
// at once; an unsolved past day is opened in order from the newest back, freely within the
// window of dailyOpenBack days, and further back only through a catch-up (coins, or a
// rewarded video). Opening fetches the day's record from the daily puzzle service, refuses a
// record made for a newer version of the game, and leaves for the board.
#include <cmath>

#include "daily/calendar_view.hpp"
#include "daily/daily.hpp"
#include "daily/loading_spinner.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "platform/core/test_resets.hpp"
#include "services/ads.hpp"
#include "services/outside_links.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/toast.hpp"

using platform::Json;
using platform::Ref;

namespace {

constexpr const char* kBackTitle = "عودة الى الماضي";
constexpr const char* kBoard = "scene_board";

// The module's state, shared by every calendar: the spinner of the day being fetched (a fetch
// is under way while it is set) and the day a catch-up waits to open.
struct Pending {
  Json record;
  bool hasStars = false;
  date day;
};
// fetching, and not the spinner, is what blocks a second fetch: a day whose cell is not on the
// shown page is fetched without a spinner. fetchId lets an answer see whether the state it was
// asked under still stands.
struct OpeningState {
  platform::WeakRef<platform::Sprite> spinner;
  bool fetching = false;
  std::uint64_t fetchId = 0;
  std::optional<Pending> pending;
};
OpeningState& state() {
  static OpeningState s;
  return s;
}
PV_TEST_RESET([] { state() = OpeningState(); })

int openBack() { return int(app_configuration::number(app_configuration::dailyOpenBack)); }
int backForCoins() { return int(app_configuration::number(app_configuration::backForCoins)); }

// Drops the time of day, so that the difference of two results counts calendar days.
date midnightOf(const date& d) { return date(d.getyear(), d.getmonth(), d.getday()); }
// Whole days from the day back to the calendar today.
int daysBack(const date& calendarToday, const date& day) {
  // Positive for past days and 0 for today: with a calendar today of 10 May 14:00, 7 May gives 3.
  // Rounding takes up a small fraction in the difference, which plain truncation could turn into
  // one day less.
  return int(std::lround(date::diff(midnightOf(calendarToday), midnightOf(day)).spandays()));
}

void okPopup(const std::string& title, const std::string& text, const std::string& button) {
  PopupOptions o;
  o.title = title;
  o.text = text;
  o.positiveText = button;
  popup::show(o);
}

void windowPopup() {
  okPopup(kBackTitle, "حالياً يمكنك الرجوع حتى " + std::to_string(openBack()) + " أيام من لغز اليوم", "حسناً");
}

Ref<platform::Group> labelled(const std::string& text, const char* font, const std::string& picture, bool pictureRight) {
  auto g = platform::display::newGroup();
  auto t = popup::centredText(g, text, font, 44, "#ffffff");
  auto img = platform::display::newImage(g, picture, platform::files::Dir::Resource);
  // The row is centred on 0. A text 100 wide and a picture 60 wide (42 when scaled) give w = 150;
  // with the picture on the right the text sits at -25 and the picture at 54, with the gap of 8
  // between them. Without a picture the text stays where centredText put it.
  if (img) {
    const double gap = 8, w = t->width() + gap + img->width() * 0.7;
    img->xScale = img->yScale = 0.7;
    const double tx = pictureRight ? -w / 2 + t->width() / 2 : w / 2 - t->width() / 2;
    t->x = tx;
    img->x = pictureRight ? w / 2 - img->width() * 0.35 : -w / 2 + img->width() * 0.35;
  }
  return g;
}

}  // namespace

bool CalendarView::isFetching() { return state().fetching; }

// Sorts the tap into a direct fetch, a message or a catch-up offer. The cell may be null: it
// serves for the spinner and the repainting of the disc.
void CalendarView::dayTapped(const Ref<platform::Group>& cell, const date& day, int stars, bool today) {
  if (today || stars > 0) return fetchDay(cell, day, stars > 0, false);
  // An unsolved past day.
  const int window = openBack();
  // A negative window turns the unsolved past days off, without a message.
  if (window < 0) return;
  const std::optional<date> newest = newestUnsolvedOnce();
  // The search for the newest unsolved day starts at today, so while today is unsolved a tap on
  // yesterday leads to today first. Both sides are midnights; more than half a day apart means the
  // tapped day is really the older one.
  if (newest && date::diff(midnightOf(*newest), midnightOf(day)).spandays() > 0.5) {
    const int back = daysBack(calendarToday, *newest);
    const bool inWindow = back <= window;
    if (backForCoins() <= 0 && !inWindow) return windowPopup();
    PopupOptions o;
    o.title = kBackTitle;
    o.text = "يمكنك فتح اللغز يومي! لكن عليك حلها بالترتيب من الجديد الى القديم.\nعليك أولاً حل لغز " +
             newest->fmt("${Aarb} %d-${Barb}");
    o.positiveText = "موافق";
    // Outside the window the popup has one button, which merely closes it: onPositive then does
    // nothing, and the player has to tap the newest day itself to get the catch-up offer.
    if (inWindow) o.negativeText = "لاحقاً";
    o.closeable = false;
    platform::WeakRef<CalendarView> weak = std::static_pointer_cast<CalendarView>(shared_from_this());
    const date target = *newest;
    o.onPositive = [weak, target, inWindow] {
      auto c = weak.lock();
      if (!c || !inWindow) return;
      // The target may lie in a month that is not on the page; cellOf then gives null and the
      // fetch runs without a spinner.
      c->fetchDay(c->cellOf(target), target, false, false);
    };
    popup::show(o);
    return;
  }
  // From here on the tapped day is the one whose turn it is. With a window of 3, a day 3 days back
  // opens freely and one 4 days back needs the catch-up.
  if (daysBack(calendarToday, day) > window) {
    if (backForCoins() > 0) {
      const Json bought = app_settings::get(app_settings::dailyBought);
      if (bought.is_object() && bought.value(day.fmt("%y-%m-%d"), false) == true) {
        Toast::show("تم فتحه من قبل");
        fetchDay(cell, day, false, false);
      } else {
        catchUpOffer(cell, day);
      }
    } else {
      windowPopup();
    }
    // Replaces the tint buildCell gave the highlighted day; the disc is found by the name
    // buildCell sets. The colour lasts until the page is built again.
    if (cell)
      for (const auto& child : cell->children())
        if (child->name == "circle_gray")
          if (auto disc = std::dynamic_pointer_cast<platform::Image>(child)) disc->setFillColor(0.9, 0.9, 0.9);
    return;
  }
  fetchDay(cell, day, false, false);
}

// Both ways of paying fetch the record first and keep it in state().pending, so a failed fetch
// costs neither coins nor a video. Coins then go on through leaveForBoard, the video through
// videoClosed.
void CalendarView::catchUpOffer(const Ref<platform::Group>& cell, const date& day) {
  const int price = backForCoins();
  // Compared with false itself: a null value also means that the video is the one way offered.
  const bool watchOnly = app_configuration::get(app_configuration::backWatchOnly) != false;
  PopupOptions o;
  o.title = kBackTitle;
  o.text = watchOnly ? std::string("يمكنك فتح الغاز قديمة مقابل مشاهدة فيديو قصير")
                     : "يمكنك فتح الغاز قديمة مقابل " + std::to_string(price) + (price < 10 ? " قطع" : " قطعة") +
                           " ذهبية أو مشاهدة فيديو قصير";
  auto video = std::make_shared<PopupButtonGroup>();
  video->color = "blue";
  video->isCut = true;
  video->insert(labelled("شاهد", app_consts::bold, "res/ui2/icon_video_w.png", false));
  platform::WeakRef<CalendarView> weak = std::static_pointer_cast<CalendarView>(shared_from_this());
  // Weak, because a page turn can remove the cell while the popup is still up.
  platform::WeakRef<platform::Group> weakCell = cell;
  auto watch = [weak, weakCell, day] {
    auto c = weak.lock();
    if (!c) return;
    if (!comm_videoNetworks::isAvailable()) return okPopup("لا يتوفر فيديو الآن", "حاول لاحقاً", "حسناً");
    c->fetchDay(weakCell.lock(), day, false, true, [] {
      app_settings::set(app_settings::VidwatchedFor, "dailyLevel");
      // The listener captures nothing: videoClosed finds the calendar through current(), so one
      // that closed during the video is not kept alive.
      comm_videoNetworks::setCloseListener([](bool rewarded) { videoClosed(rewarded); });
      comm_videoNetworks::show();
    });
  };
  if (watchOnly) {
    o.positiveGroup = video;
    o.onPositive = watch;
  } else {
    auto coin = std::make_shared<PopupButtonGroup>();
    coin->color = "red";
    coin->insert(labelled("-" + std::to_string(price), app_consts::numFont, "res/ui2/coin_header.png", true));
    o.positiveGroup = coin;
    o.onPositive = [weak, weakCell, day, price] {
      auto c = weak.lock();
      if (!c) return;
      // Checked before the fetch. No coins are taken here; the price travels to the board as
      // forCoins.
      if (coinsManager::coins() < price) {
        platform::Runtime::current().after(
            100, [] { okPopup("رصيدك غير كافي", "ليس لديك ما يكفي من القطع الذهبية", "حسناً"); });
        return;
      }
      c->fetchDay(weakCell.lock(), day, false, true, [weak, price, day] {
        if (auto cal = weak.lock()) cal->leaveForBoard(price, day);
      });
    };
    o.negativeGroup = video;
    o.onNegative = watch;
  }
  popup::show(o);
}

// With pending set, the record is stored and `then` continues the catch-up; otherwise the answer
// leads straight to the board.
void CalendarView::fetchDay(const Ref<platform::Group>& cell, const date& day, bool hasStars, bool pending,
                            std::function<void()> then) {
  auto& s = state();
  // A tap during a fetch is dropped, not queued.
  if (s.fetching) return;
  // Set before the request, so that even an answer given during the call finds its own id.
  s.fetching = true;
  const std::uint64_t id = ++s.fetchId;
  if (cell && isOpen) s.spinner = res::daily::loading::showSprite(cell);
  platform::WeakRef<CalendarView> weak = std::static_pointer_cast<CalendarView>(shared_from_this());
  const bool today = daysBack(calendarToday, day) == 0;
  Daily::getPuzzleData(day, today, [weak, id, day, hasStars, pending, then](const Json& result) {
    auto& st = state();
    if (id != st.fetchId) return;
    // Released ahead of the exits below, so that an error or a refused record does not block the
    // next tap.
    st.fetching = false;
    if (auto sp = st.spinner.lock()) sp->removeSelf();
    st.spinner.reset();
    if (result.value("isError", false)) {
      st.pending.reset();
      const Json m = result.value("message", Json());
      okPopup("حاول لاحقاً", m.is_string() && !m.get<std::string>().empty() ? m.get<std::string>() : "حاول ثانيةً",
              "موافق");
      return;
    }
    const Json record = result.value("dailyPuzzleData", Json::object());
    // A record whose version is absent or not a number counts as version 1.
    const Json ver = record.value("ver", Json(1));
    const double v = ver.is_number() ? ver.get<double>() : 1;
    if (v > app_consts::get(app_consts::dailyVersion).get<double>()) {
      st.pending.reset();
      PopupOptions o;
      o.title = "مطلوب تحديث اللعبة";
      o.text = "تحدّي اليوم يحوي ميزات جديدة\nعليك تحديث اللعبة لتتمكن من فتحه";
      o.positiveText = "موافق";
      o.negativeText = "لاحقاً";
      o.onPositive = [] {
        const std::string url = app_configuration::text(app_configuration::appRatingPageKey);
        if (!url.empty()) Browser::openURL(url);  // a configured address: the allow-list decides
      };
      popup::show(o);
      return;
    }
    if (pending) {
      // A catch-up goes on only while its calendar is open: closing it dropped the offer.
      auto c = weak.lock();
      if (!c || !c->isOpen) return;
      // Stored before `then` runs, since leaveForBoard and videoClosed take the record from here.
      st.pending = Pending{record, hasStars, day};
      if (then) then();
      return;
    }
    if (auto c = weak.lock()) c->goToBoard(record, hasStars, Json());
  });
}

void CalendarView::leaveForBoard(int price, const date& day) {
  auto& s = state();
  if (!s.pending) return;
  goToBoard(s.pending->record, s.pending->hasStars, Json{{"forCoins", price}, {"day", day.fmt("%Y-%m-%d")}});
}

// Runs however the video ended. Without a reward, or with no calendar left, the stored record is
// dropped and the day stays unopened.
void CalendarView::videoClosed(bool rewarded) {
  auto& s = state();
  app_settings::set(app_settings::VidwatchedFor, nullptr);
  // The video is the day's price: it opens without a charge.
  if (rewarded && s.pending)
    if (auto* c = current()) return c->goToBoard(s.pending->record, s.pending->hasStars, Json());
  s.pending.reset();
}

void CalendarView::goToBoard(const Json& record, bool hasStars, const Json& extra) {
  // Stops an answer that arrives after the calendar was closed from changing the scene.
  if (!isOpen) return;
  platform::SceneOptions o;
  o.effect = platform::SceneEffect::SlideLeft;
  o.time = 300;
  // The record is copied here, before hide(): a catch-up passes a reference into state().pending,
  // which hide() empties through dropCatchUp, so `record` must not be read after that call.
  o.params = Json{{"daily", true}, {"puzzData", record}, {"hasStars", hasStars}};
  // A null extra adds nothing; a key already in params is overwritten.
  for (const auto& [k, v] : extra.items()) o.params[k] = v;
  const Json opened = calendarToday;  // its stored form {daynum, dayfrc}
  platform::Runtime::current().scenes().go(kBoard, o);
  hide();
  app_settings::set(app_settings::dailyPuzzOpened, opened);
  state().pending.reset();
}

// Clears the marker only when it is the calendar's own, leaving a value set for another purpose.
void CalendarView::dropCatchUp() {
  state().pending.reset();
  if (app_settings::get(app_settings::VidwatchedFor) == "dailyLevel") app_settings::set(app_settings::VidwatchedFor, nullptr);
}
