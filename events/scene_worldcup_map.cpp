/*
 * Runs the event map scene on the World Cup island. worldcupIsland fills the settings the base
 * scene works from, the row overrides hand the drawing to worldcup_map, and show places the
 * social-network steps around the base's own show. renderLastRow and awardCardClosed share
 * theWorldCupRow: the first parks the finale row while a card waits, the second draws it.
 */
#include "events/scene_worldcup_map.hpp"

#include "account/facebook_utils.hpp"
#include "events/event_calendar.hpp"
#include "events/monthly_cards.hpp"
#include "events/worldcup_map.hpp"
#include "events/worldcup_utils.hpp"
#include "map/map_daily.hpp"
#include "platform/core/runtime.hpp"

using platform::Json;
using platform::Ref;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

}  // namespace

void scene_worldcup_map::registerScene() {
  auto& scenes = rt().scenes();
  // The check makes a repeated call harmless, so this can run on its own and again through
  // install.
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_worldcup_map>(); });
}

void scene_worldcup_map::install() {
  registerScene();
  // Starts from the hooks already set and changes one entry, so that those installed for other
  // events are handed back with it.
  map_daily::Hooks h = map_daily::currentHooks();
  h.worldcupDay = [] { return WorldcupUtils::worldcupDay(); };
  map_daily::setHooks(std::move(h));
}

double scene_worldcup_map::afterDays() {
  const Json days = app_configuration::get(app_configuration::worldcupAfterDays);
  // Anything that is not a number leads to the fallback, not only a missing value; a configured 0
  // is a number and is returned as it is.
  if (days.is_number()) return days.get<double>();
  return app_configuration::number(app_configuration::ramadanAfterDays);
}

scene_ramadan_map::Island scene_worldcup_map::worldcupIsland() {
  // A new Island carries Ramadan's keys as defaults, so a field not set here would quietly read or
  // write Ramadan's configuration and settings.
  Island i;
  i.isRamadan = false;
  i.isWorldcup = true;
  i.model = &worldcup_map::model();
  i.calendar = &eventCalendars::worldcup();
  i.cardKind = monthlyCards::monthType::Worldcup;
  i.refusalName = "كأس العالم";
  i.mapName = &worldcup_map::getMapName;
  i.puzzles = eventPuzzles::Event::Worldcup;
  i.levelParam = "worldcupLevel";
  i.toBeContKey = app_configuration::worldcupToBeCont;
  i.lockedLvlKey = app_configuration::worldcupLockedLvl;
  i.showPrevKey = app_configuration::worldcupShowPrev;
  i.updateKey = app_configuration::worldcupUpdate;
  i.titleKey = app_configuration::worldcupTitle;
  i.textKey = app_configuration::worldcupText;
  i.afterDays = &afterDays;
  i.givenKey = app_settings::WorldcupGiven;
  i.afterExpKey = app_settings::AfterWorldcupExp;
  i.explainedKey = app_settings::WorldcupExplained;
  i.updateShownKey = app_settings::WorldcupUpdateShown;
  return i;
}

scene_ramadan_map::Island scene_worldcup_map::chooseIsland(const Json&) { return worldcupIsland(); }

void scene_worldcup_map::create(const Json& params) {
  // Only a literal false switches this off; null or a value of another type leaves it on.
  ppFlag = app_configuration::get(app_configuration::PP_Enable) != Json(false);
  theWorldCupRow = nullptr;
  scene_ramadan_map::create(params);
}

// --- Rows ---------------------------------------------------------------------------------

void scene_worldcup_map::renderPartRow(int p, const Ref<platform::Group>& row) {
  worldcup_map::renderPart(p, row, false);
}

void scene_worldcup_map::renderLastRow(const Ref<platform::Group>& row) {
  // The finale waits for the postcard of the card it crowns.
  if (monthlyCards::cardToAward()) {
    theWorldCupRow = row;
    return;
  }
  worldcup_map::renderLastPart(row, false);
}

Ref<platform::Group> scene_worldcup_map::renderToBeContRow(const Ref<platform::Group>& row,
                                                           std::function<void()> onElapsed) {
  return worldcup_map::renderToBeCont(row, std::move(onElapsed));
}

void scene_worldcup_map::awardCardClosed(const std::string& key, const Ref<platform::DisplayObject>& item) {
  // The exchange empties the member before drawing, so a held row gets its finale once. It comes
  // before the base's part, so the finale is in place when the item flies and the map scrolls.
  if (auto row = std::exchange(theWorldCupRow, nullptr)) worldcup_map::renderLastPart(row, false);
  scene_ramadan_map::awardCardClosed(key, item);
}

// --- Show ---------------------------------------------------------------------------------

void scene_worldcup_map::show(platform::ScenePhase phase, const Json& params) {
  if (phase == platform::ScenePhase::Will) {
    scene_ramadan_map::show(phase, params);
    // These answers are taken afresh at each Will phase, and before connectStep starts the social
    // steps.
    defetChecked = false;
    askForNoti = false;
    hasPublishPermission = facebookUtils::hasPublishPermission();
    // Comparing with true makes a missing setting count as signed out. Without the sharing
    // permission, the steps run only while ppFlag is on.
    if (!eventOff && app_settings::get(app_settings::fbUserLoggedIn) == Json(true) && (hasPublishPermission || ppFlag))
      connectStep();
    return;
  }
  // The permission re-ask first; the connect suggestion or notification offer follows the
  // rewarded interstitial (afterInterstitial).
  if (!eventOff) suggestionCheck(1);
  scene_ramadan_map::show(phase, params);
}
