// The friends popup drawn from the generated art with a few friends, in delete mode too, for
// a look ($PV_SHOT_DIR, else "friends_shots" in this run's shot folder): every
// picture is found and every circle with its name stays inside the frame.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friend_entry.hpp"
#include "friends/friends_ui.hpp"
#include "friends/invite_dialog.hpp"
#include "services/share_dialog.hpp"
#include "friends/popup_friends_table.hpp"
#include "account/user_data_cache.hpp"
#include "friends/notification_center.hpp"
#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "friends/player_view.hpp"
#include "friends/requests_panel.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/scene_defeat_friend.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/realtime_db.hpp"
#include "ui/panels/items_slider.hpp"
#include "platform/display/on_screen.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/scene/scene.hpp"
#include "support/shot_fixture.hpp"
#include "support/stage_query.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/services/device.hpp"

namespace {

using platform::Json;

// A plain backdrop, so that the popups and overlays are photographed over the game's sea colour
// instead of an empty stage. The rectangle keeps its size of 800 by 1422 whatever width the
// runtime was started with.
struct Sea : platform::Scene {
  void create(const Json&) override {
    auto sea = platform::display::newRect(view(), 400, 711, 800, 1422);
    // The colour has to parse: the result is dereferenced straight away.
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }
};

// Starts each test on an 800 by 1422 stage with the sea showing. Tests that need another width
// call startRuntime again and then have to bring up whatever scene they want themselves, because
// scenes are registered on the runtime's own scene manager.
class FriendsShots : public ShotTest {
 protected:
  FriendsShots() : ShotTest("friends_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    startRuntime(800, 1422);
    // The resets run here and again in TearDown, so the user, the stars source and the other hooks
    // a test sets outside the fixture are dealt with at both ends.
    platform::test_resets::runAll();
    // Registration comes before go, which finds the scene by this name. The 20 ms after it let the
    // scene come up before a test puts anything on top.
    rt_->scenes().registerScene("sea", [] { return std::make_unique<Sea>(); });
    rt_->scenes().go("sea");
    rt_->advance(20);
  }
  void TearDown() override {
    platform::test_resets::runAll();
    ShotTest::TearDown();
  }
};

// Builds the friends from stored data alone: the ids go into the friends store and the records
// onto the players before the popup is created, which then draws them. The circles are measured in
// normal mode; the delete mode part leaves a picture without expectations.
TEST_F(FriendsShots, ThePopupWithAFewFriends) {
  CurrentUserData::setUser(std::string("me"));
  // With 41 as the highest solved level the player stands on level 42, the level given to "me"
  // below.
  app_settings::set(app_settings::maxSolvedLevelKey, 41);
  social::FriendsManager::setOwnStars([] { return 12; });
  // One fixed picture for any level, so the circles do not depend on which island a level belongs
  // to.
  social::PlayerView::setIslandPicture([](int) { return std::string("res/items/morocco.png"); });
  struct F {
    const char* id;
    const char* name;
    const char* country;
    int level, stars;
  };
  // The entries cover the awkward cases: a long name, two friends on the player's own level 42
  // told apart by their stars, an empty country and zero stars. By level and then stars the order
  // is f1, me, f2, f3, f4, f5, which fills exactly two rows of three.
  const F list[] = {{"f1", "سارة", "eg", 87, 30},          {"f2", "عبد الرحمن الكبير", "sa", 42, 3},
                    {"f3", "Lina", "ma", 42, 1},           {"f4", "يوسف", "", 9, 0},
                    {"f5", "نور", "dz", 5, 2}};
  auto store = comm_datasaver::create(social::FriendsManager::kStore);
  // The stored owner is the same id as the current user set above.
  store->set("userId", "me");
  Json ids = Json::array();
  for (const auto& f : list) {
    ids.push_back(f.id);
    social::Player::get(f.id)->setData(
        Json{{"name", f.name}, {"country", f.country}, {"level", f.level}, {"stars", f.stars}});
  }
  store->set("data", ids);
  social::Player::get("me")->setData(Json{{"name", "ليلى"}, {"country", "jo"}, {"level", 42}, {"stars", 12}});

  auto ui = FriendsUI::create({});
  rt_->advance(1500);
  shoot("friends_popup.png");

  const auto frame = ui->bg->contentBounds();
  for (const char* id : {"me", "f1", "f2", "f3", "f4", "f5"}) {
    // The player holds its circle weakly. The lock gives null when no circle is alive and the cast
    // gives null for another kind of view, so the assertion below catches both.
    auto c = std::dynamic_pointer_cast<social::PlayerCircle>(social::Player::get(id)->group.lock());
    ASSERT_TRUE(c) << id;
    const auto b = c->contentBounds();
    // Left and right edges are compared here; the height is left to the picture.
    EXPECT_GE(b.xMin, frame.xMin) << id;
    EXPECT_LE(b.xMax, frame.xMax) << id;
    ASSERT_TRUE(c->nameText) << id;
    // Each name keeps to its own place in the row: no name reaches its neighbour's.
    const auto n = c->nameText->contentBounds();
    // Neighbouring circles stand 0.312 of the popup's width apart, so a name may reach half of
    // that to either side of its circle's origin. With a popup 700 wide the step is 218.4 and a
    // name has 109.2 on each side; two names that keep to this can touch but not overlap.
    const double middle = c->localToContent(0, 0).x, half = 0.312 * ui->popupWidth / 2;
    EXPECT_GE(n.xMin, middle - half) << id;
    EXPECT_LE(n.xMax, middle + half) << id;
  }

  // Delete mode is entered directly, without the long press a player would use; the 800 ms give
  // the change time to show before the picture.
  ui->enterDeleteMode();
  rt_->advance(800);
  shoot("friends_popup_delete.png");
}

// Draws the same request twice, for a player who is not signed in and for one who is, and holds
// both layouts to the same bounds.
TEST_F(FriendsShots, TheFriendRequestBanner) {
  CurrentUserData::setUser(std::string("me"));
  social::PlayerView::setIslandPicture([](int) { return std::string("res/items/morocco.png"); });
  social::Player::get("f1")->setData(Json{{"name", "عبد الرحمن الكبير"}, {"country", "eg"}, {"level", 87}, {"stars", 3}});
  // The signed-out pass has to come first: the signed-in user installed in the second pass is not
  // taken out again inside the loop.
  for (bool signedIn : {false, true}) {
    if (signedIn) {
      // The install takes the object over and hands back a reference, through which the signed-in
      // user is set before the banner is created.
      auto& auth = platform::native::install<platform::native::Auth>(std::make_unique<platform::native::ScriptedAuth>());
      auth.user = platform::native::AuthUser{"me"};
    }
    auto banner = NotificationCenter::create({NotificationCenter::FriendRequest, social::Player::get("f1"), false});
    rt_->advance(800);
    shoot(signedIn ? "request_banner.png" : "request_banner_sign_in.png");
    // Everything of the banner stays inside its frame, and on the screen.
    const auto& group = banner->view();
    // The group's first child is taken to be the frame. Putting another object before it in the
    // banner would silently change what everything is measured against.
    const auto frame = group->children().front()->contentBounds();
    EXPECT_GE(frame.yMin, 0);
    for (const auto& child : group->children()) {
      const auto b = child->contentBounds();
      // One unit of slack on each side. The frame itself is among the children and passes
      // trivially.
      EXPECT_GE(b.xMin, frame.xMin - 1) << child->name;
      EXPECT_LE(b.xMax, frame.xMax + 1) << child->name;
      EXPECT_GE(b.yMin, frame.yMin - 1) << child->name;
      EXPECT_LE(b.yMax, frame.yMax + 1) << child->name;
    }
    // The banner is closed and given time to leave, so that it does not show in the next pass's
    // picture.
    banner->close();
    rt_->advance(800);
  }
}

// Opens the requests area of the popup over a database held in memory, checks the number of
// requests and where the two buttons stand, then closes the area again for a second picture.
TEST_F(FriendsShots, TheFriendRequestsPanelOpen) {
  CurrentUserData::setUser(std::string("me"));
  social::PlayerView::setIslandPicture([](int) { return std::string("res/items/morocco.png"); });
  social::Player::get("me")->setData(Json{{"name", "ليلى"}, {"country", "jo"}, {"level", 42}, {"stars", 12}});
  // The database is installed and filled before the popup is created, so the requests are already
  // there when the popup starts.
  auto& db = platform::native::install<platform::native::RealtimeDb>(std::make_unique<platform::native::MemoryRealtimeDb>());
  // The requests lie under the current user's id and are keyed by the sender's id. The keys r1, r2
  // and r3 are the same ids whose names and levels are set on the players below.
  db.set("requests/me", Json{{"r1", {{"t", 30}}}, {"r2", {{"t", 50}, {"s", "1"}}}, {"r3", {{"t", 10}}}}, nullptr);
  const std::pair<const char*, const char*> senders[] = {{"r1", "سارة"}, {"r2", "عبد الرحمن الكبير"}, {"r3", "Omar"}};
  for (const auto& [id, name] : senders) social::Player::get(id)->setData(Json{{"name", name}, {"country", "eg"}, {"level", 30}});
  auto ui = FriendsUI::create({});
  rt_->advance(800);
  ASSERT_TRUE(ui->requests);
  // The popup has had 800 ms to open before its requests area is expanded; the longer wait after
  // it covers the expansion, so the buttons are measured at rest.
  ui->requests->expandRequstArea();
  rt_->advance(2000);
  shoot("friends_requests_open.png");
  ASSERT_TRUE(ui->requests->itemsSlider());
  // One item for each of the three requests in the database.
  EXPECT_EQ(ui->requests->itemsSlider()->itemsCount(), 3);
  // The buttons stand inside the popup's frame.
  const auto frame = ui->bg->contentBounds();
  // The sides and the bottom are the edges compared; how high the buttons stand in the frame is
  // not checked.
  for (const auto& b : {ui->requests->acceptButton(), ui->requests->rejectButton()}) {
    const auto box = b->contentBounds();
    EXPECT_GE(box.xMin, frame.xMin);
    EXPECT_LE(box.xMax, frame.xMax);
    EXPECT_LE(box.yMax, frame.yMax);
  }
  ui->requests->hideRequstArea();
  rt_->advance(800);
  shoot("friends_requests_closed.png");
}

// Two separate looks in one test: the invite dialog first, closed and given time to leave, then
// the older list as an overlay on the same sea.
TEST_F(FriendsShots, TheInviteDialogAndTheOlderFriendsList) {
  auto dialog = InviteDialog::newDialog({});
  rt_->advance(1100);
  shoot("invite_dialog.png");
  dialog->close();
  rt_->advance(800);

  CurrentUserData::setUser(std::string("me"));
  CurrentUserData::setName("ليلى");
  // f1 and f2 are cached with names and stars. f3 is not, and the fetcher's answer gives it a
  // level but no name, so one row is drawn from almost nothing.
  UserDataCache::getInstance().addData("f1", Json{{"id", "f1"}, {"name", "عبد الرحمن الكبير"}, {"level", 1230}, {"stars", 1500}});
  UserDataCache::getInstance().addData("f2", Json{{"id", "f2"}, {"name", "Omar"}, {"level", 7}, {"stars", 3}});
  auto store = comm_datasaver::create(social::FriendsManager::kStore);
  store->set("userId", "me");
  store->set("data", Json::array({"f1", "f2", "f3"}));
  // The answer is given inside the call itself, whoever is asked for, so the list needs no waiting
  // beyond its own animation.
  social::FriendsManager::setFetcher([](const std::string&, bool, std::function<void(const Json&)> done) {
    // In the nested braces, pairs that begin with a string become an object, while a list of such
    // objects becomes an array; "list" is therefore an array of three records.
    done(Json{{"list",
               {{{"userId", "f1"}, {"name", "عبد الرحمن الكبير"}, {"level", 1230}, {"stars", 1500}},
                {{"userId", "f2"}, {"name", "Omar"}, {"level", 7}, {"stars", 3}},
                {{"userId", "f3"}, {"level", 40}}}}});
  });
  FriendEntry::MapServices map;
  // Level 1230 gets the long island name and levels 7 and 40 the short one, so both lengths are
  // measured against the strip.
  map.islandName = [](int level) { return level > 100 ? std::string("جزيرة المرجان البعيدة") : std::string("المغرب"); };
  FriendEntry::setMapServices(map);
  popup_FriendsTable::registerScene(rt_->scenes());
  rt_->scenes().showOverlay(popup_FriendsTable::kName);
  rt_->advance(800);
  shoot("older_friends_list.png");
  // Every row's texts stay inside its strip.
  auto* list = dynamic_cast<popup_FriendsTable*>(rt_->scenes().overlay());
  ASSERT_TRUE(list && list->tableView);
  // The check covers the rows drawn at this moment, since a row that is not drawn has no group to
  // measure.
  for (int i : list->tableView->drawnRows()) {
    auto row = list->tableView->rowGroup(i);
    for (const auto& child : row->children()) {
      auto entry = std::dynamic_pointer_cast<FriendEntry>(child);
      // A row can hold something other than a friend's entry, such as the row for adding friends;
      // that is passed over.
      if (!entry) continue;
      const auto strip = entry->contentBounds();
      for (const auto& t : {entry->nameText, entry->starsText, entry->islandText}) {
        // An entry need not have all three texts, and a missing one has nothing to measure.
        if (!t) continue;
        const auto b = t->contentBounds();
        EXPECT_GE(b.xMin, strip.xMin) << entry->name;
        EXPECT_LE(b.xMax, strip.xMax) << entry->name;
      }
    }
  }
}

// The glyphs of every shown text under a node of the stage's description, by their text.
void inks(const Json& node, std::vector<std::pair<std::string, platform::Bounds>>& out) {
  // The four numbers are handed to Bounds in the order they come in the description, so both have
  // to keep the same order.
  if (node.contains("ink")) {
    const auto& b = node["ink"];
    // A node with ink but no text is kept under an empty string.
    out.push_back({node.value("text", ""), {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()}});
  }
  // A node is added before its children, so the list follows the order of the description. The
  // lookup by text in the test below returns the first match in that order.
  if (node.contains("children"))
    for (const auto& c : node["children"]) inks(c, out);
}

// The passed-friend overlay on a narrow phone, the desktop and an iPad: the ranks, the two
// lines and "أنشر على:" each stand clear of the others and of the share icons under them.
TEST_F(FriendsShots, ThePassedFriendOverlayKeepsItsLinesApart) {
  for (double width : {657.0, 800.0, 1067.0}) {
    SCOPED_TRACE(width);
    // Each width gets a new runtime, which knows none of the scenes registered before; that is why
    // the sea and the overlay are registered again in every pass.
    startRuntime(width, 1422);
    rt_->scenes().registerScene("sea", [] { return std::make_unique<Sea>(); });
    scene_defeatFriend::registerScene(rt_->scenes());
    rt_->scenes().go("sea");
    rt_->advance(20);
    platform::SceneOptions o;
    o.isModal = true;
    // The ranks 2 and 3 appear on the overlay as "#2" and "#3", the texts looked up below.
    o.params = Json{{"me", {{"id", "me"}, {"name", "Ahmad"}}},
                    {"loser", {{"id", "f1"}, {"name", "سارة"}}},
                    {"levelNum", 42},
                    {"myRank", 2},
                    {"loserRank", 3}};
    rt_->scenes().showOverlay(scene_defeatFriend::kName, o);
    // The overlay is left to run for 4000 ms, so the lines are measured where they come to rest
    // and not on their way in.
    rt_->advance(4000);
    // The cast keeps decimals out of the name: 657.0 gives passed_friend_657.png.
    shoot("passed_friend_" + std::to_string(int(width)) + ".png");
    auto* overlay = dynamic_cast<scene_defeatFriend*>(rt_->scenes().overlay());
    ASSERT_TRUE(overlay && overlay->shareIcons);
    std::vector<std::pair<std::string, platform::Bounds>> texts;
    // The texts are read once, after the wait. Advancing the clock further would not update these
    // bounds.
    inks(platform::onscreen::describe(rt_->stage()), texts);
    // Matches a part of a text and takes the first hit, so "#2" would also be found in "#21". An
    // empty result means that no shown text contains the string.
    auto find = [&](const std::string& t) {
      for (const auto& [s, b] : texts)
        if (s.find(t) != std::string::npos) return std::optional<platform::Bounds>(b);
      return std::optional<platform::Bounds>();
    };
    // This has to stand before the comparisons, which dereference the results without asking
    // again.
    for (const char* t : {"#2", "#3", "مبروك !", "لقد تجاوزت", "أنشر على:"}) ASSERT_TRUE(find(t)) << t;
    // From the top down, each line wholly below the one above it.
    const char* order[] = {"#3", "مبروك !", "لقد تجاوزت", "أنشر على:"};
    // Three comparisons for the four lines. The y axis grows downwards, so the bottom of the upper
    // line must be smaller than the top of the lower one, and lines that touch already fail.
    for (int i = 1; i < 4; ++i)
      EXPECT_LT(find(order[i - 1])->yMax, find(order[i])->yMin) << order[i - 1] << " over " << order[i];
    const auto icons = overlay->shareIcons->contentBounds();
    EXPECT_LT(find("أنشر على:")->yMax, icons.yMin) << "the icons lie over the caption";
    // "#2" is not part of the chain above; it is held against the frame's top edge alone.
    EXPECT_GT(find("#2")->yMin, overlay->frame->contentBounds().yMin);
    EXPECT_LT(icons.yMax, overlay->frame->contentBounds().yMax);
  }
}

// The share dialog's title (the invite dialog's, the coin offers' "أنشر اللعبة") stays on one
// line clear of the close mark, on a notched phone and on the desktop.
TEST_F(FriendsShots, TheShareDialogsTitleIsOneLineClearOfTheCloseMark) {
  for (const char* device : {"iphone-x", "desktop"}) {
    SCOPED_TRACE(device);
    const auto profile = platform::device::profileNamed(device);
    ASSERT_TRUE(profile);
    // The order matters: the profile is set, comm_device reads it anew, and then isTall picks the
    // stage width, 657 for a tall device and 800 otherwise.
    platform::device::setProfile(*profile);
    comm_device::reload();
    startRuntime(comm_device::isTall() ? 657 : 800, 1422);
    auto dialog = InviteDialog::newDialog({});
    rt_->advance(1100);
    shoot(std::string("invite_dialog_") + device + ".png");
    ASSERT_TRUE(dialog && dialog->frame && dialog->frame->closeIcon);
    // The title is found by its name in the dialog's tree; a missing object and one that is not a
    // text both give null.
    auto title = std::dynamic_pointer_cast<platform::Text>(testing_support::findNamed(dialog, "shareTitle"));
    ASSERT_TRUE(title);
    const auto own = title->inkBounds();
    // The ink is measured in the title's own coordinates, while the frame and the close mark are
    // given in stage coordinates, so the corners are converted before they are compared.
    const auto left = title->localToContent(own.xMin, own.yMin), right = title->localToContent(own.xMax, own.yMax);
    // A second line would add about a whole line height to the ink. At a font size of 40 the limit
    // is 60, which one line stays under and two do not.
    EXPECT_LT(own.yMax - own.yMin, 1.5 * title->fontSize()) << "one line";
    EXPECT_LT(right.x, dialog->frame->closeIcon->contentBounds().xMin);
    EXPECT_GT(left.x, dialog->frame->contentBounds().xMin);
    dialog->close();
    rt_->advance(800);
  }
  // The profile goes back first and comm_device reads it afterwards; the other way round it would
  // keep the last device of the loop.
  platform::device::reset();
  comm_device::reload();
}

// Places two heads side by side as on the map's tiles, the second with a long name, and checks
// that they neither leave the stage nor meet.
TEST_F(FriendsShots, MapTileHeadsOnTheSea) {
  CurrentUserData::setUser(std::string("me"));
  social::PlayerView::setIslandPicture([](int) { return std::string("res/items/morocco.png"); });
  auto me = social::Player::get("me");
  // The records are set before the heads are made, because the loop passes the level, country and
  // stars straight from the player.
  me->setData(Json{{"name", "ليلى"}, {"country", "jo"}, {"level", 42}, {"stars", 12}});
  auto other = social::Player::get("f2");
  other->setData(Json{{"name", "عبد الرحمن الكبير"}, {"country", "sa"}, {"level", 87}, {"stars", 3}});
  auto layer = rt_->stage().topLayer();
  std::vector<platform::Ref<PlayerHead>> heads;
  const struct {
    std::shared_ptr<social::Player> player;
    double x;
  } placed[] = {{me, 250}, {other, 450}};
  for (const auto& p : placed) {
    PlayerHead::Options o;
    o.big = false;
    o.pos = {p.x, 600};
    o.showName = true;
    // The names are moved apart: the head at 250 gets an offset of -30 and the one at 450 an
    // offset of 30.
    o.namePos = {p.x < 400 ? -30.0 : 30.0, 130};
    auto head = PlayerHead::create(layer, p.player, o);
    ASSERT_TRUE(head->frame) << p.player->id;
    head->showCircles(p.player->level, p.player->country, p.player->stars);
    // The heads are kept so that they can be measured after the loop, once the 3000 ms have passed
    // for both.
    heads.push_back(head);
  }
  rt_->advance(3000);
  shoot("map_tile_heads.png");
  for (const auto& h : heads) {
    const auto b = h->contentBounds();
    // 0 and 800 are the edges of the stage started in SetUp.
    EXPECT_GE(b.xMin, 0) << h->player->id;
    EXPECT_LE(b.xMax, 800) << h->player->id;
  }
  // Relies on the order of the placed list, in which the left head comes first.
  EXPECT_LT(heads[0]->contentBounds().xMax, heads[1]->contentBounds().xMin) << "two heads side by side do not meet";
}

}  // namespace
