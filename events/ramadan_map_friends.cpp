/*
 * Keeps the friends side of the event map in step with the scene's show and hide. A show resets
 * the visit's flags, asks for the leaderboard and starts listening for events. The reply refills
 * the shared event Leaderboard from the packed scores, redraws the heads in the drawn rows and
 * then checks for passed friends; the board comes first because the later steps work from it. A
 * reply can arrive after the scene has gone, so it reaches the scene through a SceneRef, while the
 * event listeners hold it by plain reference and have to be removed in hideWill.
 */
#include "events/ramadan_map_friends.hpp"

#include "account/current_user.hpp"
#include "events/event_calendar.hpp"
#include "events/monthly_utils.hpp"
#include "events/scene_ramadan_map.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "friends/leaderboard.hpp"
#include "map/map_part.hpp"
#include "map/overtaken.hpp"
#include "map/scene_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "puzzle/model/record_fields.hpp"
#include "ui/dialogs/toast.hpp"

using platform::Json;

namespace ramadan_map_friends {
namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

// The islands whose friends stand by their packed event scores (the World Cup map's come from
// the social network, in its own steps).
bool served(const scene_ramadan_map& s) { return !s.eventOff && !s.island.isWorldcup; }

// The visit points into the scene's own state, so what the shared steps change there is seen by
// the next visit built. The showing test goes through a SceneRef instead and answers false once
// the scene is gone or hiding.
overtaken::Visit visitOf(scene_ramadan_map& s) {
  overtaken::Visit v;
  v.level = s.currentLevel;
  v.board = &Leaderboard::getInstance(true);
  v.showingDialog = &s.showingDialog;
  v.defeatChecked = &s.friends.defeatChecked;
  v.askForNoti = &s.friends.askForNoti;
  v.checkedKey = app_settings::defeatedCheckMaxLevelR;
  v.offerKey = app_settings::fbLoginDialogShownR;
  v.overlayExtra = Json{{"isRamadan", s.isRamadan}};
  v.showing = [self = platform::SceneRef<scene_ramadan_map>(&s)] {
    const scene_ramadan_map* m = self.get();
    return m && !m->isHiding;
  };
  return v;
}

void onSignEvent(scene_ramadan_map& s, const Json& e) {
  switch (overtaken::signStep(e, s.friends.newSignIn)) {
    case overtaken::SignStep::SignInRefresh:
      Toast::show(scene_map::kSignedInToast);
      updateRamadanLeaderboard(s, false);
      break;
    case overtaken::SignStep::RedrawHeads:
      refreshHeads(s);
      break;
    case overtaken::SignStep::None:
      break;
  }
}

}  // namespace

void showWill(scene_ramadan_map& s) {
  // Both flags are cleared before the served test, so a visit to an island without these steps
  // does not inherit them from an earlier show.
  s.friends.defeatChecked = false;
  s.friends.askForNoti = false;
  if (!served(s)) return;
  updateRamadanLeaderboard(s, false);
  s.friends.signListener = s.listen("SignEvent", [&s](const Json& e) { onSignEvent(s, e); });
}

void showDid(scene_ramadan_map& s) {
  if (!served(s)) return;
  decideOffer(s);
  s.friends.notiListener = s.listen("NotificationAction", [&s](const Json& e) {
    if (e.value("action", "") == "acceptFR") updateRamadanLeaderboard(s, false);
  });
}

void hideWill(scene_ramadan_map& s) {
  auto& bus = rt().bus();
  for (auto* id : {&s.friends.signListener, &s.friends.notiListener}) {
    // An id of 0 stands for no listener, so a second hide, or one after a show that registered
    // none, removes nothing.
    if (*id) bus.removeListener(*id);
    *id = 0;
  }
}

void updateRamadanLeaderboard(scene_ramadan_map& s, bool immediate) {
  if (s.isHiding || !served(s)) return;
  overtaken::getLeaderboard(immediate, [self = platform::SceneRef<scene_ramadan_map>(&s)](const Json& reply) {
    scene_ramadan_map* m = self.get();
    // The scene may have gone or begun to hide while the request ran, so the test made at the call
    // is repeated here.
    if (!m || m->isHiding) return;
    if (!reply.is_object() || reply.contains("error")) {
      // The board and the heads stay as they were.
      platform::console::print("ramadan_map_friends: no friends' leaderboard: " + reply.dump());
      return;
    }
    const EventCalendar& calendar = *m->island.calendar;
    const int solved = m->currentLevel - 1;
    // The last argument joins the event index and the solved count, so equal counts in different
    // events stay apart: index 3 with 7 solved gives 3000007. The index is widened to 64 bits
    // before it is multiplied.
    overtaken::pushProgress(solved, app_settings::progNotifyCountR,
                            std::int64_t(calendar.monthIndex().value_or(0)) * 1000000 + solved);
    rebuildLeaderboard(calendar, overtaken::allFriendsData());
    // Without a list the board is still rebuilt, but no heads are drawn and the passed-friend
    // check does not run.
    if (!m->list) return;
    refreshHeads(*m);
    overtaken::checkDefeated(visitOf(*m));
  });
}

void rebuildLeaderboard(const EventCalendar& calendar, const Json& friendsData) {
  Leaderboard& board = Leaderboard::getInstance(true);
  board.reset();
  const std::string me = CurrentUserData::getId();
  board.addUserScore(me, calendar.maxSolvedLevel() + 1, calendar.monthStars());
  if (CurrentUserData::isValid() && friendsData.is_array()) {
    for (const Json& r : friendsData) {
      if (!r.is_object()) continue;
      const Json id = r.contains("userId") ? r["userId"] : r.value("id", Json());
      // The player's own row is skipped because the calendar's figures were added above.
      if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>() == me) continue;
      // A missing score, or one of another event, decodes to no level and no stars.
      const EventScore score = calendar.decodeScore(puzzleRecord::wholeNumber(r.value("ram", Json())));
      board.addUserScore(id.get<std::string>(), score.level + 1, score.stars);
    }
  }
  board.setFilled();
}

void refreshHeads(scene_ramadan_map& s) {
  if (!s.list) return;
  // The part comes from the drawing's partIndex, not from the row number, so rows without a part
  // drawing are passed over.
  for (int k : s.list->drawnRows()) {
    const auto row = s.list->rowGroup(k);
    if (!row) continue;
    for (const auto& c : row->children())
      if (auto d = std::dynamic_pointer_cast<PartDrawing>(c); d && d->partIndex > 0) {
        s.island.model->refreshHeads(d->partIndex, d, *s.island.calendar);
        break;
      }
  }
}

void decideOffer(scene_ramadan_map& s) {
  if (!s.showingDialog.empty()) return;
  const Json shown = app_settings::get(app_settings::fbLoginDialogShownR);
  // A stored value that is no number is handed on as no earlier offer.
  const std::optional<double> last = shown.is_number() ? std::optional<double>(shown.get<double>()) : std::nullopt;
  if (!comm::utils::shouldAct(s.currentLevel, app_configuration::get(app_configuration::facebookLoginSuggestR), last))
    return;
  if (!app_settings::get(app_settings::notiAsked).is_null()) return;
  overtaken::offerOrWait(visitOf(s));
}

const EventCalendar& scoredCalendar() {
  const EventCalendar& ramadan = eventCalendars::ramadan();
  if (ramadan.dayInRange(1, 30)) return ramadan;
  if (MonthlyUtils::GetMonthlyInfo()) return eventCalendars::monthly();
  return ramadan;
}

std::optional<std::int64_t> eventScore() {
  const EventCalendar& c = scoredCalendar();
  const auto index = c.monthIndex();
  if (!index) return std::nullopt;
  return eventCalendar::packScore(*index, c.maxSolvedLevel(), c.monthStars());
}

}  // namespace ramadan_map_friends
