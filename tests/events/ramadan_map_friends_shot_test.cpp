// The Ramadan map with friends as the player sees it on a narrow phone and on a tablet: the
// friends' heads on their days, then the passed-friend overlay the map opens over itself. The
// pictures go to $PV_SHOT_DIR, else "ramadan_friends_shots" in this run's shot folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "account/current_user.hpp"
#include "daily/daily.hpp"
#include "events/ramadan_utils.hpp"
#include "events/scene_ramadan_map.hpp"
#include "foundation/time/network_clock.hpp"
#include "friends/player.hpp"
#include "friends/scene_defeat_friend.hpp"
#include "map/decor/map_decor.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "map/map_scenery.hpp"
#include "map/overtaken.hpp"
#include "map/scene_reference.hpp"
#include "platform/core/console.hpp"
#include "platform/render/renderer.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;

// Renders the event map to PNG files for two device profiles, each with a runtime and renderer of
// its own. For a screen, open sets up the device, the scenes, the solved days and the friends,
// visit enters the map, and shoot writes what is drawn. The highest level already checked for
// passed friends decides whether a visit shows the bare map or the overlay, so it is set before
// each visit.
class EventMapFriendsShots : public map_tests::DrawingTest {
 protected:
  void TearDown() override {
    // The sources hold this fixture and post to its runtime, so they are cleared before either
    // goes away.
    overtaken::setSources({});
    CurrentUserData::setUser(std::nullopt);
    renderer_.reset();
    DrawingTest::TearDown();
  }
  // The Ramadan map on day 9 of the profile's screen, seven days solved, with four friends.
  void open(const char* profile, double width) {
    platform::device::setProfile(*platform::device::profileNamed(profile));
    comm_device::reload();
    // The renderer is tied to the runtime it was installed on, so it is released before restart
    // replaces that runtime.
    renderer_.reset();
    restart(width);
    renderer_ = platform::render::install(*rt, {1, {0, 0, 0, 1}});
    popup_scene::registerScene(rt->scenes());
    scene_reference::registerScene();
    scene_ramadan_map::registerScene();
    scene_defeatFriend::registerScene(rt->scenes());
    map_decor::install();
    map_scenery::install();
    NetworkClock::trustWallClock();
    NetworkClock::sync();
    // A start 8.5 days ago puts the present halfway through day 9, clear of a change of day during
    // the test.
    useRemote({{"ramadanEnabled", "true"},
               {"ramadanStart", Json(::date().adddays(-8.5).fmt("%d %h %Y %T")).dump()}});
    const int stars[] = {3, 2, 3, 1, 3, 2, 2};
    // Seven solved days put the player on event level 8 with 3 + 2 + 3 + 1 + 3 + 2 + 2 = 16 stars.
    for (int n = 1; n <= 7; ++n) Daily::dailySolved(*RamadanUtils::ramadanDayToDate(n), stars[n - 1], n);
    CurrentUserData::setUser("me");
    social::Player::get("me")->setData({{"name", "أحمد"}, {"country", "jo"}});
    Json records = Json::array();
    // The score packs event index, stars and solved levels: 11012006 is event 11, 12 stars and 6
    // solved, so that friend stands on level 7, just behind the player. The others stand on levels
    // 5, 1 and 10.
    const struct {
      const char* id;
      const char* name;
      const char* country;
      std::int64_t ram;
    } friends[] = {{"f1", "سارة أحمد", "sa", 11012006},
                   {"f2", "محمد علي حسن", "eg", 11009004},
                   {"f3", "ليلى", "ma", 11000000},
                   {"f4", "خالد", "jo", 11021009}};
    for (const auto& f : friends) {
      social::Player::get(f.id)->setData({{"name", f.name}, {"country", f.country}});
      records.push_back(Json{{"userId", f.id}, {"ram", f.ram}});
    }
    // The answers are posted, so they arrive after the asking call has returned. The records are
    // captured by value, so the list must be complete by now.
    overtaken::setSources({[this](bool, std::function<void(const Json&)> done) {
                             rt->post([done = std::move(done)] { done(Json::object()); });
                           },
                           [this](std::function<void(bool)> answer) { rt->post([answer] { answer(true); }); },
                           [records] { return records; }});
    app_settings::set(app_settings::RamadanExplained, 2);
    // This value keeps the notification offer from opening over the map in the pictures.
    app_settings::set(app_settings::notiAsked, 2);
    app_settings::set(app_settings::rateTimes, 1);
  }
  void visit() {
    platform::SceneOptions o;
    o.params = Json{{"isRamadan", true}};
    rt->scenes().go(scene_ramadan_map::kName, o);
  }
  void shoot(const std::string& name) {
    renderer_->render();
    const auto out = (std::filesystem::path(testing_support::shotFolder("ramadan_friends_shots")) / name).string();
    EXPECT_TRUE(renderer_->writePng(out)) << out;
    std::cout << "[ shot ] " << out << std::endl;
    // A PNG can be written even when the renderer has logged a line about a picture, so the
    // console is searched too and such a line fails the shot.
    for (const auto& line : platform::console::lines())
      EXPECT_EQ(line.find("render: picture"), std::string::npos) << name << ": " << line;
  }
  std::shared_ptr<platform::render::Renderer> renderer_;
};

TEST_F(EventMapFriendsShots, HeadsAndTheOverlayOnAPhoneAndATablet) {
  const struct {
    const char* profile;
    double width;
  } screens[] = {{"iphone-x", 657}, {"ipad", 1066}};
  for (const auto& s : screens) {
    open(s.profile, s.width);
    app_settings::set(app_settings::defeatedCheckMaxLevelR, 8);  // passed already: the map alone
    visit();
    rt->advance(4000);
    shoot(std::string("ramadan_friends_") + s.profile + ".png");

    // With the checked level back at 1, the friend on level 7 counts as newly passed by the player
    // on level 8.
    app_settings::set(app_settings::defeatedCheckMaxLevelR, 1);
    // The map is left first so that the next visit enters it anew and runs the check again.
    rt->scenes().go(scene_reference::kName);
    rt->advance(100);
    visit();
    rt->advance(4500);
    EXPECT_TRUE(rt->scenes().overlay()) << s.profile;
    shoot(std::string("ramadan_friends_overlay_") + s.profile + ".png");
  }
}

}  // namespace
