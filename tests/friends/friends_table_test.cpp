// The older friends table: its rows from the players' cached data (the own row in its own
// colours with the own daily stars, a friend without data nameless with 0 stars), the rank
// medals and their colours, the stars pill's widths, the people-search address of a name, and
// the overlay with its rows, the add-friends row and the back key.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "account/user_data_cache.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "friends/friend_entry.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friends_sheet.hpp"
#include "friends/popup_friends_table.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/scene/scene.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;

// Gives the rows known sources to draw from: the current user's name, a fixed star total for the
// own row, and one cached friend, f1. Any other id stands for a friend without data.
class FriendsTableTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    CurrentUserData::setUser(std::string("me"));
    CurrentUserData::setName("ليلى");
    CurrentUserData::ProgressSources sources;
    // A number that occurs in no friend's record, so an own row showing 1234 can have it from this
    // source alone.
    sources.totalStars = [] { return 1234; };
    CurrentUserData::setProgressSources(sources);
    UserDataCache::getInstance().addData("f1", Json{{"id", "f1"}, {"name", "Sara"}, {"level", 130}, {"stars", 7}});
  }
  void TearDown() override {
    // The star source and the deployment configuration are put back by hand, since the tests
    // replace them with values of their own.
    CurrentUserData::setProgressSources({});
    config_deployment::setForTests(Json::object());
    platform::test_resets::runAll();
    UiTest::TearDown();
  }
  // The sheet frame a row's picture shows ("" for another picture).
  static std::string frameOf(const platform::Ref<platform::DisplayObject>& o) {
    auto img = std::dynamic_pointer_cast<platform::Image>(o);
    // A null cast means the object is not a picture at all; it gets the same empty answer as a
    // picture from another sheet.
    if (!img || img->sheet != friendsSheet::sheet()) return "";
    // An image holds a frame index and not a name, so each known name is looked up and compared. A
    // frame of this sheet outside the list comes back as "other".
    for (const char* name : {"bg_side", "bg_side_me", "rank_1", "rank_2", "rank_3", "rank_other"})
      if (friendsSheet::frameIndex(name) == img->frame) return name;
    return "other";
  }
  // Searches the nested groups too and stops at the first hit. Names are compared whole, so
  // looking for "bg_side" does not match a row that has "bg_side_me".
  static bool shows(const platform::Ref<platform::Group>& g, const std::string& frame) {
    for (const auto& c : g->children()) {
      if (frameOf(c) == frame) return true;
      if (auto sub = std::dynamic_pointer_cast<platform::Group>(c); sub && shows(sub, frame)) return true;
    }
    return false;
  }
  // Builds a single row directly on the stage, without the table or its overlay, so a row's look
  // can be tested by id and rank alone.
  platform::Ref<FriendEntry> entry(const std::string& id, int rank) {
    FriendEntry::Options o;
    o.parent = rt->stage().root();
    o.playerId = id;
    o.rank = rank;
    return FriendEntry::create(o);
  }
};

TEST_F(FriendsTableTest, RowsShowTheCachedFriendTheOwnRowAndAFriendWithoutData) {
  auto friendRow = entry("f1", 2);
  EXPECT_EQ(friendRow->nameText->text(), "Sara");
  EXPECT_EQ(friendRow->stars, 7);
  EXPECT_EQ(friendRow->starsText->text(), "7");
  EXPECT_TRUE(shows(friendRow, "bg_side"));
  // Both backgrounds are asked about, because a row drawn with the two on top of each other would
  // pass the first check.
  EXPECT_FALSE(shows(friendRow, "bg_side_me"));

  auto own = entry("me", 1);
  EXPECT_EQ(own->nameText->text(), "ليلى");
  EXPECT_EQ(own->stars, 1234) << "the player's own daily stars";
  EXPECT_TRUE(shows(own, "bg_side_me"));

  // No record is cached for this id. The row still has its text objects, with an empty name and
  // "0", so they can be read without a null check.
  auto unknown = entry("nobody", 3);
  EXPECT_EQ(unknown->nameText->text(), "");
  EXPECT_EQ(unknown->starsText->text(), "0");
}

TEST_F(FriendsTableTest, MedalsColoursAndPillWidthsByRankAndStars) {
  struct Medal {
    int rank;
    const char* frame;
    const char* colour;
  };
  // 1, 2 and 3 have their own medal and colour. 4 is the first rank past the podium and 12 has two
  // digits; both fall to the common medal.
  for (const Medal& m : {Medal{1, "rank_1", "#c79100"}, Medal{2, "rank_2", "#738596"}, Medal{3, "rank_3", "#885147"},
                         Medal{4, "rank_other", "#2a8ddc"}, Medal{12, "rank_other", "#2a8ddc"}}) {
    // The friend stays the same throughout, so any difference between the rows comes from the
    // rank.
    auto row = entry("f1", m.rank);
    EXPECT_TRUE(shows(row->avatarGroup, m.frame)) << m.rank;
    // Compares the characters, since two equal C strings need not share an address.
    EXPECT_STREQ(FriendEntry::rankColor(m.rank), m.colour) << m.rank;
    EXPECT_EQ(row->rankText->text(), std::to_string(m.rank));
  }
  // The values stand on both sides of each change in digits: up to two digits the pill is 100
  // wide, and each further digit adds 14. So 99 gives 100, 100 gives 114 and 1000 gives 128.
  for (const auto& [stars, width] : std::vector<std::pair<int, double>>{{0, 100}, {99, 100}, {100, 114}, {999, 114}, {1000, 128}})
    EXPECT_DOUBLE_EQ(FriendEntry::starsPillWidth(stars), width) << stars;
}

TEST_F(FriendsTableTest, TheFriendPageAddressFormEncodesTheName) {
  // Has to run before the address is configured in the next step.
  EXPECT_EQ(FriendEntry::friendPageUrl("Sara"), "") << "no address configured";
  config_deployment::setForTests(Json{{"fbFriendUrl", "https://social.test.invalid/search/?q="}});
  // The space becomes "+", the line feed becomes the pair CR LF as %0D%0A, as form encoding has
  // it, and the Arabic letter is written as its two UTF-8 bytes, D8 and B6.
  EXPECT_EQ(FriendEntry::friendPageUrl("Sa ra\nض"), "https://social.test.invalid/search/?q=Sa+ra%0D%0A%D8%B6");
}

TEST_F(FriendsTableTest, TheOverlayListsTheFriendsThenTheAddRowAndTheBackKeyFadesIt) {
  auto store = comm_datasaver::create(social::FriendsManager::kStore);
  store->set("userId", "me");
  store->set("data", Json::array({"f1", "f2"}));
  // Answers at once inside the call. f2 has a level but no name, so the friends hold one complete
  // and one sparse record.
  social::FriendsManager::setFetcher([](const std::string&, bool, std::function<void(const Json&)> done) {
    done(Json{{"list", {{{"userId", "f1"}, {"name", "Sara"}, {"level", 130}}, {{"userId", "f2"}, {"level", 4}}}}});
  });
  // The overlay is shown over a scene with nothing in it, so the texts found below come from the
  // table.
  rt->scenes().registerScene("blank", [] { return std::make_unique<platform::Scene>(); });
  rt->scenes().go("blank");
  popup_FriendsTable::registerScene(rt->scenes());
  rt->scenes().showOverlay(popup_FriendsTable::kName);
  rt->advance(500);
  auto* table = dynamic_cast<popup_FriendsTable*>(rt->scenes().overlay());
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->tableView);
  // The two friends and the row for adding more make three.
  ASSERT_EQ(table->tableView->numRows(), 3);
  EXPECT_DOUBLE_EQ(table->tableView->rowHeight(1), 148);
  EXPECT_TRUE(testing_support::stageHasText(*rt, "Sara"));
  EXPECT_TRUE(testing_support::stageHasText(*rt, "أضف أصدقاء"));
  // The handler is checked before it is called, because calling an empty std::function throws.
  ASSERT_TRUE(rt->scenes().overlayOnBack);
  // True says that the key was used by the overlay. The table pointer taken above is not touched
  // from here on, as the overlay goes away during the 400 ms that follow.
  EXPECT_TRUE(rt->scenes().overlayOnBack());
  rt->advance(400);
  EXPECT_EQ(rt->scenes().overlay(), nullptr);
  EXPECT_FALSE(rt->scenes().overlayOnBack) << "cleared when it hid";
}

}  // namespace
